// The selection fixture with an application whose extension kind 32 has
// routine tables of in-process functions, which note their calls; records
// and token streams come from the writer's encoders with their object
// references set by hand, as preparation sets them.
#pragma once

#include <windows.h>

#include <array>
#include <cstring>
#include <bit>
#include <cstdint>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/routine_forms.h"
#include "events/records/event_layout.h"
#include "objects/extension_slots.h"
#include "player/events/selection/selection_fixture.h"
#include "qvx/application_record.h"
#include "runner/data/unaligned.h"

namespace qvx::test {

inline constexpr std::int16_t kTestExtensionKind = 32;

// A float parameter as extensions get it: its bits in a word.
inline Word Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

struct RoutineCall {
  std::int32_t entry;
  std::int16_t object;
  Word p1;
  Word p2;
  std::int32_t routineIndex;
  bool triggerForm;
};

class DispatchFixture : public SelectionFixture {
 public:
  // The calls the routines of the test noted.
  static std::vector<RoutineCall>& calls() {
    static std::vector<RoutineCall> noted;
    return noted;
  }

 protected:
  DispatchFixture() {
    calls().clear();
    slot_.module = GetModuleHandleW(nullptr);
    slot_.wideStrings = 1;
    application_.extensions = &slot_;
    application_.extensionRoutines = &routines_;
    application_.extensionCount = 1;
    application_.codePage = 1252;
    header.application = &application_;
  }

  RunObjectInfos& Infos() { return routines_.infos; }
  ExtensionSlot& Slot() { return slot_; }

  // A record of the writer with its object reference set to `reference`.
  std::vector<std::byte> RecordOf(const tools::RecordSpec& spec, std::int16_t reference) {
    const std::vector<std::uint8_t> bytes = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    std::vector<std::byte> record(bytes.size());
    std::memcpy(record.data(), bytes.data(), bytes.size());
    player::Store(record.data() + player::kRecordObjectReference, reference);
    return record;
  }
  // A token stream whose object tokens of kind 32 refer to `reference`.
  std::vector<std::byte> StreamOf(const tools::Tokens& tokens, std::int16_t reference) {
    const std::vector<std::uint8_t> bytes = tokens.Encode(tools::StringWidth::Wide);
    std::vector<std::byte> stream(bytes.size());
    std::memcpy(stream.data(), bytes.data(), bytes.size());
    for (std::size_t at = 0; at + player::kTokenHeaderSize <= stream.size();) {
      const auto code = player::Load<std::uint32_t>(stream.data() + at);
      if (code == player::kTokenEnd) break;
      if (player::EventKind(code) == kTestExtensionKind) player::Store(stream.data() + at + 8, reference);
      at += static_cast<std::size_t>(player::Load<std::int16_t>(stream.data() + at + player::kTokenSize));
    }
    return stream;
  }

  ApplicationRecord application_{};

 private:
  ExtensionSlot slot_{};
  ExtensionRunRoutines routines_{};
};

}  // namespace qvx::test
