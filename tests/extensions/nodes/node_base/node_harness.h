// A node plug-in loaded as the runtime loads it, in a fake frame with fake
// engines: nodes created from edit data, and the plug-in's routines run by
// their numbers in its tables, as the event engine runs them. Every request
// that reaches an engine is checked as it arrives; the harness fails the
// test at its end for each fault found, and when a routine read past its
// last parameter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "support/fake_engine.h"
#include "support/fake_runtime.h"
#include "support/plugin_module.h"

namespace qvx::test {

class NodeHarness {
 public:
  // `handleOffset`: where the engine writes the node handle in the run data.
  NodeHarness(const char* plugin, std::int32_t addOrUpdate, std::size_t handleOffset);
  // A plug-in linked into the test program.
  NodeHarness(const PluginExports& linkedIn, std::int32_t addOrUpdate, std::size_t handleOffset);
  ~NodeHarness();
  NodeHarness(const NodeHarness&) = delete;
  NodeHarness& operator=(const NodeHarness&) = delete;

  FakeRuntime& runtime() { return runtime_; }
  const RunObjectInfos& infos() const { return loaded_.infos; }
  bool loaded() const { return plugin_.Loaded(); }
  const PluginModule& plugin() const { return plugin_; }

  // Edit data of `size` zero bytes with its header's size and version.
  static std::vector<std::byte> EditData(std::uint16_t size, std::uint16_t version);
  ObjectHeader* Create(const std::vector<std::byte>& editData, std::int32_t x = 0, std::int32_t y = 0);
  std::int32_t Handle(ObjectHeader* node) { return plugin_.exports().handleRunObject(node); }
  // An engine object in the frame, after the objects already there.
  FakeEngine& AddEngine();
  // An object of another kind, the size of an engine's record.
  ObjectHeader* AddOtherObject(std::uint32_t identifier = 0x4F544852);

  // The routines of the plug-in's tables, by number; parameters in order.
  Word Act(int number, ObjectHeader* node, std::vector<Value> parameters = {});
  Word Test(int number, ObjectHeader* node, std::vector<Value> parameters = {}, bool triggerForm = false);
  ExpressionResult Evaluate(int number, ObjectHeader* node, std::vector<Value> arguments = {});
  ExpressionRoutine Expression(int number) const { return loaded_.infos.expressions[number]; }

 private:
  PluginModule plugin_;
  std::int32_t addOrUpdate_;
  std::size_t handleOffset_;
  // Engines outlive the frame, whose last objects tell them of their removal.
  std::deque<std::unique_ptr<FakeEngine>> engines_;
  FakeRuntime runtime_;
  LoadedExtension loaded_{};
};

}  // namespace qvx::test
