// What the rich-text object's routines share: the device context of the
// object (its own surface's, or the window surface's), taken for a scope.
#pragma once

#include <windows.h>

#include "objects/rtf/rich_text_object.h"

namespace qvx::player {

class RichTextDc {
 public:
  explicit RichTextDc(ObjectHeader* object);
  ~RichTextDc();
  RichTextDc(const RichTextDc&) = delete;
  RichTextDc& operator=(const RichTextDc&) = delete;

  HDC get() const { return dc_; }

 private:
  ObjectHeader* object_;
  HDC dc_ = nullptr;
};

// Actions 80 and 81: the scroll as given (the bar's position limited to
// its range); the display routine runs when it changed.
void SetRichTextScrollX(ObjectHeader* object, std::int32_t scroll);
void SetRichTextScrollY(ObjectHeader* object, std::int32_t scroll);
// Action 82: a zoom of 1 to 1000 percent, laid out again and refreshed.
void SetRichTextZoom(ObjectHeader* object, std::int32_t zoom);

}  // namespace qvx::player
