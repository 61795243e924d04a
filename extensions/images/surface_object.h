// The Surface object: an extension object outside this system that holds
// images as surfaces. The plug-ins find it by its Fixed Value and copy one
// of its images into the application's image bank through the two routines
// it keeps in its run data. Its kind has no identifier known here, so the
// object found is trusted only as far as can be seen from outside: its
// record reaches past both routine addresses, and both lie in the
// executable code of a module loaded in the process. Words read from an
// object of another kind are never called unless they pass that test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

class cSurfaceHandle;

namespace qvx::images {

// Both routines take the Surface object's run data; the caller removes the
// arguments.
using SurfaceObjectImageRoutine = cSurfaceHandle*(QVX_CDECL*)(ObjectHeader* surfaceObject, std::int32_t image);
using SurfaceObjectCountRoutine = std::int32_t(QVX_CDECL*)(ObjectHeader* surfaceObject);

// What the plug-ins know of the Surface object's run data.
struct SurfaceObjectRunData {
  ObjectHeader header;
  std::byte surfaceFields[696 - 184];
  SurfaceObjectImageRoutine image;  // the image's surface handle, or null
  SurfaceObjectCountRoutine count;  // the number of images
};

QVX_ASSERT_OFFSET_I686(SurfaceObjectRunData, image, 696);
QVX_ASSERT_OFFSET_I686(SurfaceObjectRunData, count, 700);
QVX_ASSERT_SIZE_I686(SurfaceObjectRunData, 704);

// Whether an address lies in a section of executable code of a module
// loaded in the process.
bool IsModuleCode(const void* address);

// Image `image` of the frame's Surface object with that Fixed Value, when
// there is one that passes the test above, the image exists and its handle
// holds a real surface; else null. The surface stays the Surface object's.
cSurfaceHandle* SurfaceObjectImage(ObjectHeader* runData, std::int32_t fixedValue, std::int32_t image);

// That image copied into a new bank image (bank_images.h); 0 when there is
// no such image or the bank added none.
std::uint16_t AddSurfaceObjectImageToBank(ObjectHeader* runData, std::int32_t fixedValue, std::int32_t image,
                                          std::int32_t hotSpotX, std::int32_t hotSpotY);

}  // namespace qvx::images
