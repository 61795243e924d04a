#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/objects/probe_log.h"
#include "player/runner/banks/banks_fixture.h"
#include "qvx/banks.h"
#include "objects/extension_slots.h"
#include "runner/banks/bank_items.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

class FrameBanksEndToEndTest : public BanksTest {
 protected:
  FrameBanksEndToEndTest() { Options().extensionFolder = test::ProbeFolder(); }

  // The library's own count of the image's references, 0 once it is gone.
  std::uint32_t LibraryImageCount(std::uint16_t handle) const {
    const BankEntry* entry = handle ? GetBankEntry(app(), kBankImages, handle) : nullptr;
    return entry ? entry->referenceCount : 0;
  }
  std::int32_t LibraryImages() const {
    std::int32_t count = 0;
    for (std::int32_t i = 1; i <= GetBankCount(app(), kBankImages); ++i) {
      count += GetBankEntry(app(), kBankImages, i) != nullptr;
    }
    return count;
  }

  test::ProbeLog log;
};

// An application of five images, two active objects sharing images 1 and 3
// (one fewer and one more reference in frame B) and two objects of a real
// extension, run through two frames as the frame loader does, then closed.
TEST_F(FrameBanksEndToEndTest, TwoFramesLoadAndReleaseTheirBanksAndExtensionObjects) {
  tools::PropertyBlockSpec extensionBlock;
  extensionBlock.editData = tools::EncodeEditData(3, std::vector<std::uint8_t>(12, 0x5A));
  auto extensionObject = [&](std::uint16_t handle) {
    tools::DefinitionSpec definition;
    definition.handle = handle;
    definition.kind = kFirstExtensionKind;  // the extension of slot 0
    definition.properties = tools::EncodePropertyBlock(extensionBlock);
    return definition;
  };
  tools::ApplicationSpec spec;
  spec.width = tools::StringWidth::Wide;
  spec.extensionSlots = 1;
  spec.extensions = {{0, L"probe_full", L""}};
  spec.banks.images = Images(5);
  // 12 lives in frame A only, 13 in both.
  spec.definitions = {Active(10, {0, 1, 1, 3}), Active(11, {1, 2, 3, 3}), extensionObject(12), extensionObject(13)};
  ApplicationRecord* application = Open(spec);
  ASSERT_NE(application, nullptr) << testing::PrintToString(platform.messageBoxes);
  log.Take();

  // Frame A.
  ASSERT_EQ(LoadFrame(*application, {{10, 0}, {12, 0}, {13, 0}, {13, 0}}), 0);
  const std::uint16_t image0 = BankItemHandle(*application, kImageBank, 0);
  const std::uint16_t image1 = BankItemHandle(*application, kImageBank, 1);
  const std::uint16_t image3 = BankItemHandle(*application, kImageBank, 3);
  ASSERT_TRUE(image0 && image1 && image3);
  EXPECT_EQ(LibraryImageCount(image0), 1u);
  EXPECT_EQ(LibraryImageCount(image1), 2u);
  EXPECT_EQ(LibraryImageCount(image3), 1u);
  EXPECT_EQ(BankItemHandle(*application, kImageBank, 2), 0) << "no object of frame A shows it";
  EXPECT_EQ(LibraryImages(), 3);
  EXPECT_EQ(log.Take(), (Lines{"full LoadObject 1", "full LoadObject 1"}));

  // Frame B: images 1 and 3 stay loaded under their handles, their counts
  // are frame B's.
  ASSERT_EQ(LoadFrame(*application, {{11, 0}, {13, 0}}), 0);
  const std::uint16_t image2 = BankItemHandle(*application, kImageBank, 2);
  ASSERT_NE(image2, 0);
  EXPECT_EQ(BankItemHandle(*application, kImageBank, 1), image1);
  EXPECT_EQ(BankItemHandle(*application, kImageBank, 3), image3);
  EXPECT_EQ(LibraryImageCount(image1), 1u);
  EXPECT_EQ(LibraryImageCount(image3), 2u);
  EXPECT_EQ(LibraryImageCount(image2), 1u);
  // Image 0 is released: the library holds images 1 to 3 alone (image 2
  // may take image 0's freed handle).
  EXPECT_EQ(BankItemHandle(*application, kImageBank, 0), 0);
  EXPECT_EQ(BankItemIndex(*application, kImageBank, image2), 2);
  EXPECT_EQ(LibraryImages(), 3);
  EXPECT_EQ(BankItemHandle(*application, kImageBank, 4), 0) << "no frame shows it";
  EXPECT_EQ(log.Take(), (Lines{"full UnloadObject 1"})) << "object 12; 13 stays loaded";

  CloseApplication(application);
  EXPECT_TRUE(LibraryBanksEmpty(app()));
  EXPECT_EQ(log.Take(), (Lines{"full UnloadObject 1", "full Free"}));
  EXPECT_FALSE(GetModuleHandleW(L"probe_full.zpx"));
}

}  // namespace
}  // namespace qvx::player
