/*
 * Tests which conditions follow from moving an object: entering or leaving the play area, meeting
 * another object and touching the background. A test places objects with chosen boxes and flags,
 * links definitions through partner lists, then calls CheckMovedObject or the run's service table.
 * Conditions arrive in a recording event engine, which copies the shared run state as it stands at
 * that moment, and the test compares those copies. One test calls the collecting step directly to
 * look at the list it leaves in the scratch pool, and the last covers the setters for a single
 * axis.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "events/collisions/axis_setters.h"
#include "events/collisions/collision_events.h"
#include "events/collisions/object_collisions.h"
#include "events/event_engine.h"
#include "events/moved_object_checks.h"
#include "objects/movements/movement_types.h"
#include "objects/movements/types/path_segments.h"
#include "player/objects/object_fixture.h"
#include "qvx/object_parts.h"
#include "qvx/run_service_table.h"
#include "runner/header/run_services.h"

namespace qvx::player {
namespace {

// One condition as it was raised. The defaulted comparison covers all five fields, so whole
// vectors of these can be compared in one check.
struct Raised {
  ObjectHeader* object;
  std::int16_t condition;
  Word parameter;
  std::int16_t otherObject;
  std::int32_t eventCode;
  bool operator==(const Raised&) const = default;
};

// Sees every condition the checks raise, with what they set for it.
class RecordingEvents : public EventsWithoutLists {
 public:
  // The base class runs first and the state is read after it. The values are copied because they
  // live in the run header, where a later event can replace them.
  void RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) override {
    EventsWithoutLists::RaiseObjectCondition(header, object, condition);
    const EventState& events = header.state->events;
    raised.push_back({&object, condition, events.triggerParameters[0], events.otherObjectNumber,
                      header.state->eventCode});
    // An empty std::function throws when called, so the hook is tested first. It runs after the
    // record is stored, so whatever it does to the run cannot alter that record.
    if (onRaise) onRaise(object, condition);
  }
  std::vector<Raised> raised;
  std::function<void(ObjectHeader&, std::int16_t)> onRaise;
};

// Packs the condition into the high 16 bits and the kind into the low 16. Both pass through an
// unsigned 16-bit type, so a negative value cannot spread its sign bits: condition -14 with kind 2
// gives 0xFFF20002.
constexpr std::int32_t Code(std::int16_t condition, std::int16_t kind) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(condition)) << 16 |
                                   static_cast<std::uint16_t>(kind));
}

class CollisionEventsTest : public test::ObjectFixture {
 protected:
  static constexpr std::int16_t kActive = 1;    // active objects with a movement
  static constexpr std::int16_t kOther = 2;     // the same
  static constexpr std::int16_t kExtension = 3;  // the probe's objects, kind 32, no parts

  // The recording engine is put in force before the run starts. The two active definitions share
  // one spec and differ in their handle, so their objects have the same kind and a collision
  // between them is a tie. FillServiceTable is needed by the test that calls through
  // header.services.
  CollisionEventsTest() : scopedEvents_(events) {
    test::DefinitionSpec spec;
    spec.objectFlags = kObjectHasMovement;
    spec.handle = kActive;
    AddDefinition(spec);
    spec.handle = kOther;
    AddDefinition(spec);
    test::DefinitionSpec probe;
    probe.handle = kExtension;
    probe.kind = test::kProbeKind;
    AddDefinition(probe);
    RunHeader& header = StartRun();
    FillServiceTable(header.services);
    State(header).virtualWidth = 640;
    State(header).virtualHeight = 480;
  }

  // An object of that definition whose box is (x, y) to (x + w, y + h).
  ObjectHeader& Make(std::int16_t handle, std::int32_t x, std::int32_t y, std::int32_t w = 40, std::int32_t h = 40,
                     std::uint16_t infoFlags = 0) {
    const std::int32_t number = Create(handle, -1, x, y);
    EXPECT_GE(number, 0);
    ObjectHeader& object = *Object(number);
    // With the hot spot at zero, x and y are the top left corner of the box, which lets the tests
    // state boxes directly. Size and flags are set here over whatever the definition gave.
    object.hotSpotX = object.hotSpotY = 0;
    object.width = w;
    object.height = h;
    object.infoFlags = infoFlags;
    return object;
  }
  // The box before the step, as the movement saves it.
  static void Before(ObjectHeader& object, std::int32_t left, std::int32_t top, std::int32_t right,
                     std::int32_t bottom) {
    ObjectMotion& motion = *MotionOf(&object);
    motion.previousLeft = left;
    motion.previousTop = top;
    motion.previousRight = right;
    motion.previousBottom = bottom;
  }
  // The object's collision partners: every definition named, in order.
  void Partners(std::int16_t handle, std::vector<std::int16_t> others) {
    // The list is pairs of 16-bit words, a definition's handle and its index in the run's
    // ObjectInfo array. When the outer vector grows it moves the inner vectors, whose buffers stay
    // put, so pointers handed out by earlier calls remain good.
    auto& list = partnerLists_.emplace_back();
    for (const std::int16_t other : others) {
      list.push_back(static_cast<std::uint16_t>(other));
      list.push_back(static_cast<std::uint16_t>(Info(other) - frame.runHeader->state->objectInfos));
    }
    // A pair of 0xFFFF ends the list. The pointer is taken after this last insertion, since
    // growing the list could move its buffer.
    list.insert(list.end(), {0xFFFF, 0xFFFF});
    Info(handle)->collisionPartners = list.data();
  }

  RecordingEvents events;

 private:
  // Declared after the engine it installs, so it is built later and destroyed first; the engine
  // outlives its time in force.
  ScopedEventEngine scopedEvents_;
  std::vector<std::vector<std::uint16_t>> partnerLists_;
};

// Play area 640 x 480; boxes 40 x 40 unless said.
TEST_F(CollisionEventsTest, PlayAreaEntryWrapAndExit) {
  // Conditions -11 and -12 are entering and leaving. Their parameter is a sum of side bits, 1
  // left, 2 right, 4 top and 8 bottom, so coming in from the right and below at once gives 2 + 8 =
  // 10. The wrap sides use the same bits for left, right and bottom. A wrap moves the object by
  // the size of the area: -45 + 640 = 595 across, and 485 - 480 = 5 down.
  struct Case {
    const char* what;
    std::int32_t before[4];
    std::int32_t x, y, width;
    std::uint8_t wrapSides;
    std::vector<std::pair<std::int16_t, Word>> raised;
    std::int32_t xAfter, yAfter;
    // What the movement remembers of the check: 1 after entering, 2 after leaving, 0 when nothing
    // was raised.
    std::int32_t playAreaBits;
  } const cases[] = {
      {"enters from the left, whose side it had crossed already", {-50, 100, -10, 140}, -30, 100, 40, 0,
       {{-11, 1}}, -30, 100, 1},
      {"crosses the right side", {600, 100, 630, 140}, 620, 100, 40, 0, {{-12, 2}}, 620, 100, 2},
      {"enters from above", {100, -50, 140, -10}, 100, -20, 40, 0, {{-11, 4}}, 100, -20, 1},
      {"enters from below and right at once: both sides", {650, 490, 690, 530}, 630, 470, 40, 0, {{-11, 10}}, 630,
       470, 1},
      {"wider than the area on both sides: no side", {-10, 100, 670, 140}, -20, 100, 680, 0, {}, -20, 100, 0},
      {"jumps beyond the left side", {10, 100, 50, 140}, -45, 100, 40, 0, {{-12, 1}}, -45, 100, 2},
      {"wraps to the right before the leaving test", {10, 100, 50, 140}, -45, 100, 40, 1, {}, 595, 100, 0},
      {"a right-side wrap leaves the left side alone", {10, 100, 50, 140}, -45, 100, 40, 2, {{-12, 1}}, -45, 100, 2},
      {"wraps from below to the top", {100, 430, 140, 470}, 100, 485, 40, 8, {}, 100, 5, 0},
      {"stays inside", {100, 100, 140, 140}, 110, 100, 40, 0xF, {}, 110, 100, 0},
  };
  for (const Case& c : cases) {
    events.raised.clear();
    ObjectHeader& object = Make(kActive, c.x, c.y, c.width, 40, kTestsPlayArea);
    Before(object, c.before[0], c.before[1], c.before[2], c.before[3]);
    MovementOf(&object)->wrapSides = c.wrapSides;
    // Starts at a nonzero value so that the zero expected below must come from the check itself.
    MovementOf(&object)->stopFlag = 5;
    CheckMovedObject(object);
    std::vector<std::pair<std::int16_t, Word>> raised;
    for (const Raised& r : events.raised) {
      EXPECT_EQ(r.object, &object) << c.what;
      EXPECT_EQ(r.eventCode, Code(r.condition, kKindActive)) << c.what;
      raised.emplace_back(r.condition, r.parameter);
    }
    EXPECT_EQ(raised, c.raised) << c.what;
    EXPECT_EQ(object.x, c.xAfter) << c.what;
    EXPECT_EQ(object.y, c.yAfter) << c.what;
    EXPECT_EQ(MovementOf(&object)->playAreaEvents, c.playAreaBits) << c.what;
    EXPECT_EQ(MovementOf(&object)->stopFlag, 0) << c.what;
    // Removed before the next case, so that objects do not pile up over the table.
    DestroyObject(*frame.runHeader, object.number, true);
  }
}

// The mover overlaps its partner, and its earlier box lay left of the play area, so both tests
// would have something to raise. With no flags set on the mover, neither is made.
TEST_F(CollisionEventsTest, AnObjectNoEventAsksAboutIsNotTested) {
  ObjectHeader& mover = Make(kActive, 100, 100, 40, 40, 0);
  Make(kOther, 110, 110, 40, 40, kTakesPartInSpriteTests);
  Partners(kActive, {kOther});
  Before(mover, -100, 100, -60, 140);
  CheckMovedObject(mover);
  EXPECT_TRUE(events.raised.empty());
}

// Kind 2 against kind 32: the event is the active object's whichever
// moves, with the other's object-info number and object number.
TEST_F(CollisionEventsTest, TheSmallerKindRaisesTheCollision) {
  ObjectHeader& active = Make(kActive, 100, 100, 40, 40, kTestsObjectCollisions | kTakesPartInSpriteTests | kTestsByBox);
  ObjectHeader& probe = Make(kExtension, 130, 130, 20, 20, kTestsObjectCollisions | kTakesPartInSpriteTests);
  // Linked in both directions, because the check starts from the list of whichever object moved.
  Partners(kActive, {kExtension});
  Partners(kExtension, {kActive});
  // The active object is drawn as a sprite; the probe's object is not.
  active.state |= kStateSpriteExists;
  const Raised expected{&active, -14, static_cast<Word>(kExtension), probe.number, Code(-14, kKindActive)};

  CheckMovedObject(active);
  EXPECT_EQ(events.raised, std::vector<Raised>{expected}) << "the active object moved";
  events.raised.clear();
  CheckMovedObject(probe);
  EXPECT_EQ(events.raised, std::vector<Raised>{expected}) << "the extension object moved";
}

TEST_F(CollisionEventsTest, OnATieTheMovingObjectRaises) {
  ObjectHeader& mover = Make(kActive, 100, 100, 40, 40, kTestsObjectCollisions);
  // The mover's box ends at (140, 140), exactly where this one starts. Equal edges count as a
  // meeting; moving this box to 141 below opens a gap and ends it.
  ObjectHeader& other = Make(kOther, 140, 140, 10, 10, kTakesPartInSpriteTests);
  Partners(kActive, {kOther});
  CheckMovedObject(mover);
  EXPECT_EQ(events.raised,
            std::vector<Raised>({{&mover, -14, static_cast<Word>(kOther), other.number, Code(-14, kKindActive)}}))
      << "boxes that only touch meet";
  events.raised.clear();
  other.x = 141;
  CheckMovedObject(mover);
  EXPECT_TRUE(events.raised.empty());
}

// The moving box's edges past 16 bits: on 16 bits 40000 wraps to -25536.
TEST_F(CollisionEventsTest, FarBoxesMeetWhereTheyAre) {
  struct Case {
    std::int32_t moverX, otherX;
    // The third case would meet if 40000 were cut to 16 bits. In the last, adding the width of 40
    // to 0x7FFFFFF0 passes the 32-bit maximum, yet the boxes must still meet.
    bool meet;
  } const cases[] = {{40000, 40010, true}, {-40000, -39990, true}, {40000, -25536, false},
                     {100000, 100039, true}, {0x7FFFFFF0, 0x7FFFFFF8, true}};
  for (const Case& c : cases) {
    events.raised.clear();
    ObjectHeader& mover = Make(kActive, c.moverX, 100, 40, 40, kTestsObjectCollisions);
    ObjectHeader& other = Make(kOther, c.otherX, 100, 40, 40, kTakesPartInSpriteTests);
    Partners(kActive, {kOther});
    CheckMovedObject(mover);
    EXPECT_EQ(events.raised.size(), c.meet ? 1u : 0u) << c.moverX << " against " << c.otherX;
    DestroyObject(*frame.runHeader, mover.number, true);
    DestroyObject(*frame.runHeader, other.number, true);
  }
}

TEST_F(CollisionEventsTest, APoolTooSmallStillReportsEveryCollisionInPartnerOrder) {
  ObjectHeader& mover = Make(kActive, 100, 100, 40, 40, kTestsObjectCollisions);
  ObjectHeader& other = Make(kOther, 110, 100, 40, 40, kTakesPartInSpriteTests);
  ObjectHeader& probe = Make(kExtension, 120, 100, 40, 40, kTakesPartInSpriteTests);
  // The probe was created last but is named first, so the expected order shows that partner order
  // decides, not order of creation.
  Partners(kActive, {kExtension, kOther});
  RunHeaderState& state = State(*frame.runHeader);
  state.scratchEnd = state.scratchPosition + 8;  // not even one entry
  CheckMovedObject(mover);
  ASSERT_EQ(events.raised.size(), 2u);
  EXPECT_EQ(events.raised[0].otherObject, probe.number);
  EXPECT_EQ(events.raised[0].object, &mover);
  EXPECT_EQ(events.raised[1].otherObject, other.number);
}

// Events raised by a collision take from the pool: the list stays whole.
TEST_F(CollisionEventsTest, TheListOutlivesTheEventsItRaises) {
  ObjectHeader& mover = Make(kActive, 100, 100, 40, 40, kTestsObjectCollisions);
  Make(kOther, 110, 100, 40, 40, kTakesPartInSpriteTests);
  Make(kOther, 120, 100, 40, 40, kTakesPartInSpriteTests);
  Partners(kActive, {kOther});
  RunHeaderState& state = State(*frame.runHeader);
  // Overwrites all the free pool during the first event. Had the check left its list in that free
  // part, the second collision would be lost or read from garbage.
  events.onRaise = [&](ObjectHeader&, std::int16_t) {
    std::uint8_t* taken = state.scratchPosition;
    std::memset(taken, 0xEE, static_cast<std::size_t>(state.scratchEnd - taken));
  };
  CheckMovedObject(mover);
  EXPECT_EQ(events.raised.size(), 2u);
}

TEST_F(CollisionEventsTest, DestroyedObjectsRaiseNothing) {
  ObjectHeader& mover = Make(kActive, 100, 100, 40, 40, kTestsObjectCollisions);
  ObjectHeader& other = Make(kOther, 110, 100, 40, 40, kTakesPartInSpriteTests);
  Partners(kActive, {kOther});
  // The boxes overlap and the flags are right, so this state bit alone keeps the collision from
  // being raised.
  other.state |= kStateDestroying;
  CheckMovedObject(mover);
  EXPECT_TRUE(events.raised.empty());
  EXPECT_EQ(mover.state & 0x2000, 0) << "the scan's mark is gone";
}

// Partner entries whose index lies outside the ObjectInfo array.
TEST_F(CollisionEventsTest, PartnerIndexesOutsideTheArrayArePassedOver) {
  ObjectHeader& mover = Make(kActive, 100, 100, 40, 40, kTestsObjectCollisions);
  ObjectHeader& other = Make(kOther, 110, 100, 40, 40, kTakesPartInSpriteTests);
  const auto index = static_cast<std::uint16_t>(Info(kOther) - State(*frame.runHeader).objectInfos);
  // Two pairs with bad indexes come before the good one, so a bad pair must be skipped without
  // ending the list. The good pair yields a single collision although the handle appears three
  // times.
  const std::uint16_t partners[] = {kOther, 0x7FFF, kOther, 0xFFFE, kOther, index, 0xFFFF, 0xFFFF};
  Info(kActive)->collisionPartners = partners;
  CheckMovedObject(mover);
  ASSERT_EQ(events.raised.size(), 1u);
  EXPECT_EQ(events.raised[0].otherObject, other.number);
}

TEST_F(CollisionEventsTest, WithoutAPartnerListEveryObjectIsACandidate) {
  ObjectHeader& mover = Make(kActive, 100, 100, 40, 40, 0);
  ObjectHeader& other = Make(kOther, 110, 100, 40, 40, kTakesPartInSpriteTests);
  Make(kOther, 110, 100, 40, 40, 0);  // takes no part
  CollisionEntry* end = nullptr;
  // Called directly, this collects even though the mover has no flags; whether the mover wants the
  // test is decided in CheckMovedObject. The list starts at scratchPosition, which still points
  // there afterwards, and ends with an entry whose word is 0. The end pointer lies just past that
  // entry, hence two entries for one collision.
  EXPECT_EQ(CollectObjectCollisions(mover, 0, 0.0f, 1.0f, 1.0f, mover.x, mover.y, end, nullptr), 1);
  const auto* list = reinterpret_cast<const CollisionEntry*>(State(*frame.runHeader).scratchPosition);
  EXPECT_EQ(list[0].word, 1u);
  EXPECT_EQ(list[0].object, &other);
  EXPECT_EQ(list[1].word, 0u);
  EXPECT_EQ(end, list + 2);
}

// The background test in force answers; a platform character makes its own.
class ObstacleAt : public CollisionEventChecks {
 public:
  std::uint32_t TestObstacleCollision(ObjectHeader& object, std::int32_t, float, float, float, std::int32_t x,
                                      std::int32_t, std::int32_t bottomRows, std::int32_t obstacleType) override {
    asked.push_back({x, bottomRows, obstacleType});
    // Answers in the form of an event code: 0xFFF3 in the high half is condition -13, with the
    // object's kind below it. Zero means no contact.
    return x >= 300 ? 0xFFF30000u | static_cast<std::uint16_t>(object.kind) : 0;
  }
  std::vector<std::vector<std::int32_t>> asked;
};

TEST_F(CollisionEventsTest, TouchingTheBackgroundRaisesItsCondition) {
  ObstacleAt checks;
  // Puts the stub in force for this test. It derives from the real checks and replaces the
  // obstacle test alone, so CheckMovedObject still decides when to ask and what to raise.
  ScopedMovedObjectChecks scoped(checks);
  ObjectHeader& object = Make(kActive, 310, 100, 40, 40, kTestsBackground);
  CheckMovedObject(object);
  EXPECT_EQ(checks.asked, std::vector<std::vector<std::int32_t>>({{310, 0, 1}})) << "whole image, obstacles";
  ASSERT_EQ(events.raised.size(), 1u);
  EXPECT_EQ(events.raised[0].condition, -13);
  EXPECT_EQ(events.raised[0].eventCode, Code(-13, kKindActive));
  events.raised.clear();
  object.x = 200;
  CheckMovedObject(object);
  EXPECT_TRUE(events.raised.empty());
}

TEST_F(CollisionEventsTest, SlotThirtySixChecksTheObjectUnderANewStepNumber) {
  ObjectHeader& active = Make(kActive, 100, 100, 40, 40, kTakesPartInSpriteTests);
  ObjectHeader& probe = Make(kExtension, 120, 110, 20, 20, kTestsObjectCollisions);
  Partners(kExtension, {kActive});
  RunHeaderState& state = State(*frame.runHeader);
  // The largest 16-bit value, so that the next step number has to wrap to 0.
  state.cycleStamp = 0xFFFF;
  const RunServiceTable& services = frame.runHeader->services;
  EXPECT_EQ(services.checkObjectNow(&probe), 0u);
  EXPECT_EQ(state.cycleStamp, 0) << "16 bits";
  EXPECT_EQ(events.raised,
            std::vector<Raised>({{&active, -14, static_cast<Word>(kExtension), probe.number, Code(-14, kKindActive)}}));

  // This object is now the mover, so it needs the flag that asks for collision tests. Moving it to
  // 1000 takes it clear of the probe. It has a movement, which holds its own step number.
  active.infoFlags = kTestsObjectCollisions;
  active.x = 1000;
  EXPECT_EQ(services.checkObjectNow(&active), 0u);
  EXPECT_EQ(MovementOf(&active)->stepNumber, 1) << "the object's own step number";
  EXPECT_EQ(services.checkObjectNow(nullptr), 0u);
}

TEST_F(CollisionEventsTest, SettingOneAxis) {
  ObjectHeader& plain = Make(kActive, 100, 100);
  MotionOf(&plain)->movementType = kStaticMovement;
  // A static object just takes the new coordinate, and its stop flag stays 0.
  SetObjectX(plain, 250);
  SetObjectY(plain, -7);
  EXPECT_EQ(plain.x, 250);
  EXPECT_EQ(plain.y, -7);
  EXPECT_EQ(MovementOf(&plain)->stopFlag, 0);

  ObjectHeader& path = Make(kActive, 100, 100);
  MotionOf(&path)->movementType = kPathMovement;
  MotionOf(&path)->changed = 0;
  PathState& state = PathStateOf(&path);
  state.originX = 10;
  state.startX = 20;
  state.endX = 30;
  state.originY = 40;
  // The path must travel with the object. Going from 100 to 740 is a shift of 640, added to the
  // origin, start and end: 10, 20 and 30 become 650, 660 and 670. The vertical origin is left
  // alone, and the stop flag becomes -1.
  SetObjectX(path, 640 + 100);
  EXPECT_EQ(path.x, 740);
  EXPECT_EQ(state.originX, 650);
  EXPECT_EQ(state.startX, 660);
  EXPECT_EQ(state.endX, 670);
  EXPECT_EQ(state.originY, 40);
  EXPECT_EQ(MovementOf(&path)->stopFlag, -1);
  EXPECT_EQ(MotionOf(&path)->changed, 1);

  // A plug-in places the object itself; without its instance nothing moves.
  ObjectHeader& plugin = Make(kActive, 100, 100);
  MotionOf(&plugin)->movementType = kPluginMovement;
  MotionOf(&plugin)->movementInstance = nullptr;
  SetObjectX(plugin, 5);
  SetObjectY(plugin, 6);
  EXPECT_EQ(plugin.x, 100);
  EXPECT_EQ(plugin.y, 100);
}

}  // namespace
}  // namespace qvx::player
