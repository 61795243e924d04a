/*
 * Loads one plug-in and drives it through the tables that loading fills in, so creating nodes and
 * running routines depend on a successful load. Actions and conditions get their parameters
 * through the runtime, set just before the routine runs, while an expression carries its arguments
 * in its request. Problems gather in the engines and the runtime until the destructor turns them
 * into test failures.
 */
#include "extensions/nodes/node_base/node_harness.h"

#include <gtest/gtest.h>

#include "framework/edit_data.h"
#include "qvx/engine_protocol.h"

namespace qvx::test {

NodeHarness::NodeHarness(const char* plugin, std::int32_t addOrUpdate, std::size_t handleOffset)
    : plugin_(plugin), addOrUpdate_(addOrUpdate), handleOffset_(handleOffset) {
  // If the module did not load, the tables stay value-initialised, so check loaded() before using
  // them.
  if (plugin_.Loaded()) loaded_ = runtime_.Load(plugin_);
}

NodeHarness::NodeHarness(const PluginExports& linkedIn, std::int32_t addOrUpdate, std::size_t handleOffset)
    : plugin_(linkedIn), addOrUpdate_(addOrUpdate), handleOffset_(handleOffset) {
  loaded_ = runtime_.Load(plugin_);
}

// The body runs before the members are destroyed, so engines and runtime can still be read.
NodeHarness::~NodeHarness() {
  for (const auto& engine : engines_) {
    for (const std::string& fault : engine->faults) ADD_FAILURE() << fault;
  }
  EXPECT_EQ(runtime_.overreads, 0) << "reads past the last parameter";
}

// The size must cover both header fields, which are written as 32 bits although the parameters
// have 16.
std::vector<std::byte> NodeHarness::EditData(std::uint16_t size, std::uint16_t version) {
  std::vector<std::byte> data(size);
  extension::WriteEditField<std::uint32_t>(data.data(), extension::kEditDataSizeOffset, size);
  extension::WriteEditField<std::uint32_t>(data.data(), extension::kEditDataVersionOffset, version);
  return data;
}

ObjectHeader* NodeHarness::Create(const std::vector<std::byte>& editData, std::int32_t x, std::int32_t y) {
  return runtime_.Create(plugin_, loaded_.infos, editData.data(), x, y);
}

FakeEngine& NodeHarness::AddEngine() {
  // Each engine has its own allocation, so the returned reference stays valid as more are added.
  FakeEngine& engine = *engines_.emplace_back(std::make_unique<FakeEngine>(runtime_));
  engine.KeepsNodes(addOrUpdate_, handleOffset_);
  return engine;
}

ObjectHeader* NodeHarness::AddOtherObject(std::uint32_t identifier) {
  return runtime_.AddObject(sizeof(EngineRunData), identifier);
}

Word NodeHarness::Act(int number, ObjectHeader* node, std::vector<Value> parameters) {
  runtime_.SetParameters(std::move(parameters));
  return runtime_.RunAction(loaded_.infos.actions[number], node);
}

Word NodeHarness::Test(int number, ObjectHeader* node, std::vector<Value> parameters, bool triggerForm) {
  runtime_.SetParameters(std::move(parameters));
  return runtime_.TestCondition(loaded_.infos.conditions[number], node, triggerForm);
}

ExpressionResult NodeHarness::Evaluate(int number, ObjectHeader* node, std::vector<Value> arguments) {
  return runtime_.Evaluate({node, loaded_.infos.expressions[number], std::move(arguments)});
}

}  // namespace qvx::test
