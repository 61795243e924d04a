// Taking an object's library sprite away while the object lives on.
#pragma once

#include "qvx/object_header.h"
#include "qvx/play_windows.h"

namespace qvx::player {

// Deletes the object's library sprite now or at the next erase pass,
// keeping its z-order for a sprite made later, and forgets it; releases
// what a driver prepared for its effect (ink effect 13).
void ForgetObjectSprite(ObjectHeader* object, bool now);

// The library's record of the background saved under the object.
inline SavedBackground* SavedBackgroundOf(ObjectHeader& object) {
  static_assert(sizeof(SavedBackground) <= sizeof(ObjectHeader::savedBackground));
  return reinterpret_cast<SavedBackground*>(object.savedBackground);
}

}  // namespace qvx::player
