// A sub-application object in a position file: its fields, then its child's
// whole position in the same stream, written and read with the child
// current. The child's record is an address and never leaves: the load
// opens a new child at the saved frame and restores the position into it.
#include <algorithm>
#include <cstdint>

#include "objects/kinds/sub_application_object.h"
#include "runner/data/unaligned.h"
#include "runner/frames/frame_record.h"
#include "runner/persistence/position_file.h"
#include "runner/persistence/position_sections.h"
#include "shell/application_run.h"
#include "shell/current_application.h"

namespace qvx::player {

namespace {

// The 80 bytes of kind data as the release lays the fields out behind the
// parts; the child's address at 4 is written as 0.
constexpr std::size_t kKindDataBytes = 80;
constexpr std::size_t kCounterAt = 0;
constexpr std::size_t kPreviousFrameAt = 8;
constexpr std::size_t kCurrentFrameAt = 12;
constexpr std::size_t kDisplayWidthAt = 16;
constexpr std::size_t kDisplayHeightAt = 20;

// A child can be saved while it has a frame running: between frames it
// has no run to write.
RunHeader* RunOfChild(const ApplicationRecord* child) {
  return child && child->currentFrame ? child->currentFrame->runHeader : nullptr;
}

}  // namespace

void SaveSubApplicationState(PositionWriter& out, ObjectHeader& object) {
  ApplicationRecord* child = SubApplicationFieldsOf(object).child;
  RunHeader* run = RunOfChild(child);
  out.U8(run ? 1 : 0);
  if (!run) return;
  const ScopedCurrentApplication current(child);
  WritePositionSections(out, *child, *run);
}

bool LoadSubApplicationState(PositionLoad& load, ObjectHeader& object) {
  PositionReader& in = load.in;
  const std::uint8_t runs = in.U8();
  if (!in.Good() || runs > 1) return false;
  if (!runs) return true;
  PositionHeader stored;
  if (ReadPositionHeader(in, nullptr, 0, stored) != kPositionFine) return false;
  // The start sets the object's size and frames from the settings: the
  // saved ones are put back over them.
  SubApplicationFields& fields = SubApplicationFieldsOf(object);
  const SubApplicationFields saved = fields;
  const std::int32_t width = object.width;
  const std::int32_t height = object.height;
  if (StartSubApplication(object, false, stored.frame) != kSubApplicationStarted) return false;
  ApplicationRecord& child = *fields.child;
  object.width = width;
  object.height = height;
  fields.counter = saved.counter;
  fields.previousFrame = saved.previousFrame;
  fields.displayWidth = saved.displayWidth;
  fields.displayHeight = saved.displayHeight;
  const ScopedCurrentApplication current(&child);
  if (!StepApplication(child, false) || child.currentFrameIndex != stored.frame || !child.currentFrame) return false;
  // The position is the child's own: the file it was opened from must be
  // the saved one's application. Its position number is its own saves'
  // and is not asked for.
  if (stored.name != PositionNameOf(child)) return false;
  std::int32_t error = kPositionFine;
  if (!LoadPositionSections(in, child, stored.version, error) || error != kPositionFine) return false;
  fields.currentFrame = child.currentFrameIndex;
  return true;
}

void SaveSubApplicationKindData(PositionWriter& out, ObjectHeader& object) {
  const SubApplicationFields& fields = SubApplicationFieldsOf(object);
  std::uint8_t bytes[kKindDataBytes] = {};
  Store<std::uint16_t>(bytes + kCounterAt, fields.counter);
  Store<std::int32_t>(bytes + kPreviousFrameAt, fields.previousFrame);
  Store<std::int32_t>(bytes + kCurrentFrameAt, fields.currentFrame);
  Store<std::int32_t>(bytes + kDisplayWidthAt, fields.displayWidth);
  Store<std::int32_t>(bytes + kDisplayHeightAt, fields.displayHeight);
  out.Bytes(bytes, sizeof bytes);
  SaveSubApplicationState(out, object);
}

bool LoadSubApplicationKindData(PositionLoad& load, ObjectHeader& object) {
  std::uint8_t bytes[kKindDataBytes];
  if (!load.in.Bytes(bytes, sizeof bytes)) return false;
  SubApplicationFields& fields = SubApplicationFieldsOf(object);
  fields.counter = Load<std::uint16_t>(bytes + kCounterAt);
  fields.previousFrame = Load<std::int32_t>(bytes + kPreviousFrameAt);
  fields.currentFrame = Load<std::int32_t>(bytes + kCurrentFrameAt);
  // Sizes limit the child's drawing: never below 0.
  fields.displayWidth = std::max(Load<std::int32_t>(bytes + kDisplayWidthAt), 0);
  fields.displayHeight = std::max(Load<std::int32_t>(bytes + kDisplayHeightAt), 0);
  return LoadSubApplicationState(load, object);
}

}  // namespace qvx::player
