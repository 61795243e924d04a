// Each of the eleven plug-ins loaded as the runtime loads it: its answers to
// the information queries, the record it fills, and its objects' frames.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "extensions/framework/lumbrix_plugins.h"
#include "framework/edit_data.h"
#include "framework/expression_reader.h"
#include "qvx/extension_run_data.h"
#include "support/fake_runtime.h"

namespace qvx::test {
namespace {

// Loads one plug-in per table row and checks what its exported functions return and write against
// that row. A failed load is fatal in SetUp, so the test body is then skipped. The information,
// record and edit data tests call the exports directly with plain buffers or the fake runtime's
// globals. The last test follows an object's whole life: load, size query, creation, one handling
// call and destruction.
class LumbrixPluginTest : public ::testing::TestWithParam<LumbrixPlugin> {
 protected:
  void SetUp() override { ASSERT_TRUE(plugin_.Loaded()) << GetParam().name << ".zpx"; }

  // The vector starts zeroed, so the plug-in sees only the size and the version set and zeros
  // everywhere else.
  std::vector<std::byte> EditData(std::uint32_t version) const {
    std::vector<std::byte> data(GetParam().editDataSize);
    extension::WriteEditField<std::uint32_t>(data.data(), extension::kEditDataSizeOffset,
                                             static_cast<std::uint32_t>(data.size()));
    extension::WriteEditField<std::uint32_t>(data.data(), extension::kEditDataVersionOffset, version);
    return data;
  }

  // Declared before runtime_, so the runtime is destroyed first, while the module still exists.
  PluginModule plugin_{GetParam().name};
  FakeRuntime runtime_;
};

TEST_P(LumbrixPluginTest, AnswersItsInformationQueries) {
  const PluginExports& exports = plugin_.exports();
  const struct {
    std::int32_t query;
    // The first, second, third and fourth pairs expect an answer other than 0; the other queries,
    // -1 included, must give 0.
    std::int32_t answer;
  } cases[] = {{0, 0x300}, {2, 0x100}, {6, 2}, {7, 0x11F}, {8, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 0}, {9, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(exports.getInfos(c.query), c.answer) << "GetInfos(" << c.query << ")";

  const LoadedExtension loaded = runtime_.Load(plugin_);
  EXPECT_EQ(loaded.initializeResult, 0);
  EXPECT_EQ(loaded.wideStrings, 0);
  EXPECT_EQ(loaded.infosResult, 1);
}

// The record sits inside the runtime's own storage: byte 25 and what
// follows the record are not the plug-in's to write.
TEST_P(LumbrixPluginTest, FillsItsRunObjectInfosFieldByField) {
  const LumbrixPlugin& expected = GetParam();
  // Neither 0 nor a likely leftover, so a byte left alone can be told from one that was cleared.
  constexpr std::uint8_t kGuard = 0xA5;
  std::array<std::uint8_t, sizeof(RunObjectInfos) + 8> storage;
  storage.fill(kGuard);
  auto* infos = reinterpret_cast<RunObjectInfos*>(storage.data());
  ASSERT_EQ(plugin_.exports().getRunObjectInfos(&runtime_.globals(), infos), 1);

  EXPECT_EQ(infos->actionCount, expected.actions);
  EXPECT_EQ(infos->conditionCount, expected.conditions);
  EXPECT_EQ(infos->expressionCount, expected.expressions);
  EXPECT_EQ(infos->editDataSize, expected.editDataSize);
  EXPECT_EQ(infos->objectFlags, expected.objectFlags);
  EXPECT_EQ(infos->identifier, expected.identifier);
  EXPECT_EQ(infos->editVersion, expected.editVersion);
  EXPECT_EQ(storage[offsetof(RunObjectInfos, hookPriority)], 100);
  EXPECT_EQ(storage[offsetof(RunObjectInfos, reserved25)], kGuard);
  // Clearing the whole record would fail here, and leaving the next two bytes unwritten would fail
  // on the two checks below.
  EXPECT_EQ(storage[offsetof(RunObjectInfos, unread26)], 0);
  EXPECT_EQ(storage[offsetof(RunObjectInfos, unread26) + 1], 0);
  for (std::size_t i = sizeof(RunObjectInfos); i < storage.size(); ++i) EXPECT_EQ(storage[i], kGuard) << i;

  // Each table holds its count of routines and then one null entry.
  auto expectTable = [](const auto* table, std::uint16_t count, const char* kind) {
    // A fatal failure leaves only this lambda, so the remaining tables are still checked.
    ASSERT_NE(table, nullptr) << kind;
    for (std::uint16_t i = 0; i < count; ++i) EXPECT_NE(table[i], nullptr) << kind << " " << i;
    // Index count is the null entry: with 239 actions, entries 0 to 238 are set and entry 239 is
    // null.
    EXPECT_EQ(table[count], nullptr) << kind;
  };
  expectTable(infos->actions, infos->actionCount, "actions");
  expectTable(infos->conditions, infos->conditionCount, "conditions");
  expectTable(infos->expressions, infos->expressionCount, "expressions");
}

// Also for an application of the 8-bit kind, where the runtime asks for
// every definition whatever its version.
TEST_P(LumbrixPluginTest, KeepsEditDataAtItsVersion) {
  std::vector<std::byte> editData = EditData(GetParam().editVersion);
  // The call gets a writable pointer, so a copy is needed to show that no byte changed.
  const std::vector<std::byte> before = editData;
  EXPECT_EQ(plugin_.exports().updateEditStructure(&runtime_.globals(), editData.data()), 0);
  EXPECT_EQ(editData, before);
}

TEST_P(LumbrixPluginTest, CreatesItsObjectsWithTheirParameterReader) {
  const LumbrixPlugin& expected = GetParam();
  const LoadedExtension loaded = runtime_.Load(plugin_);
  const std::vector<std::byte> editData = EditData(expected.editVersion);

  const auto size = plugin_.exports().getRunObjectDataSize(&runtime_.runHeader(), editData.data());
  // The table holds sizes for 4-byte pointers; wider pointers can only enlarge the run data, so
  // LumbrixMA needs at least 396 bytes there.
  if constexpr (sizeof(void*) == 4) {
    EXPECT_EQ(size, expected.runDataSize);
  } else {
    EXPECT_GE(size, expected.runDataSize);
  }

  ObjectHeader* object = runtime_.Create(plugin_, loaded.infos, editData.data(), 40, 50);
  ASSERT_NE(object, nullptr);
  // The reader's address is the first own field; its first field is the run data.
  const std::size_t ownFields = ExtensionOwnFieldsOffset(expected.objectFlags);
  extension::ExpressionParameterReader* reader;
  // Copied bytewise, since the address is computed from the object flags and no typed pointer
  // field is declared there.
  std::memcpy(&reader, reinterpret_cast<std::byte*>(object) + ownFields, sizeof reader);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->runData, object);
  // Needs the live object, so it comes before Destroy.
  EXPECT_EQ(plugin_.exports().handleRunObject(object), expected.handleResult);
  runtime_.Destroy(object);
  EXPECT_EQ(runtime_.runHeader().liveObjects, 0);
}

// The name becomes the test's suffix, as in
// Eleven/LumbrixPluginTest.KeepsEditDataAtItsVersion/LumbrixMA, which lets a filter pick one
// plug-in.
INSTANTIATE_TEST_SUITE_P(Eleven, LumbrixPluginTest, ::testing::ValuesIn(kLumbrixPlugins),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvx::test
