// The surface contracts of the built library: the exported table of the
// surface base holds, slot by slot, the member whose ordinal names it (shared
// trivial bodies included), and handles work through the imported members.
// The 32-bit sizes and offsets are asserted where the i686 build compiles
// the headers.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "qvx/surface_handle.h"

namespace {

// Slot -> the ordinal of the body it holds (slot 0, the deleting destructor,
// and slot 2, CreateSimilar, which the base leaves pure, carry none).
struct SlotOrdinal {
  int slot;
  int ordinal;
};

constexpr SlotOrdinal kSlots[] = {
    {1, 398},   {3, 347},   {4, 347},   {5, 112},   {6, 960},   {7, 459},   {8, 459},   {9, 347},   {10, 404},
    {11, 338},  {12, 732},  {13, 912},  {14, 925},  {15, 528},  {16, 338},  {17, 112},  {18, 347},  {19, 347},
    {20, 845},  {21, 692},  {22, 347},  {23, 347},  {24, 459},  {25, 877},  {26, 946},  {27, 854},  {28, 955},
    {29, 956},  {30, 898},  {31, 899},  {32, 787},  {33, 848},  {34, 850},  {35, 943},  {36, 874},  {37, 926},
    {38, 963},  {39, 964},  {40, 937},  {41, 938},  {42, 886},  {43, 921},  {44, 872},  {45, 873},  {46, 940},
    {47, 939},  {48, 1095}, {49, 966},  {50, 1090}, {51, 868},  {52, 920},  {53, 917},  {54, 934},  {55, 933},
    {56, 932},  {57, 950},  {58, 951},  {59, 952},  {60, 892},  {61, 479},  {62, 890},  {63, 887},  {64, 902},
    {65, 888},  {66, 844},  {67, 347},  {68, 338},  {69, 338},  {70, 962},  {71, 906},  {72, 907},  {73, 459},
    {74, 861},  {75, 692},  {76, 732},  {77, 347},  {78, 347},  {79, 347},  {80, 692},  {81, 692},  {82, 692},
    {83, 692},  {84, 1015}, {85, 459},  {86, 459},  {87, 347},  {88, 921},  {89, 347},  {90, 852},  {91, 347},
    {92, 965},  {93, 851},  {94, 338},  {95, 459},  {96, 459},  {97, 995},  {98, 112},  {99, 983},  {100, 983},
};

// Every ordinal of one shared body resolves to one address.
const std::vector<std::vector<int>> kSharedBodies = {
    {347, 349, 409, 410, 454, 497, 499, 531, 577, 579, 600, 853, 862, 863, 870, 879, 889, 915, 918, 919, 969, 971,
     987, 992, 993, 1040, 1042},
    {112, 331, 589, 871, 949, 978},
    {459, 641, 642, 727, 857, 860, 930, 931, 936, 977, 1013, 1018},
    {692, 761, 869, 928, 947, 967, 1001, 1002, 1005, 1037},
    {338, 815, 881, 903, 922, 941, 961},
    {398, 400, 796, 864},
};

FARPROC Ordinal(int ordinal) {
  return GetProcAddress(GetModuleHandleW(L"QVXS2.dll"), MAKEINTRESOURCEA(ordinal));
}

TEST(SurfaceTable, EachSlotHoldsTheMemberItsOrdinalNames) {
  auto* const* table = reinterpret_cast<void* const*>(Ordinal(842));
  ASSERT_NE(table, nullptr);
  for (const SlotOrdinal& entry : kSlots) {
    EXPECT_EQ(table[entry.slot], reinterpret_cast<void*>(Ordinal(entry.ordinal)))
        << "slot " << entry.slot << ", ordinal " << entry.ordinal;
  }
  EXPECT_NE(table[0], nullptr);
}

TEST(SurfaceTable, TheExportedConstructorPutsTheTableInTheObject) {
  alignas(cSurfaceImplementation) unsigned char storage[sizeof(cSurfaceImplementation)] = {};
  auto* surface = reinterpret_cast<cSurfaceImplementation*>(storage);
  ASSERT_EQ(cSurfaceImplementation_Construct(surface), surface);
  EXPECT_EQ(*reinterpret_cast<void**>(storage), reinterpret_cast<void*>(Ordinal(842)));
  cSurfaceImplementation_Destruct(surface);
}

TEST(SurfaceTable, SharedBodiesCarryAllTheirOrdinals) {
  for (const auto& ordinals : kSharedBodies) {
    const FARPROC first = Ordinal(ordinals[0]);
    ASSERT_NE(first, nullptr);
    for (int ordinal : ordinals) EXPECT_EQ(Ordinal(ordinal), first) << ordinal;
  }
}

TEST(SurfaceHandleImport, AnEmptyHandleThroughTheImportedMembers) {
  cSurfaceHandle handle;
  EXPECT_FALSE(handle.IsValid());
  EXPECT_EQ(handle.GetWidth(), 0);
  EXPECT_EQ(handle.Fill(0x123456), 0);
  cSurfaceHandle* heap = NewSurfaceHandle();
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->Create(4, 4, &handle), nullptr);
  EXPECT_EQ(heap->GetLastError(), 0x40000000u);
  DeleteSurfaceHandle(heap);
}

TEST(SurfaceHandleImport, SystemColourTableAndFlagAreExportedData) {
  EXPECT_EQ(reinterpret_cast<void*>(&SystemColorTable[0]), reinterpret_cast<void*>(Ordinal(629)));
  EXPECT_EQ(reinterpret_cast<void*>(&SystemColorsRead), reinterpret_cast<void*>(Ordinal(622)));
  const COLORREF32 colour = GetSystemColor(COLOR_BTNFACE);
  EXPECT_NE(SystemColorsRead, 0);
  EXPECT_EQ(SystemColorTable[COLOR_BTNFACE], colour);
}

}  // namespace
