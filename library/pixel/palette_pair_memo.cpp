#include "pixel/palette_pair_memo.h"

#include <cstring>

#include "qvx/memory.h"
#include "pixel/simd.h"

namespace qvx::pixel {

namespace {

constexpr std::size_t kCacheBytes = 32768;
// Blits alternate between a few inks at most.
constexpr int kMemos = 4;

struct PairMemo {
  PaletteOp op;
  std::uint32_t sourceWeight;
  std::uint32_t destinationWeight;
  PALETTEENTRY sourceEntries[256];
  PALETTEENTRY destinationEntries[256];
  std::uint64_t lastUse;
  std::uint8_t known[kIndexPairs];
  std::uint8_t relied[kCacheBytes];  // 0 where no known index was read
};

// Held for as long as a blit uses a memo.
SRWLOCK g_lock = SRWLOCK_INIT;
PairMemo* g_memos[kMemos] = {};
std::uint64_t g_uses = 0;

bool AnswersFor(const PairMemo& memo, PaletteOp op, const PaletteRectJob& job) {
  return memo.op == op && memo.sourceWeight == job.sourceWeight && memo.destinationWeight == job.destinationWeight &&
         std::memcmp(memo.sourceEntries, job.sourceEntries, sizeof memo.sourceEntries) == 0 &&
         std::memcmp(memo.destinationEntries, job.destinationEntries, sizeof memo.destinationEntries) == 0;
}

// Whether every cache byte the memo learnt from still holds what it held.
bool CacheAgrees(const std::uint8_t* relied, const std::uint8_t* cache) {
#if QVX_PIXEL_SSE2
  const __m128i zero = _mm_setzero_si128();
  __m128i kept = _mm_set1_epi8(-1);
  for (std::size_t i = 0; i < kCacheBytes; i += 16) {
    const __m128i r = Load128(relied + i);
    kept = _mm_and_si128(kept, _mm_or_si128(_mm_cmpeq_epi8(r, Load128(cache + i)), _mm_cmpeq_epi8(r, zero)));
  }
  return _mm_movemask_epi8(kept) == 0xFFFF;
#else
  bool kept = true;
  for (std::size_t i = 0; i < kCacheBytes; ++i) kept &= relied[i] == 0 || relied[i] == cache[i];
  return kept;
#endif
}

void Empty(PairMemo& memo) {
  std::memset(memo.known, 0, sizeof memo.known);
  std::memset(memo.relied, 0, sizeof memo.relied);
}

// The memo answering for the job, emptied if its cache bytes changed; else
// a new one or the longest unused, emptied and given to the job.
PairMemo* MemoFor(PaletteOp op, const PaletteRectJob& job) {
  PairMemo* oldest = nullptr;
  for (PairMemo*& memo : g_memos) {
    if (memo == nullptr) {
      if (!AllocateBlock(1, memo, false)) break;
      oldest = memo;
      oldest->lastUse = 0;
      break;
    }
    if (AnswersFor(*memo, op, job)) {
      if (!CacheAgrees(memo->relied, job.cache)) Empty(*memo);
      return memo;
    }
    if (oldest == nullptr || memo->lastUse < oldest->lastUse) oldest = memo;
  }
  if (oldest == nullptr) return nullptr;
  oldest->op = op;
  oldest->sourceWeight = job.sourceWeight;
  oldest->destinationWeight = job.destinationWeight;
  std::memcpy(oldest->sourceEntries, job.sourceEntries, sizeof oldest->sourceEntries);
  std::memcpy(oldest->destinationEntries, job.destinationEntries, sizeof oldest->destinationEntries);
  Empty(*oldest);
  return oldest;
}

}  // namespace

HeldPairMemo::HeldPairMemo(PaletteOp op, const PaletteRectJob& job) {
  if (!TryAcquireSRWLockExclusive(&g_lock)) return;
  PairMemo* memo = MemoFor(op, job);
  if (memo == nullptr) {
    ReleaseSRWLockExclusive(&g_lock);
    return;
  }
  memo->lastUse = ++g_uses;
  pairs_ = {memo->known, memo->relied};
}

HeldPairMemo::~HeldPairMemo() {
  if (held()) ReleaseSRWLockExclusive(&g_lock);
}

void FreePalettePairMemos() {
  AcquireSRWLockExclusive(&g_lock);
  for (PairMemo*& memo : g_memos) FreeBlock(memo);
  ReleaseSRWLockExclusive(&g_lock);
}

}  // namespace qvx::pixel
