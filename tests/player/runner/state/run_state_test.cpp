/*
 * Builds application records by hand and checks the tables a run starts with: controls and
 * joystick ranges, lives, scores, global values and global strings. InitApplicationRunState fills
 * them from the header or from an encoded block, and the tests read them back from the record or
 * through the get and set functions, which reach a shared table through its owner. Encoded blocks
 * end right before a no-access page, so a read past their last byte faults instead of passing
 * unnoticed. CopyValue is tested apart, without a record.
 */
#include "runner/state/run_state.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "appdata/application_builder.h"
#include "runner/state/global_values.h"
#include "runner/cycle/joysticks.h"
#include "support/fake_platform.h"
#include "support/guarded_memory.h"

namespace qvx::player {
namespace {

class RunState : public ::testing::Test {
 protected:
  ~RunState() override {
    // Every block pointer is cleared before the first table is freed, because the blocks lie in
    // memory that blocks_ owns and FreeRunStateTables must not try to release it.
    for (ApplicationRecord* application : {&child, &parent, &grandparent}) {
      application->globalValuesBlock = nullptr;  // the tests' own
      application->globalStringsBlock = nullptr;
    }
    // Children go before their parents, so a record that borrows tables is released while the
    // tables it points to still exist.
    for (ApplicationRecord* application : {&child, &parent, &grandparent}) FreeRunStateTables(*application, true);
  }

  // A body laid out in a block that ends where a no-access page begins.
  test::GuardedBlock& Guarded(const std::vector<std::uint8_t>& body) {
    // The block has exactly the size of the body; any spare byte would let a short overrun go
    // unseen.
    blocks_.push_back(std::make_unique<test::GuardedBlock>(body.size()));
    std::memcpy(blocks_.back()->data(), body.data(), body.size());
    return *blocks_.back();
  }

  test::FakePlatform platform;
  ApplicationRecord grandparent{};
  ApplicationRecord parent{};
  ApplicationRecord child{};

 private:
  // Members are destroyed after the destructor's body has run, so the blocks outlive the
  // FreeRunStateTables calls. Holding them by pointer keeps a reference from Guarded valid when
  // the vector grows.
  std::vector<std::unique_ptr<test::GuardedBlock>> blocks_;
};

TEST_F(RunState, ControlsComeFromTheHeaderAndJoysticksThatDoNotAnswerBecomeKeyboards) {
  // The platform's joysticks count from 0 but the control types from 1: joysticks[0] answers for
  // type 1 and joysticks[2] for type 3.
  platform.joysticks[0].plugged = true;
  platform.joysticks[0].capabilities.wXmin = 10;
  platform.joysticks[0].capabilities.wXmax = 900;
  platform.joysticks[0].capabilities.wYmin = 20;
  platform.joysticks[0].capabilities.wYmax = 800;
  platform.joysticks[2].plugged = true;
  platform.joysticks[2].capabilitiesFail = true;
  PlayerControls& stored = parent.header.playerControls;
  // Joystick 1 answers, joystick 2 is unplugged, 3 answers without its
  // capabilities, and 9 is no control type.
  const std::uint16_t types[] = {1, 2, 3, 9};
  std::memcpy(stored.types, types, sizeof types);
  stored.keys[1][0] = VK_UP;
  InitApplicationRunState(parent);

  ASSERT_NE(parent.controls, nullptr);
  EXPECT_EQ(parent.controls->types[0], kControlJoystick1);
  EXPECT_EQ(parent.controls->types[1], kControlKeyboard) << "unplugged";
  EXPECT_EQ(parent.controls->types[2], 3);
  EXPECT_EQ(parent.controls->types[3], kControlNone) << "outside 0 to 5";
  EXPECT_EQ(parent.controls->keys[1][0], VK_UP);
  const JoystickRange& first = JoystickRangeOf(0);
  EXPECT_EQ(std::vector<std::uint32_t>({first.xMinimum, first.xMaximum, first.yMinimum, first.yMaximum}),
            std::vector<std::uint32_t>({10, 900, 20, 800}));
  // A joystick that answers without capabilities stays a joystick and gets the full range 0 to
  // 0xFFFF on both axes.
  const JoystickRange& third = JoystickRangeOf(2);
  EXPECT_EQ(std::vector<std::uint32_t>({third.xMinimum, third.xMaximum, third.yMinimum, third.yMaximum}),
            std::vector<std::uint32_t>({0, 0xFFFF, 0, 0xFFFF}));
  ASSERT_NE(parent.playerNames, nullptr);
  EXPECT_EQ(parent.playerNames[399], L'\0');
}

TEST_F(RunState, LivesAndScoresStartFromTheHeaderComplemented) {
  parent.header.initialLives = 3;
  parent.header.initialScore = -20;
  InitApplicationRunState(parent);
  for (int player = 0; player < kPlayerCount; ++player) {
    // The tables hold the bitwise complement, so 3 lives are stored as -4 and a score of -20 as
    // 19; a reader has to complement again.
    EXPECT_EQ(~parent.lives[player], 3);
    EXPECT_EQ(~parent.scores[player], -20);
  }
}

TEST_F(RunState, SharedTablesAreTheParentsOwn) {
  InitApplicationRunState(parent);
  child.parent = &parent;
  child.sharesControls = child.sharesLives = 1;
  InitApplicationRunState(child);
  EXPECT_EQ(child.controls, parent.controls);
  EXPECT_EQ(child.playerNames, parent.playerNames);
  EXPECT_EQ(child.lives, parent.lives);
  // Only controls and lives are marked as shared, so the scores are the child's own table. The
  // player names have no flag here and follow the controls.
  EXPECT_NE(child.scores, parent.scores);
  // A restart of the child leaves its parent's tables alone.
  InitApplicationRunState(child);
  FreeRunStateTables(child, false);
  EXPECT_EQ(child.lives, nullptr);
  // Uses the table once more after the child was freed, so that a table released by mistake can
  // show up under a heap checker.
  parent.lives[0] = 5;
  EXPECT_EQ(parent.lives[0], 5);
}

TEST_F(RunState, GlobalTablesAreReachedThroughTheirOwner) {
  parent.parent = &grandparent;
  child.parent = &parent;
  struct Case {
    Bool32 childShares, parentShares;
    ApplicationRecord* owner;
  };
  // The search stops at the first record that does not share. With {0, 1} the child owns its table
  // whatever its parent says; with {1, 1} it passes the parent and ends at the grandparent.
  const Case cases[] = {{0, 1, &child}, {1, 0, &parent}, {1, 1, &grandparent}};
  for (const Case& c : cases) {
    child.sharesGlobalValues = child.sharesGlobalStrings = c.childShares;
    parent.sharesGlobalValues = parent.sharesGlobalStrings = c.parentShares;
    grandparent.sharesGlobalValues = 1;  // has no parent: owns its table
    EXPECT_EQ(FindGlobalValuesOwner(&child), c.owner);
    EXPECT_EQ(FindGlobalStringsOwner(&child), c.owner);
  }
  // Writes from the child land in the owner's tables.
  SetGlobalValue(&child, 2, RunValue{kRunValueInteger, 0, {42}});
  SetGlobalString(&child, 1, L"shared");
  EXPECT_EQ(grandparent.globalValueCount, 3);
  EXPECT_EQ(GetGlobalValue(&grandparent, 2).integer, 42);
  EXPECT_STREQ(GetGlobalString(&grandparent, 1), L"shared");
  EXPECT_EQ(child.globalValues, nullptr);
  EXPECT_EQ(parent.globalStrings, nullptr);
}

TEST_F(RunState, GlobalValuesGrowOnDemandUpToTheLimit) {
  parent.globalValuesBlock = Guarded(tools::EncodeGlobalValues({1, 2, 3})).data();
  InitApplicationRunState(parent);
  ASSERT_EQ(parent.globalValueCount, 3);

  // Reading is enough to grow the table: index 10 turns 3 entries into 11, the new ones being
  // integer 0, while the old values are kept.
  const RunValue& grown = GetGlobalValue(&parent, 10);
  EXPECT_EQ(parent.globalValueCount, 11);
  EXPECT_EQ(grown.type, kRunValueInteger);
  EXPECT_EQ(grown.integer, 0);
  EXPECT_EQ(GetGlobalValue(&parent, 2).integer, 3);

  // The valid indices run from 0 to kGlobalTableLimit - 1. Outside them a write is dropped, a read
  // gives 0, and neither changes the count of 11.
  for (std::int32_t refused : {-1, kGlobalTableLimit}) {
    SetGlobalValue(&parent, refused, RunValue{kRunValueInteger, 0, {7}});
    EXPECT_EQ(GetGlobalValue(&parent, refused).integer, 0) << refused;
    EXPECT_EQ(parent.globalValueCount, 11) << refused;
  }
  EXPECT_EQ(GetGlobalValue(nullptr, 0).integer, 0);
  EXPECT_TRUE(GrowGlobalValues(&parent, kGlobalTableLimit - 1));  // the largest table's last index
  EXPECT_EQ(GetGlobalValue(&parent, kGlobalTableLimit - 1).type, kRunValueInteger);
}

TEST_F(RunState, DoublesAsTheWriterStoresThemAndNoReadPastTheChunk) {
  parent.globalValuesBlock = Guarded(tools::EncodeGlobalValues({5, 2.5, -7})).data();
  InitApplicationRunState(parent);
  // The 5 is entry 0, the 2.5 starts at entry 1 and also takes entry 2, which puts the -7 at entry
  // 3.
  ASSERT_EQ(parent.globalValueCount, 4) << "a double takes two entries";
  EXPECT_EQ(parent.globalValues[0].integer, 5);
  EXPECT_EQ(parent.globalValues[1].type, kRunValueDouble);
  EXPECT_EQ(parent.globalValues[1].real, 2.5);
  EXPECT_EQ(parent.globalValues[3].integer, -7);

  // One double in the last slot: its 8 bytes would reach past the body,
  // whose last byte is its type; what lies beyond reads as 0.
  std::vector<std::uint8_t> body = {1, 0, 0x11, 0x22, 0x33, 0x44, 0x01};
  FreeRunStateTables(parent, false);
  parent.globalValuesBlock = Guarded(body).data();
  InitApplicationRunState(parent);
  ASSERT_EQ(parent.globalValueCount, 1);
  // The body is a two-byte count, four value bytes and one type byte. Read as a little-endian
  // double, the slot gives 11 22 33 44, then the type byte 01, then three zeros.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(parent.globalValues[0].real), 0x0144332211u);
}

TEST_F(RunState, GlobalStrings) {
  std::vector<std::uint8_t> body = {2, 0, 0, 0};
  for (const wchar_t* text : {L"one", L""}) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    body.insert(body.end(), bytes, bytes + (std::wcslen(text) + 1) * sizeof(wchar_t));
  }
  parent.globalStringsBlock = Guarded(body).data();
  InitApplicationRunState(parent);
  ASSERT_EQ(parent.globalStringCount, 2);
  EXPECT_STREQ(GetGlobalString(&parent, 0), L"one");

  // Writing index 4 grows the table from 2 to 5 entries. The skipped entry 3 stays a null pointer,
  // yet reads as an empty string like entry 4.
  SetGlobalString(&parent, 4, nullptr);
  EXPECT_EQ(parent.globalStringCount, 5);
  EXPECT_NE(parent.globalStrings[4], nullptr) << "null is stored as the empty string";
  EXPECT_STREQ(GetGlobalString(&parent, 4), L"");
  EXPECT_EQ(parent.globalStrings[3], nullptr);
  SetGlobalString(&parent, 0, L"changed");
  EXPECT_STREQ(GetGlobalString(&parent, 0), L"changed");
  // Index 3 is a null entry and 5 lies just past the end. Unlike a read of a value, a read of a
  // string does not grow the table: the count is still 5 below.
  for (std::int32_t missing : {3, 5, -1}) EXPECT_STREQ(GetGlobalString(&parent, missing), L"") << missing;
  SetGlobalString(&parent, kGlobalTableLimit, L"far");
  EXPECT_EQ(parent.globalStringCount, 5);
  EXPECT_STREQ(GetGlobalString(nullptr, 0), L"");
}

TEST(CopyValue, TakesThePartTheTypeUses) {
  RunValue integer{kRunValueInteger, 0, {-3}};
  RunValue real{kRunValueDouble, 0, {}};
  real.real = -1.25;
  RunValue text{kRunValueText, 0, {}};
  text.text = L"text";
  for (const RunValue* source : {&integer, &real, &text}) {
    RunValue destination{};
    // Fills the destination with other bits first, so a part that CopyValue fails to write cannot
    // match by chance.
    destination.real = 99.0;
    CopyValue(destination, *source);
    EXPECT_EQ(destination.type, source->type);
    switch (source->type) {
      case kRunValueInteger:
        EXPECT_EQ(destination.integer, -3);
        break;
      case kRunValueDouble:
        EXPECT_EQ(destination.real, -1.25);
        break;
      default:
        // Compares the pointers and not the characters: the copy refers to the same text, so that
        // text must outlive both values.
        EXPECT_EQ(destination.text, text.text);
    }
  }
}

}  // namespace
}  // namespace qvx::player
