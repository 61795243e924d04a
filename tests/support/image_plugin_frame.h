// An image frame (image_frame.h) with one plug-in loaded as the runtime
// loads it: objects created from edit data, and the plug-in's routines run
// by their numbers in its tables, as the event engine runs them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/fake_runtime.h"
#include "support/image_frame.h"
#include "support/plugin_module.h"

namespace qvx::test {

class ImagePluginFrame : public ImageFrame {
 public:
  // `plugin` as PluginModule names it; loaded once for the test program, so
  // that it outlives every frame's objects.
  explicit ImagePluginFrame(const char* plugin);

  bool loaded() const { return plugin_.Loaded(); }
  const LoadedExtension& loadedExtension() const { return loaded_; }
  const PluginModule& plugin() const { return plugin_; }

  ObjectHeader* Create(const std::vector<std::byte>& editData, std::int32_t x = 0, std::int32_t y = 0);
  std::int32_t Handle(ObjectHeader* object) { return plugin_.exports().handleRunObject(object); }

  // The plug-in's routines, by number; parameters in order.
  Word Act(int number, ObjectHeader* object, std::vector<Value> parameters = {}, Word p1 = 0, Word p2 = 0);
  Word Test(int number, ObjectHeader* object, std::vector<Value> parameters = {}, bool triggerForm = false);
  ExpressionResult Evaluate(int number, ObjectHeader* object, std::vector<Value> arguments = {});

 private:
  PluginModule& plugin_;
  LoadedExtension loaded_{};
};

}  // namespace qvx::test
