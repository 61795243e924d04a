// The two image numbers every instance of a definition carries (its current
// image and the one saved with its previous position), and its sprite
// shown again once they changed.
#pragma once

#include <cstdint>

#include "events/selection/object_lists.h"
#include "objects/object_instances.h"
#include "qvx/object_parts.h"
#include "qvx/run_header.h"

namespace qvx::player {

// visit(object, motion) for each instance of the definition that has the
// motion part, where its image numbers are kept.
template <typename Visit>
void ForEachInstanceImages(RunHeader& header, std::int16_t definitionHandle, Visit visit) {
  const ObjectInfo* info = FindObjectInfo(header, definitionHandle);
  if (!info) return;
  ForEachInstance(header, *info, [&](ObjectHeader& object) {
    if (object.flags & kObjectHasMotion) visit(object, *MotionOf(&object));
  });
}

// An image number that can name a bank image: 1 to 65535.
inline bool IsBankImageNumber(std::int32_t number) { return number > 0 && number <= 0xFFFF; }

// An instance with a library sprite is moved where it is with its current
// image, which shows the new picture.
void ShowInstanceImage(RunHeader& header, ObjectHeader& object, const ObjectMotion& motion);

}  // namespace qvx::player
