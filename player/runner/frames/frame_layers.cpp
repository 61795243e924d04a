/*
 * Builds a frame's layers from their stored form, keeps a copy of the stored values to go back to,
 * and manages what the layers gather while the frame runs. ReadFrameLayers comes first,
 * SettleFrameLayers fixes the ranges once the instances are known as well, and SetUpLayerEffects
 * creates the effect objects and passes them to the play window. ResetFrameLayers undoes the
 * run-time part; the names and the layers' effect objects go only when it is asked to release all.
 */
#include <algorithm>
#include <cstddef>

#include "objects/display/backdrop_items.h"
#include "objects/display/effects.h"
#include "objects/display/layer_backdrops.h"
#include "objects/display/layer_tile_index.h"
#include "objects/display/layer_zones.h"
#include "qvx/effect.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/sprites.h"
#include "runner/banks/bank_items.h"
#include "runner/banks/bank_usage.h"
#include "runner/data/block_reader.h"
#include "runner/frames/frame_loader.h"
#include "runner/frames/frame_parts.h"
#include "runner/data/heap_string.h"
#include "runner/data/load_errors.h"
#include "runner/definitions/object_definitions.h"
#include "runner/data/wide_strings.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kLayerDriverOption = 0x80;  // handed to the play window's layer
constexpr std::size_t kParameterValueSize = 4;

// Names are freed for the first layerCount layers, so the count has to cover each layer that may
// own a name.
void FreeLayers(FrameRecord& frame) {
  for (std::int32_t i = 0; i < frame.layerCount; ++i) FreeBlock(frame.layers[i].name);
  FreeBlock(frame.layers);
  frame.layerCount = 0;
}

// Null means either a text the body does not hold or a failed allocation; the caller tells them
// apart by reader.ok(). The wide branch takes UTF-16 units as wchar_t, which works because that
// type has 16 bits on Windows.
wchar_t* ReadLayerName(const ApplicationRecord& application, BlockReader& reader) {
  if (application.wideStrings) {
    const std::u16string name = reader.WideString();
    return reader.ok() ? NewHeapString(std::wstring_view(reinterpret_cast<const wchar_t*>(name.data()), name.size()))
                       : nullptr;
  }
  const std::string_view name = reader.NarrowString();
  return reader.ok() ? AnsiToHeapWide(name) : nullptr;
}


// The effect object a layer's parameter holds, when it holds one.
void DeleteLayerEffect(FrameLayer& layer) {
  // inkParameter is a plain number or a pointer, depending on inkEffect, so this has to run before
  // inkEffect is changed. Zeroing it afterwards keeps a second call from deleting the same object
  // twice.
  if (IsBankInkEffect(layer.inkEffect) && layer.inkParameter) {
    DeleteEffect(reinterpret_cast<CEffectEx*>(layer.inkParameter));
  }
  layer.inkParameter = 0;
}

void DeleteLayerSprites(PlayWindow* window, FrameRecord& frame, const FrameLayer& layer) {
  const LayerItems range = ItemsOf(frame, layer);
  for (std::int32_t i = range.first; i < range.first + range.count; ++i) {
    // Taken by reference so the instance's own pointer is cleared, with or without a window to
    // delete the sprite from.
    for (Sprite*& sprite : frame.instances[i].sprites) {
      if (sprite && window) DeleteSprite(window, sprite);
      sprite = nullptr;
    }
  }
}

// Backdrop definitions make their effect objects when first drawn.
void DestroyBackdropEffects(ApplicationRecord& application) {
  for (ObjectDefinition* definition : DefinitionsOf(application)) {
    if (!definition || definition->stored.kind > kKindQuickBackdrop || !definition->effectObject) continue;
    DeleteEffect(static_cast<CEffectEx*>(definition->effectObject));
    definition->effectObject = nullptr;
  }
}

}  // namespace

std::int32_t ReadFrameLayers(ApplicationRecord& application, FrameRecord& frame, std::span<const std::uint8_t> body) {
  FreeLayers(frame);
  BlockReader reader(body);
  const std::uint32_t count = reader.U32();
  // Each layer takes its stored values and at least a terminator.
  const std::size_t unit = application.wideStrings ? 2 : 1;
  // Bounds the count by the body before anything is allocated for it. The five values read below
  // are 20 bytes, so a layer takes at least 22 bytes with wide strings and 21 without.
  if (!reader.Holds(count, sizeof(StoredLayer) + unit)) return kErrorFile;
  if (count && !AllocateBlock(count, frame.layers)) return kErrorNotEnoughMemory;
  for (std::uint32_t i = 0; i < count; ++i) {
    FrameLayer& layer = frame.layers[i];
    layer.stored.flags = reader.U32();
    layer.stored.coefficientX = reader.Read<float>();
    layer.stored.coefficientY = reader.Read<float>();
    layer.stored.backdropCount = reader.U32();
    layer.stored.firstBackdrop = reader.U32();
    layer.saved = layer.stored;
    layer.name = ReadLayerName(application, reader);
    // Counted before the name is checked, so that FreeLayers also reaches the layer that failed.
    frame.layerCount = static_cast<std::int32_t>(i + 1);
    if (!layer.name) {
      const std::int32_t code = reader.ok() ? kErrorNotEnoughMemory : kErrorFile;
      FreeLayers(frame);
      return code;
    }
  }
  return 0;
}

std::int32_t SettleFrameLayers(FrameRecord& frame) {
  for (std::int32_t i = 0; i < frame.layerCount; ++i) {
    FrameLayer& layer = frame.layers[i];
    const LayerItems range = ItemsOf(frame, layer);
    layer.stored.firstBackdrop = static_cast<std::uint32_t>(range.first);
    layer.stored.backdropCount = static_cast<std::uint32_t>(range.count);
    // The copy is renewed with the cut range; otherwise the next reset would bring back the range
    // from the file.
    layer.saved = layer.stored;
  }
  const std::size_t size = frame.layerEffects ? frame.layerEffectsSize : 0;
  BlockReader effects(frame.layerEffects, size);
  const std::size_t entries = std::min<std::size_t>(frame.layerCount, size / sizeof(StoredLayerEffect));
  for (std::size_t i = 0; i < entries; ++i) {
    effects.Seek(i * sizeof(StoredLayerEffect) + offsetof(StoredLayerEffect, parameterCount));
    const std::uint32_t count = effects.U32();
    const std::uint32_t values = effects.U32();
    // The offset of the values is checked first so that size - values cannot wrap. With a size of
    // 120 and values at 100, five parameters fit and six are an error.
    if (count && (values > size || count > (size - values) / kParameterValueSize)) return kErrorFile;
  }
  return 0;
}

void FreeLayerObstacleTiles(FrameLayer& layer) { FreeLayerTileIndex(layer); }

void ResetFrameLayers(ApplicationRecord& application, FrameRecord& frame, bool releaseAll) {
  const bool driver = Globals().displayMode & kModeDisplayDriver;
  for (std::int32_t i = 0; i < frame.layerCount; ++i) {
    FrameLayer& layer = frame.layers[i];
    // Without a display driver the first layer is painted into the window,
    // and its sprites stay for the next run of the frame.
    if (driver || i > 0) DeleteLayerSprites(application.framePlayWindow, frame, layer);
    layer.stored = layer.saved;
    layer.offsetX = layer.offsetY = layer.pendingOffsetX = layer.pendingOffsetY = 0;
    layer.objectCounter = 0;
    // The effect is deleted while inkEffect still tells what inkParameter holds.
    if (releaseAll) {
      FreeBlock(layer.name);
      DeleteLayerEffect(layer);
      layer.inkEffect = 0;
    }
    FreeLayerBackdrops(frame.runHeader, application.framePlayWindow, layer);
    FreeLayerZones(layer);
    FreeLayerObstacleTiles(layer);
  }
  // Definitions belong to the application and not to one layer, so this is done once, after the
  // loop has freed the layers' backdrops.
  DestroyBackdropEffects(application);
  ReleaseBackdropImages(application);
}

void SetUpLayerEffects(ApplicationRecord& application, FrameRecord& frame) {
  const std::size_t size = frame.layerEffects ? frame.layerEffectsSize : 0;
  BlockReader effects(frame.layerEffects, size);
  for (std::int32_t i = 0; i < frame.layerCount; ++i) {
    FrameLayer& layer = frame.layers[i];
    effects.Seek(static_cast<std::size_t>(i) * sizeof(StoredLayerEffect));
    const std::uint32_t inkEffect = effects.U32();
    const std::uint32_t parameter = effects.U32();
    const std::uint32_t index = effects.U32();
    const std::uint32_t count = effects.U32();
    const std::uint32_t values = effects.U32();
    // Layers past the last whole entry keep the ink effect they have, and are still handed to the
    // window below.
    if (!effects.ok()) break;
    DeleteLayerEffect(layer);
    layer.inkEffect = inkEffect;
    layer.inkParameter = parameter;
    if (IsBankInkEffect(inkEffect)) {
      const bool fits = values <= size && count <= (size - values) / kParameterValueSize;
      // Parameters that do not fit are dropped, and the effect is created with a count of 0.
      const StoredEffectRecord record{index, fits ? count : 0, frame.layerEffects + (fits ? values : 0)};
      layer.inkParameter = reinterpret_cast<Word>(CreateEffectWithParameters(application, record, parameter));
    }
  }
  PlayWindow* window = application.framePlayWindow;
  if (!window) return;
  SetWindowLayerCount(window, frame.layerCount);
  for (std::int32_t i = 0; i < frame.layerCount; ++i) {
    const FrameLayer& layer = frame.layers[i];
    SetWindowLayerValues(window, i, layer.inkEffect, layer.inkParameter, layer.stored.flags & kLayerDriverOption);
  }
}

}  // namespace qvx::player
