// The update list: the rectangles of window surface 0 that changed since
// the window was last updated.
#include <algorithm>

#include "windows/window_surfaces.h"

namespace qvx::lib {

namespace {

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Overlapping in area: rectangles that only touch do not.
bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

RECT Union(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

void Append(UpdateRectList& list, const RECT& rect) {
  if (list.count < kMaxUpdateRects) {
    list.rects[list.count++] = rect;
  } else {
    list.rects[0] = Union(list.rects[0], rect);
  }
}

}  // namespace

void AddRectToUpdateList(UpdateRectList& list, RECT rect, bool containedOnly) {
  rect = {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
          std::max(rect.top, rect.bottom)};
  // A count the caller left too large is not trusted past the list's end.
  list.count = std::min<std::uint32_t>(list.count, kMaxUpdateRects);
  if (containedOnly) {
    for (std::uint32_t i = 0; i < list.count; ++i) {
      if (Inside(rect, list.rects[i])) return;
      if (Inside(list.rects[i], rect)) {
        list.rects[i] = rect;
        return;
      }
    }
    Append(list, rect);
    return;
  }
  for (std::uint32_t i = 0; i < list.count;) {
    if (!Overlap(rect, list.rects[i])) {
      ++i;
      continue;
    }
    // The union may now meet rectangles already passed: walk again.
    rect = Union(rect, list.rects[i]);
    list.rects[i] = list.rects[--list.count];
    i = 0;
  }
  Append(list, rect);
}

}  // namespace qvx::lib
