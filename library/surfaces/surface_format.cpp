// The format and geometry that a surface takes from a depth or a prototype.
#include "pixel/formats.h"
#include "pixel/routine_table.h"
#include "qvx/surface_implementation.h"
#include "palettes/palette_references.h"

// Keeps four fields in step: the format index, pixel size and routine row all follow from the
// depth, so depth should not be assigned alone. Pixels, pitch and palette are left as they are.
void cSurfaceImplementation::SetDepth(std::int32_t newDepth) {
  depth = newDepth;
  formatIndex = qvx::pixel::FormatIndexOfDepth(newDepth);
  bytesPerPixel = qvx::pixel::BytesPerPixelOfDepth(newDepth);
  // Reads formatIndex, so it must come after that assignment.
  routines = qvx::pixel::RoutineRowOf(formatIndex);
}

qvx::Bool32 cSurfaceImplementation::SetDepthAndPalette(std::int32_t newDepth) {
  SetDepth(newDepth);
  orientation = 0;
  // The new reference is taken before the old one goes, in case they are
  // the same palette; only an 8-bit surface keeps one.
  SharedPalette* previous = palette;
  palette = newDepth == 8 ? qvx::lib::ReferenceScreenPalette() : nullptr;
  qvx::lib::ReleasePaletteReference(previous);
  // Only an 8-bit surface can fail here, when no screen palette was obtained; its new depth stays
  // set even then.
  return newDepth == 8 ? palette != nullptr : 1;
}

// Meant for a surface that owns nothing yet: the pixel and alpha pointers are cleared without
// being freed. The new surface has a format and size but no pixels.
qvx::Bool32 cSurfaceImplementation::InitFromPrototype(const cSurfaceImplementation* prototype, std::int32_t newWidth,
                                                      std::int32_t newHeight, std::int32_t newPitch) {
  width = newWidth;
  height = newHeight;
  clipLeft = 0;
  clipTop = 0;
  clipRight = newWidth;
  clipBottom = newHeight;
  depth = prototype->depth;
  formatIndex = prototype->formatIndex;
  transparentColor = prototype->transparentColor;
  transparentValue = prototype->transparentValue;
  bytesPerPixel = prototype->bytesPerPixel;
  orientation = prototype->orientation;
  routines = prototype->routines;
  allocation = nullptr;
  pixels = nullptr;
  pitch = newPitch;
  // With a pitch of 64, orientation -1 gives a row step of -64, and other orientations give 64.
  rowStep = prototype->orientation == -1 ? -newPitch : newPitch;
  // The old pointer is overwritten without a release, so the surface must not already hold a
  // palette.
  if (prototype->palette) palette = qvx::lib::AddPaletteReference(prototype->palette);
  alphaAllocation = nullptr;
  alpha = nullptr;
  alphaPitch = 0;
  alphaRowStep = 0;
  return 1;
}

qvx::Bool32 cSurfaceImplementation::GetSize(std::int32_t* outWidth, std::int32_t* outHeight,
                                            std::int32_t* outDepth) const {
  *outWidth = width;
  *outHeight = height;
  *outDepth = depth;
  return 1;
}
