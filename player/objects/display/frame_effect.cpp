/*
 * Reads a frame's ink effect from two leading words, the effect and its parameter. For effect 13 a
 * stored effect record follows them, from which GetFrameEffect makes the object at first use and
 * keeps it in the frame until FreeFrameEffect deletes it.
 */
#include "objects/display/frame_effect.h"

#include <optional>

#include "objects/display/effects.h"
#include "runner/data/block_reader.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kEffectNumberBits = 0xFFF;
constexpr std::size_t kEffectWordPair = 8;

struct EffectWords {
  std::uint32_t word = 0;
  std::uint32_t parameter = 0;
};
std::optional<EffectWords> WordsOf(const FrameRecord& frame) {
  // Without data the size is 0, so the reads fail and the result is empty.
  BlockReader reader(frame.frameEffect, frame.frameEffect ? frame.frameEffectSize : 0);
  EffectWords words;
  words.word = reader.U32();
  words.parameter = reader.U32();
  return reader.ok() ? std::optional<EffectWords>(words) : std::nullopt;
}

}  // namespace

std::int32_t FrameEffectNumber(const FrameRecord& frame) {
  const std::optional<EffectWords> words = WordsOf(frame);
  // Bits above the low 12 are left out: 0x100D gives 13.
  return words ? static_cast<std::int32_t>(words->word & kEffectNumberBits) : 0;
}

CEffectEx* GetFrameEffect(const ApplicationRecord& application, FrameRecord& frame) {
  if (frame.effect) return frame.effect;
  const std::optional<EffectWords> words = WordsOf(frame);
  if (!words || words->word != static_cast<std::uint32_t>(kInkEffectObject)) return nullptr;
  // WordsOf succeeded, so at least 8 bytes exist and the remaining size cannot wrap below 0.
  const std::optional<StoredEffectRecord> record =
      ReadStoredEffectRecord({frame.frameEffect + kEffectWordPair, frame.frameEffectSize - kEffectWordPair});
  if (record) frame.effect = CreateEffectWithParameters(application, *record, words->parameter);
  return frame.effect;
}

Word GetFrameEffectParameter(const ApplicationRecord& application, FrameRecord& frame) {
  if (FrameEffectNumber(frame) == kInkEffectObject) return reinterpret_cast<Word>(GetFrameEffect(application, frame));
  const std::optional<EffectWords> words = WordsOf(frame);
  return words ? static_cast<Word>(words->parameter) : 0;
}

void FreeFrameEffect(FrameRecord& frame) {
  if (frame.effect) DeleteEffect(frame.effect);
  // Cleared so that the next GetFrameEffect makes a new object instead of returning the deleted
  // one.
  frame.effect = nullptr;
}

}  // namespace qvx::player
