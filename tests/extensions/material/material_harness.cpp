#include "extensions/material/material_harness.h"

#include "framework/edit_data.h"
#include "material/material_edit_data.h"

namespace qvx::test {

PluginModule& MaterialHarness::SharedPlugin() {
  static PluginModule plugin("LumbrixMA");
  return plugin;
}

MaterialHarness::MaterialHarness() : plugin_(SharedPlugin()) {
  if (plugin_.Loaded()) loaded_ = runtime().Load(plugin_);
}

std::vector<std::byte> MaterialHarness::EditData(std::uint32_t version, const std::vector<StoredMaterial>& materials,
                                                 std::int32_t count) {
  const std::size_t recordSize = version == 1 ? 1044 : 1048;
  std::vector<std::byte> data(material::kStoredMaterialsOffset + recordSize * materials.size());
  using extension::WriteEditField;
  WriteEditField(data.data(), extension::kEditDataSizeOffset, static_cast<std::uint32_t>(data.size()));
  WriteEditField(data.data(), 4, 0x11223344u);
  WriteEditField(data.data(), extension::kEditDataVersionOffset, version);
  WriteEditField(data.data(), 12, 0x55667788u);
  WriteEditField(data.data(), 16, 0x99AABBCCu);
  WriteEditField(data.data(), material::kMaterialCountOffset,
                 count >= 0 ? count : static_cast<std::int32_t>(materials.size()));
  for (std::size_t i = 0; i < materials.size(); ++i) {
    std::memcpy(data.data() + material::kStoredMaterialsOffset + recordSize * i, materials[i].bytes.data(),
                recordSize);
  }
  return data;
}

ObjectHeader* MaterialHarness::Create(const std::vector<std::byte>& editData, std::int32_t x, std::int32_t y) {
  return runtime().Create(plugin_, loaded_.infos, editData.data(), x, y);
}

ObjectHeader* MaterialHarness::CreateWith(int count) {
  ObjectHeader* cache = Create(EditData(2, {}));
  for (int i = 0; i < count; ++i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'M');
    Act(0, cache, {name.c_str()});
  }
  return cache;
}

Word MaterialHarness::Act(int number, ObjectHeader* cache, std::vector<Value> parameters, Word p1, Word p2) {
  runtime().SetParameters(std::move(parameters));
  return runtime().RunAction(loaded_.infos.actions[number], cache, p1, p2);
}

Word MaterialHarness::Test(int number, ObjectHeader* cache, std::vector<Value> parameters, bool triggerForm) {
  runtime().SetParameters(std::move(parameters));
  return runtime().TestCondition(loaded_.infos.conditions[number], cache, triggerForm);
}

ExpressionResult MaterialHarness::Evaluate(int number, ObjectHeader* cache, std::vector<Value> arguments) {
  return runtime().Evaluate({cache, loaded_.infos.expressions[number], std::move(arguments)});
}

}  // namespace qvx::test
