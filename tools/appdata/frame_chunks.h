// Frames as the authoring tool writes them: a frame chunk's body of
// sub-chunks (header, name, password, palette, instances signed with the
// application header's checksum, fades, events (event_chunks.h), layers,
// virtual rectangle, text, seed, layer effects, extra value, frame effect),
// then the end chunk. Each part is optional; the encoders of the bodies serve tests
// that write chunks of their own.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"
#include "appdata/event_chunks.h"
#include "appdata/transition_records.h"
#include "runner/frames/frame_chunks.h"

namespace qvx::tools {

using Palette = std::array<PALETTEENTRY, 256>;
using player::StoredFrameInstance;
using player::StoredLayerEffect;

struct LayerSpec {
  std::wstring name = L"Layer";
  std::uint32_t flags = 0x10;  // visible
  float coefficientX = 1.0f;
  float coefficientY = 1.0f;
  std::uint32_t backdropCount = 0;
  std::uint32_t firstBackdrop = 0;
};

struct FrameSpec {
  std::int32_t width = 640;
  std::int32_t height = 480;
  COLORREF background = 0;
  std::uint32_t flags = 0;  // the password flag is added with a password
  std::optional<std::wstring> name;
  std::optional<std::wstring> password;
  std::optional<Palette> palette;
  std::optional<std::vector<StoredFrameInstance>> instances;
  // The value behind the instances; the application header's checksum
  // unless given.
  std::optional<std::uint32_t> checkValue;
  std::optional<TransitionSpec> fadeIn;
  std::optional<TransitionSpec> fadeOut;
  std::optional<EventsHeaderSpec> events;
  std::vector<LayerSpec> layers;
  std::optional<RECT> virtualRect;
  std::optional<std::wstring> text;
  std::optional<std::uint16_t> seed;
  // A StoredLayerEffect per layer and the parameter values behind them
  // (EncodeLayerEffects), or a block of one's own.
  std::optional<std::vector<std::uint8_t>> layerEffects;
  std::optional<std::uint32_t> movementTimeMultiplier;
  std::optional<std::vector<std::uint8_t>> frameEffect;
  // Written last, keyed: chunks of a test's own, which replace what the
  // same id brought before.
  std::vector<std::pair<std::uint16_t, std::vector<std::uint8_t>>> extraChunks;
};

// Bodies.
std::vector<std::uint8_t> EncodeFrameHeader(std::int32_t width, std::int32_t height, std::uint32_t flags,
                                            COLORREF background = 0);
std::vector<std::uint8_t> EncodePalette(const Palette& palette);
std::vector<std::uint8_t> EncodeFrameInstances(const std::vector<StoredFrameInstance>& instances,
                                               std::uint32_t checkValue);
std::vector<std::uint8_t> EncodeLayers(StringWidth width, const std::vector<LayerSpec>& layers);
// Each effect's values are placed behind the entries; its valuesOffset and
// parameterCount are filled from them.
std::vector<std::uint8_t> EncodeLayerEffects(std::vector<StoredLayerEffect> effects,
                                             const std::vector<std::vector<std::uint32_t>>& values);

// A frame chunk's body: sub-chunks in their forms, then the end chunk.
// `headerChecksum` signs the instances.
std::vector<std::uint8_t> EncodeFrame(const FrameSpec& frame, StringWidth width, std::uint16_t keyedForm,
                                      const MaskedKey& key, std::uint32_t headerChecksum = 0);

// A palette with every colour different from its neighbours'.
Palette RampPalette();

}  // namespace qvx::tools
