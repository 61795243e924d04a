// A window's layers: how a display driver composes each layer's sprites.
#include "qvx/memory.h"
#include "qvx/sprites.h"
#include "windows/play_window.h"

// The old layers go first, even when the count is not positive or the allocation fails, so
// pointers from GetWindowLayer do not survive this call.
void SetWindowLayerCount(PlayWindow* pw, std::int32_t count) {
  if (!pw) return;
  if (pw->layers) qvx::FreeBlock(pw->layers);
  pw->layers = nullptr;
  pw->layerCount = 0;
  if (count <= 0 || !qvx::AllocateBlock(static_cast<std::size_t>(count), pw->layers)) return;
  for (std::int32_t i = 0; i < count; ++i) {
    pw->layers[i].values[0] = pw->layers[i].values[1] = pw->layers[i].values[2] = 1.0f;
    pw->layers[i].value = 0;
  }
  // Set last: until the new array is filled the count stays 0 and GetWindowLayer returns null.
  pw->layerCount = count;
}

void SetWindowLayerValues(PlayWindow* pw, std::int32_t index, std::uint32_t ink, qvx::Word parameter,
                          std::uint32_t options) {
  // An index outside 0 to layerCount - 1 yields null and the call changes nothing.
  WindowLayer* layer = GetWindowLayer(pw, index);
  if (!layer) return;
  layer->ink = ink;
  layer->inkParameter = parameter;
  layer->options = options;
}

WindowLayer* GetWindowLayer(PlayWindow* pw, std::int32_t index) {
  if (!pw || index < 0 || index >= pw->layerCount) return nullptr;
  return &pw->layers[index];
}
