/*
 * Encodes one list of plug-ins in each combination of form and string width and parses it with the
 * player's own reader. It then parses the same bytes as the other form, to show that the two
 * cannot be confused unnoticed. The chunk ids that go with the forms are checked last.
 */
#include <gtest/gtest.h>

#include "appdata/extension_lists.h"

namespace qvx::tools {
namespace {

// The list as written reads back in both forms and widths, the entries
// written as skipped left out.
TEST(ExtensionLists, BothFormsReadBackWithoutTheSkippedEntries) {
  const std::vector<PluginSpec> entries = {
      {0, L"first", L"one"}, {5, L"skipped", L"", true}, {7, L"second", L""}, {2, L"", L"", true}};
  for (ExtensionListForm form : {ExtensionListForm::Old, ExtensionListForm::New}) {
    for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
      const std::vector<std::uint8_t> body = EncodeExtensionList(width, 9, entries, form);
      player::PluginList list;
      ASSERT_TRUE(player::ParseExtensionList(body.data(), static_cast<std::uint32_t>(body.size()),
                                             width == StringWidth::Wide, form, list));
      // The slot count is stored on its own and stays 9 although only slots 0 and 7 are filled, so
      // it must not be taken for the number of entries.
      EXPECT_EQ(list.slotCount, 9);
      ASSERT_EQ(list.entries.size(), 2u);
      EXPECT_EQ(list.entries[0].slot, 0);
      EXPECT_EQ(list.entries[0].name, L"first");
      EXPECT_EQ(list.entries[0].secondString, L"one");
      EXPECT_EQ(list.entries[1].slot, 7);
      EXPECT_EQ(list.entries[1].name, L"second");
      // The other form puts the name elsewhere in the entry.
      const ExtensionListForm other = form == ExtensionListForm::New ? ExtensionListForm::Old : ExtensionListForm::New;
      player::PluginList misread;
      // The wrong form may be refused outright, which is fine; if it parses, the first name must
      // come out different.
      if (player::ParseExtensionList(body.data(), static_cast<std::uint32_t>(body.size()), width == StringWidth::Wide,
                                     other, misread)) {
        // Guards the access to the first entry below.
        ASSERT_FALSE(misread.entries.empty());
        EXPECT_NE(misread.entries[0].name, L"first");
      }
    }
  }
  EXPECT_EQ(ExtensionListChunkId(ExtensionListForm::Old), 0x2228);
  EXPECT_EQ(ExtensionListChunkId(ExtensionListForm::New), 0x2234);
}

}  // namespace
}  // namespace qvx::tools
