// The objects an object would touch at a place: by the library's sprite
// search for sprite objects, by boxes for the objects the library does not
// draw. The list goes where the scratch pool stands, ended by a zero word;
// its entries come in the order the library and the instance chains give.
#pragma once

#include <cstdint>

#include "events/moved_object_checks.h"
#include "qvx/object_header.h"

namespace qvx::player {

// (x, y) in frame coordinates; `partners` is a collision-partner list
// ({object-info number, ObjectInfo index} pairs ended by 0xFFFF) or null
// for every object. Writes at the scratch pool's position, which it
// first makes room at (the pool grows rather than drop an entry); `end`
// receives the address after the zero word. The number of entries; 0
// with no list written when not even the room could be had.
std::int32_t CollectObjectCollisions(ObjectHeader& object, std::int32_t image, float angle, float scaleX,
                                     float scaleY, std::int32_t x, std::int32_t y, CollisionEntry*& end,
                                     const std::uint16_t* partners);

}  // namespace qvx::player
