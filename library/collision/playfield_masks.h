// The two play-field planes of a play window: 1-bit arrays over the play
// area, plane 0 for obstacles and plane 1 for platforms, in the bit layout
// of collision masks. The runtime program stamps backdrops into them,
// clears and fills rectangles, scrolls them with the view and tests points,
// rectangles and objects against them.
//
// Every x and y a caller gives is first moved by the scroll origin, then
// compared with the clip rectangle or the area, then made relative to the
// area's left and top. Plane selectors: bit 0 acts on plane 0, bit 1 on
// plane 1. Created with only plane 0, the platform plane is the obstacle
// plane's own memory.
//
// A play window keeps the planes' fields in two parts at places of its own
// record; the operations work on both parts wherever they are.
#pragma once

#include <windows.h>

#include <cstdint>

#include "collision/mask_view.h"
#include "qvx/abi.h"
#include "qvx/collision_mask.h"

namespace qvx::lib {

// The planes' area, memory and switches: the part of the planes a play
// window keeps ahead of its update list.
struct PlayfieldArea {
  std::uint16_t rowBytes;       // the area's width / 8, even
  std::uint16_t fineCollision;  // 0: objects are tested by their rectangles
  std::int32_t originX;         // after a scroll, the rest 0-7
  // The pixels covered, inclusive, in window coordinates; left and
  // right + 1 are multiples of 16.
  std::int32_t left;
  std::int32_t right;
  std::int32_t top;
  std::int32_t bottom;
  std::uint8_t* memory;  // both planes, zero-filled, with spare bytes; null: no planes
  std::int32_t plane0Offset;  // kNoPlane when absent
  std::int32_t plane1Offset;
  std::int32_t planeBytes;  // rowBytes x rows
};
QVX_ASSERT_SIZE_I686(PlayfieldArea, 40);
QVX_ASSERT_OFFSET_I686(PlayfieldArea, originX, 4);
QVX_ASSERT_OFFSET_I686(PlayfieldArea, memory, 24);

// The clip rectangle and the vertical origin: the part a play window keeps
// behind its menu.
struct PlayfieldClip {
  // Limits fills, stamps and point tests; inclusive; the area by default.
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
  std::int32_t originY;
};
QVX_ASSERT_SIZE(PlayfieldClip, 20);

// The operations on the planes, over the two parts wherever they are kept.
class PlayfieldMasks {
 public:
  static constexpr std::int32_t kNoPlane = -1;
  static constexpr std::uint32_t kObstaclePlane = 0x1;
  static constexpr std::uint32_t kPlatformPlane = 0x2;
  // Bytes past the planes, where a stamp may carry its last bits.
  static constexpr std::int32_t kSpareBytes = 4;

  PlayfieldMasks(PlayfieldArea& planeArea, PlayfieldClip& planeClip) : area(planeArea), clip(planeClip) {}

  // Planes over the window (windowWidth x windowHeight) and margins; the
  // area's sides are widened to whole 16-pixel words. 1, or 0 when memory
  // is short or the area cannot be held.
  Bool32 Create(std::int32_t windowWidth, std::int32_t windowHeight, std::int32_t marginX, std::int32_t marginY,
                std::uint32_t planes);
  // Planes over (left, top)-(right, bottom), right and bottom exclusive,
  // grown to at least the window.
  Bool32 CreateRect(std::int32_t windowWidth, std::int32_t windowHeight, std::int32_t left, std::int32_t top,
                    std::int32_t right, std::int32_t bottom, std::uint32_t planes);
  void Free();
  // Takes the area (already laid out) and the memory of the selected planes.
  Bool32 Allocate(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                  std::uint16_t bytesPerRow, std::int32_t bytesPerPlane, std::uint32_t planes);
  // Every pixel of plane 0 to value bit 0, then plane 1 to bit 1.
  void Clear(std::uint32_t value);
  // Sets or clears (x1, y1)-(x2, y2), inclusive and clipped, in plane 0 by
  // value bit 0, then in plane 1 by bit 1. 0 without planes or when the
  // clipped rectangle is empty.
  Bool32 FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t value);
  // ORs the mask's set pixels into (value bit set) or clears them from
  // each selected plane, its top-left pixel at (x, y), cut to the clip.
  void StampMask(const CollisionMask* mask, std::int32_t x, std::int32_t y, std::uint32_t planes,
                 std::uint32_t value);
  // Copies the top 6 rows of each mask column, from its top-most set pixel
  // down, into the platform plane.
  void StampMaskTop(const CollisionMask* mask, std::int32_t x, std::int32_t y);
  // Moves the planes' bits by whole bytes as the view scrolls by (dx, dy),
  // keeping the sub-byte rest in the origin, and gives the two strips the
  // caller must rebuild. 1 when bits moved. With both strips null, only
  // sets the origin to (dx, dy).
  Bool32 Scroll(std::int32_t dx, std::int32_t dy, RECT* columns, RECT* rows);
  // Null: the area. Cut to the area.
  void SetClip(const RECT* rect);
  void SetOrigin(std::int32_t x, std::int32_t y);
  // Returns the previous switch.
  std::uint16_t SetFineCollision(std::uint16_t value);

  // Plane 1 when plane is 1, else plane 0.
  Bool32 TestPoint(std::int32_t x, std::int32_t y, std::int32_t plane) const;
  // Any set pixel in the rectangle; the clip rectangle is not applied.
  Bool32 TestRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  std::int32_t plane) const;
  // Whether an object's mask, its hot spot at (x, y), scaled by (scaleX,
  // scaleY) and turned by `angle`, touches set pixels of a plane; with
  // bottomRows > 0 only that many of its lowest rows count.
  Bool32 TestMask(std::int32_t plane, const MaskView& mask, std::int32_t hotSpotX, std::int32_t hotSpotY,
                  std::int32_t x, std::int32_t y, float angle, float scaleX, float scaleY,
                  std::int32_t bottomRows) const;

  bool HasPlanes() const { return area.memory != nullptr; }
  std::int32_t Rows() const { return area.bottom - area.top + 1; }
  // A plane's first row, or null when it is absent.
  std::uint8_t* Plane(std::int32_t index) const;
  // A plane as a mask whose top-left pixel is the area's.
  MaskView PlaneMask(std::int32_t index) const;

  PlayfieldArea& area;
  PlayfieldClip& clip;
};

// The plane a test selector names: plane 1 for 1, plane 0 for anything else.
constexpr std::int32_t TestedPlane(std::int32_t selector) { return selector == 1 ? 1 : 0; }

}  // namespace qvx::lib
