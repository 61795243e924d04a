/*
 * Holds a fixed table of points and expected colours, worked out from the demo's size and the
 * backdrops' rectangles, so that moving a backdrop moves its sample too.
 */
#include "demo/demo_samples.h"

#include <iterator>

#include "demo/demo_application.h"
#include "demo/demo_backdrops.h"

namespace qvx::tools {

namespace {

constexpr std::int32_t kInset = 3;
// The last column is kDemoWidth - 1, so this lies as far from the right edge as kInset does from
// the left.
constexpr std::int32_t kRight = kDemoWidth - 1 - kInset;
constexpr std::int32_t kBottom = kDemoHeight - 1 - kInset;

constexpr DemoSample kSamples[] = {
    {kInset, kInset, kDemoBackground, "the background, top left"},
    {kRight, kInset, kDemoBackground, "the background, top right"},
    {kInset, kBottom, kDemoBackground, "the background, bottom left"},
    {kRight, kBottom, kDemoBackground, "the background, bottom right"},
    {kDemoRectangle.left + 1, kDemoRectangle.top + 1, kDemoRectangleBorder, "the rectangle's border"},
    {(kDemoRectangle.left + kDemoRectangle.right) / 2, (kDemoRectangle.top + kDemoRectangle.bottom) / 2,
     kDemoRectangleFill, "the rectangle's inside"},
    {kDemoBackImage.right - 8, kDemoBackImage.bottom - 8, kDemoBackImageColour, "the first layer's image"},
    {kDemoBackImage.left + 8, kDemoBackImage.top + 8, kDemoBackground, "the transparent part of that image"},
    {(kDemoFrontImage.left + kDemoFrontImage.right) / 2, (kDemoFrontImage.top + kDemoFrontImage.bottom) / 2,
     kDemoFrontImageColour, "the second layer's image"},
};

}  // namespace

// The span views a constant table that lives as long as the program, so callers need not copy it.
std::span<const DemoSample> DemoSamples() { return kSamples; }

}  // namespace qvx::tools
