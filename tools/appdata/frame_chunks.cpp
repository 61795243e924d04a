/*
 * Turns a frame description into the bytes of a frame chunk. Each body encoder lays out one
 * sub-chunk's data, and EncodeFrame wraps those bodies in sub-chunks, in a fixed order, into one
 * growing buffer. Optional parts that are not set leave no sub-chunk at all. Most bodies take the
 * form and key the caller passes, while two small values are stored plain. The layer effects come
 * in as ready bytes, so EncodeLayerEffects has to run before the frame is encoded.
 */
#include "appdata/frame_chunks.h"

#include "runner/data/chunk_ids.h"

namespace qvx::tools {

namespace {

using namespace player::chunks;

void AppendVector(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
  AppendBytes(out, bytes.data(), bytes.size());
}

// Makes a body of its own from a single value, so that records and bare numbers can go through the
// same sub-chunk helpers as the longer bodies.
template <typename T>
std::vector<std::uint8_t> ValueBytes(const T& value) {
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, value);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeFrameHeader(std::int32_t width, std::int32_t height, std::uint32_t flags,
                                            COLORREF background) {
  // The record holds the background before the flags, the reverse of the parameters. Both are
  // unsigned 32-bit values, so take care to keep them apart.
  return ValueBytes(player::StoredFrameHeader{width, height, background, flags});
}

// Same layout as a Windows LOGPALETTE: two words, then 256 entries of four bytes, 1028 bytes in
// all.
std::vector<std::uint8_t> EncodePalette(const Palette& palette) {
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, std::uint16_t{0x300});
  AppendValue(bytes, static_cast<std::uint16_t>(palette.size()));
  AppendValue(bytes, palette);
  return bytes;
}

// The check value comes straight after the last instance, so its position depends on the count. An
// empty list still gives a body: a zero count and the check value, 6 bytes. The count is a 16-bit
// word, so the list may hold at most 65535 instances.
std::vector<std::uint8_t> EncodeFrameInstances(const std::vector<StoredFrameInstance>& instances,
                                               std::uint32_t checkValue) {
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, static_cast<std::uint16_t>(instances.size()));
  for (const StoredFrameInstance& instance : instances) AppendValue(bytes, instance);
  AppendValue(bytes, checkValue);
  return bytes;
}

std::vector<std::uint8_t> EncodeLayers(StringWidth width, const std::vector<LayerSpec>& layers) {
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, static_cast<std::uint32_t>(layers.size()));
  for (const LayerSpec& layer : layers) {
    AppendValue(bytes, player::StoredLayer{layer.flags, layer.coefficientX, layer.coefficientY, layer.backdropCount,
                                           layer.firstBackdrop});
    // The name follows its own record directly, so the records are not evenly spaced and a layer
    // is found only by walking past the names before it.
    AppendVector(bytes, EncodeString(width, layer.name));
  }
  return bytes;
}

// The effects are taken by value because their counts and offsets are filled in here, leaving the
// caller's list as it was. Effects without a matching value list keep the fields they came with,
// and surplus value lists are ignored.
std::vector<std::uint8_t> EncodeLayerEffects(std::vector<StoredLayerEffect> effects,
                                             const std::vector<std::vector<std::uint32_t>>& values) {
  std::vector<std::uint8_t> tail;
  // Offsets count from the start of the block, so the first values lie right behind all the
  // entries. For two effects with 3 and 1 values and entries of S bytes, the offsets are 2S and 2S
  // + 12.
  auto at = static_cast<std::uint32_t>(effects.size() * sizeof(StoredLayerEffect));
  for (std::size_t i = 0; i < effects.size() && i < values.size(); ++i) {
    effects[i].parameterCount = static_cast<std::uint32_t>(values[i].size());
    effects[i].valuesOffset = at;
    for (std::uint32_t value : values[i]) AppendValue(tail, value);
    at = static_cast<std::uint32_t>(effects.size() * sizeof(StoredLayerEffect) + tail.size());
  }
  std::vector<std::uint8_t> bytes;
  for (const StoredLayerEffect& effect : effects) AppendValue(bytes, effect);
  AppendVector(bytes, tail);
  return bytes;
}

std::vector<std::uint8_t> EncodeFrame(const FrameSpec& frame, StringWidth width, std::uint16_t keyedForm,
                                      const MaskedKey& key, std::uint32_t headerChecksum) {
  std::vector<std::uint8_t> bytes;
  // Both helpers append to the same buffer, so the order of the calls below is the order of the
  // sub-chunks.
  auto keyed = [&](std::uint16_t id, const std::vector<std::uint8_t>& data) {
    AppendSubChunk(bytes, id, data, keyedForm, key);
  };
  auto plain = [&](std::uint16_t id, const std::vector<std::uint8_t>& data) {
    AppendSubChunk(bytes, id, data, kPlainBody, key);
  };
  // The flag follows from the password being set, even to an empty string, so it agrees with the
  // presence of the password sub-chunk below.
  const std::uint32_t flags = frame.flags | (frame.password ? kFrameHasPassword : 0);
  keyed(kFrameHeaderChunk, EncodeFrameHeader(frame.width, frame.height, flags, frame.background));
  if (frame.name) keyed(kFrameNameChunk, EncodeString(width, *frame.name));
  if (frame.password) keyed(kFramePasswordChunk, EncodeString(width, *frame.password));
  if (frame.palette) keyed(kFramePaletteChunk, EncodePalette(*frame.palette));
  if (frame.virtualRect) keyed(kVirtualRectChunk, ValueBytes(*frame.virtualRect));
  // Layers have no optional around them: an empty list means no sub-chunk, not one with a zero
  // count.
  if (!frame.layers.empty()) keyed(kFrameLayersChunk, EncodeLayers(width, frame.layers));
  if (frame.instances) {
    // A check value of the frame's own wins over the header checksum, which lets a caller write
    // instances whose signature does not match.
    keyed(kFrameInstancesChunk, EncodeFrameInstances(*frame.instances, frame.checkValue.value_or(headerChecksum)));
  }
  if (frame.fadeIn) keyed(kFadeInChunk, EncodeTransition(width, *frame.fadeIn));
  if (frame.fadeOut) keyed(kFadeOutChunk, EncodeTransition(width, *frame.fadeOut));
  if (frame.events) keyed(kFrameEventsChunk, EncodeEventsChunk(*frame.events, width));
  if (frame.text) keyed(kFrameTextChunk, EncodeString(width, *frame.text));
  // Stored plain whatever form the caller chose for the rest, as is the movement time multiplier
  // below.
  if (frame.seed) plain(kFrameSeedChunk, ValueBytes(*frame.seed));
  if (frame.layerEffects) keyed(kLayerEffectsChunk, *frame.layerEffects);
  if (frame.movementTimeMultiplier) plain(kFrameExtraChunk, ValueBytes(*frame.movementTimeMultiplier));
  if (frame.frameEffect) keyed(kFrameEffectChunk, *frame.frameEffect);
  for (const auto& [id, data] : frame.extraChunks) keyed(id, data);
  // The end mark is a bare header with size 0, appended directly because it has no body to encode.
  // It has to stay behind the extra chunks.
  AppendValue(bytes, player::ChunkHeader{player::kEndChunk, 0, 0});
  return bytes;
}

Palette RampPalette() {
  Palette palette{};
  // Red equals the index, so no two entries are alike; entry 100 is red 100, green 155, blue 50.
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const auto level = static_cast<BYTE>(i);
    palette[i] = PALETTEENTRY{level, static_cast<BYTE>(255 - level), static_cast<BYTE>(level / 2), 0};
  }
  return palette;
}

}  // namespace qvx::tools
