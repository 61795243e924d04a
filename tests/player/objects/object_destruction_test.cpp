/*
 * Checks what happens to objects after creation: their instance lists, frame routines, display,
 * broadcasts and destruction, whether at once, marked for the end of the cycle, or all together at
 * the frame end. Most expectations compare the probe extension's log, which the tests empty with
 * Take before the calls they examine. Marking only records an object; DestroyMarkedObjects later
 * removes it. The last test plays random operations against a simple model and then compares the
 * whole table with it.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "events/event_engine.h"
#include "objects/object_kinds.h"
#include "player/objects/object_fixture.h"
#include "qvx/object_parts.h"
#include "runner/header/run_header_state.h"
#include "runner/header/run_services.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

class ObjectDestructionTest : public test::ObjectFixture {
 protected:
  // The object numbers of a definition's instance list, head first, with
  // each back link checked on the way.
  std::vector<std::int32_t> Instances(std::int16_t handle) {
    std::vector<std::int32_t> numbers;
    const ObjectInfo* info = Info(handle);
    // The newest instance has no object before it, so its back link holds the index of the object
    // info with kObjectInfoLink set. Every later one holds the number of the object before it.
    std::int16_t back = static_cast<std::int16_t>(kObjectInfoLink | (info - frame.runHeader->state->objectInfos));
    // Any negative number ends the list, so an empty list is never entered.
    for (std::int16_t n = info->firstInstance; n >= 0; n = Object(n)->nextInstance) {
      EXPECT_EQ(Object(n)->previousInstance, back) << n;
      numbers.push_back(n);
      back = n;
    }
    // The count kept in the object info must agree with the number of objects met on the walk.
    EXPECT_EQ(static_cast<std::size_t>(info->instanceCount), numbers.size());
    return numbers;
  }
};

TEST_F(ObjectDestructionTest, InstanceListsRunNewestFirstAndCloseOverDestroyedObjects) {
  AddDefinition({.handle = 1});
  AddDefinition({.handle = 2});
  RunHeader& header = StartRun();
  // Objects 0, 2 and 3 come from definition 1 and object 1 from definition 2. New objects go in at
  // the head, which gives 3, 2, 0.
  for (std::int16_t handle : {1, 2, 1, 1}) Create(handle);
  EXPECT_EQ(Instances(1), (std::vector<std::int32_t>{3, 2, 0}));
  EXPECT_EQ(Instances(2), (std::vector<std::int32_t>{1}));
  DestroyObject(header, 2, false);
  EXPECT_EQ(Instances(1), (std::vector<std::int32_t>{3, 0})) << "from the middle";
  DestroyObject(header, 3, false);
  EXPECT_EQ(Instances(1), (std::vector<std::int32_t>{0})) << "the head";
  DestroyObject(header, 0, false);
  DestroyObject(header, 1, false);
  EXPECT_EQ(Instances(1), std::vector<std::int32_t>{});
  EXPECT_EQ(Info(1)->firstInstance, kNoInstance);
  EXPECT_EQ(header.liveObjects, 0);
}

TEST_F(ObjectDestructionTest, AnObjectWithoutInstanceTakesTheOneItsDefinitionRemembers) {
  AddDefinition({.handle = 1});
  StartRun();
  // The fixture creates objects with frame instance -1, so the 7 kept in the object info is used
  // in its place.
  Info(1)->frameInstance = 7;
  EXPECT_EQ(Object(Create(1))->frameInstance, 7);
  EXPECT_EQ(FindObjectByFrameInstance(*frame.runHeader, 7), Object(0));
  EXPECT_EQ(FindObjectByFrameInstance(*frame.runHeader, 8), nullptr);
}

TEST_F(ObjectDestructionTest, AHandlerAnsweringOneIsNeverCalledAgainAndTwoRedisplays) {
  AddDefinition({.handle = 1, .kind = test::kProbeKind, .handleResult = 1});
  AddDefinition({.handle = 2, .kind = test::kProbeKind, .handleResult = 2});
  AddDefinition({.handle = 3, .kind = test::kProbeKind, .handleResult = 0});
  RunHeader& header = StartRun();
  for (std::int16_t handle : {1, 2, 3}) Create(handle);
  log.Take();
  // Two cycles are needed to see the difference. In the first all three handlers run; in the
  // second object 0 is left out, while object 1 is handled and displayed again and object 2 is
  // only handled.
  for (int cycle = 0; cycle < 2; ++cycle) {
    for (std::int32_t n = 0; n < 3; ++n) {
      // The routine is read from the slot each time, because a handler's answer can clear it
      // between cycles.
      if (ObjectRoutine routine = header.objects[n].frameRoutine) routine(Object(n));
    }
  }
  EXPECT_EQ(log.Take(), (Lines{"full HandleRunObject 0", "full HandleRunObject 1", "full DisplayRunObject 1",
                               "full HandleRunObject 2", "full HandleRunObject 1", "full DisplayRunObject 1",
                               "full HandleRunObject 2"}));
  EXPECT_EQ(header.objects[0].frameRoutine, nullptr);
  SetObjectFrameRoutineService(Object(0), 0, 0);
  EXPECT_NE(header.objects[0].frameRoutine, nullptr) << "service slot 0 chooses it again";
}

TEST_F(ObjectDestructionTest, ObjectsWithNeitherHandlerNorSpriteHaveNoFrameRoutine) {
  // Flag 0x0100 gives the object values only, and 0x0200 gives it a sprite, which needs stepping
  // in each cycle.
  AddDefinition({.handle = 1, .objectFlags = 0x0100});
  AddDefinition({.handle = 2, .objectFlags = 0x0200});
  RunHeader& header = StartRun();
  EXPECT_EQ(header.objects[Create(1)].frameRoutine, nullptr);
  EXPECT_NE(header.objects[Create(2)].frameRoutine, nullptr);
}

TEST_F(ObjectDestructionTest, MarkedObjectsAreDestroyedOnceAtTheEndOfTheCycle) {
  AddDefinition({.handle = 1, .kind = test::kProbeKind, .handleResult = 0});
  RunHeader& header = StartRun();
  for (int i = 0; i < 40; ++i) Create(1);
  log.Take();
  // Marking the same object twice counts once: 40 objects less 33 and 5 leaves 38. The marked
  // objects go in order of their numbers, not in the order they were marked, so 5 comes before 33.
  MarkObjectForDestruction(header, 33);
  MarkObjectForDestruction(header, 33);
  MarkObjectForDestruction(header, 5);
  MarkObjectForDestruction(header, header.objectCapacity);  // outside: ignored
  DestroyMarkedObjects(header);
  EXPECT_EQ(log.Take(), (Lines{"full DestroyRunObject 5 fast 0", "full DestroyRunObject 33 fast 0"}));
  EXPECT_EQ(header.liveObjects, 38);
  EXPECT_EQ(header.state->destroyLaterPending, 0);
  DestroyMarkedObjects(header);
  EXPECT_EQ(log.Take(), Lines{});
  // The service form marks the object too: nothing is destroyed until the marked objects are next
  // collected.
  DestroyObjectLater(Object(7), 0, 0);
  DestroyMarkedObjects(header);
  EXPECT_EQ(log.Take(), (Lines{"full DestroyRunObject 7 fast 0"}));

  // A marked object destroyed at once takes its mark along: the object
  // made next in its slot stays.
  MarkObjectForDestruction(header, 9);
  DestroyObject(header, 9, false);
  // Slots 5, 7 and 9 are free now and the lowest is filled first, so it takes three creations to
  // get an object into slot 9 again.
  ASSERT_EQ(Create(1), 5);
  ASSERT_EQ(Create(1), 7);
  ASSERT_EQ(Create(1), 9);
  log.Take();
  DestroyMarkedObjects(header);
  EXPECT_EQ(log.Take(), Lines{});
  EXPECT_NE(Object(9), nullptr);
}

TEST_F(ObjectDestructionTest, TheLastInstanceConditionIsRaisedOnlyForTheLastInstance) {
  AddDefinition({.handle = 1});
  RunHeader& header = StartRun();
  Create(1);
  Create(1);
  // An arbitrary value that shows whether the event code was written at all.
  const std::int32_t none = 0x12345678;
  header.state->eventCode = none;
  // Object 1 is still alive when object 0 goes, so no condition may be raised. Once object 1 goes
  // too, the code holds 0xFFDF in its high half and the object's kind in the low half.
  MarkObjectForDestruction(header, 0);
  DestroyMarkedObjects(header);
  EXPECT_EQ(header.state->eventCode, none) << "another instance lives";
  MarkObjectForDestruction(header, 1);
  DestroyMarkedObjects(header);
  EXPECT_EQ(header.state->eventCode, static_cast<std::int32_t>(0xFFDF0000u | kKindActive));
}

TEST_F(ObjectDestructionTest, AtTheFrameEndEveryObjectGoesThePhysicsEngineLast) {
  // The identifier is what sets this object apart. It sits in slot 0 and would otherwise go first,
  // yet its destroy call must come after those of objects 1 and 3.
  AddDefinition({.handle = 1, .kind = test::kProbeKind, .identifier = 0x42324547, .handleResult = 0});
  AddDefinition({.handle = 2, .kind = test::kProbeKind, .handleResult = 0});
  AddDefinition({.handle = 3, .objectFlags = 0x0330});
  RunHeader& header = StartRun();
  const int blocks = test::BusyHeapBlocks();
  for (std::int16_t handle : {1, 2, 3, 2}) Create(handle);
  log.Take();
  DestroyAllObjects(header);
  // Object 2 is an active object without an extension, so it leaves no line here; the count of
  // live objects and the heap blocks show that it went.
  EXPECT_EQ(log.Take(), (Lines{"full DestroyRunObject 1 fast 1", "full DestroyRunObject 3 fast 1",
                               "full DestroyRunObject 0 fast 1"}));
  EXPECT_EQ(header.liveObjects, 0);
  EXPECT_EQ(test::BusyHeapBlocks(), blocks);
  EXPECT_EQ(Create(2), 0) << "every slot free again";
}

TEST_F(ObjectDestructionTest, BroadcastsReachMaskedPartsKindsAndExtensions) {
  AddDefinition({.handle = 1, .objectFlags = 0x0200});
  AddDefinition({.handle = 2, .objectFlags = 0x0100});
  AddDefinition({.handle = 3, .kind = test::kProbeKind, .handleResult = 0});
  RunHeader& header = StartRun();
  for (std::int16_t handle : {1, 2, 3}) Create(handle);
  log.Take();
  // The routines below are plain function pointers, so their lambdas cannot capture a local and
  // need a static one. It is cleared because it would keep its lines if the test ran again in the
  // same process.
  static std::vector<std::string> calls;
  calls.clear();
  // An entry applies when the object has at least one of its bits: 0x0300 reaches both the sprite
  // object and the one with values, while 0x0200 reaches only the first. For each object the mask
  // entries come before the routine of its kind.
  const ObjectMaskEntry masks[] = {
      {0x0200, [](ObjectHeader* o, std::int32_t) { calls.push_back("sprite " + std::to_string(o->number)); }},
      {0x0300, [](ObjectHeader* o, std::int32_t) { calls.push_back("any " + std::to_string(o->number)); }},
      {kEndOfMaskList, nullptr}};
  // Kinds without a routine stay null and are passed over. Extension objects do not use this
  // table; they get the pause or continue call instead, though only when a table is given.
  KindRoutine kinds[kBuiltInKinds]{};
  kinds[kKindActive] = [](ObjectHeader* o) { calls.push_back("active " + std::to_string(o->number)); };
  BroadcastToObjects(header, kinds, kBroadcastPause, masks);
  EXPECT_EQ(calls, (Lines{"sprite 0", "any 0", "active 0", "any 1", "active 1"}));
  EXPECT_EQ(log.Take(), (Lines{"full PauseRunObject 2"}));
  BroadcastToObjects(header, kinds, kBroadcastContinue, nullptr);
  EXPECT_EQ(log.Take(), (Lines{"full ContinueRunObject 2"}));
  BroadcastToObjects(header, nullptr, kBroadcastPause, nullptr);
  EXPECT_EQ(log.Take(), Lines{}) << "no kind table: no kind step";
}

TEST_F(ObjectDestructionTest, ChangedObjectsAreRedisplayedOnceAndTheDisplayServiceMarksThem) {
  // Flag 0x0010 gives this object a movement and with it a motion part, so its run data is made
  // larger than the default 400 bytes to hold them. The second definition has no such parts.
  AddDefinition({.handle = 1, .kind = test::kProbeKind, .objectFlags = 0x0010, .runDataSize = 1200, .handleResult = 0});
  AddDefinition({.handle = 2, .kind = test::kProbeKind, .handleResult = 0});
  RunHeader& header = StartRun();
  ASSERT_EQ(Create(1), 0);
  ASSERT_EQ(Create(2), 1);
  log.Take();
  DisplayChangedObjects(header);
  EXPECT_EQ(log.Take(), (Lines{"full DisplayRunObject 0"})) << "its movement's set-up marked it changed";
  DisplayChangedObjects(header);
  EXPECT_EQ(log.Take(), Lines{});
  // The service displays the object at once and also marks it changed. Object 0 is therefore
  // displayed once more by the next pass, which clears the mark, while object 1 has no motion part
  // to keep a mark in.
  CallDisplayRoutine(Object(0), 0, 0);
  CallDisplayRoutine(Object(1), 0, 0);
  EXPECT_EQ(log.Take(), (Lines{"full DisplayRunObject 0", "full DisplayRunObject 1"}));
  EXPECT_EQ(MotionOf(Object(0))->changed, 1);
  DisplayChangedObjects(header);
  DisplayChangedObjects(header);
  EXPECT_EQ(log.Take(), (Lines{"full DisplayRunObject 0"})) << "only the object with a motion part, once";
}

// Random creations and destructions, at once and marked, against a plain
// model of the table: slots, counts, instance lists and Fixed values.
TEST_F(ObjectDestructionTest, RandomCreationAndDestructionKeepTheTableAsAPlainModelDoes) {
  frame.maximumObjects = 100;
  for (std::uint16_t handle = 1; handle <= 3; ++handle) AddDefinition({.handle = handle, .objectFlags = 0x0100});
  RunHeader& header = StartRun();
  std::map<std::int32_t, std::pair<std::int16_t, std::int32_t>> model;  // number -> handle, fixed value
  std::set<std::int32_t> marked;
  // A fixed seed gives the same sequence in every run, so a failure can be repeated.
  std::mt19937 random(29);
  for (int step = 0; step < 4000; ++step) {
    // Of ten actions five create, three destroy at once, one marks and one destroys the marked
    // objects. Creation outweighs destruction, so the table can fill up. With an empty model, the
    // actions that need an object fall through to the last branch.
    const int action = static_cast<int>(random() % 10);
    if (action < 5) {
      const auto handle = static_cast<std::int16_t>(1 + random() % 3);
      const std::int32_t number = Create(handle);
      // A marked object keeps its slot until it is collected, so it still counts towards the 100.
      if (model.size() == 100) {
        ASSERT_EQ(number, -1);
        continue;
      }
      std::int32_t expected = 0;
      while (model.count(expected)) ++expected;
      ASSERT_EQ(number, expected);
      model[number] = {handle, FixedValueOf(*Object(number))};
    } else if (action < 8 && !model.empty()) {
      auto it = std::next(model.begin(), static_cast<std::ptrdiff_t>(random() % model.size()));
      DestroyObject(header, it->first, false);
      // The mark goes with the object. Were it kept in the model, the next collection would also
      // drop a new object made in the same slot.
      marked.erase(it->first);
      model.erase(it);
    } else if (action == 8 && !model.empty()) {
      auto it = std::next(model.begin(), static_cast<std::ptrdiff_t>(random() % model.size()));
      MarkObjectForDestruction(header, it->first);
      marked.insert(it->first);
    } else {
      DestroyMarkedObjects(header);
      for (std::int32_t number : marked) model.erase(number);
      marked.clear();
    }
    ASSERT_EQ(header.liveObjects, static_cast<std::int32_t>(model.size()));
  }
  std::set<std::int32_t> fixedValues;
  // The walk covers the whole table, so that slots the model holds to be empty are checked as
  // well.
  for (std::int32_t n = 0; n < header.objectCapacity; ++n) {
    const auto it = model.find(n);
    ASSERT_EQ(Object(n) != nullptr, it != model.end()) << n;
    if (it == model.end()) continue;
    EXPECT_EQ(Object(n)->definitionHandle, it->second.first);
    EXPECT_EQ(FixedValueOf(*Object(n)), it->second.second);
    // Inserting a value already present reports false, so this shows that no two living objects
    // share a Fixed value.
    EXPECT_TRUE(fixedValues.insert(it->second.second).second);
  }
  for (std::int16_t handle = 1; handle <= 3; ++handle) {
    std::set<std::int32_t> expected;
    for (const auto& [number, entry] : model)
      if (entry.first == handle) expected.insert(number);
    const std::vector<std::int32_t> list = Instances(handle);
    // Sets are compared because the model does not keep the order of creation. Instances has
    // already checked the links and the count.
    EXPECT_EQ(std::set<std::int32_t>(list.begin(), list.end()), expected) << handle;
  }
}

}  // namespace
}  // namespace qvx::player
