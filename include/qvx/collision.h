// Collision tests on 1-bit masks (the bit layout of qvx/collision_mask.h):
// a point, a rectangle or another mask against a mask, with the second mask
// placed plainly, turned, scaled or both, and the overlap of turned
// rectangles. The runtime program tests its objects and backdrops with
// these; masks are given by their bits and size, the row bytes derived from
// the width.
//
// Angles are degrees (degrees x 3.141592653589 / 180 in double precision);
// a mask or rectangle turned by an angle a maps its offset (dx, dy) from its
// hot spot to (dx cos a + dy sin a, -dx sin a + dy cos a) on the screen.
// Mapping a pixel truncates toward zero.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/collision_mask.h"

// A rectangle placed with its hot spot at a position and turned about it.
// Axis-aligned rectangles are the same record with angle 0.
struct TransformedRect {
  double x;  // where the hot spot lies
  double y;
  double hotSpotX;  // inside the unturned rectangle
  double hotSpotY;
  double width;
  double height;
  double angle;  // degrees
};
QVX_ASSERT_SIZE(TransformedRect, 56);

namespace qvx {

// The most outline points the overlap of two turned rectangles reports.
inline constexpr std::int32_t kMaxOverlapPoints = 16;

}  // namespace qvx

// 1 when 0 <= x < width, 0 <= y < height and the pixel is set.
QVXS2_API qvx::Bool32 TestMaskBit(const std::uint8_t* bits, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height);
// 1 when a pixel of the rectangle, cut to the mask, is set.
QVXS2_API qvx::Bool32 TestMaskRect(const std::uint8_t* bits, std::int32_t width, std::int32_t height, std::int32_t x,
                                   std::int32_t y, std::int32_t rectWidth, std::int32_t rectHeight);
// 1 when a pixel is set in both masks placed with their top-left pixels at
// their positions.
QVXS2_API qvx::Bool32 TestMasksOverlap(const std::uint8_t* bitsA, const std::uint8_t* bitsB, std::int32_t xA,
                                       std::int32_t yA, std::int32_t widthA, std::int32_t heightA, std::int32_t xB,
                                       std::int32_t yB, std::int32_t widthB, std::int32_t heightB);

// The common part of two turned rectangles, in A's frame (A's hot spot at
// the origin, A unturned): the number of its outline points written to
// `points` (at most kMaxOverlapPoints; null allowed), with their bounding
// rectangle in `bounds` (right and bottom exclusive); 0 when they are apart.
QVXS2_API std::int32_t IntersectRotatedRects(RECT* bounds, POINT* points, const TransformedRect* a,
                                             const TransformedRect* b);
// The same with A axis-aligned (its angle is not read).
QVXS2_API std::int32_t IntersectRotatedRectWithRect(RECT* bounds, POINT* points, const TransformedRect* a,
                                                    const TransformedRect* b);

// 1 when a pixel is set in A (top-left at xA, yA) and in B turned by
// `angle` about its hot spot, which lies at xB, yB. With bottomRows > 0 only
// the lowest bottomRows rows of the turned B count.
QVXS2_API qvx::Bool32 TestMasksOverlapRotated(const std::uint8_t* bitsA, const std::uint8_t* bitsB, std::int32_t xA,
                                              std::int32_t yA, std::int32_t widthA, std::int32_t heightA,
                                              std::int32_t xB, std::int32_t yB, std::int32_t hotSpotXB,
                                              std::int32_t hotSpotYB, std::int32_t widthB, std::int32_t heightB,
                                              float angle, std::int32_t bottomRows);
// 1 when a pixel is set in A and in B scaled from its top-left at xB, yB.
QVXS2_API qvx::Bool32 TestMasksOverlapScaled(const std::uint8_t* bitsA, const std::uint8_t* bitsB, std::int32_t xA,
                                             std::int32_t yA, std::int32_t widthA, std::int32_t heightA,
                                             std::int32_t xB, std::int32_t yB, std::int32_t widthB,
                                             std::int32_t heightB, float scaleX, float scaleY);
// As TestMasksOverlapRotated with B scaled, then turned, about its hot spot.
QVXS2_API qvx::Bool32 TestMasksOverlapTransformed(const std::uint8_t* bitsA, const std::uint8_t* bitsB,
                                                  std::int32_t xA, std::int32_t yA, std::int32_t widthA,
                                                  std::int32_t heightA, std::int32_t xB, std::int32_t yB,
                                                  std::int32_t hotSpotXB, std::int32_t hotSpotYB,
                                                  std::int32_t widthB, std::int32_t heightB, float scaleX,
                                                  float scaleY, float angle, std::int32_t bottomRows);
// 1 when a set pixel of A lies inside the solid rectangle B (width B x
// height B) scaled and turned about its hot spot at xB, yB.
QVXS2_API qvx::Bool32 TestMaskAgainstTransformedRect(const std::uint8_t* bitsA, std::int32_t xA, std::int32_t yA,
                                                     std::int32_t widthA, std::int32_t heightA, std::int32_t xB,
                                                     std::int32_t yB, std::int32_t hotSpotXB, std::int32_t hotSpotYB,
                                                     std::int32_t widthB, std::int32_t heightB, float scaleX,
                                                     float scaleY, float angle, std::int32_t bottomRows);
// 1 when the rectangle covers a set pixel of the mask scaled and turned
// about its hot spot, which lies at x, y.
QVXS2_API qvx::Bool32 TestRectAgainstTransformedMask(const RECT* rect, const CollisionMask* mask, std::int32_t x,
                                                     std::int32_t y, float scaleX, float scaleY, float angle);
