// Objects and surfaces turned into backdrops at run time: pasted into the
// background (drawn into the window's background and stamped into the
// play-field planes at display time) or kept as a layer's backdrop.
#pragma once

#include <cstdint>
#include <type_traits>

#include "objects/display/deferred_calls.h"
#include "qvx/abi.h"
#include "qvx/object_header.h"
#include "qvx/runtime_globals.h"
#include "qvx/surface_handle.h"

namespace qvx::player {

// The object's current image where it is: kept as a backdrop of its
// layer (`keep`, layers above 0, or with a display driver), or only
// pasted into layer 0's background.
void PasteObjectIntoBackground(ObjectHeader& object, std::uint16_t obstacleType, bool keep);

// The display-time part of a paste into layer 0: the planes and zones by
// the obstacle type, and the image drawn into the window's background
// (not with a display driver). Values: image, x and y of its hot spot in
// frame coordinates, obstacle type, ink word, ink parameter.
void DeferredPasteImage(DeferredCall* call);
// Queues one; an effect object of the ink (13) is copied, so that the
// paste does not depend on the object that asked for it.
void QueueDeferredPaste(RunHeader& header, std::int32_t image, std::int32_t x, std::int32_t y,
                        std::uint16_t obstacleType, std::uint32_t ink, Word parameter);
// Frees what a queued paste holds when it is discarded unmade.
void ReleaseDeferredPaste(DeferredCall* call);

// Host service of extensions: a new bank image of the surface, kept as a
// backdrop of the layer at (x, y) in frame coordinates. Nothing for a null
// or empty surface.
void QVX_STDCALL AddBackdropFromSurface(cSurfaceHandle* surface, std::int32_t x, std::int32_t y, std::uint32_t ink,
                                        void* effect, std::int32_t obstacleType, std::int32_t layer);
static_assert(std::is_same_v<decltype(&AddBackdropFromSurface), host::AddBackdropFromSurface>);

}  // namespace qvx::player
