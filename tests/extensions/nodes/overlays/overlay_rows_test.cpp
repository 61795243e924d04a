// The overlays' tables as registered: what the condition flags declare,
// which the behaviour tests cannot see. This program loads the overlays by
// name, so it reads their declarations, not their routines.
#include <gtest/gtest.h>

#include "nodes/overlays/image_overlay_rows.h"
#include "nodes/overlays/text_overlay_rows.h"
#include "support/row_shapes.h"

namespace qvx::test {
namespace {

constexpr auto kImageOverlayConditions = ShapesOf(nodes::image_overlay::kConditions);
constexpr auto kTextOverlayConditions = ShapesOf(nodes::text_overlay::kConditions);

TEST(OverlayRows, EveryConditionIsTested) {
  ASSERT_EQ(kImageOverlayConditions.size(), 2u);
  for (const RowShape& row : kImageOverlayConditions) EXPECT_EQ(row.flags, 0x220) << row.text;
  ASSERT_EQ(kTextOverlayConditions.size(), 1u);
  EXPECT_EQ(kTextOverlayConditions[0].flags, 0x220);
}

}  // namespace
}  // namespace qvx::test
