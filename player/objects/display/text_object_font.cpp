#include "objects/display/text_object_font.h"

#include <initializer_list>

#include "objects/display/font_cache.h"
#include "objects/kinds/builtin_kind_record.h"
#include "qvx/fonts.h"
#include "qvx/object_parts.h"
#include "shell/program_state.h"

namespace qvx::player {

std::int32_t ReplaceFontOverride(std::int32_t& override, const LOGFONTW& font) {
  MediaApp* app = Globals().mediaApp;
  if (!app) return 0;
  FontInfoW info{};
  info.font = font;
  const auto added = static_cast<std::int32_t>(AddFontW(app, kAddFontShared, &info, 0, 0) & 0xFFFF);
  if (!added) return 0;
  // A font set again is shared: releasing the old reference leaves it.
  // Whichever table the object's smoothing bit took the font into, a
  // number the bank may give away again must not lead to this font.
  if (override && DeleteFont(app, override) <= 0) {
    for (const bool smoothing : {false, true}) ReleaseCachedFont(smoothing, override);
  }
  override = added;
  return added;
}

void SetTextObjectFont(ObjectHeader& object, const LOGFONTW& font, const RECT* area) {
  TextFields& fields = BuiltinKindFieldsOf<TextFields>(object);
  ReplaceFontOverride(fields.fontOverride, font);
  if (area) {
    fields.displayWidth = object.width = area->right - area->left;
    fields.displayHeight = object.height = area->bottom - area->top;
  }
  fields.needsMeasuring = 1;
  if (object.display) object.display(&object);
  if (object.flags & kObjectHasMotion) MotionOf(&object)->changed = 1;
}

}  // namespace qvx::player
