// The selection of the objects under the mouse, which the keyboard and
// mouse object's conditions on objects use.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// Narrows the selection of the object list to its instances under the
// mouse and answers whether any is left; negated, leaves the selection as
// it is and answers whether none of them is under the mouse. A list
// without instances, or nothing under the mouse, answers `negate`.
bool SelectObjectsUnderMouse(RunHeader& header, std::int16_t reference, bool negate);

}  // namespace qvx::player
