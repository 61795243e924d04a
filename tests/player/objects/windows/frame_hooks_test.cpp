/*
 * Checks which frame hooks are collected for an application and how a message is offered to them.
 * The fixture builds extension slots and run routines by hand, CollectFrameHooks writes the sorted
 * hooks into the run header's state, and CallFrameHooks offers a message to those of the current
 * run header. The test hooks log their calls in Offered and reply with what Answer holds for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/extension_slots.h"
#include "objects/rtf/rich_text_object.h"
#include "objects/windows/frame_hooks.h"
#include "qvx/object_definition.h"
#include "runner/header/run_header_state.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

// Static, because the hooks are plain functions with no place for test data. The log outlives a
// test, so the fixture clears it.
std::vector<std::string>& Offered() {
  static std::vector<std::string> offered;
  return offered;
}
// Takes the letters A to D alone, as the index into four answers.
std::uint32_t& Answer(char hook) {
  static std::uint32_t answers[4] = {};
  return answers[hook - 'A'];
}

// Each letter makes a function with its own address, so the tests can compare hook pointers.
template <char Name>
std::uint32_t QVX_STDCALL Hook(RunHeader*, HWND, UINT message, WPARAM, LPARAM) {
  Offered().push_back(std::string(1, Name) + ":" + std::to_string(message));
  return Answer(Name);
}

struct HookSpec {
  FrameHook hook;
  std::uint8_t priority;
  // Bit 0x80 asks for the hook to be called; with 0 the slot is passed over.
  std::uint32_t objectFlags = 0x80;
};

// An application whose extension slots hold the hooks (a null hook: a
// plug-in without the WindowProc export), and a run header of it current.
class FrameHooksTest : public ::testing::Test {
 protected:
  FrameHooksTest() {
    Offered().clear();
    for (char c = 'A'; c <= 'D'; ++c) Answer(c) = 0;
    header.state = &state;
    header.application = &application;
    Globals().runHeader = &header;
  }
  // The global would otherwise point into a fixture that is gone.
  ~FrameHooksTest() override { Globals().runHeader = nullptr; }

  void Extensions(const std::vector<HookSpec>& specs) {
    slots.assign(specs.size(), ExtensionSlot{});
    routines.assign(specs.size(), ExtensionRunRoutines{});
    for (std::size_t i = 0; i < specs.size(); ++i) {
      slots[i].module = GetModuleHandleW(nullptr);
      slots[i].windowProc = specs[i].hook;
      routines[i].infos.objectFlags = specs[i].objectFlags;
      routines[i].infos.hookPriority = specs[i].priority;
    }
    // The pointers are taken after the vectors have their size, as assign can move the storage.
    application.extensions = slots.data();
    application.extensionRoutines = routines.data();
    application.extensionCount = static_cast<std::int32_t>(specs.size());
  }

  // A definition of kind 8 that the frame uses, or one it does not.
  void RichText(bool used) {
    richText.stored.kind = kKindRichText;
    richText.runFlags = used ? kDefinitionUsed : 0;
    application.definitions = definitions;
    application.definitionCount = 1;
  }

  std::vector<FrameHook> Hooks() const { return {state.frameHooks, state.frameHooks + state.frameHookCount}; }

  ApplicationRecord application{};
  RunHeader header{};
  RunHeaderState state{};
  std::vector<ExtensionSlot> slots;
  std::vector<ExtensionRunRoutines> routines;
  ObjectDefinition richText{};
  ObjectDefinition* definitions[1] = {&richText};
};

TEST_F(FrameHooksTest, HooksRunByPriorityAndEqualOnesInSlotOrder) {
  Extensions({{Hook<'A'>, 100}, {Hook<'B'>, 50}, {Hook<'C'>, 100}, {Hook<'D'>, 10, 0}, {nullptr, 5}});
  RichText(true);
  CollectFrameHooks(header);
  EXPECT_EQ(Hooks(), (std::vector<FrameHook>{Hook<'B'>, RichTextScrollMessage, Hook<'A'>, Hook<'C'>}))
      << "D does not ask for its WindowProc, the last slot has none, and the rich text comes first at 100";
  EXPECT_EQ(CallFrameHooks(nullptr, WM_KEYUP, 0, 0), 0);
  // 257 is WM_KEYUP. RichTextScrollMessage sits between B and A but writes nothing to this log.
  EXPECT_EQ(Offered(), (std::vector<std::string>{"B:257", "A:257", "C:257"}));

  RichText(false);
  CollectFrameHooks(header);
  EXPECT_EQ(Hooks(), (std::vector<FrameHook>{Hook<'B'>, Hook<'A'>, Hook<'C'>}));
}

TEST_F(FrameHooksTest, AnAnswerThatHandlesOrPassesOnStopsTheOffering) {
  Extensions({{Hook<'A'>, 1}, {Hook<'B'>, 2}, {Hook<'C'>, 3}});
  CollectFrameHooks(header);
  const struct {
    // Of the bits tried, 0x04, 0x08, 0x10 and 0x40 stop the offering before C, while 0x01 and 0x20
    // do not. For 0x8004 the result is 0x8004 - 0x10000 = -32764.
    std::uint32_t answerOfB;
    std::int32_t result;
    std::size_t offered;
  } cases[] = {
      {0x00, 0, 3},          {0x01, 0, 3},          {0x04, 0x04, 2},       {0x08, 0x08, 2},
      {0x10, 0x10, 2},       {0x40, 0x40, 2},       {0x20, 0, 3},          {0xABCD0010, 0x10, 2},
      {0x8004, -32764, 2},  // the low 16 bits, sign-extended
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.answerOfB);
    Offered().clear();
    Answer('B') = c.answerOfB;
    EXPECT_EQ(CallFrameHooks(nullptr, WM_CREATE, 0, 0), c.result);
    EXPECT_EQ(Offered().size(), c.offered);
  }
}

TEST_F(FrameHooksTest, NothingIsOfferedWithoutARunHeader) {
  Extensions({{Hook<'A'>, 1}});
  CollectFrameHooks(header);
  // A call to A would now give 4, so the 0 below shows that the hooks are reached through the
  // global header.
  Answer('A') = 0x04;
  Globals().runHeader = nullptr;
  EXPECT_EQ(CallFrameHooks(nullptr, WM_CREATE, 0, 0), 0);
  EXPECT_TRUE(Offered().empty());
}

}  // namespace
}  // namespace qvx::player
