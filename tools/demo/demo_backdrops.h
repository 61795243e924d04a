// The demo's backdrops: on the first layer a bordered rectangle and an
// image whose top-left quarter is transparent, on the second layer an
// image. Kept away from the frame's centre and corners and from the
// demo's objects.
#pragma once

#include <windows.h>

#include "demo/demo_application.h"

namespace qvx::tools {

inline constexpr COLORREF kDemoRectangleBorder = RGB(0xF0, 0xC8, 0x28);
inline constexpr COLORREF kDemoRectangleFill = RGB(0xA0, 0x1E, 0x28);
inline constexpr RECT kDemoRectangle{96, 150, 152, 196};
inline constexpr std::int32_t kDemoRectangleBorderSize = 3;
inline constexpr COLORREF kDemoBackImageColour = RGB(0x28, 0xA0, 0x50);
inline constexpr RECT kDemoBackImage{232, 20, 296, 68};  // its top-left quarter transparent
inline constexpr COLORREF kDemoFrontImageColour = RGB(0x82, 0x3C, 0xAA);
inline constexpr RECT kDemoFrontImage{232, 160, 280, 200};

// Adds the definitions, bank images, layers and instances to the demo's
// first frame, whose objects go on the first layer above the backdrops.
void AddDemoBackdrops(ApplicationSpec& spec);
// The backdrops' rows of the play check's table.
void AddDemoBackdropSamples(std::vector<DemoSample>& samples);

}  // namespace qvx::tools
