// LumbrixMA loaded as the runtime loads it into an image frame (a frame
// with image filters, the application's image bank, embedded files,
// engines and Surface objects): caches created from edit data, and the plug-in's
// routines run by their numbers, as the event engine runs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "material/material_cache.h"
#include "support/fake_runtime.h"
#include "support/image_plugin_frame.h"

namespace qvx::test {

using material::MaterialRecord;
using material::MaterialRunData;

// A stored material for edit data, written field by field at its stored
// offsets as an application holds it.
struct StoredMaterial {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(1048);

  template <typename T>
  StoredMaterial& Set(std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return *this;
  }
  StoredMaterial& Name(const std::string& name) {
    std::memcpy(bytes.data(), name.c_str(), name.size() + 1);
    return *this;
  }
};

class MaterialHarness : public ImagePluginFrame {
 public:
  MaterialHarness() : ImagePluginFrame("LumbrixMA") {}

  // Edit data of that version holding the materials (their first 1044 bytes
  // in version 1), with a stored count of `count` (their number by default).
  static std::vector<std::byte> EditData(std::uint32_t version, const std::vector<StoredMaterial>& materials,
                                         std::int32_t count = -1);
  // A cache holding `count` fresh materials named "M0", "M1"...
  ObjectHeader* CreateWith(int count);
  static MaterialRunData& Cache(ObjectHeader* cache) { return material::CacheOf(cache); }
  static std::size_t Count(ObjectHeader* cache) { return Cache(cache).materials->Count(); }
  static MaterialRecord& Material(ObjectHeader* cache, std::size_t index) {
    return Cache(cache).materials->first[index];
  }
};

// The shader routines' numbers, which the list's tests use too.
enum ShaderAction {
  kLoadStrings = 199, kVertexFile = 200, kVertexEntry = 201, kPixelFile = 207, kPixelEntry = 208,
  kVertexOne = 218, kVertexFour = 221, kVertexMatrixText = 222, kVertexMatrixAddress = 223, kVertexCustom = 224,
  kPixelTwo = 226, kPixelMatrixText = 229, kPixelCustom = 231,
};
enum ShaderExpression { kVertexSource = 36, kPixelSource = 37, kVertexEntryPoint = 38, kPixelEntryPoint = 40,
                        kCallbackMaterial = 42, kCallbackNode = 43 };

}  // namespace qvx::test
