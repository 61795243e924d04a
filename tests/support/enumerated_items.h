// The runtime's side of a plug-in's EnumElts: an item routine that records
// where in the edit data each number it is handed lies, rewrites the number
// (+100) and fails (77) at a chosen call, and an undo routine that records.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "qvx/abi.h"
#include "qvx/edit_data_items.h"
#include "qvx/runtime_globals.h"
#include "support/plugin_module.h"

namespace qvx::test {

struct ItemCall {
  std::size_t field;  // the offset of the number in the edit data
  bool undo;
  bool operator==(const ItemCall&) const = default;
};

class EnumeratedItems {
 public:
  static constexpr Word kFailure = 77;

  // The plug-in's EnumElts over `editData`; call `failAt` (1-based, 0 for
  // none) of the item routine fails.
  static Word Run(const PluginModule& plugin, RuntimeGlobals* globals, std::vector<std::byte>& editData,
                  std::size_t failAt, bool withUndo = true) {
    using EnumElts = Word(QVX_STDCALL*)(RuntimeGlobals*, std::byte*, BankItemRoutine, BankItemRoutine, Word, Word);
    calls.clear();
    enumerated_ = editData.data();
    failAt_ = failAt;
    return plugin.Bind<EnumElts>("EnumElts")(globals, editData.data(), &Item, withUndo ? &Undo : nullptr, 11, 22);
  }

  static inline std::vector<ItemCall> calls;

 private:
  static Word QVX_STDCALL Item(std::uint16_t* number, std::int32_t kind, Word user1, Word user2) {
    EXPECT_EQ(kind, kBankItemImage);
    EXPECT_EQ(user1, 11);
    EXPECT_EQ(user2, 22);
    calls.push_back({Offset(number), false});
    if (calls.size() == failAt_) return kFailure;
    *number = static_cast<std::uint16_t>(*number + 100);
    return 0;
  }
  static Word QVX_STDCALL Undo(std::uint16_t* number, std::int32_t, Word, Word) {
    calls.push_back({Offset(number), true});
    return 0;
  }
  static std::size_t Offset(const std::uint16_t* number) {
    return static_cast<std::size_t>(reinterpret_cast<const std::byte*>(number) - enumerated_);
  }

  static inline const std::byte* enumerated_ = nullptr;
  static inline std::size_t failAt_ = 0;
};

}  // namespace qvx::test
