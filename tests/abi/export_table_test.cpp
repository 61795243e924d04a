// The built library against its export table, and the import machinery that
// the program and the plug-ins rely on.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "qvx/containers.h"
#include "qvx/memory.h"

namespace {

// Rows with the same label stand for one body reached through several ordinals.
struct OrdinalRow {
  int ordinal;
  const char* label;
  bool isData;
};

constexpr OrdinalRow kOrdinals[] = {
#include "qvxs2_ordinals.inc"
};

TEST(ExportTable, EveryOrdinalResolvesAndSharedBodiesShareOneAddress) {
  HMODULE library = GetModuleHandleW(L"QVXS2.dll");
  ASSERT_NE(library, nullptr) << "the test imports QVXS2.dll, so it is loaded";
  std::map<std::string, FARPROC> byLabel;
  for (const OrdinalRow& row : kOrdinals) {
    // MAKEINTRESOURCEA puts the ordinal in the low word of the pointer, which makes GetProcAddress
    // look up by number instead of by name.
    FARPROC address = GetProcAddress(library, MAKEINTRESOURCEA(row.ordinal));
    ASSERT_NE(address, nullptr) << "ordinal " << row.ordinal << " (" << row.label << ")";
    // emplace keeps the first address stored for a label, so each later row with that label is
    // compared with the first one.
    auto [it, inserted] = byLabel.emplace(row.label, address);
    EXPECT_EQ(it->second, address) << "ordinal " << row.ordinal << " and the other ordinals of " << row.label;
  }
}

TEST(ExportTable, NothingIsExportedByName) {
  HMODULE library = GetModuleHandleW(L"QVXS2.dll");
  EXPECT_EQ(GetProcAddress(library, "AllocMemory"), nullptr);
  EXPECT_EQ(GetProcAddress(library, "PointerArray_Init"), nullptr);
}

TEST(ImportByOrdinal, CallsReachTheLibrary) {
  PointerArray array;
  PointerArray_Init(&array);
  // Storing at index 40 of an empty array makes the count 41, the highest index plus one.
  ASSERT_EQ(PointerArray_Store(&array, 40, 7), 1);
  EXPECT_EQ(array.count, 41);
  EXPECT_EQ(PointerArray_Get(&array, 40), 7);
  PointerArray_Free(&array);

  // A block from the library's heap is the process heap's, as the program
  // frees blocks the library allocated.
  void* block = nullptr;
  ASSERT_EQ(AllocZeroedMemory(24, &block), 1);
  EXPECT_EQ(GetMemorySize(block), 24u);
  // FreeMemory takes the address of the pointer so that it can clear it as well.
  FreeMemory(&block);
  EXPECT_EQ(block, nullptr);
}

// A 32-bit stdcall function is normally decorated, here as _ProbeTwice@4, so this lookup succeeds
// only if the plug-in exports the plain name. WINAPI in the pointer type must match, because the
// callee removes the arguments from the stack.
TEST(PluginBinding, StdcallExportIsBoundByItsPlainName) {
  HMODULE plugin = LoadLibraryW(L"ProbePlugin.zpx");
  ASSERT_NE(plugin, nullptr);
  using Probe = int(WINAPI*)(int);
  auto probe = reinterpret_cast<Probe>(reinterpret_cast<void*>(GetProcAddress(plugin, "ProbeTwice")));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe(21), 42);
  FreeLibrary(plugin);
}

}  // namespace
