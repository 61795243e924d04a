/*
 * Blits the whole source into a similar surface, giving null if that surface is itself compressed
 * or the blit fails.
 */
#include "surfaces/transform/plain_copy.h"

namespace qvx::lib {

OwnedSurface PlainCopyOf(cSurfaceImplementation& compressed) {
  OwnedSurface copy(compressed.CreateSimilar(compressed.width, compressed.height));
  if (!copy || copy->IsCompressed() ||
      !compressed.Blit(copy.get(), 0, 0, 0, 0, compressed.width, compressed.height, 0, 0, 0, kBlitCopyAlpha)) {
    return nullptr;
  }
  return copy;
}

}  // namespace qvx::lib
