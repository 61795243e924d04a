// The index of each pair of a source and a destination index under one
// colour ink, kept from blit to blit: a large 8-bit ink blit then costs one
// load per pixel from its first pixel on, instead of learning the pairs
// again for every rectangle.
//
// A memo belongs to an operation, its weights and the colours of both
// palettes' entries, compared by value, so a palette changed, freed or made
// again elsewhere is never answered for by an old memo. It learns only
// indices that the destination palette's cache holds (a cache byte that is
// not 0) and remembers each cache byte it learnt from; it is used only while
// each of those bytes still holds what it held, so its answers are always
// what the cache says. A cache reset, replaced or written over by anyone
// empties it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "pixel/palette_rows.h"

namespace qvx::pixel {

// Per pair of a source and a destination index (source | destination << 8)
// its index once the cache knows one that is not 0, and 0 before; where
// `relied` is given, each index is also noted at the cache byte it was read
// from.
inline constexpr std::uint32_t kIndexPairs = 65536;
struct KnownPairs {
  std::uint8_t* known;
  std::uint8_t* relied;
};

class HeldPairMemo {
 public:
  // The memo of the job's operation, weights and colours, checked against
  // the job's cache, or an empty one; held by this thread until destroyed.
  // Without one (another thread holds the memos, or memory is short) the
  // memo is not held and the caller keeps its own for the rectangle.
  HeldPairMemo(PaletteOp op, const PaletteRectJob& job);
  ~HeldPairMemo();
  HeldPairMemo(const HeldPairMemo&) = delete;
  HeldPairMemo& operator=(const HeldPairMemo&) = delete;

  bool held() const { return pairs_.known != nullptr; }
  KnownPairs pairs() const { return pairs_; }

 private:
  KnownPairs pairs_{nullptr, nullptr};
};

// Process detach: every memo.
void FreePalettePairMemos();

}  // namespace qvx::pixel
