// BlitDibToDC: a device context's area copied through a DIB and drawn
// stretched, optionally keeping the source's proportions.
#include <gtest/gtest.h>

#include "library/surfaces/gdi/gdi_surface_support.h"
#include "qvx/gdi_transfer.h"

namespace qvx::test {
namespace {

// Two raw values, one for each source pixel, show in the 8 x 8 destination which source pixel was
// drawn where; gtest builds a new pair for each test, so no drawing carries over.
class DibTransfer : public ::testing::Test {
 protected:
  DibTransfer() {
    MakeDibSurface<cDIBDCSurface>(source, 2, 1, 32);
    MakeDibSurface<cDIBDCSurface>(dest, 8, 8, 32);
    SetRawPixel(*source.GetSurfaceImplementation(), 0, 0, 0x0000FF);
    SetRawPixel(*source.GetSurfaceImplementation(), 1, 0, 0x00FF00);
  }
  std::uint32_t At(std::int32_t x, std::int32_t y) { return RawPixel(*dest.GetSurfaceImplementation(), x, y); }
  HDC SourceDC() { return source.GetSurfaceImplementation()->GetDC(); }
  HDC DestDC() { return dest.GetSurfaceImplementation()->GetDC(); }

  cSurfaceHandle source, dest;
};

TEST_F(DibTransfer, StretchesTheSourceOverTheDestinationRectangle) {
  // The scales are 8 / 2 = 4 across and 8 / 1 = 8 down, so columns 0 to 3 take the first pixel and
  // 4 to 7 the second.
  EXPECT_NE(BlitDibToDC(SourceDC(), DestDC(), 0, 0, 0, 0, 2, 1, 8, 8, 1, 0), 0);
  EXPECT_EQ(At(0, 0), 0x0000FFu);
  EXPECT_EQ(At(3, 7), 0x0000FFu);
  EXPECT_EQ(At(4, 0), 0x00FF00u);
  EXPECT_EQ(At(7, 7), 0x00FF00u);
}

TEST_F(DibTransfer, KeepingTheAspectUsesTheSmallerScale) {
  // Of the scales 4 and 8 the smaller is used; row 3 is the last one drawn and row 4 keeps its
  // zero.
  EXPECT_NE(BlitDibToDC(SourceDC(), DestDC(), 0, 0, 0, 0, 2, 1, 8, 8, 0, 1), 0);
  // Scale 4: the 2 x 1 source covers 8 x 4.
  EXPECT_EQ(At(0, 3), 0x0000FFu);
  EXPECT_EQ(At(7, 3), 0x00FF00u);
  EXPECT_EQ(At(0, 4), 0u);
}

TEST_F(DibTransfer, AnEmptySourceDrawsNothing) {
  // Width and height are zeroed in turn, since either alone must stop the drawing.
  EXPECT_EQ(BlitDibToDC(SourceDC(), DestDC(), 0, 0, 0, 0, 0, 1, 8, 8, 0, 1), 0);
  EXPECT_EQ(BlitDibToDC(SourceDC(), DestDC(), 0, 0, 0, 0, 2, 0, 8, 8, 0, 1), 0);
  EXPECT_EQ(At(0, 0), 0u);
}

}  // namespace
}  // namespace qvx::test
