// The surfaces a frame is drawn through with a display driver: the frame
// surface (the frame play window's surface 0), the intermediate effect
// surface that the frame's effect composes into it, and the picture an
// application keeps from its last frame for the next one.
#pragma once

#include <windows.h>

#include "qvx/application_record.h"
#include "qvx/surface_handle.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// FrameRecord flags of the display.
inline constexpr std::uint32_t kFrameWholeFramePlanes = 0x20;
inline constexpr std::uint32_t kFrameNeverEffectSurface = 0x800;
inline constexpr std::uint32_t kFrameKeepsSurfaceBetweenPasses = 0x80000;
// A surface's transparent colour when it has none.
inline constexpr COLORREF32 kNoTransparentColour = 0xFFFFFFFF;
// Extended-header flags.
inline constexpr std::uint32_t kExtendedEffectSurface = 0x2;
inline constexpr std::uint32_t kExtendedSmoothStretch = 0x4;

bool DisplayUsesDriver();
cSurfaceHandle* FrameSurfaceOf(const ApplicationRecord& application);
// A top-level application on the full screen.
bool FullScreenTopLevel(const ApplicationRecord& application);
// Where the frame window's client area lies in the main window's, in full
// screen at top level; (0, 0) otherwise.
POINT FrameWindowOffset(const ApplicationRecord& application);

bool NeedsFrameEffectSurface(const ApplicationRecord& application, const FrameRecord& frame);
// Nothing when the frame has one or needs none; without a render-target
// prototype or when the surface cannot be made, the frame has none.
void CreateFrameEffectSurface(const ApplicationRecord& application, FrameRecord& frame);
void FreeFrameEffectSurface(FrameRecord& frame);
// The application's kept picture.
void DeleteFrameSurface(ApplicationRecord& application);

}  // namespace qvx::player
