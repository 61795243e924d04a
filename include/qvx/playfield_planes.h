// The two play-field planes of a play window, as the runtime program drives
// them: 1-bit arrays over the play area (plane 0 obstacles, plane 1
// platforms) in the bit layout of collision masks. Plane selectors: bit 0
// acts on plane 0, bit 1 on plane 1; with only plane 0 made, plane 1 is the
// same memory. Every x and y is first moved by the planes' scroll origin,
// then compared with their clip rectangle or area. A null window, or one
// without planes, changes nothing and answers 0.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/collision_mask.h"

struct PlayWindow;
struct Sprite;

// Planes over the window's client area widened by the margins (the left and
// right edges to whole 16-pixel words). 1, or 0 without a window or memory.
QVXS2_API qvx::Bool32 CreatePlayfieldMasks(PlayWindow* window, std::int32_t marginX, std::int32_t marginY,
                                           std::uint32_t planes);
// Planes over (left, top)-(right, bottom), exclusive, grown to at least the
// window's client area.
QVXS2_API qvx::Bool32 CreatePlayfieldMasksRect(PlayWindow* window, std::int32_t left, std::int32_t top,
                                               std::int32_t right, std::int32_t bottom, std::uint32_t planes);
QVXS2_API void FreePlayfieldMasks(PlayWindow* window);
// Every pixel of plane 0 to value bit 0, then of plane 1 to bit 1.
QVXS2_API void ClearPlayfieldMasks(PlayWindow* window, std::uint32_t value);
// Inclusive, cut to the clip rectangle; 0 when nothing is left or there are
// no planes.
QVXS2_API qvx::Bool32 FillPlayfieldMaskRect(PlayWindow* window, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                            std::int32_t y2, std::uint32_t value);
// The mask's top-left pixel at (x, y): its set pixels are set (value bit of
// the plane set) or cleared in each selected plane, within the clip.
QVXS2_API void StampMaskInPlanes(PlayWindow* window, const CollisionMask* mask, std::int32_t x, std::int32_t y,
                                 std::uint32_t planes, std::uint32_t value);
// The top six rows of each mask column, from its top-most set pixel,
// copied into the platform plane.
QVXS2_API void StampMaskTopInPlatformPlane(PlayWindow* window, const CollisionMask* mask, std::int32_t x,
                                           std::int32_t y);
// Moves the planes' bits by whole bytes as the view scrolls by (dx, dy);
// the two strips to rebuild go to `columns` and `rows`. 1 when bits moved.
// Both strips null: sets the origin to (dx, dy).
QVXS2_API qvx::Bool32 ScrollPlayfieldMasks(PlayWindow* window, std::int32_t dx, std::int32_t dy, RECT* columns,
                                           RECT* rows);
// Null: the whole area.
QVXS2_API void SetPlayfieldMaskClip(PlayWindow* window, const RECT* clip);
QVXS2_API void SetPlayfieldMaskOrigin(PlayWindow* window, std::int32_t x, std::int32_t y);
// Plane 1 when `plane` is 1, plane 0 otherwise. Points outside the clip
// rectangle are clear; the rectangle test ignores the clip.
QVXS2_API qvx::Bool32 TestPlayfieldPoint(PlayWindow* window, std::int32_t x, std::int32_t y, std::int32_t plane);
QVXS2_API qvx::Bool32 TestPlayfieldRect(PlayWindow* window, std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height, std::int32_t plane);
// Whether the sprite, shown with `image` (0: its current one) at (x, y),
// turned by `angle` degrees and scaled, touches set pixels of the plane;
// bottomRows > 0: only its lowest rows count. Compared by its mask when the
// window tests finely and the mask is at hand, by its rectangle otherwise.
QVXS2_API qvx::Bool32 TestSpriteAgainstPlayfield(PlayWindow* window, Sprite* sprite, std::int32_t image,
                                                 std::int32_t x, std::int32_t y, float angle, float scaleX,
                                                 float scaleY, std::int32_t bottomRows, std::int32_t plane);
// 0: objects are tested against the planes by their rectangles only.
// Returns the previous switch.
QVXS2_API std::uint32_t SetFineCollision(PlayWindow* window, std::uint32_t value);
