// Sub-applications drawn into their parent's frame surface: the list of
// their objects the next pass draws, the drawing, and the clicks of a
// full-screen parent handed on to the child under the point.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/object_header.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// The kind number of sub-application objects and the flags of their
// child that the display reads.
inline constexpr std::int16_t kSubApplicationKind = 9;
inline constexpr std::uint32_t kSubApplicationStretched = 0x10;

// What a sub-application object tells the display of its child.
struct SubApplicationView {
  ApplicationRecord* child = nullptr;  // null while none runs
  SIZE displaySize{};                  // the stored display size
  bool running = false;                // its run switch is set
};
// Reads an object of kind 9; false when it holds no child.
using SubApplicationReader = bool (*)(ObjectHeader& object, SubApplicationView& view);
SubApplicationReader SubApplicationReaderInForce();
// Puts a reader in force until the scope ends (the sub-application kind's
// own by default).
class ScopedSubApplicationReader {
 public:
  explicit ScopedSubApplicationReader(SubApplicationReader reader);
  ~ScopedSubApplicationReader();
  ScopedSubApplicationReader(const ScopedSubApplicationReader&) = delete;
  ScopedSubApplicationReader& operator=(const ScopedSubApplicationReader&) = delete;

 private:
  SubApplicationReader previous_;
};

// The object goes on the frame's list once (grown by 16); nothing when
// memory runs out.
void AddSubApplicationToDrawList(FrameRecord& frame, ObjectHeader* object);
void RemoveSubApplicationFromDrawList(FrameRecord& frame, ObjectHeader* object);
// Draws each listed child's frame surface at its object and empties the
// list (the objects list themselves again when displayed).
void DrawSubApplicationFrames(const ApplicationRecord& application, FrameRecord& frame);

// A click message at a point of the frame window (x in the low, y in the
// high 16 bits, both signed) inside a sub-application drawn into the frame:
// its mouse-click events are raised with the child current, and 1 returned;
// 0 when no such child is under the point.
std::int32_t ForwardClickToSubApplication(RunHeader& header, UINT message, LPARAM point);

}  // namespace qvx::player
