// What every change of a sprite shares: the image's size and hot spot, the
// pending rectangle, and the bookkeeping after a change (changed flag,
// overlaps, marking the retained sprites it meets).
#pragma once

#include <cstdint>

#include "qvx/sprites.h"
#include "windows/play_window.h"

namespace qvx::lib {

// Size and hot spot of bank-0 image `image` (the hot spot 0 with
// kSpriteNoImageHotSpot); a missing image is 1 x 1 without hot spot.
void TakeImageSize(const PlayWindow* window, SpriteGeometry& geometry, std::int32_t image, std::uint32_t flags);
// Degrees in [0, 360).
float NormalisedAngle(float angle);
// The pending rectangle from the pending position, hot spot, size, scales
// and angle.
void ComputeSpritePendingRect(Sprite* sprite);

enum class Marking { kUnlessInactive, kUnlessInactiveOrExcluded };
// Sets kSpriteChanged, brings the overlaps up to date and marks the
// retained sprites the change meets.
void NoteGeometryChange(PlayWindow* window, Sprite* sprite, Marking marking = Marking::kUnlessInactive);
// Marks from the sprite unless it is inactive, untracked (or excluded).
void MarkFromChanged(Sprite* sprite, Marking marking);

}  // namespace qvx::lib
