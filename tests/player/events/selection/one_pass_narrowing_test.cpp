#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "events/selection/condition_walk.h"
#include "events/selection/one_pass_narrowing.h"
#include "player/events/selection/selection_fixture.h"

namespace qvx::test {
namespace {

// Two identical frames: one narrowed by the condition walk (touch, then
// walk and remove), the other in one pass; after each step every link,
// head, count and stamp must agree.
struct Frame : SelectionFixture {
  void TestBody() override {}
  using SelectionFixture::Events;
  using SelectionFixture::header;
  using SelectionFixture::Info;
  using SelectionFixture::NextEvent;
  using SelectionFixture::Object;
  using SelectionFixture::Selected;

  // Three definitions (one with no instance), a qualifier of two, and a
  // chain broken by a slot left empty in the last definition.
  Frame() {
    std::int16_t number = 0;
    for (int d = 0; d < 3; ++d) {
      infos.push_back(AddInfo());
      for (int i = 0; i < 6 + d; ++i) AddInstance(infos.back(), number++);
    }
    infos.push_back(AddInfo());  // no instance
    broken = AddInfo();
    infos.push_back(broken);
    for (int i = 0; i < 4; ++i) AddInstance(broken, number++);
    // The third instance's slot empties: the chain ends there.
    header.objects[number - 2].object = nullptr;
    list = AddQualifierList({infos[2], infos[0], infos[3]});
  }

  // Every field the narrowing may write.
  std::vector<std::int32_t> State() {
    std::vector<std::int32_t> fields;
    for (std::int16_t n = 0; n < kObjects; ++n) {
      if (header.objects[n].object) fields.push_back(Object(n).nextSelected);
    }
    for (const std::int16_t i : infos) {
      const ObjectInfo& info = Info(i);
      fields.insert(fields.end(), {info.selectionHead, info.selectedCount, info.selectionStamp});
    }
    return fields;
  }

  std::vector<std::int16_t> infos;
  std::int16_t broken = 0;
  std::int16_t list = 0;
};

// Whether the step keeps the object: the same answer in both frames.
bool Keeps(int step, std::int16_t number) { return (step * 7 + number * 13) % 5 < 3; }

std::int32_t NarrowByWalk(Frame& frame, std::int16_t reference, int step) {
  std::int32_t count = 0;
  for (ObjectHeader* object = player::GetFirstConditionObject(frame.header, reference, count); object;
       object = player::GetNextConditionObject(frame.header)) {
    if (Keeps(step, object->number)) continue;
    player::RemoveConditionObject(frame.header);
    --count;
  }
  return count;
}

TEST(OnePassNarrowing, LeavesWhatTheConditionWalkLeaves) {
  Frame walked;
  Frame onePass;
  ASSERT_EQ(walked.State(), onePass.State());
  std::mt19937 random(2026);
  for (int step = 0; step < 3000; ++step) {
    const int what = static_cast<int>(random() % 12);
    if (what == 0) {
      walked.NextEvent();
      onePass.NextEvent();
      continue;
    }
    if (what == 1) {
      const std::uint8_t failed = random() % 4 == 0;
      walked.Events().alternativeFailed = failed;
      onePass.Events().alternativeFailed = failed;
      continue;
    }
    if (what == 2) {
      const auto added = static_cast<std::int16_t>(random() % 6);
      player::AddObjectToSelection(walked.header, walked.Object(added));
      player::AddObjectToSelection(onePass.header, onePass.Object(added));
      continue;
    }
    const std::int16_t reference =
        what >= 9 ? walked.list : walked.infos[random() % walked.infos.size()];
    const std::int32_t left = NarrowByWalk(walked, reference, step);
    const std::int32_t kept = player::NarrowSelectionInOnePass(
        onePass.header, reference, [&](ObjectHeader& object) { return Keeps(step, object.number); });
    ASSERT_EQ(kept, left) << "step " << step;
    ASSERT_EQ(onePass.State(), walked.State()) << "step " << step;
  }
}

// Hand-worked: an untouched definition of instances 0-5 keeping the even
// ones; the refused keep their instance links, and the last kept takes the
// end of the chain from the last instance.
TEST(OnePassNarrowing, AnUntouchedDefinitionKeepsItsPassingInstancesInOrder) {
  Frame frame;
  const std::int32_t kept = player::NarrowSelectionInOnePass(
      frame.header, frame.infos[0], [](ObjectHeader& object) { return object.number % 2 == 0; });
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(frame.Selected(frame.infos[0]), (std::vector<std::int16_t>{0, 2, 4}));
  EXPECT_EQ(frame.Object(1).nextSelected, 2);
  EXPECT_EQ(frame.Object(3).nextSelected, 4);
  EXPECT_EQ(frame.Object(4).nextSelected, player::kNoInstance);
  EXPECT_EQ(frame.Object(5).nextSelected, player::kNoInstance);
  EXPECT_EQ(frame.Info(frame.infos[0]).selectionStamp, frame.Events().selectionStamp);
}

}  // namespace
}  // namespace qvx::test
