// The demo's backdrops: on the first layer a bordered rectangle and an
// image whose top-left quarter is transparent, on the second layer an
// image. Kept away from the frame's centre and corners.
#pragma once

#include <windows.h>

#include "appdata/application_builder.h"

namespace qvx::tools {

inline constexpr COLORREF kDemoRectangleBorder = RGB(0xF0, 0xC8, 0x28);
inline constexpr COLORREF kDemoRectangleFill = RGB(0xA0, 0x1E, 0x28);
inline constexpr RECT kDemoRectangle{24, 150, 88, 190};
inline constexpr std::int32_t kDemoRectangleBorderSize = 3;
inline constexpr COLORREF kDemoBackImageColour = RGB(0x28, 0xA0, 0x50);
inline constexpr RECT kDemoBackImage{232, 20, 296, 68};  // its top-left quarter transparent
inline constexpr COLORREF kDemoFrontImageColour = RGB(0x82, 0x3C, 0xAA);
inline constexpr RECT kDemoFrontImage{232, 160, 280, 200};

// Adds the definitions, bank images, layers and instances to the demo's
// first frame.
void AddDemoBackdrops(ApplicationSpec& spec);

}  // namespace qvx::tools
