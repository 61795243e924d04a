// Every plug-in exports exactly its rows of the export table, and the
// exports that answer the same whatever their arguments do.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "extensions/framework/lumbrix_plugins.h"
#include "framework/edit_data.h"
#include "support/plugin_module.h"

namespace qvx::test {
namespace {

enum class ExportAnswer { kFixed, kNothing, kDepends };

struct ExportRow {
  const char* name;
  int arguments;
  ExportAnswer answer;
  long long value;
  const char* plugins;  // " MA PR ... "

  bool ExportedBy(const LumbrixPlugin& plugin) const {
    return std::strstr(plugins, (std::string(" ") + plugin.code + " ").c_str()) != nullptr;
  }
};

constexpr ExportRow kExportRows[] = {
#include "plugin_exports.inc"
};

// Calls an export with `count` arguments, each `word`.
Word Call(void* address, int count, Word word) {
  using W = Word;
  switch (count) {
    case 0: return reinterpret_cast<W(QVX_STDCALL*)()>(address)();
    case 1: return reinterpret_cast<W(QVX_STDCALL*)(W)>(address)(word);
    case 2: return reinterpret_cast<W(QVX_STDCALL*)(W, W)>(address)(word, word);
    case 3: return reinterpret_cast<W(QVX_STDCALL*)(W, W, W)>(address)(word, word, word);
    case 4: return reinterpret_cast<W(QVX_STDCALL*)(W, W, W, W)>(address)(word, word, word, word);
    case 5: return reinterpret_cast<W(QVX_STDCALL*)(W, W, W, W, W)>(address)(word, word, word, word, word);
    case 6: return reinterpret_cast<W(QVX_STDCALL*)(W, W, W, W, W, W)>(address)(word, word, word, word, word, word);
    case 7:
      return reinterpret_cast<W(QVX_STDCALL*)(W, W, W, W, W, W, W)>(address)(word, word, word, word, word, word,
                                                                             word);
  }
  ADD_FAILURE() << count << " arguments";
  return 0;
}

class PluginExportsTest : public ::testing::TestWithParam<LumbrixPlugin> {
 protected:
  PluginModule plugin_{GetParam().name};
};

TEST_P(PluginExportsTest, ExportsItsRowsAndAnswersThem) {
  ASSERT_TRUE(plugin_.Loaded());
  for (const ExportRow& row : kExportRows) {
    void* address = plugin_.Find(row.name);
    if (!row.ExportedBy(GetParam())) {
      // Another row of the same name may be this plug-in's.
      bool elsewhere = false;
      for (const ExportRow& other : kExportRows) {
        elsewhere |= std::strcmp(other.name, row.name) == 0 && other.ExportedBy(GetParam());
      }
      if (!elsewhere) {
        EXPECT_EQ(address, nullptr) << row.name;
      }
      continue;
    }
    ASSERT_NE(address, nullptr) << row.name;
    if (row.answer == ExportAnswer::kDepends) continue;
    // Whatever the arguments: none at all, small numbers, and all bits set.
    for (Word word : {Word{0}, Word{7}, Word{-1}}) {
      const Word result = Call(address, row.arguments, word);
      if (row.answer == ExportAnswer::kFixed) {
        EXPECT_EQ(static_cast<std::int32_t>(result), row.value) << row.name << " with " << word;
      }
    }
  }
}

// The body that answers 0 to three arguments is also the routine of the
// entries that do nothing.
TEST_P(PluginExportsTest, ThreeArgumentZeroAnswersShareOneBody) {
  const char* names[] = {"GetActionMenu", "GetConditionMenu", "GetExpressionMenu", "GetPropCheck",
                         "GetPropCreateParam", "GetPropValue"};
  void* editProp = plugin_.Find("EditProp");
  ASSERT_NE(editProp, nullptr);
  for (const char* name : names) EXPECT_EQ(plugin_.Find(name), editProp) << name;
}

INSTANTIATE_TEST_SUITE_P(Eleven, PluginExportsTest, ::testing::ValuesIn(kLumbrixPlugins),
                         [](const auto& info) { return std::string(info.param.name); });

// The edit-time exports that keep fields of the edit data.
TEST(PluginEditExports, TextPluginsKeepTheTextColourInTheirEditData) {
  const struct {
    const char* plugin;
    std::size_t offset;
  } cases[] = {{"LumbrixTX", 88}, {"Lumbrix2T", 28}};
  for (const auto& c : cases) {
    PluginModule plugin(c.plugin);
    ASSERT_TRUE(plugin.Loaded()) << c.plugin;
    auto getColour = plugin.Bind<Word(QVX_STDCALL*)(Word, std::byte*)>("GetTextClr");
    auto setColour = plugin.Bind<void(QVX_STDCALL*)(Word, std::byte*, Word)>("SetTextClr");
    std::vector<std::byte> editData(200);
    setColour(0, editData.data(), 0x00336699);
    EXPECT_EQ(extension::ReadEditField<std::uint32_t>(editData.data(), c.offset), 0x00336699u) << c.plugin;
    EXPECT_EQ(getColour(0, editData.data()), 0x00336699) << c.plugin;
    EXPECT_EQ(std::count(editData.begin(), editData.end(), std::byte{0}), 200 - 3) << c.plugin;
  }
}

TEST(PluginEditExports, EditorDisplayKeepsThePositionAsFloats) {
  const struct {
    const char* plugin;
    std::size_t offset;
  } cases[] = {{"LumbrixPR", 96}, {"LumbrixBI", 32}};
  for (const auto& c : cases) {
    PluginModule plugin(c.plugin);
    ASSERT_TRUE(plugin.Loaded()) << c.plugin;
    auto display = plugin.Bind<void(QVX_STDCALL*)(Word, Word, const std::int32_t*, std::byte*, Word)>("EditorDisplay");
    const std::int32_t position[3] = {99, 12, -7};
    std::vector<std::byte> editData(200);
    display(0, 0, position, editData.data(), 0);
    EXPECT_EQ(extension::ReadEditField<float>(editData.data(), c.offset), 12.0f) << c.plugin;
    EXPECT_EQ(extension::ReadEditField<float>(editData.data(), c.offset + 4), -7.0f) << c.plugin;
  }
}

}  // namespace
}  // namespace qvx::test
