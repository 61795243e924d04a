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
#include "support/image_frame.h"
#include "support/plugin_module.h"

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

class MaterialHarness : public ImageFrame {
 public:
  MaterialHarness();

  bool loaded() const { return plugin_.Loaded(); }
  const LoadedExtension& loadedExtension() const { return loaded_; }
  const PluginModule& plugin() const { return plugin_; }

  // Edit data of that version holding the materials (their first 1044 bytes
  // in version 1), with a stored count of `count` (their number by default).
  static std::vector<std::byte> EditData(std::uint32_t version, const std::vector<StoredMaterial>& materials,
                                         std::int32_t count = -1);
  ObjectHeader* Create(const std::vector<std::byte>& editData, std::int32_t x = 0, std::int32_t y = 0);
  // A cache holding `count` fresh materials named "M0", "M1"...
  ObjectHeader* CreateWith(int count);
  static MaterialRunData& Cache(ObjectHeader* cache) { return material::CacheOf(cache); }
  static std::size_t Count(ObjectHeader* cache) { return Cache(cache).materials->Count(); }
  static MaterialRecord& Material(ObjectHeader* cache, std::size_t index) {
    return Cache(cache).materials->first[index];
  }

  // The plug-in's routines, by number; parameters in order.
  Word Act(int number, ObjectHeader* cache, std::vector<Value> parameters = {}, Word p1 = 0, Word p2 = 0);
  Word Test(int number, ObjectHeader* cache, std::vector<Value> parameters = {}, bool triggerForm = false);
  ExpressionResult Evaluate(int number, ObjectHeader* cache, std::vector<Value> arguments = {});

 private:
  // Loaded before the frame's objects are made and unloaded after they go.
  static PluginModule& SharedPlugin();
  PluginModule& plugin_;
  LoadedExtension loaded_{};
};

}  // namespace qvx::test
