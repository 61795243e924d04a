// The fill classes as the runtime program sees them: exported tables whose
// slots hold the exported members, objects built in the caller's memory
// through the constructor ordinals and left with the base table by the
// destructor ordinals.
#include <gtest/gtest.h>
#include <windows.h>

#include "abi/library_exports.h"
#include "qvx/fills.h"

namespace {

using qvx::kNearBlack;
using qvx::test::Export;

// Reads the pointer at the start of the object, where a polymorphic class keeps its virtual table
// under the Windows C++ ABI.
void* const* TableOf(const void* object) { return *static_cast<void* const* const*>(object); }

TEST(FillTables, EachSlotHoldsTheMemberItsOrdinalNames) {
  struct Row {
    int table;
    int setOrigin, fillSurface, fillRect;  // 0: abstract
  };
  // Table 309 is the base: its fillRect is 0, so slot 3 is left unchecked there. It shares
  // SetOrigin (732) with table 311, while 310 and 312 bring their own.
  const Row rows[] = {{309, 732, 434, 0}, {310, 733, 435, 436}, {311, 732, 434, 437}, {312, 734, 434, 438}};
  for (const Row& row : rows) {
    auto* const* table = static_cast<void* const*>(Export(row.table));
    ASSERT_NE(table, nullptr) << row.table;
    EXPECT_NE(table[0], nullptr) << "the deleting destructor of table " << row.table;
    EXPECT_EQ(table[1], Export(row.setOrigin)) << row.table;
    EXPECT_EQ(table[2], Export(row.fillSurface)) << row.table;
    if (row.fillRect) {
      EXPECT_EQ(table[3], Export(row.fillRect)) << row.table;
    }
  }
}

TEST(FillTables, ObjectsInTheCallersMemory) {
  alignas(CFillDir) unsigned char dirMemory[sizeof(CFillDir)];
  CFillDir* dir = CFillDir_Construct(reinterpret_cast<CFillDir*>(dirMemory), 0, 0x123, 1, 3, 4);
  ASSERT_EQ(static_cast<void*>(dir), static_cast<void*>(dirMemory)) << "constructors return this";
  EXPECT_EQ(TableOf(dir), Export(310));
  EXPECT_EQ(dir->colour1, kNearBlack);
  EXPECT_EQ(dir->colour2, 0x123u);
  // SetOrigin returns the origin it replaces, x in the low 16 bits and y in the high 16, so the
  // constructor's 3 and 4 come back as 0x40003.
  EXPECT_EQ(dir->SetOrigin(5, 6), 3u + 4u * 65536u);
  // Black is replaced by the constructor but stored as given here, which lets the copy below show
  // that copying does not replace it either.
  dir->SetColors(0, 7);
  alignas(CFillDir) unsigned char copyMemory[sizeof(CFillDir)];
  CFillDir* copy = CFillDir_CopyConstruct(reinterpret_cast<CFillDir*>(copyMemory), dir);
  EXPECT_EQ(TableOf(copy), Export(310));
  EXPECT_EQ(copy->colour1, 0u) << "copied as it is";
  EXPECT_EQ(copy->originY, 6);
  EXPECT_EQ(copy->direction, 1);
  CFillDir_Destruct(copy);
  CFillDir_Destruct(dir);
  EXPECT_EQ(TableOf(dir), Export(309)) << "the base table is left behind";

  alignas(CFillFlat) unsigned char flatMemory[sizeof(CFillFlat)];
  CFillFlat* flat = CFillFlat_Construct(reinterpret_cast<CFillFlat*>(flatMemory), 0);
  EXPECT_EQ(TableOf(flat), Export(311));
  EXPECT_EQ(flat->colour, kNearBlack);
  EXPECT_EQ(flat->SetOrigin(1, 2), 0u);
  CFillFlat_Destruct(flat);
  EXPECT_EQ(TableOf(flat), Export(309));

  // The address serves as a recognisable pointer value. The bytes behind it are a destroyed
  // CFillDir, so nothing here may draw with the mosaic.
  cSurfaceHandle* image = reinterpret_cast<cSurfaceHandle*>(dirMemory);
  alignas(CFillMosaic) unsigned char mosaicMemory[sizeof(CFillMosaic)];
  CFillMosaic* mosaic = CFillMosaic_Construct(reinterpret_cast<CFillMosaic*>(mosaicMemory), image, -1, 2);
  EXPECT_EQ(TableOf(mosaic), Export(312));
  EXPECT_EQ(mosaic->image, image);
  // The old origin was (-1, 2). The x half is cut to 0xFFFF before y joins it; plain addition
  // would borrow from y and give 0x1FFFF.
  EXPECT_EQ(mosaic->SetOrigin(0, 0), 0x2FFFFu);
  alignas(CFillMosaic) unsigned char mosaicCopy[sizeof(CFillMosaic)];
  EXPECT_EQ(CFillMosaic_CopyConstruct(reinterpret_cast<CFillMosaic*>(mosaicCopy), mosaic)->image, image);
  CFillMosaic_Destruct(mosaic);
  EXPECT_EQ(TableOf(mosaic), Export(309));
  CFillData_Destruct(mosaic);
  EXPECT_EQ(TableOf(mosaic), Export(309));
}

TEST(FillTables, AvoidBlackColorByOrdinal) {
  // The colour is changed in place and the same pointer comes back: 0 turns into kNearBlack, 0x10
  // stays.
  COLORREF32 colours[] = {0, 0x10};
  EXPECT_EQ(AvoidBlackColor(&colours[0]), &colours[0]);
  AvoidBlackColor(&colours[1]);
  EXPECT_EQ(colours[0], kNearBlack);
  EXPECT_EQ(colours[1], 0x10u);
}

}  // namespace
