// The run header's services that extension objects reach through the
// service table and that live with the host routines: buffers that last
// the frame cycle, the parts of the application's path, and subclassing an
// object's own windows.
#pragma once

#include <type_traits>

#include "qvx/abi.h"
#include "qvx/run_header.h"
#include "qvx/run_service_table.h"

namespace qvx::player {

// Slot 3 (-, -, n) and slot 14 (-, n, -): a block of n + 4 bytes from the
// current run header's per-cycle string pool, freed when the cycle's
// strings are; null when it cannot be had (an n whose n + 4 would wrap,
// no run header, no memory).
Word QVX_STDCALL GetStringBuffer(ObjectHeader* object, Word unused, Word size);
Word QVX_STDCALL GetStringBuffer2(ObjectHeader* unused0, Word size, Word unused2);

// Slot 10 (object, part, buffer of 260 units): the part of the object's
// application's path (runner/data/paths.h), as 8-bit text in the system
// code page for an extension of 8-bit strings. 0.
Word QVX_STDCALL GetApplicationPath(ObjectHeader* object, Word part, Word buffer);

// Slot 11 (object, number, callback): the object's windows subclassed
// (objects/windows/object_windows.h). 0.
Word QVX_STDCALL SubclassWindows(ObjectHeader* object, Word number, Word callback);

static_assert(std::is_same_v<decltype(&GetStringBuffer), ServiceRoutine>);
static_assert(std::is_same_v<decltype(&GetStringBuffer2), ServiceRoutine>);
static_assert(std::is_same_v<decltype(&GetApplicationPath), ServiceRoutine>);
static_assert(std::is_same_v<decltype(&SubclassWindows), ServiceRoutine>);

}  // namespace qvx::player
