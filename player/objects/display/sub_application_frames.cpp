/*
 * Draws child applications into their parent's frame surface and passes clicks on to them. Objects
 * are put on the frame's list, and DrawSubApplicationFrames draws the list in order and empties
 * it, so an object must be listed again for each pass. Drawing and click forwarding both learn
 * about the child through one replaceable reader, held in a file-wide variable.
 */
#include "objects/display/sub_application_frames.h"

#include <algorithm>

#include "events/event_engine.h"
#include "objects/display/frame_surfaces.h"
#include "objects/kinds/sub_application_object.h"
#include "objects/object_walk.h"
#include "qvx/memory.h"
#include "qvx/play_windows.h"
#include "runner/data/growable.h"
#include "shell/current_application.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kDrawListGrowth = 16;

SubApplicationReader g_reader = ReadSubApplicationObject;

// The run header's origin is preferred, being the one the objects were last placed for; the
// frame's own scroll position serves when there is no run header.
POINT OriginOf(const FrameRecord& frame) {
  if (frame.runHeader) return {frame.runHeader->displayOriginX, frame.runHeader->displayOriginY};
  return {frame.scrollX, frame.scrollY};
}

void DrawChild(const ApplicationRecord& application, cSurfaceHandle& target, ObjectHeader& object,
               const SubApplicationView& view, POINT origin, POINT offset) {
  const ApplicationRecord& child = *view.child;
  if (!child.currentFrame) return;
  cSurfaceHandle* childSurface = FrameSurfaceOf(child);
  if (!childSurface) return;
  // From frame to surface coordinates: an object at 300 with the origin at 200 and an offset of 10
  // is drawn at 110.
  const std::int32_t x = object.x - origin.x + offset.x;
  const std::int32_t y = object.y - origin.y + offset.y;
  const std::int32_t width = childSurface->GetWidth();
  const std::int32_t height = childSurface->GetHeight();
  const std::uint32_t flags = child.subApplicationFlags;
  // Stretching is tested first and wins when both flags are set. Keeping the size crops to the
  // smaller of surface and display size: a surface 640 wide shown at 320 draws its left 320
  // pixels. With neither flag the whole surface is copied.
  if (flags & kSubApplicationStretched) {
    childSurface->StretchRect(target, x, y, object.width, object.height, 0, 0, width, height, qvx::kBlitOpaque, 0, 0, 0);
  } else if (flags & kSubApplicationKeepSize) {
    childSurface->BlitRect(target, x, y, 0, 0, std::min<std::int32_t>(width, view.displaySize.cx),
                           std::min<std::int32_t>(height, view.displaySize.cy), qvx::kBlitOpaque, 0, 0, 0);
  } else {
    childSurface->Blit(target, x, y, qvx::kBlitOpaque, 0, 0, 0);
  }
  // Without a driver the window has to be told which part changed.
  if (!DisplayUsesDriver()) {
    const RECT drawn{x, y, x + width, y + height};
    AddUpdateRect(application.framePlayWindow, &drawn);
  }
}

}  // namespace

SubApplicationReader SubApplicationReaderInForce() { return g_reader; }

ScopedSubApplicationReader::ScopedSubApplicationReader(SubApplicationReader reader) : previous_(g_reader) {
  // A null reader puts the default back for the scope, so g_reader can be called without a test.
  g_reader = reader ? reader : ReadSubApplicationObject;
}
// Scopes must end in the reverse order of their start, as each one restores the reader it found.
ScopedSubApplicationReader::~ScopedSubApplicationReader() { g_reader = previous_; }

void AddSubApplicationToDrawList(FrameRecord& frame, ObjectHeader* object) {
  ObjectHeader** end = frame.subApplications + frame.subApplicationCount;
  // Drawing reads through every entry, so null is refused here.
  if (!object || std::find(frame.subApplications, end, object) != end) return;
  if (!MakeRoom(frame.subApplications, frame.subApplicationCount, frame.subApplicationCapacity, kDrawListGrowth)) {
    return;
  }
  frame.subApplications[frame.subApplicationCount++] = object;
}

void RemoveSubApplicationFromDrawList(FrameRecord& frame, ObjectHeader* object) {
  if (!frame.subApplications) return;
  // Closes the gap and keeps the drawing order of the rest. An object that goes away while listed
  // must be removed, as the list holds plain pointers.
  ObjectHeader** end = std::remove(frame.subApplications, frame.subApplications + frame.subApplicationCount, object);
  frame.subApplicationCount = static_cast<std::int32_t>(end - frame.subApplications);
}

void DrawSubApplicationFrames(const ApplicationRecord& application, FrameRecord& frame) {
  if (frame.subApplicationCount == 0) return;
  cSurfaceHandle* target = FrameSurfaceOf(application);
  if (target) {
    const POINT origin = OriginOf(frame);
    const POINT offset = FrameWindowOffset(application);
    for (std::int32_t i = 0; i < frame.subApplicationCount; ++i) {
      ObjectHeader& object = *frame.subApplications[i];
      SubApplicationView view;
      if (g_reader(object, view) && view.child) DrawChild(application, *target, object, view, origin, offset);
    }
  }
  // Emptied even when there was no surface to draw on, so entries do not linger into a later pass.
  frame.subApplicationCount = 0;
}

std::int32_t ForwardClickToSubApplication(RunHeader& header, UINT message, LPARAM point) {
  // The cast to 16 bits restores the sign: 0xFFFF becomes -1, a point left of the window.
  const auto x = static_cast<std::int16_t>(point & 0xFFFF);
  const auto y = static_cast<std::int16_t>((point >> 16) & 0xFFFF);
  ApplicationRecord* target = nullptr;
  ForEachLiveObject(header, [&](ObjectHeader& object) {
    // The first match is kept; the walk itself cannot be stopped, so the remaining objects return
    // at once.
    if (target || object.kind != kSubApplicationKind) return;
    SubApplicationView view;
    if (!g_reader(object, view) || !view.child || !view.running) return;
    if (!(view.child->subApplicationFlags & kSubApplicationRenderSurface)) return;
    // The right and bottom edges are excluded, so a point on the border between two adjoining
    // children belongs to one of them.
    if (x >= object.displayLeft && x < object.displayRight && y >= object.displayTop && y < object.displayBottom)
      target = view.child;
  });
  if (!target) return 0;
  // Must stay in scope while the events are raised, as they are to run with the child current.
  ScopedCurrentApplication current(target);
  Events().RaiseMouseClickEvents(message);
  return 1;
}

}  // namespace qvx::player
