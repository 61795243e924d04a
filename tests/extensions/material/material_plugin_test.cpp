// LumbrixMA's action table as the runtime receives it.
#include <gtest/gtest.h>

#include "support/fake_runtime.h"

namespace qvx::test {
namespace {

TEST(MaterialPlugin, ActionTableHasAnEntryPerActionAndTheNullEnd) {
  PluginModule plugin("LumbrixMA");
  ASSERT_TRUE(plugin.Loaded());
  FakeRuntime runtime;
  const LoadedExtension loaded = runtime.Load(plugin);
  ASSERT_EQ(loaded.infos.actionCount, 239);
  const ActionRoutine* actions = loaded.infos.actions;
  EXPECT_EQ(actions[239], nullptr);
  // The deprecated entries are the routine that does nothing: EditProp's body.
  const auto empty = plugin.Bind<ActionRoutine>("EditProp");
  for (int number = 0; number < 239; ++number) {
    const bool deprecated = number == 23 || number == 52 || number == 81 || number == 110;
    EXPECT_EQ(actions[number] == empty, deprecated) << number;
  }
}

}  // namespace
}  // namespace qvx::test
