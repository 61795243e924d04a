// Reading an image file into a surface: the application's embedded file of
// that name first, else the file on disk, through the runtime's open routine
// and the library's image filters.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/object_header.h"

class cSurfaceHandle;

namespace qvx::images {

// The runtime's open routine widens a name into 260 characters, its
// terminator included.
inline constexpr std::size_t kMaxImageFileName = 259;

// True when an image filter read the file into `surface`, which it re-created
// at the image's size. A null or empty name, one longer than
// kMaxImageFileName, a file that cannot be opened and an empty file read
// nothing and leave the surface alone; a filter that fails after reading
// the size leaves the surface re-created at that size.
bool LoadImageFileIntoSurface(ObjectHeader* runData, cSurfaceHandle* surface, const char* fileName,
                              std::uint32_t importerFlags);

}  // namespace qvx::images
