/*
 * Checks a stored transition record's offsets and sizes against its byte count before they are
 * used.
 */
#include "runner/frames/transition_records.h"

#include "runner/data/block_reader.h"

namespace qvx::player {

bool TransitionRecordFits(const std::uint8_t* record, std::size_t size, bool wideName) {
  if (!record || size < kTransitionRecordSize) return false;
  BlockReader reader(record, size);
  reader.Seek(kTransitionNameAt);
  const std::uint32_t name = reader.U32();
  const std::uint32_t parameters = reader.U32();
  const std::uint32_t parametersSize = reader.U32();
  // The first test keeps the subtraction from wrapping: with size 100 and parameters at 40, at
  // most 60 bytes fit.
  if (parameters > size || parametersSize > size - parameters) return false;
  if (!reader.Seek(name)) return false;
  if (wideName) {
    reader.WideString();
  } else {
    reader.NarrowString();
  }
  return reader.ok();
}

}  // namespace qvx::player
