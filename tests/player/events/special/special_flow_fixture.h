// What the special object's tests share: the system objects' fixture with a
// frame whose events are written, read and prepared as the runner does,
// records of those events dispatched where they lie, and counters kept in
// named loops' indexes (action 16 sets one to its own index plus n, so the
// special object counts without any other kind).
#pragma once

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/event_groups.h"
#include "events/evaluation/event_evaluation.h"
#include "events/preparation/named_loops.h"
#include "events/preparation/prepared_events.h"
#include "player/events/system/system_fixture.h"
#include "qvx/application_record.h"
#include "runner/frames/frame_events.h"
#include "runner/frames/frame_record.h"

namespace qvx::test {

inline constexpr std::int16_t kStringExpressionCode = 45;
inline constexpr std::int16_t kExpressionCode = 22;

// Expression 46 on a constant name.
inline tools::Tokens& LoopIndexOf(tools::Tokens& tokens, const std::wstring& name) {
  return tokens.System(kSpecial, 46).String(name).Close();
}
inline tools::Tokens LoopIndexTokens(const std::wstring& name) {
  tools::Tokens tokens;
  return LoopIndexOf(tokens, name);
}
inline tools::ParameterSpec NameParameter(const std::wstring& name) {
  return tools::ExpressionParameter(kStringExpressionCode, tools::Tokens().String(name));
}
inline tools::ParameterSpec NumberParameter(std::int32_t value) {
  return tools::ExpressionParameter(kExpressionCode, tools::Tokens().Integer(value));
}

// Conditions and actions of the special object.
inline tools::RecordSpec EveryCycle(tools::RecordSpec condition) {
  condition.flags |= player::kConditionEveryCycle;
  return condition;
}
inline tools::RecordSpec Always() { return EveryCycle(tools::Record(kSpecial, -1)); }
inline tools::RecordSpec Never() { return EveryCycle(tools::Record(kSpecial, -2)); }
// -3: the loop index of `name` equals `value`.
inline tools::RecordSpec IndexEquals(const std::wstring& name, std::int32_t value) {
  return tools::Record(kSpecial, -3, {tools::ExpressionParameter(kExpressionCode, LoopIndexTokens(name)),
                                      tools::ComparisonParameter(23, 0, tools::Tokens().Integer(value))});
}
inline tools::RecordSpec OnLoop(const std::wstring& name) { return tools::Record(kSpecial, -16, {NameParameter(name)}); }
inline tools::RecordSpec StartLoop(const std::wstring& name, std::int32_t count) {
  return tools::Record(kSpecial, 14, {NameParameter(name), NumberParameter(count)});
}
inline tools::RecordSpec StopLoop(const std::wstring& name) { return tools::Record(kSpecial, 15, {NameParameter(name)}); }
// 16: the counter `name` := its index + the expression.
inline tools::RecordSpec AddTo(const std::wstring& name, tools::Tokens amount) {
  tools::Tokens tokens = LoopIndexTokens(name);
  tokens.Operator(player::kOperatorAdd);
  for (const auto& token : amount.items()) {
    if (token.text) {
      tokens.String(*token.text);
    } else {
      tokens.Raw(token.code, token.data);
    }
  }
  return tools::Record(kSpecial, 16, {NameParameter(name), tools::ExpressionParameter(kExpressionCode, tokens)});
}
inline tools::RecordSpec Bump(const std::wstring& name) { return AddTo(name, tools::Tokens().Integer(1)); }
inline tools::RecordSpec SwitchGroup(bool activate, std::int32_t group) {
  return tools::Record(kSpecial, activate ? 6 : 7, {tools::GroupReferenceParameter(group)});
}
inline tools::RecordSpec GroupStart(std::uint16_t flags = 0) {
  return tools::Record(kSpecial, -10, {tools::GroupDefinitionParameter(flags, 1, L"Group", L"", 0)});
}
inline tools::RecordSpec GroupEnd() { return tools::Record(kSpecial, -11); }

class SpecialFrame : public SystemFixture {
 protected:
  SpecialFrame() {
    application.wideStrings = 1;
    header.application = &application;
    header.frame = &frame;
  }
  ~SpecialFrame() override {
    player::FreeEventLists(header);
    player::ResetFrameEventState(frame);
  }

  // The groups become the frame's events, prepared; the counters named are
  // registered as the names of loops.
  void Load(const std::vector<tools::GroupSpec>& groups, const std::vector<std::wstring>& counters = {}) {
    tools::EventsHeaderSpec events;
    events.groups = groups;
    events.maximumObjects = 64;
    application.wideStrings = width == tools::StringWidth::Wide;
    application.codePage = 1252;
    written = tools::WriteEvents(events, width);
    ASSERT_EQ(player::ReadFrameEvents(application, frame, written.chunk), 0);
    Prepare();
    std::int32_t index = 0;
    for (const std::wstring& name : counters) ASSERT_TRUE(player::FindOrAddLoopName(Events(), name.c_str(), index));
  }
  void Prepare() {
    player::ResetEventGroupsForRun({frame.events, frame.eventsSize});
    ASSERT_EQ(player::PrepareFrameEvents(header), 0);
  }

  // A record of the frame's events: group g's record r (conditions first).
  std::byte* RecordAt(std::size_t group, std::size_t record) {
    return frame.events + written.widenedRecords.at(group).at(record);
  }
  std::byte* GroupAt(std::size_t group) { return frame.events + written.widenedGroups.at(group); }
  std::uint16_t GroupFlags(std::size_t group) { return player::Load<std::uint16_t>(GroupAt(group) + player::kGroupFlags); }
  // Runs the action at group g's record r, as its group's evaluation would.
  void ActAt(std::size_t group, std::size_t record) {
    Events().currentGroup = GroupAt(group);
    player::DispatchAction(header, RecordAt(group, record));
    Events().currentGroup = nullptr;
  }

  // One cycle of the every-cycle list.
  void Cycle() {
    ++State().cycleCount;
    player::EvaluateEventList(header, Events().everyCycleList, 0);
  }

  // The index kept in the named loop (a counter), 0 when there is none.
  std::int32_t Count(const std::wstring& name) {
    for (std::int32_t i = 0; i < Events().loopCount; ++i) {
      if (_wcsicmp(Events().loops[i].name, name.c_str()) == 0) return Events().loops[i].index;
    }
    return 0;
  }
  void SetCount(const std::wstring& name, std::int32_t value) {
    std::int32_t index = 0;
    ASSERT_TRUE(player::FindOrAddLoopName(Events(), name.c_str(), index));
    Events().loops[index].index = value;
  }

  ApplicationRecord application{};
  FrameRecord frame{};
  tools::StringWidth width = tools::StringWidth::Wide;  // of the events written
  tools::WrittenEvents written;
};

}  // namespace qvx::test
