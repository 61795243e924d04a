// The 3 x 3 filters that smooth the outline of a transparent blit: a
// transparent source pixel next to opaque ones takes a weighted mean of the
// destination around it (centre 12, edges 2, corners 1, of 24), in which a
// neighbour that is transparent in the source counts as the centre.
#pragma once

#include <windows.h>

#include "qvx/surface_implementation.h"

namespace qvx::lib {

// `user` is the source's transparent colour.
COLORREF32 WINAPI EdgeFilter(const COLORREF32* destinationBlock, const COLORREF32* sourceBlock, qvx::Word user);
// For ink 6 with a colour (`user`): source pixels of 0 are the transparent
// ones, and destination pixels of 0 count as that colour.
COLORREF32 WINAPI ColouredEdgeFilter(const COLORREF32* destinationBlock, const COLORREF32* sourceBlock, qvx::Word user);

}  // namespace qvx::lib
