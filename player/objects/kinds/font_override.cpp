/*
 * Drops an object's font override in order: the cached fonts of that number under both flag
 * values, the bank's font, then the number.
 */
#include "objects/kinds/font_override.h"

#include "objects/display/font_cache.h"
#include "qvx/fonts.h"
#include "qvx/run_header.h"

namespace qvx::player {

void ReleaseFontOverride(ObjectHeader& object, std::int32_t& font) {
  if (font == 0) return;
  ReleaseCachedFont(false, font);
  ReleaseCachedFont(true, font);
  if (object.runHeader && object.runHeader->mediaApp) DeleteFont(object.runHeader->mediaApp, font);
  font = 0;
}

}  // namespace qvx::player
