// What one rebuild of the layers carries from layer to layer and item to
// item (inside the display's layer routines only).
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/play_windows.h"
#include "qvx/run_header.h"
#include "qvx/surface_handle.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// Items show when they start this close to the window.
inline constexpr std::int32_t kNearMarginX = 96;
inline constexpr std::int32_t kNearMarginY = 16;

struct LayerPass {
  RunHeader& header;
  ApplicationRecord& application;
  FrameRecord& frame;
  PlayWindow* window;
  cSurfaceHandle& surface;
  std::uint32_t flags;  // of RedrawLayers
  std::int32_t lastX;   // the window's last column and row
  std::int32_t lastY;
  bool driver;
  bool wholeFramePlanes;
  bool rebuildPlanes;  // layer 0's shapes are stamped in this pass
  bool planesClean;    // nothing stamped since the planes were cleared

  // The layer being walked.
  FrameLayer* layer = nullptr;
  std::int32_t layerIndex = 0;
  POINT offset{};
  bool masksOnly = false;

  // Layers drawn by sprites (all but the first in software display).
  bool UsesSprites() const { return layerIndex > 0 || driver; }
  bool Wraps() const;
  bool Near(const RECT& rect) const;
  bool Visible(const RECT& rect) const {
    return !(rect.left > lastX || rect.top > lastY || rect.right < 0 || rect.bottom < 0);
  }
  // Layer 0's collision shapes are stamped for a rectangle near enough.
  bool Stamps(std::uint16_t obstacleType) const;
  bool NearForStamp(const RECT& rect) const;
  // Plane coordinates of a window rectangle.
  RECT PlaneRect(const RECT& rect) const;
  // A sprite of a slot given back: at the next erase pass, or at once.
  void DropSprite(Sprite*& sprite) const;
};

}  // namespace qvx::player
