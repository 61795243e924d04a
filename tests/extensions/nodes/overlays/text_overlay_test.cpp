// The text overlay's text object as the shared suite runs it: nothing is
// ever told, the engine reads the overlay in place.
#include <gtest/gtest.h>

#include "extensions/nodes/text_object/text_object_suite.h"
#include "nodes/overlays/text_overlay_run_data.h"

namespace qvx::test {

using nodes::text_overlay::TextOverlayRunData;

const TextObjectProfile kTextObjectOfOverlay = {
    .plugin = "Lumbrix2T",
    .addRequest = kRequestAddTextOverlay,
    .handleOffset = 0,
    .edit = {.size = 96, .version = 1, .colour = 28, .font = 32, .transparency = 92, .text = 93},
    .fields = {.colour = offsetof(TextOverlayRunData, colour),
               .font = offsetof(TextOverlayRunData, font),
               .text = offsetof(TextOverlayRunData, text),
               .transparency = offsetof(TextOverlayRunData, transparency)},
    .rows = {.add = 0, .setText = 2, .setTransparency = 3, .text = 0, .transparency = 1},
    .changeTold = {},
};

INSTANTIATE_TEST_SUITE_P(TextOverlay, TextObjectTest, ::testing::Values(kTextObjectOfOverlay));

}  // namespace qvx::test
