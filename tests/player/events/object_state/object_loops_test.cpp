// Object loops run by the engine: the run-object-loop actions register the
// selected instances, the after-actions callback raises each one's on-loop
// condition in turn, entries of one name gather or pair, and an on-loop
// event may register more objects while its own loop runs.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "events/dispatch/dispatchers.h"
#include "events/object_state/loop_routines.h"
#include "events/object_state/object_loops.h"
#include "objects/object_sprites.h"
#include "player/events/common/common_fixture.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;
using tools::WordParameter;

// Parameter code for an expression that gives a string, here a loop's name; the numeric
// expressions in these tests use 22.
constexpr std::int16_t kStringExpression = 45;
// The on-loop condition has number -41, and its list of groups is found at entry 41 of an object's
// trigger table.
constexpr std::size_t kOnLoop = 41;

using tools::On;

// Builds the frame's events by hand: groups in one buffer, on-loop lists in another and a trigger
// table for each ObjectInfo. A test that raises events adds its objects and groups, lists the
// groups, calls Prepare and then runs actions with RunAll. Nothing may be added to the buffers
// after Prepare, since growth could move them away from the pointers it set.
class ObjectLoops : public CommonFixture {
 protected:
  ObjectLoops() {
    a_ = AddInfo(kActive);
    b_ = AddInfo(kActive);
    // The table needs 42 entries for index 41 to be inside it.
    Info(a_).triggerTableEntries = kOnLoop + 1;
    Info(b_).triggerTableEntries = kOnLoop + 1;
    lists_.push_back(0);  // offset 0 names no list
  }
  ~ObjectLoops() override {
    // Add creates values for each object it makes, and they are released here.
    for (ObjectHeader* object : objects_) player::FreeObjectValues(object);
  }

  ObjectHeader& Add(std::int16_t info, std::int16_t number) {
    ObjectHeader& object = AddActive(info, number);
    player::CreateObjectValues(&object, nullptr);
    // Prepare and the destructor go through this list, so an object made in another way would get
    // no event lists.
    objects_.push_back(&object);
    return object;
  }
  // An ObjectInfo has an index and a number. Records, tokens and loop entries name the number,
  // while object lists and the trigger tables here go by the index.
  std::int16_t Number(std::int16_t info) { return Info(info).number; }

  // A record as preparation leaves it: its object reference set.
  void Append(std::vector<std::byte>& bytes, const RecordSpec& spec, std::int16_t reference) {
    const std::vector<std::uint8_t> encoded = tools::EncodeRecord(spec, tools::StringWidth::Wide);
    // Kept as an offset because the resize may move the bytes.
    const std::size_t at = bytes.size();
    bytes.resize(at + encoded.size());
    std::memcpy(bytes.data() + at, encoded.data(), encoded.size());
    // Evaluation finds a record's objects through this reference, so each record gets the index of
    // its list here.
    player::Store(bytes.data() + at + player::kRecordObjectReference, reference);
  }
  // A group of the frame's events: its offset. Records are {spec, list}.
  std::int32_t AddGroup(const std::vector<std::pair<RecordSpec, std::int16_t>>& conditions,
                        const std::vector<std::pair<RecordSpec, std::int16_t>>& actions) {
    std::vector<std::byte> group(player::kEventGroupHeaderSize);
    // Conditions go before actions, since the header holds just the two counts and no offset to
    // where the actions begin.
    for (const auto& [spec, list] : conditions) Append(group, spec, list);
    for (const auto& [spec, list] : actions) Append(group, spec, list);
    // The size is stored negated: a group of 100 bytes starts with -100, and subtracting that from
    // its offset gives its end. It has 16 bits, so a group must stay below 32 KB.
    player::Store(group.data(), static_cast<std::int16_t>(-static_cast<std::int32_t>(group.size())));
    group[player::kGroupConditionCount] = static_cast<std::byte>(conditions.size());
    group[player::kGroupActionCount] = static_cast<std::byte>(actions.size());
    const auto at = static_cast<std::int32_t>(buffer_.size());
    buffer_.insert(buffer_.end(), group.begin(), group.end());
    return at;
  }
  // The groups become the on-loop list of the ObjectInfo's objects.
  void ListOnLoop(std::int16_t info, const std::vector<std::int32_t>& groups) {
    // A byte offset, not an index. With the one placeholder entry in front, the first list starts
    // at 4; with a single group it takes three entries, so the next starts at 16.
    const auto at = static_cast<std::int32_t>(lists_.size() * sizeof(std::int32_t));
    for (const std::int32_t group : groups) {
      lists_.push_back(group);
      // Each group is listed as two offsets, its own and that of its first condition, just past
      // the header.
      lists_.push_back(group + static_cast<std::int32_t>(player::kEventGroupHeaderSize));
    }
    // Ends the list, as -1 can't be the offset of a group.
    lists_.push_back(-1);
    tables_[static_cast<std::size_t>(info)][kOnLoop] = at;
  }
  // The object tokens of the code in the group refer to the list, as
  // preparation makes them.
  void ReferTokens(std::int32_t group, std::uint32_t code, std::int16_t reference) {
    // The stored size is negative, so the subtraction gives the offset just past the group.
    const std::int32_t end = group - player::Load<std::int16_t>(buffer_.data() + group);
    // Tokens can start at any byte, so the scan moves one byte at a time. The reference is 2 bytes
    // at offset 8 of a token, so a match needs 10 bytes before the end.
    for (std::int32_t at = group; at + 10 <= end; ++at) {
      if (player::Load<std::uint32_t>(buffer_.data() + at) == code) player::Store(buffer_.data() + at + 8, reference);
    }
  }
  // The buffers are in place: the frame's events as evaluation sees them.
  void Prepare() {
    // Set here and not earlier because AddGroup and ListOnLoop can reallocate both vectors.
    Events().eventBuffer = buffer_.data();
    Events().eventLists = reinterpret_cast<const std::byte*>(lists_.data());
    for (ObjectHeader* object : objects_) {
      // The distance from the first ObjectInfo gives the index under which ListOnLoop filed the
      // table.
      const auto info = static_cast<std::int16_t>(object->objectInfo - &Info(0));
      object->eventLists = tables_[static_cast<std::size_t>(info)].data();
    }
  }

  // The action over every selected object of the list, as evaluation runs
  // it, then the callback it left.
  int RunAll(const RecordSpec& spec, std::int16_t list, bool callback = true, std::int16_t partner = player::kNoObjectList) {
    std::vector<std::byte>& record = RecordOf(spec, list, partner);
    int passes = 0;
    ++Events().actionRunCounter;
    Events().passCounter = 0;
    Events().repeatRequest = 1;
    Events().actionsRunning = 1;
    // Ends after 16 passes even if the action keeps asking, so a routine that never finishes fails
    // a check instead of hanging.
    for (int pass = 0; pass < 16 && Events().repeatRequest; ++pass) {
      if (pass) ++Events().passCounter;
      Events().repeatRequest = 0;
      player::DispatchAction(header, record.data());
      ++passes;
    }
    // Cleared before the callback, so the loops run as they would once an event's actions are
    // over.
    Events().actionsRunning = 0;
    // With `callback` false the entries stay registered, which lets a test inspect or alter them
    // before the loops run.
    if (callback && Events().afterActions) Events().afterActions(header);
    return passes;
  }
  static RecordSpec RunLoop(const wchar_t* name, std::int16_t objectInfo) {
    return On(Record(kActive, 76, {ExpressionParameter(kStringExpression, std::move(Tokens().String(name)))}), objectInfo);
  }
  // Takes tokens instead of a plain string, so a test can give a name that has to be computed.
  static RecordSpec OnLoop(const Tokens& name, std::int16_t objectInfo) {
    return On(Record(kActive, -41, {ExpressionParameter(kStringExpression, name)}), objectInfo);
  }
  static RecordSpec AddOne(std::int32_t index, std::int16_t objectInfo) {
    return On(Record(kActive, 32, {WordParameter(kIndexConstant, index), ExpressionParameter(22, Tokens(L"1"))}),
              objectInfo);
  }
  static std::int32_t ValueOf(ObjectHeader& object, std::int32_t index) { return ValuesOf(&object)->values[index].integer; }

  std::int16_t a_ = 0, b_ = 0;
  std::vector<ObjectHeader*> objects_;

 private:
  std::vector<std::byte> buffer_;
  std::vector<std::int32_t> lists_;
  // Starts as zeros, the offset that names no list, so an ObjectInfo without on-loop groups raises
  // nothing. Objects point into these arrays, which stay in place for the whole test.
  std::array<std::array<std::int32_t, kOnLoop + 1>, kInfos> tables_{};
};

TEST_F(ObjectLoops, EachRegisteredInstanceRaisesItsOnLoopEventInOrder) {
  for (std::int16_t n = 1; n <= 3; ++n) Add(a_, n);
  // Each step adds 1 to value 0 and the loop index to value 2.
  Tokens index;
  // Expression 34 is the loop index; its token names the ObjectInfo whose loop is asked for.
  index.Object(kActive, 34, static_cast<std::uint16_t>(Number(a_)));
  const RecordSpec addIndex =
      On(Record(kActive, 32, {WordParameter(kIndexConstant, 2), ExpressionParameter(22, index)}), Number(a_));
  const std::int32_t group = AddGroup({{OnLoop(Tokens(L"\"row\""), Number(a_)), a_}},
                                      {{AddOne(0, Number(a_)), a_}, {addIndex, a_}});
  // The index token is inside an action's parameter, where Append doesn't reach, so its reference
  // is set separately.
  ReferTokens(group, player::EventCode(34, kActive), a_);
  ListOnLoop(a_, {group});
  Prepare();
  RunAll(RunLoop(L"ROW", Number(a_)), a_, false);
  ASSERT_NE(Events().objectLoops, nullptr);
  EXPECT_EQ(Events().objectLoops->count, 3);
  // An entry waits at -1, before its first step, until the callback runs it.
  EXPECT_EQ(Events().objectLoops->index, -1);
  EXPECT_EQ(Events().afterActions, &player::RunObjectLoops);
  // The actions that left the callback may be those of an event raised
  // from another event's actions, which go on after it.
  Events().actionsRunning = 1;
  Events().afterActions(header);
  // The callback must put back the value it found. If it cleared the flag, the actions of the
  // outer event would go on as if none were running.
  EXPECT_EQ(Events().actionsRunning, 1);
  for (std::int16_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(ValueOf(Object(n), 0), 1) << n;
    // The index counts from 0 in order of registration, so objects 1, 2 and 3 add 0, 1 and 2.
    EXPECT_EQ(ValueOf(Object(n), 2), n - 1) << n;
  }
  EXPECT_EQ(Events().objectLoops, nullptr);
  EXPECT_EQ(Events().currentObjectLoop, nullptr);
  EXPECT_EQ(Events().pairedObjectLoop, nullptr);
  EXPECT_EQ(Events().afterActions, nullptr);
  // The high half is 0xFFD7, which is -41 as a 16-bit number; the low half is zero.
  EXPECT_EQ(header.state->eventCode, static_cast<std::int32_t>(0xFFD70000u));
}

TEST_F(ObjectLoops, NamesMatchWithoutRegardToCaseAndAComputedNameIsEvaluated) {
  struct Case {
    Tokens condition;
    std::int32_t expected;
  } const cases[] = {
      {Tokens(L"\"row\""), 1},
      {Tokens(L"\"r\" + \"OW\""), 1},
      {Tokens(L"\"rows\""), 0},
      {Tokens(L"5"), 0},
  };
  for (std::int16_t n = 1; n <= 2; ++n) Add(a_, n);
  std::vector<std::int32_t> groups;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Case i adds to value i, so a single run tests all the names at once and the values show
    // which conditions matched.
    groups.push_back(AddGroup({{OnLoop(cases[i].condition, Number(a_)), a_}},
                              {{AddOne(static_cast<std::int32_t>(i), Number(a_)), a_}}));
  }
  ListOnLoop(a_, groups);
  Prepare();
  RunAll(RunLoop(L"Row", Number(a_)), a_);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // "rows" must stay at 0 although it begins with the loop's name, and so must the number 5,
    // which is no string.
    for (std::int16_t n = 1; n <= 2; ++n) EXPECT_EQ(ValueOf(Object(n), static_cast<std::int32_t>(i)), cases[i].expected) << i;
  }
}

TEST_F(ObjectLoops, TwoActionsOfOneNameOnOneObjectInfoMakeOneLoop) {
  for (std::int16_t n = 1; n <= 2; ++n) Add(a_, n);
  // The callback is held back and no event is raised, so Prepare isn't needed.
  RunAll(RunLoop(L"Row", Number(a_)), a_, false);
  RunAll(RunLoop(L"rOW", Number(a_)), a_, false);
  ASSERT_NE(Events().objectLoops, nullptr);
  EXPECT_EQ(Events().objectLoops->next, nullptr);
  ASSERT_EQ(Events().objectLoops->count, 4);
  // The second action appends to the entry of the first, and an object registered twice is kept
  // twice.
  const std::int16_t expected[] = {1, 2, 1, 2};
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(player::LoopObjectAt(header, *Events().objectLoops, i), &Object(expected[i])) << i;
  }
  // The name keeps the spelling of the first registration.
  EXPECT_STREQ(Events().objectLoops->name, L"Row");
}

TEST_F(ObjectLoops, AdjacentEntriesOfOneNameRunAsAPairInStep) {
  for (std::int16_t n = 1; n <= 3; ++n) Add(a_, n);
  for (std::int16_t n = 4; n <= 5; ++n) Add(b_, n);
  // A's step picks B's object of the same step, modulo B's count.
  const std::int32_t group =
      AddGroup({{OnLoop(Tokens(L"\"pair\""), Number(a_)), a_}, {OnLoop(Tokens(L"\"pair\""), Number(b_)), b_}},
               {{AddOne(0, Number(b_)), b_}, {AddOne(0, Number(a_)), a_}});
  ListOnLoop(a_, {group});
  Prepare();
  RunAll(RunLoop(L"pair", Number(a_)), a_, false);
  RunAll(RunLoop(L"PAIR", Number(b_)), b_, false);
  ASSERT_NE(Events().objectLoops, nullptr);
  ASSERT_NE(Events().objectLoops->next, nullptr);
  Events().afterActions(header);
  // A leads the pair, so each of its objects gets exactly one step.
  for (std::int16_t n = 1; n <= 3; ++n) EXPECT_EQ(ValueOf(Object(n), 0), 1) << n;
  // Steps 0, 1, 2 of A pick B's objects 0, 1, 0.
  EXPECT_EQ(ValueOf(Object(4), 0), 2);
  EXPECT_EQ(ValueOf(Object(5), 0), 1);
  // Both entries are gone once the pair has run; the second is not left behind for another
  // callback.
  EXPECT_EQ(Events().objectLoops, nullptr);
}

TEST_F(ObjectLoops, ThePairedActionRegistersTheSecondObjectOfEachPassBesideTheFirst) {
  for (std::int16_t n = 1; n <= 2; ++n) Add(a_, n);
  for (std::int16_t n = 3; n <= 5; ++n) Add(b_, n);
  const RecordSpec paired =
      On(Record(kActive, 77, {tools::ObjectParameter(static_cast<std::uint16_t>(Number(b_)), kActive),
                              ExpressionParameter(kStringExpression, std::move(Tokens().String(L"duo")))}),
         Number(a_));
  // Two passes, one per object of A: B's third object asks for none.
  EXPECT_EQ(RunAll(paired, a_, false, b_), 2);
  const player::ObjectLoop* first = Events().objectLoops;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->objectInfo, Number(a_));
  // B's entry comes right after A's, the position in which the two run as a pair.
  const player::ObjectLoop* second = first->next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->objectInfo, Number(b_));
  EXPECT_EQ(second->next, nullptr);
  ASSERT_EQ(first->count, 2);
  // The passes stop with A's two objects, so object 5, the third of B, is never registered.
  ASSERT_EQ(second->count, 2);
  EXPECT_EQ(player::LoopObjectAt(header, *first, 0), &Object(1));
  EXPECT_EQ(player::LoopObjectAt(header, *first, 1), &Object(2));
  EXPECT_EQ(player::LoopObjectAt(header, *second, 0), &Object(3));
  EXPECT_EQ(player::LoopObjectAt(header, *second, 1), &Object(4));
  EXPECT_EQ(Events().afterActions, &player::RunObjectLoops);
}

TEST_F(ObjectLoops, AnOnLoopEventRegisteringAgainWhileItsLoopRunsVisitsEveryObject) {
  // Six objects registered once more each while the loop runs: twelve
  // steps, so the entry's array grows past its first ten in mid-run.
  for (std::int16_t n = 1; n <= 6; ++n) Add(a_, n);
  // Counts the visits in value 1: a first one for the original registration and a second for the
  // one made during the loop.
  const std::int32_t counts = AddGroup({{OnLoop(Tokens(L"\"row\""), Number(a_)), a_}}, {{AddOne(1, Number(a_)), a_}});
  // Runs while flag 0 is off, then sets the flag and registers the loop again. The flag makes this
  // happen once per object; without it, each step would add more steps and the loop would not end.
  const std::int32_t again = AddGroup(
      {{OnLoop(Tokens(L"\"row\""), Number(a_)), a_},
       {On(Record(kActive, -24, {ExpressionParameter(22, Tokens(L"0"))}), Number(a_)), a_}},
      {{On(Record(kActive, 35, {ExpressionParameter(22, Tokens(L"0"))}), Number(a_)), a_},
       {RunLoop(L"row", Number(a_)), a_}});
  ListOnLoop(a_, {counts, again});
  Prepare();
  RunAll(RunLoop(L"row", Number(a_)), a_);
  for (std::int16_t n = 1; n <= 6; ++n) {
    // Six entries become twelve. A loop that kept its old count or a pointer to the array before
    // it grew would miss the later visits.
    EXPECT_EQ(ValueOf(Object(n), 1), 2) << n;
    EXPECT_EQ(ValuesOf(&Object(n))->alterableFlags, 1u) << n;
  }
  EXPECT_EQ(Events().objectLoops, nullptr);
  EXPECT_EQ(Events().currentObjectLoop, nullptr);
}

TEST_F(ObjectLoops, AnObjectGoneSinceItWasRegisteredIsPassedOver) {
  for (std::int16_t n = 1; n <= 2; ++n) Add(a_, n);
  const std::int32_t group = AddGroup({{OnLoop(Tokens(L"\"row\""), Number(a_)), a_}}, {{AddOne(0, Number(a_)), a_}});
  ListOnLoop(a_, {group});
  Prepare();
  // The callback is held back so that the object can change between registration and the loop.
  RunAll(RunLoop(L"row", Number(a_)), a_, false);
  // Slot 1 went to another object since.
  Object(1).creationNumber = 40;
  Events().afterActions(header);
  // An entry remembers the creation number as well as the slot, so another object in the same slot
  // is not taken for the one registered.
  EXPECT_EQ(ValueOf(Object(1), 0), 0);
  EXPECT_EQ(ValueOf(Object(2), 0), 1);
}

TEST_F(ObjectLoops, TheLoopIndexAnswersForTheCurrentEntryThenThePairedOne) {
  Add(a_, 1);
  Add(b_, 2);
  const std::int16_t c = AddInfo(kActive);
  Add(c, 3);
  // Entries made by hand on the stack, so the index can be tested without running a loop.
  player::ObjectLoop current{};
  current.objectInfo = Number(b_);
  current.index = 4;
  current.count = 7;
  player::ObjectLoop paired{};
  paired.objectInfo = Number(a_);
  paired.index = 5;
  paired.count = 2;
  Events().currentObjectLoop = &current;
  Events().pairedObjectLoop = &paired;
  // Asks for the loop index with a token that names the given ObjectInfo's number.
  const auto index = [&](std::int16_t info) {
    Tokens tokens;
    tokens.Object(kActive, 34, static_cast<std::uint16_t>(Number(info)));
    return Evaluate(tokens, info).integer;
  };
  // The current entry is at index 4 of 7, so the answer is 4 itself.
  EXPECT_EQ(index(b_), 4);
  EXPECT_EQ(index(a_), 1);  // 5 modulo 2
  // Neither entry belongs to `c`, and without one the index reads as 0.
  EXPECT_EQ(index(c), 0);
  // A qualifier's entry answers for the token that names the qualifier.
  current.objectInfo = static_cast<std::int16_t>(0x8000 | 3);
  Tokens qualified;
  qualified.Object(kActive, 34, 0x8000 | 3);
  EXPECT_EQ(Evaluate(qualified, b_).integer, 4);
  // The entry now carries the qualifier, so a token naming B's own number no longer finds it,
  // although the objects are the same.
  EXPECT_EQ(index(b_), 0);
  // The entries are locals, so the pointers to them must be cleared before the test returns.
  Events().currentObjectLoop = nullptr;
  Events().pairedObjectLoop = nullptr;
}

TEST_F(ObjectLoops, AnEntryGrowsByTenAndKeepsItsObjectsInOrder) {
  for (std::int16_t n = 1; n <= 25; ++n) Add(a_, n);
  // Calls the registration directly and checks each result, so a failed growth stops the test at
  // the object it happened on.
  for (std::int16_t n = 1; n <= 25; ++n) ASSERT_TRUE(player::AddObjectToLoop(Events(), L"x", Object(n), Number(a_)));
  const player::ObjectLoop& entry = *Events().objectLoops;
  EXPECT_EQ(entry.count, 25);
  // Capacity goes 10, 20, 30 as the 11th and 21st objects arrive.
  EXPECT_EQ(entry.capacity, 30);
  for (std::int16_t n = 1; n <= 25; ++n) EXPECT_EQ(player::LoopObjectAt(header, entry, n - 1), &Object(n));
  // Position 25 is inside the capacity but past the count, so it must give null and not an
  // unfilled place.
  EXPECT_EQ(player::LoopObjectAt(header, entry, 25), nullptr);
  EXPECT_EQ(player::LoopObjectAt(header, entry, -1), nullptr);
  // Another object-info makes an entry of its own at the end.
  ASSERT_TRUE(player::AddObjectToLoop(Events(), L"X", Object(1), Number(b_)));
  ASSERT_NE(entry.next, nullptr);
  EXPECT_EQ(entry.next->count, 1);
  EXPECT_EQ(entry.next->index, -1);
}

}  // namespace
}  // namespace qvx::test
