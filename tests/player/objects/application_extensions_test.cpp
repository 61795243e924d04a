/*
 * Opens generated application files that list extensions and checks which plug-ins load, in what
 * order, and that they are gone afterwards. ListingSpec describes a file, and the fixture's Open
 * writes it to a temporary file and opens it. The probe plug-ins log their calls, and
 * GetModuleHandleW tells whether a module is still loaded. Well-formed lists, a list with an
 * extension that cannot load and damaged lists are covered. An application that opens must be
 * closed before the checks for leftovers mean anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/data_mutators.h"
#include "objects/extension_manager.h"
#include "player/objects/probe_log.h"
#include "player/program_environment.h"

namespace qvx::player {
namespace {

using tools::ApplicationSpec;
using tools::ExtensionListForm;
using tools::StringWidth;
using Lines = std::vector<std::string>;

// An application listing `entries` in a list of that form and width.
ApplicationSpec ListingSpec(ExtensionListForm form, StringWidth width, std::uint16_t slots,
                            std::vector<tools::PluginSpec> entries) {
  ApplicationSpec spec;
  spec.width = width;
  spec.extensionListForm = form;
  spec.extensionSlots = slots;
  spec.extensions = std::move(entries);
  return spec;
}

constexpr ExtensionListForm kForms[] = {ExtensionListForm::Old, ExtensionListForm::New};
constexpr StringWidth kWidths[] = {StringWidth::Narrow, StringWidth::Wide};

class ApplicationExtensionsTest : public test::ProgramEnvironment {
 protected:
  ApplicationExtensionsTest() { Options().extensionFolder = test::ProbeFolder(); }

  ApplicationRecord* Open(const ApplicationSpec& spec) {
    // The member keeps the temporary file in existence after Open returns, until the next Open
    // replaces it or the fixture ends.
    file_ = std::make_unique<test::TempFile>(tools::WriteApplication(spec).bytes());
    return OpenApplication(file_->path().c_str(), 0, nullptr, nullptr, 0x42000000, 4);
  }

  test::ProbeLog log;

 private:
  std::unique_ptr<test::TempFile> file_;
};

// Either list form in either string width: an entry with a negative size is
// skipped, and the next one is found at its absolute value.
TEST_F(ApplicationExtensionsTest, TheListedExtensionsLoadWhenTheApplicationOpensAndUnloadWhenItCloses) {
  for (ExtensionListForm form : kForms) {
    for (StringWidth width : kWidths) {
      // The skipped entry names slot 1 as well, yet probe_bare loads there, so a skipped entry
      // does not occupy its slot.
      ApplicationRecord* application = Open(ListingSpec(
          form, width, 4, {{3, L"probe_full", L"two"}, {1, L"absent", L"", true}, {1, L"probe_bare", L""}}));
      ASSERT_NE(application, nullptr) << testing::PrintToString(platform.messageBoxes);
      // Loading follows the order of the list, not of the slots: probe_full in slot 3 comes before
      // probe_bare in slot 1.
      EXPECT_EQ(log.Take(), (Lines{"full Initialize 0", "full GetInfos 8", "full GetRunObjectInfos two",
                                   "bare GetRunObjectInfos (null)"}));
      // The count is the number of slots, 4, although two extensions were loaded. An extension's
      // kind is 32 plus its slot, so slot 3 is kind 35 and slot 1 is kind 33.
      ASSERT_EQ(application->extensionCount, 4);
      ASSERT_NE(ExtensionOfKind(*application, 35), nullptr);
      EXPECT_STREQ(ExtensionOfKind(*application, 35)->secondString, L"two");
      ASSERT_NE(ExtensionOfKind(*application, 33), nullptr);
      EXPECT_STREQ(ExtensionOfKind(*application, 33)->name, L"probe_bare");
      CloseApplication(application);
      EXPECT_EQ(log.Take(), (Lines{"full Free"}));
      // A null handle shows that the module itself was unloaded, beyond its Free routine having
      // been called.
      EXPECT_FALSE(GetModuleHandleW(L"probe_full.zpx"));
      EXPECT_TRUE(platform.messageBoxes.empty());
    }
  }
}

TEST_F(ApplicationExtensionsTest, AnExtensionThatCannotLoadEndsTheOpenWithItsMessageOnly) {
  ApplicationSpec spec;
  spec.width = StringWidth::Wide;
  spec.extensionSlots = 2;
  // The first extension loads before the second fails, so the failed open has to free it again;
  // the log's last line shows that. The message names the file without the folder part of the
  // entry.
  spec.extensions = {{0, L"probe_full", L""}, {1, L"..\\evil", L""}};
  EXPECT_EQ(Open(spec), nullptr);
  EXPECT_EQ(platform.messageBoxes, std::vector<std::wstring>{L"Cannot find evil.zpx!"});
  EXPECT_EQ(OpenApplicationCount(), 0);
  EXPECT_EQ(log.Take(), (Lines{"full Initialize 0", "full GetInfos 8", "full GetRunObjectInfos (null)", "full Free"}));
}

// Damage aimed at the list chunk: whatever the entries become, the open
// fails or succeeds cleanly, and closing leaves no plug-in loaded.
TEST_F(ApplicationExtensionsTest, DamagedListsAreRefusedCleanly) {
  Options().reportFlags = 0;
  test::TempFile file;
  int opened = 0;
  for (ExtensionListForm form : kForms) {
    for (StringWidth width : kWidths) {
      const tools::ApplicationDataWriter source = tools::WriteApplication(ListingSpec(
          form, width, 3, {{0, L"probe_bare", L"x"}, {1, L"skipped", L"", true}, {2, L"probe_full", L""}}));
      std::vector<tools::ChunkRecord> lists;
      // Picks out the chunk that holds the list in this form, so that the mutator is pointed at it
      // and not at the rest of the file.
      for (const tools::ChunkRecord& chunk : source.chunks()) {
        if (chunk.id == tools::ExtensionListChunkId(form)) lists.push_back(chunk);
      }
      ASSERT_EQ(lists.size(), 1u);
      tools::DataMutator mutator(source.bytes(), lists, 11);
      for (int n = 0; n < 60; ++n) {
        // Each round overwrites the same file, so the application opened from it is closed within
        // the round.
        ASSERT_TRUE(tools::WriteWholeFile(file.path(), mutator.Next()));
        if (ApplicationRecord* application = OpenApplication(file.path().c_str(), 0, nullptr, nullptr, 0x42000000, 4)) {
          ++opened;
          CloseApplication(application);
        }
        // Checked in every round, so a leftover is reported with the number of the damage that
        // caused it.
        ASSERT_EQ(OpenApplicationCount(), 0) << n;
        ASSERT_FALSE(GetModuleHandleW(L"probe_full.zpx")) << n;
        ASSERT_FALSE(GetModuleHandleW(L"probe_bare.zpx")) << n;
      }
    }
  }
  EXPECT_GT(opened, 0) << "some damage is harmless";
  // Two forms, two widths and 60 rounds make 240 files, so at least one of them must have been
  // refused.
  EXPECT_LT(opened, 240) << "the damage reaches the list";
}

}  // namespace
}  // namespace qvx::player
