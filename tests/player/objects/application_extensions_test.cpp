#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "objects/extension_manager.h"
#include "player/objects/probe_log.h"
#include "player/program_environment.h"

namespace qvx::player {
namespace {

using tools::ApplicationSpec;
using tools::ExtensionListForm;
using tools::StringWidth;
using Lines = std::vector<std::string>;

class ApplicationExtensionsTest : public test::ProgramEnvironment {
 protected:
  ApplicationExtensionsTest() { Options().extensionFolder = test::ProbeFolder(); }

  ApplicationRecord* Open(const ApplicationSpec& spec) {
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
  for (ExtensionListForm form : {ExtensionListForm::Old, ExtensionListForm::New}) {
    for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
      ApplicationSpec spec;
      spec.width = width;
      spec.extensionListForm = form;
      spec.extensionSlots = 4;
      spec.extensions = {{3, L"probe_full", L"two"}, {1, L"absent", L"", true}, {1, L"probe_bare", L""}};
      ApplicationRecord* application = Open(spec);
      ASSERT_NE(application, nullptr) << testing::PrintToString(platform.messageBoxes);
      EXPECT_EQ(log.Take(), (Lines{"full Initialize 0", "full GetInfos 8", "full GetRunObjectInfos two",
                                   "bare GetRunObjectInfos (null)"}));
      ASSERT_EQ(application->extensionCount, 4);
      ASSERT_NE(ExtensionOfKind(*application, 35), nullptr);
      EXPECT_STREQ(ExtensionOfKind(*application, 35)->secondString, L"two");
      ASSERT_NE(ExtensionOfKind(*application, 33), nullptr);
      EXPECT_STREQ(ExtensionOfKind(*application, 33)->name, L"probe_bare");
      CloseApplication(application);
      EXPECT_EQ(log.Take(), (Lines{"full Free"}));
      EXPECT_FALSE(GetModuleHandleW(L"probe_full.zpx"));
      EXPECT_TRUE(platform.messageBoxes.empty());
    }
  }
}

TEST_F(ApplicationExtensionsTest, AnExtensionThatCannotLoadEndsTheOpenWithItsMessageOnly) {
  ApplicationSpec spec;
  spec.width = StringWidth::Wide;
  spec.extensionSlots = 2;
  spec.extensions = {{0, L"probe_full", L""}, {1, L"..\\evil", L""}};
  EXPECT_EQ(Open(spec), nullptr);
  EXPECT_EQ(platform.messageBoxes, std::vector<std::wstring>{L"Cannot find evil.zpx!"});
  EXPECT_EQ(OpenApplicationCount(), 0);
  EXPECT_EQ(log.Take(), (Lines{"full Initialize 0", "full GetInfos 8", "full GetRunObjectInfos (null)", "full Free"}));
}

}  // namespace
}  // namespace qvx::player
