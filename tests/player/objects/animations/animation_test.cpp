#include <gtest/gtest.h>

#include "appdata/definition_chunks.h"
#include "events/event_engine.h"
#include "objects/animations/animation_block.h"
#include "objects/animations/animation_routines.h"
#include "objects/object_instances.h"
#include "player/objects/movements/movement_fixture.h"

namespace qvx::player {
namespace {

using tools::AnimationDirectionSpec;
using tools::AnimationSpec;

// Counts the object conditions raised.
class RaisedConditions : public EventsWithoutLists {
 public:
  void RaiseObjectCondition(RunHeader& header, ObjectHeader& object, std::int16_t condition) override {
    EventsWithoutLists::RaiseObjectCondition(header, object, condition);
    raised.push_back(condition);
  }
  std::vector<std::int16_t> raised;
};

// One direction (0) of one frame image each, shown still.
AnimationSpec Still(std::uint16_t image) { return {{{image}}}; }

AnimationSpec Playing(std::vector<std::uint16_t> images, std::uint8_t speed, std::int16_t repeats = 0,
                      std::int16_t loopBack = 0) {
  return {{images, speed, speed, repeats, loopBack}};
}

class AnimationTest : public test::MovementFixture {
 protected:
  AnimationTest() : scoped_(events) {}

  std::int32_t Animated(std::vector<AnimationSpec> animations) {
    AddMover(1, kAnimated, {}, tools::EncodeAnimationBlock(animations));
    StartRun();
    return Create(1);
  }
  // One game cycle of the object's own routine.
  void Cycle(std::int32_t number) { Motion(number).movementRoutine(Object(number)); }
  ObjectAnimation& Animation(std::int32_t number) { return *AnimationOf(Object(number)); }
  // The image shown after each of `cycles` cycles.
  std::vector<std::int32_t> ImagesOver(std::int32_t number, int cycles) {
    std::vector<std::int32_t> images;
    for (int i = 0; i < cycles; ++i) {
      Cycle(number);
      images.push_back(Motion(number).image);
    }
    return images;
  }

  RaisedConditions events;

 private:
  ScopedEventEngine scoped_;
};

// The moving animation becomes the stopped one at speed 0 and the fast one
// from speed 75.
TEST_F(AnimationTest, TheSpeedPicksStoppedMovingOrFast) {
  const std::int32_t number = Animated({Still(10), Still(11), Still(12)});
  Motion(number).animationRequest = 1;
  const struct {
    std::int32_t speed, animation, image;
  } cases[] = {{74, 1, 11}, {75, 2, 12}, {0, 0, 10}, {1, 1, 11}, {100, 2, 12}};
  for (const auto& c : cases) {
    Motion(number).speed = c.speed;
    AnimateObject(Object(number), false);
    EXPECT_EQ(Animation(number).animationNumber, c.animation) << "speed " << c.speed;
    EXPECT_EQ(Motion(number).image, c.image) << "speed " << c.speed;
  }
}

// At frame speed 100 the accumulator must exceed 100: no frame advances in
// the first cycle, exactly one in each later one.
TEST_F(AnimationTest, FrameSpeed100AdvancesFromTheSecondCycle) {
  const std::int32_t number = Animated({Playing({20, 21, 22}, 100)});
  EXPECT_EQ(ImagesOver(number, 5), (std::vector<std::int32_t>{20, 21, 22, 20, 21}));
}

TEST_F(AnimationTest, ARepeatCountOfTwoPlaysTwiceAndRaisesTheEndOnce) {
  const std::int32_t number = Animated({Playing({30, 31}, 100, 2)});
  EXPECT_EQ(ImagesOver(number, 8), (std::vector<std::int32_t>{30, 31, 30, 31, 31, 31, 31, 31}));
  EXPECT_EQ(events.raised, (std::vector<std::int16_t>{-2})) << "animation finished, once";
  EXPECT_EQ(Animation(number).frameCount, 0) << "the sequence ended";
  EXPECT_EQ(State().currentAnimation, 0);
}

// While the first objects of a run are made their animations raise nothing.
TEST_F(AnimationTest, NoEndEventsWhileTheFirstObjectsAreMade) {
  const std::int32_t number = Animated({Playing({30, 31}, 100, 1)});
  State().flags |= kRunMakingInitialObjects;
  for (int i = 0; i < 4; ++i) Cycle(number);
  EXPECT_TRUE(events.raised.empty());
}

// A loop-back frame beyond the frames goes back to the first.
TEST_F(AnimationTest, ALoopBackBeyondTheFramesActsAsTheFirst) {
  const std::int32_t number = Animated({Playing({1, 2, 3}, 100, 0, 7)});
  EXPECT_EQ(ImagesOver(number, 5), (std::vector<std::int32_t>{1, 2, 3, 1, 2}));
}

TEST_F(AnimationTest, ALoopBackFrameWithinTheFrames) {
  const std::int32_t number = Animated({Playing({1, 2, 3}, 100, 0, 1)});
  EXPECT_EQ(ImagesOver(number, 6), (std::vector<std::int32_t>{1, 2, 3, 2, 3, 2}));
}

// A frame count beyond the property block plays only the frames in it.
TEST_F(AnimationTest, AFrameCountBeyondTheBlockPlaysTheFramesInIt) {
  std::vector<std::uint8_t> block = tools::EncodeAnimationBlock({Playing({5, 6}, 100)});
  const std::size_t record = block.size() - 2 * 2 - kDirectionRecordHead;
  block[record + 6] = 0xF4;  // 500 frames
  block[record + 7] = 0x01;
  AddMover(1, kAnimated, {}, block);
  StartRun();
  const std::int32_t number = Create(1);
  EXPECT_EQ(ImagesOver(number, 5), (std::vector<std::int32_t>{5, 6, 5, 6, 5}));
  EXPECT_EQ(Animation(number).frameCount, 2);
}

// An object whose only animation appears plays it, then goes.
TEST_F(AnimationTest, AnAppearingOnlyObjectIsDestroyedAfterItPlays) {
  AnimationSpec appearing = Playing({40, 41}, 100);
  const std::int32_t number = Animated({{}, {}, {}, appearing});
  EXPECT_EQ(Motion(number).animationRoutine, AnimateAppearing);
  RunHeader& header = *frame.runHeader;
  int cycles = 0;
  while (Object(number) && cycles < 10) {
    Cycle(number);
    DestroyMarkedObjects(header);
    ++cycles;
  }
  EXPECT_EQ(Object(number), nullptr);
  EXPECT_EQ(cycles, 2) << "creation showed the first frame: the second, then the end";
}

// An appearing animation hands over to the stopped one when it has played.
TEST_F(AnimationTest, AfterAppearingTheObjectShowsItsOwnAnimation) {
  const std::int32_t number = Animated({Still(7), {}, {}, Playing({40, 41}, 100)});
  for (int i = 0; i < 4; ++i) Cycle(number);
  EXPECT_EQ(Motion(number).animationRoutine, SaveStateAndAnimate);
  EXPECT_EQ(Motion(number).image, 7);
  EXPECT_NE(Object(number), nullptr);
}

// Only directions 0 and 16 drawn: each other direction shows the nearer;
// at equal distances (8 and 24) the drawn direction the object last had.
TEST_F(AnimationTest, DirectionsWithoutImagesShowTheNearestDrawnOne) {
  AnimationSpec two(17);
  two[0] = {{50}};
  two[16] = {{51}};
  const std::int32_t number = Animated({two});
  const struct {
    std::int32_t direction, image;
  } turns[] = {{4, 50}, {12, 51}, {20, 51}, {28, 50}, {0, 50}, {8, 50}, {16, 51}, {8, 51}, {24, 51}, {0, 50}, {24, 50}};
  for (const auto& turn : turns) {
    Motion(number).direction = turn.direction;
    AnimateObject(Object(number), false);
    EXPECT_EQ(Motion(number).image, turn.image) << "direction " << turn.direction;
  }
}

TEST_F(AnimationTest, SlotThirtyTwoSetsTheAnimationRequest) {
  const std::int32_t number = Animated({Still(1), Still(2), Still(3), {}, {}, Still(6)});
  EXPECT_EQ(frame.runHeader->services.setAnimationValue(Object(number), 5), 0);
  EXPECT_EQ(Animation(number).animationNumber, 5);
  EXPECT_EQ(Motion(number).image, 6);
  frame.runHeader->services.setAnimationValue(Object(number), 40);
  EXPECT_EQ(Animation(number).animationNumber, 5) << "beyond the last: the last";
}

// Absent animations borrow the first present one of their list.
TEST(AnimationCompletion, AbsentAnimationsBorrow) {
  struct Case {
    std::vector<int> present;
    std::vector<int> lenders;  // per animation 0 to 12
  } const cases[] = {
      {{0, 2}, {0, 2, 2, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0}},
      {{1, 3}, {3, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {{4}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
      {{2, 12}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 12}},
  };
  for (const Case& c : cases) {
    std::vector<AnimationSpec> animations(13);
    for (int i : c.present) animations[static_cast<std::size_t>(i)] = Still(static_cast<std::uint16_t>(i));
    std::vector<std::uint8_t> block(64, 0);
    block[6] = 64;  // the animation block's offset
    const std::vector<std::uint8_t> encoded = tools::EncodeAnimationBlock(animations);
    block.insert(block.end(), encoded.begin(), encoded.end());
    std::vector<std::int32_t> stored;
    for (int i = 0; i < 13; ++i) {
      std::int16_t offset;
      std::memcpy(&offset, encoded.data() + 4 + i * 2, 2);
      stored.push_back(offset);
    }
    CompleteAnimationDirections(block.data() + 0, block.size());
    const AnimationBlock completed(block.data(), block.size());
    for (int i = 0; i < 13; ++i) {
      EXPECT_EQ(completed.StoredOffset(i), i == c.lenders[i] ? stored[i] : -stored[c.lenders[i]])
          << "animation " << i << " of case " << c.present.front();
    }
  }
}

}  // namespace
}  // namespace qvx::player
