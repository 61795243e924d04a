/*
 * Checks the one word an application keeps for each of its extensions. The extension's module
 * handle is the key: the matching slot holds the word, and setting it returns the one before.
 * Where no slot matches, both calls give 0, the same as for a word not yet set, so the tests also
 * look into the slots.
 */
#include <gtest/gtest.h>

#include "host/extension_user_data.h"
#include "objects/extension_slots.h"

namespace qvx::player {
namespace {

// Nothing is loaded at these values; they serve only as keys to compare.
HMODULE Module(std::uintptr_t value) { return reinterpret_cast<HMODULE>(value); }

// Three slots: two extensions and an empty one between them.
class ExtensionUserDataTest : public ::testing::Test {
 protected:
  ExtensionUserDataTest() {
    slots[0].module = Module(0x10000);
    slots[2].module = Module(0x20000);
    // The count includes the empty slot: with 2, the extension in slot 2 would lie outside the
    // table.
    application.extensionCount = 3;
    application.extensions = slots;
  }

  ExtensionSlot slots[3]{};
  ApplicationRecord application{};
};

TEST_F(ExtensionUserDataTest, EachExtensionKeepsItsOwnWord) {
  EXPECT_EQ(GetExtensionUserData(&application, Module(0x20000)), 0);
  EXPECT_EQ(SetExtensionUserData(&application, Module(0x20000), 1234), 0);
  EXPECT_EQ(SetExtensionUserData(&application, Module(0x10000), -5), 0);
  EXPECT_EQ(SetExtensionUserData(&application, Module(0x20000), 99), 1234) << "the previous word";
  EXPECT_EQ(GetExtensionUserData(&application, Module(0x20000)), 99);
  EXPECT_EQ(GetExtensionUserData(&application, Module(0x10000)), -5);
  EXPECT_EQ(slots[2].userData, 99) << "kept in the extension's slot";
}

TEST_F(ExtensionUserDataTest, AModuleThatIsNoExtensionOfTheApplicationStoresNothing) {
  slots[0].userData = 11;
  slots[2].userData = 22;
  // The test program's own module: a real handle that is in none of the slots. The null handle
  // beside it equals the empty slot's module.
  const HMODULE foreign = GetModuleHandleW(nullptr);
  for (HMODULE module : {foreign, HMODULE{}}) {
    EXPECT_EQ(SetExtensionUserData(&application, module, 77), 0);
    EXPECT_EQ(GetExtensionUserData(&application, module), 0);
  }
  EXPECT_EQ(slots[0].userData, 11);
  EXPECT_EQ(slots[1].userData, 0) << "the empty slot's null module is no match";
  EXPECT_EQ(slots[2].userData, 22);

  // Zeroed, so its extension count is 0 and its table pointer null.
  ApplicationRecord other{};
  EXPECT_EQ(SetExtensionUserData(&other, Module(0x10000), 5), 0) << "an application without extensions";
  EXPECT_EQ(SetExtensionUserData(nullptr, Module(0x10000), 5), 0);
  EXPECT_EQ(GetExtensionUserData(nullptr, Module(0x10000)), 0);
  EXPECT_EQ(slots[0].userData, 11);
}

}  // namespace
}  // namespace qvx::player
