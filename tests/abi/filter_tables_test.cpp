// The filter classes as other modules see them: the exported tables of the
// managers and of the image filter base hold the members their ordinals
// name, and objects built in the caller's memory use those tables.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "abi/library_exports.h"
#include "qvx/filter_impl.h"
#include "qvx/filters.h"
#include "qvx/image_files.h"

namespace {

using qvx::test::Export;
using qvx::test::Table;

// Pairs a position in a virtual table with the ordinal under which the same body is exported.
struct Slot {
  int index;
  int ordinal;
};

TEST(FilterTables, TheManagersTablesHoldTheirMembers) {
  // CImageFilterMgr differs in its destructor (slot 0) and Free (slot 3).
  constexpr Slot kManagerSlots[] = {{1, 1052}, {2, 590},  {3, 455},  {4, 398},   {5, 502},   {6, 511},   {7, 505},
                                    {8, 506},  {9, 508},  {10, 504}, {11, 503},  {12, 346},  {13, 382},  {14, 381},
                                    {15, 380}, {16, 689}, {17, 1046}, {18, 1045}, {19, 1044}, {20, 1043}};
  void* const* base = Table(314);
  void* const* image = Table(315);
  ASSERT_TRUE(base && image);
  for (const Slot& s : kManagerSlots) {
    EXPECT_EQ(base[s.index], Export(s.ordinal)) << "slot " << s.index;
    // Ordinal 456 replaces 455 in slot 3 of the image manager's table; the other listed slots are
    // inherited unchanged.
    EXPECT_EQ(image[s.index], Export(s.index == 3 ? 456 : s.ordinal)) << "slot " << s.index;
  }
  EXPECT_NE(base[0], image[0]);
  // If both Free ordinals led to one address, the slot 3 checks above could not tell an override
  // from an inherited member.
  EXPECT_NE(Export(455), Export(456));
}

TEST(FilterTables, TheFilterBaseTableHoldsItsDefaultsAndAbstractSlots) {
  // The ordinal of each slot's body; 0 for the abstract slots, -1 for the
  // slots whose bodies have no ordinal of their own.
  constexpr int kSlots[41] = {-1,  0,   112, 0,   0,   500, 528, 641, 0,   347, 347, 347, 347, 0,
                              0,   704, 692, 692, -1,  -1,  549, -1,  482, 544, 338, 358, 729, 347,
                              538, -1,  574, 347, 347, 463, 514, 528, 347, 692, 376, 706, 112};
  void* const* table = Table(313);
  ASSERT_NE(table, nullptr);
  std::set<void*> abstract;
  for (int slot = 0; slot < 41; ++slot) {
    // Slots marked -1 fall through both conditions and are not checked. Slots marked 0 have no
    // ordinal to compare with, so their addresses are gathered and must collapse to a single one.
    if (kSlots[slot] > 0) {
      EXPECT_EQ(table[slot], Export(kSlots[slot])) << "slot " << slot;
    }
    if (kSlots[slot] == 0) abstract.insert(table[slot]);
  }
  EXPECT_EQ(abstract.size(), 1u) << "every abstract slot holds the one pure-call handler";
  // Several ordinals may name one body: 544 and 607 both lead to slot 23, and the next line does
  // the same for slot 25.
  for (const int ordinal : {544, 607}) EXPECT_EQ(Export(ordinal), table[23]);
  for (const int ordinal : {358, 581, 880}) EXPECT_EQ(Export(ordinal), table[25]);
}

TEST(FilterTables, ObjectsBuiltInTheCallersMemoryUseTheExportedTables) {
  alignas(CFilterImpl) unsigned char filterMemory[sizeof(CFilterImpl)];
  CFilterImpl* filter = CFilterImpl_Construct(reinterpret_cast<CFilterImpl*>(filterMemory));
  ASSERT_EQ(static_cast<void*>(filter), static_cast<void*>(filterMemory)) << "constructors return this";
  EXPECT_EQ(*reinterpret_cast<void* const**>(filter), Table(313));
  EXPECT_EQ(filter->frameCount, 1);
  filter->width = 7;
  filter->depth = 24;
  // Seven pixels of 24 bits make 168 bits, or 21 bytes. The row is not padded; rounding up to four
  // bytes would give 24.
  filter->ComputeRowBytes();
  EXPECT_EQ(filter->GetBytesPerRow(), 21);
  ASSERT_EQ(filter->SetPaletteSize(4), 1);
  CFilterImpl_Destruct(filter);

  alignas(CImageFilterMgr) unsigned char managerMemory[sizeof(CImageFilterMgr)];
  CImageFilterMgr* manager = CImageFilterMgr_Construct(reinterpret_cast<CImageFilterMgr*>(managerMemory));
  EXPECT_EQ(*reinterpret_cast<void* const**>(manager), Table(315));
  EXPECT_EQ(manager->list, nullptr);
  EXPECT_EQ(manager->GetCount(), 0);

  alignas(ImageFileSession) unsigned char sessionMemory[sizeof(ImageFileSession)];
  // Filling the storage with a non-zero pattern first means the null fields checked below were
  // written by the constructor and not left over from empty memory.
  std::memset(sessionMemory, 0xCC, sizeof sessionMemory);
  ImageFileSession* session = ImageFileSession_Construct(reinterpret_cast<ImageFileSession*>(sessionMemory), manager);
  EXPECT_EQ(session->manager, manager);
  EXPECT_EQ(session->filter, nullptr);
  EXPECT_EQ(session->previousFrame, nullptr);
  EXPECT_EQ(session->OpenFileW(nullptr), 7u);
  // The session holds a pointer to the manager, so it is destroyed first.
  ImageFileSession_Destruct(session);
  CImageFilterMgr_Destruct(manager);
}

}  // namespace
