// Every plug-in exports exactly the entry points that are its own, and the
// exports that answer the same whatever their arguments do.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "extensions/framework/lumbrix_plugins.h"
#include "framework/edit_data.h"
#include "support/module_tables.h"
#include "support/plugin_module.h"

namespace qvx::test {
namespace {

// Decides how far an export is tested: kFixed is called and its result compared, kNothing is
// called and its result ignored, kDepends is looked up but not called by the general test.
enum class ExportAnswer { kFixed, kNothing, kDepends };

// A name may have several rows when plug-ins differ, as UpdateFileNames has one for ST and one for
// the rest. The plug-in lists of such rows must not overlap, because a lookup stops at the first
// match.
struct ExportRow {
  const char* name;
  // Must match the real function: under stdcall on 32-bit Windows the callee removes its
  // arguments, so a wrong count would unbalance the stack.
  int arguments;
  ExportAnswer answer;
  // Has a meaning for kFixed rows. The others hold 0, and the comparison with the product's table
  // covers that too.
  long long value;
  const char* plugins;  // " MA PR ... "

  bool ExportedBy(const LumbrixPlugin& plugin) const {
    // The code is searched for with a space on both sides, so a list needs its leading and
    // trailing space: without the last one, the final plug-in would not be found.
    return std::strstr(plugins, (std::string(" ") + plugin.code + " ").c_str()) != nullptr;
  }
};

// A scoped enum's values need their full name; these short forms keep the rows below to one line.
constexpr auto kFixed = ExportAnswer::kFixed;
constexpr auto kNothing = ExportAnswer::kNothing;
constexpr auto kDepends = ExportAnswer::kDepends;
// A plug-in added to kLumbrixPlugins needs its code here and in the shorter lists, or its exports
// turn up as unexpected.
constexpr const char* kAll = " MA PR CA ST MO LI BI TX SK IM 2T ";

// Every export of the plug-ins: the runtime's and the edit-time ones, by
// result and number of 32-bit arguments, and which plug-ins export each.
constexpr ExportRow kExports[] = {
    {"Initialize", 2, kFixed, 0, kAll},
    {"GetInfos", 1, kDepends, 0, kAll},
    {"GetRunObjectInfos", 2, kDepends, 0, kAll},
    {"Free", 1, kFixed, 0, kAll},
    {"LoadObject", 4, kFixed, 0, kAll},
    {"UnloadObject", 3, kNothing, 0, kAll},
    {"UpdateFileNames", 4, kNothing, 0, " MA PR CA MO LI BI TX SK IM 2T "},
    {"UpdateFileNames", 4, kDepends, 0, " ST "},
    {"UpdateEditStructure", 2, kFixed, 0, " PR CA ST MO LI TX SK IM 2T "},
    {"UpdateEditStructure", 2, kDepends, 0, " MA BI "},
    {"EnumElts", 6, kDepends, 0, " MA SK IM "},
    {"StartApp", 2, kNothing, 0, kAll},
    {"EndApp", 2, kNothing, 0, kAll},
    {"StartFrame", 3, kNothing, 0, kAll},
    {"EndFrame", 3, kNothing, 0, kAll},
    {"GetRunObjectDataSize", 2, kDepends, 0, kAll},
    {"CreateRunObject", 3, kDepends, 0, kAll},
    {"DestroyRunObject", 2, kDepends, 0, kAll},
    {"HandleRunObject", 1, kDepends, 0, kAll},
    {"DisplayRunObject", 1, kFixed, 0, kAll},
    {"PauseRunObject", 1, kFixed, 0, kAll},
    {"ContinueRunObject", 1, kFixed, 0, kAll},
    {"GetDebugTree", 1, kFixed, 0, kAll},
    {"GetDebugItem", 3, kNothing, 0, kAll},
    {"EditDebugItem", 2, kNothing, 0, kAll},
    {"GetRunObjectFont", 2, kDepends, 0, " TX 2T "},
    {"SetRunObjectFont", 3, kDepends, 0, " TX 2T "},
    {"GetRunObjectTextColor", 1, kDepends, 0, " TX 2T "},
    {"SetRunObjectTextColor", 2, kDepends, 0, " TX 2T "},

    {"CreateObject", 3, kFixed, -1, kAll},
    {"GetActionCodeFromMenu", 2, kFixed, -1, kAll},
    {"GetConditionCodeFromMenu", 2, kFixed, -1, kAll},
    {"GetExpressionCodeFromMenu", 2, kFixed, -1, kAll},
    {"GetRegID", 0, kFixed, -2, kAll},
    {"GetDependencies", 0, kFixed, 0, kAll},
    {"GetHelpFileName", 0, kFixed, 0, kAll},
    {"GetActionInfos", 2, kFixed, 0, kAll},
    {"GetConditionInfos", 2, kFixed, 0, kAll},
    {"GetExpressionInfos", 2, kFixed, 0, kAll},
    {"GetTextAlignment", 2, kFixed, 0, kAll},
    {"GetTextCaps", 2, kFixed, 0, " MA PR CA ST MO LI BI SK IM "},
    {"GetTextCaps", 2, kFixed, 0x30000, " TX 2T "},
    {"GetTextClr", 2, kFixed, 0, " MA PR CA ST MO LI BI SK IM "},
    {"GetTextClr", 2, kDepends, 0, " TX 2T "},
    {"UsesFile", 2, kFixed, 0, kAll},
    {"EditProp", 3, kFixed, 0, kAll},
    {"GetActionMenu", 3, kFixed, 0, kAll},
    {"GetConditionMenu", 3, kFixed, 0, kAll},
    {"GetExpressionMenu", 3, kFixed, 0, kAll},
    {"GetPropCheck", 3, kFixed, 0, kAll},
    {"GetPropCreateParam", 3, kFixed, 0, kAll},
    {"GetPropValue", 3, kFixed, 0, kAll},
    {"EditObject", 4, kFixed, 0, kAll},
    {"GetFilters", 4, kFixed, 0, kAll},
    {"IsTransparent", 5, kFixed, 0, kAll},
    {"GetProperties", 3, kFixed, 1, kAll},
    {"IsPropEnabled", 3, kFixed, 1, kAll},
    {"SetEditSize", 4, kFixed, 1, " MA CA MO LI BI TX IM 2T "},
    {"SetTextFont", 4, kFixed, 1, kAll},
    {"GetTextFont", 5, kFixed, 1, kAll},
    {"CreateFromFile", 3, kNothing, 0, kAll},
    {"DuplicateObject", 3, kNothing, 0, kAll},
    {"EditParameter", 3, kNothing, 0, kAll},
    {"InitParameter", 3, kNothing, 0, kAll},
    {"PrepareToWriteObject", 3, kNothing, 0, kAll},
    {"ReleaseProperties", 3, kNothing, 0, kAll},
    {"SetTextAlignment", 3, kNothing, 0, kAll},
    {"SetTextClr", 3, kNothing, 0, " MA PR CA ST MO LI BI SK IM "},
    {"SetTextClr", 3, kDepends, 0, " TX 2T "},
    {"GetActionString", 4, kNothing, 0, kAll},
    {"GetConditionString", 4, kNothing, 0, kAll},
    {"GetExpressionString", 4, kNothing, 0, kAll},
    {"GetExpressionTitle", 4, kNothing, 0, kAll},
    {"GetObjectRect", 4, kNothing, 0, kAll},
    {"PutObject", 4, kNothing, 0, kAll},
    {"ReleasePropCreateParam", 4, kNothing, 0, kAll},
    {"RemoveObject", 4, kNothing, 0, kAll},
    {"SetPropCheck", 4, kNothing, 0, kAll},
    {"SetPropValue", 4, kNothing, 0, kAll},
    {"EditorDisplay", 5, kNothing, 0, " MA CA ST MO LI TX SK IM 2T "},
    {"EditorDisplay", 5, kDepends, 0, " PR BI "},
    {"GetActionTitle", 5, kNothing, 0, kAll},
    {"GetConditionTitle", 5, kNothing, 0, kAll},
    {"GetExpressionParam", 5, kNothing, 0, kAll},
    {"GetParameterString", 5, kNothing, 0, kAll},
    {"GetObjInfos", 7, kNothing, 0, kAll},
};

// The product's export table (framework/exports.tsv), from which each
// plug-in's exports and, on the release target, their argument sizes are
// made.
constexpr ExportRow kExportTable[] = {
#include "plugin_exports.inc"
};

// Takes a pair of pointers because the two tables compared may differ in length. Null means that
// no row has both this name and this plug-in, which the callers report as a mismatch.
const ExportRow* RowOf(const ExportRow* begin, const ExportRow* end, const char* name, const LumbrixPlugin& plugin) {
  for (const ExportRow* row = begin; row != end; ++row) {
    if (std::strcmp(row->name, name) == 0 && row->ExportedBy(plugin)) return row;
  }
  return nullptr;
}

// Calls an export with `count` arguments, each `word`.
Word Call(void* address, int count, Word word) {
  using W = Word;
  // The argument count is part of the function type, so each count needs its own cast. Exports
  // that return nothing are called through the same types; what comes back for them has no
  // meaning.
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
  // Reached when a row has more than seven arguments; the test fails here instead of calling with
  // a wrong signature.
  ADD_FAILURE() << count << " arguments";
  return 0;
}

class PluginExportsTest : public ::testing::TestWithParam<LumbrixPlugin> {
 protected:
  // The module belongs to the fixture, so it is there for the whole of a test, including the calls
  // through addresses found in it.
  PluginModule plugin_{GetParam().name};
};

TEST_P(PluginExportsTest, ExportsExactlyItsRowsAndAnswersThem) {
  ASSERT_TRUE(plugin_.Loaded());
  std::set<std::string> expected;
  for (const ExportRow& row : kExports) {
    if (row.ExportedBy(GetParam())) expected.insert(row.name);
  }
  // Comparing whole sets catches both a missing export and one too many.
  EXPECT_EQ(ExportedNames(plugin_.module()), expected);
  for (const ExportRow& row : kExports) {
    if (!row.ExportedBy(GetParam())) continue;
    void* address = plugin_.Find(row.name);
    ASSERT_NE(address, nullptr) << row.name;
    // These results depend on real arguments, which the made-up words below are not, so finding
    // the address is all that is checked.
    if (row.answer == ExportAnswer::kDepends) continue;
    // Whatever the arguments: none at all, small numbers, and all bits set.
    for (Word word : {Word{0}, Word{7}, Word{-1}}) {
      // Exports that return nothing are called as well: they have to come back normally from all
      // three words.
      const Word result = Call(address, row.arguments, word);
      if (row.answer == ExportAnswer::kFixed) {
        // The answer is 32 bits wide, so the result is cut to that before comparing. This way -1
        // and -2 match whatever the upper part of a wider Word holds.
        EXPECT_EQ(static_cast<std::int32_t>(result), row.value) << row.name << " with " << word;
      }
    }
  }
}

// The table the plug-ins are made from says the same: on the release target
// it names every body with the size of its arguments.
TEST_P(PluginExportsTest, TheExportTableSaysTheSame) {
  for (const ExportRow& row : kExports) {
    if (!row.ExportedBy(GetParam())) continue;
    // First direction: each row expected for this plug-in must be in the product's table with the
    // same argument count, answer and value.
    const ExportRow* made = RowOf(std::begin(kExportTable), std::end(kExportTable), row.name, GetParam());
    ASSERT_NE(made, nullptr) << row.name;
    EXPECT_EQ(made->arguments, row.arguments) << row.name;
    EXPECT_EQ(made->answer, row.answer) << row.name;
    EXPECT_EQ(made->value, row.value) << row.name;
  }
  // Second direction: the product's table may not name an export that the list above lacks.
  // Looking for the name is enough, as the first loop has compared the details.
  for (const ExportRow& made : kExportTable) {
    if (made.ExportedBy(GetParam())) {
      EXPECT_NE(RowOf(std::begin(kExports), std::end(kExports), made.name, GetParam()), nullptr) << made.name;
    }
  }
}

// The body that answers 0 to three arguments is also the routine of the
// entries that do nothing.
TEST_P(PluginExportsTest, ThreeArgumentZeroAnswersShareOneBody) {
  // Together with EditProp these are the rows with three arguments and a fixed 0. GetProperties
  // and IsPropEnabled also take three but answer 1, so they cannot share the body.
  const char* names[] = {"GetActionMenu", "GetConditionMenu", "GetExpressionMenu", "GetPropCheck",
                         "GetPropCreateParam", "GetPropValue"};
  void* editProp = plugin_.Find("EditProp");
  // Without this check, exports that were all missing would compare equal as nulls.
  ASSERT_NE(editProp, nullptr);
  for (const char* name : names) EXPECT_EQ(plugin_.Find(name), editProp) << name;
}

// The plug-in's name becomes part of the test's name, so it has to be unique and made of
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Eleven, PluginExportsTest, ::testing::ValuesIn(kLumbrixPlugins),
                         [](const auto& info) { return std::string(info.param.name); });

// The edit-time exports that keep fields of the edit data.
TEST(PluginEditExports, TextPluginsKeepTheTextColourInTheirEditData) {
  // Each plug-in keeps the colour at its own byte offset in the edit data, so the offset is
  // checked directly and not just through the getter.
  const struct {
    const char* plugin;
    std::size_t offset;
  } cases[] = {{"LumbrixTX", 88}, {"Lumbrix2T", 28}};
  for (const auto& c : cases) {
    PluginModule plugin(c.plugin);
    ASSERT_TRUE(plugin.Loaded()) << c.plugin;
    auto getColour = plugin.Bind<Word(QVX_STDCALL*)(Word, std::byte*)>("GetTextClr");
    auto setColour = plugin.Bind<void(QVX_STDCALL*)(Word, std::byte*, Word)>("SetTextClr");
    // The vector starts out as zeros, which the count below relies on, and 200 bytes reach well
    // past both offsets.
    std::vector<std::byte> editData(200);
    setColour(0, editData.data(), 0x00336699);
    EXPECT_EQ(extension::ReadEditField<std::uint32_t>(editData.data(), c.offset), 0x00336699u) << c.plugin;
    EXPECT_EQ(getColour(0, editData.data()), 0x00336699) << c.plugin;
    // The colour 0x00336699 has three non-zero bytes and a zero on top, so 197 zeros must remain.
    // A non-zero byte written anywhere else would lower the count.
    EXPECT_EQ(std::count(editData.begin(), editData.end(), std::byte{0}), 200 - 3) << c.plugin;
  }
}

TEST(PluginEditExports, EditorDisplayKeepsThePositionAsFloats) {
  const struct {
    // Where x is stored; y follows four bytes later.
    const char* plugin;
    std::size_t offset;
  } cases[] = {{"LumbrixPR", 96}, {"LumbrixBI", 32}};
  for (const auto& c : cases) {
    PluginModule plugin(c.plugin);
    ASSERT_TRUE(plugin.Loaded()) << c.plugin;
    auto display = plugin.Bind<void(QVX_STDCALL*)(Word, Word, const std::int32_t*, std::byte*, Word)>("EditorDisplay");
    // The first element is not part of the position: x is taken from the second (12) and y from
    // the third (-7). The 99 would show up if the reading were off by one.
    const std::int32_t position[3] = {99, 12, -7};
    std::vector<std::byte> editData(200);
    display(0, 0, position, editData.data(), 0);
    // The integers are converted to float values, not copied bit by bit; the negative y shows that
    // the sign survives.
    EXPECT_EQ(extension::ReadEditField<float>(editData.data(), c.offset), 12.0f) << c.plugin;
    EXPECT_EQ(extension::ReadEditField<float>(editData.data(), c.offset + 4), -7.0f) << c.plugin;
  }
}

}  // namespace
}  // namespace qvx::test
