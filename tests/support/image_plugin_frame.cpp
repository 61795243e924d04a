/*
 * Runs a plug-in's actions, conditions and expressions by table number inside an image frame; the
 * module is shared by name between frames, while each frame initialises it again with its own
 * runtime's globals.
 */
#include "support/image_plugin_frame.h"

#include <map>
#include <memory>
#include <string>

namespace qvx::test {

namespace {

PluginModule& SharedPlugin(const char* name) {
  static std::map<std::string, std::unique_ptr<PluginModule>> plugins;
  std::unique_ptr<PluginModule>& plugin = plugins[name];
  // The lookup adds a null entry for a new name, so only the first request constructs the module.
  if (plugin == nullptr) plugin = std::make_unique<PluginModule>(name);
  return *plugin;
}

}  // namespace

ImagePluginFrame::ImagePluginFrame(const char* plugin) : plugin_(SharedPlugin(plugin)) {
  // Without a loaded plug-in the tables stay zeroed, so check loaded() before running a routine.
  if (plugin_.Loaded()) loaded_ = runtime().Load(plugin_);
}

ObjectHeader* ImagePluginFrame::Create(const std::vector<std::byte>& editData, std::int32_t x, std::int32_t y) {
  return runtime().Create(plugin_, loaded_.infos, editData.data(), x, y);
}

Word ImagePluginFrame::Act(int number, ObjectHeader* object, std::vector<Value> parameters, Word p1, Word p2) {
  runtime().SetParameters(std::move(parameters));
  return runtime().RunAction(loaded_.infos.actions[number], object, p1, p2);
}

Word ImagePluginFrame::Test(int number, ObjectHeader* object, std::vector<Value> parameters, bool triggerForm) {
  runtime().SetParameters(std::move(parameters));
  return runtime().TestCondition(loaded_.infos.conditions[number], object, triggerForm);
}

ExpressionResult ImagePluginFrame::Evaluate(int number, ObjectHeader* object, std::vector<Value> arguments) {
  // Arguments travel inside the call, so the list last given to SetParameters stays as it was.
  return runtime().Evaluate({object, loaded_.infos.expressions[number], std::move(arguments)});
}

}  // namespace qvx::test
