#include "shell/exe_stamp.h"

namespace qvx::player {

// Kept by name, in initialised data, whatever the optimiser and the linker
// think of it: the authoring tool finds it in the file by its markers.
extern "C" {
extern ExeStampRecord qvxExeStamp;
__attribute__((used)) ExeStampRecord qvxExeStamp = {kExeStampMarker, 0, kExeStampMarker2, 0, 0, 0, 0, {0, 0}};
}

namespace {
volatile ExeStampRecord& Stamp() { return qvxExeStamp; }
}  // namespace

std::uint32_t StampedDataOffset() { return Stamp().dataOffset; }

void SetStampedDataOffset(std::uint32_t offset) { Stamp().dataOffset = offset; }

std::uint32_t StampFlags() { return Stamp().flags; }

void SetStampFlags(std::uint32_t flags) { Stamp().flags = flags; }

void OverwriteExeStamp(const ExeStampRecord& stamp) {
  volatile ExeStampRecord& target = Stamp();
  target.marker = stamp.marker;
  target.zero = stamp.zero;
  target.marker2 = stamp.marker2;
  target.unread8 = stamp.unread8;
  target.dataOffset = stamp.dataOffset;
  target.unread16 = stamp.unread16;
  target.flags = stamp.flags;
  target.unread24[0] = stamp.unread24[0];
  target.unread24[1] = stamp.unread24[1];
}

}  // namespace qvx::player
