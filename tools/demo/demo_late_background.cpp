/*
 * Builds event groups that give the demo's first frame a second background colour late in the run,
 * and a sample row that looks for it. The first three groups feed two global values, a cycle count
 * and a sum raised by a named loop. The last group reads both and sets the colour once each has
 * reached its mark. The events and the sample share the same constants, so a changed colour
 * reaches both.
 */
#include "demo/demo_late_background.h"

#include "appdata/event_chunks.h"
#include "events/records/event_layout.h"

namespace qvx::tools {

namespace {

constexpr std::int16_t kSpecial = -1;
constexpr std::int16_t kStoryboard = -3;
constexpr std::int16_t kAlways = -1;
// Has the same number as kAlways; the kStoryboard or kSpecial passed beside it to Record tells the
// two conditions apart.
constexpr std::int16_t kStartOfFrame = -1;
constexpr std::int16_t kOnlyOnce = -6;
constexpr std::int16_t kCompareGlobal = -8;
constexpr std::int16_t kOnLoop = -16;
constexpr std::int16_t kGlobalAbove = -33;  // value n > integer constant
constexpr std::int16_t kStartLoop = 14;
constexpr std::int16_t kAddToGlobal = 31;  // value n += integer constant
constexpr std::int16_t kSetBackgroundColour = 23;
constexpr std::int16_t kColourConstant = 24;
constexpr std::int16_t kIndexFromOne = 52;
constexpr std::int16_t kStringExpression = 45;
constexpr std::int16_t kGreaterOrEqual = 4;
// Global values from 0: the demo's first group keeps value 0.
constexpr std::int16_t kCycles = 1;
// Counts from 0, while the comparison below takes an index from 1 and so passes kSum + 1, which is
// 3.
constexpr std::int16_t kSum = 2;
constexpr const wchar_t* kFillLoopName = L"fill";

RecordSpec EveryCycle(RecordSpec condition) {
  condition.flags = player::kConditionEveryCycle;
  return condition;
}
ParameterSpec Constant(std::int32_t value) {
  return ExpressionParameter(player::kParameterExpression, Tokens().Integer(value));
}
ParameterSpec LoopName() { return ExpressionParameter(kStringExpression, Tokens().String(kFillLoopName)); }

}  // namespace

void AddDemoLateBackground(ApplicationSpec& spec) {
  FrameSpec& frame = spec.frames.front();
  // Only a frame without events gets an empty set, so groups added earlier stay.
  if (!frame.events) frame.events.emplace();
  std::vector<GroupSpec>& groups = frame.events->groups;
  // Every cycle: cycles += 1.
  groups.push_back({0,
                    {EveryCycle(Record(kSpecial, kAlways))},
                    {Record(kSpecial, kAddToGlobal, {WordParameter(5, kCycles), Constant(1)})}});
  // As the frame starts, once: the loop's 30 passes.
  groups.push_back({0,
                    {EveryCycle(Record(kStoryboard, kStartOfFrame)), Record(kSpecial, kOnlyOnce)},
                    {Record(kSpecial, kStartLoop, {LoopName(), Constant(kDemoLoopPasses)})}});
  // Answers the loop by its name: 30 passes of 3 bring the sum to 90, the product the last group
  // compares with.
  groups.push_back({0,
                    {Record(kSpecial, kOnLoop, {LoopName()})},
                    {Record(kSpecial, kAddToGlobal, {WordParameter(5, kSum), Constant(kDemoLoopStep)})}});
  // Both at their marks, once: the second background colour.
  groups.push_back(
      {0,
       {EveryCycle(Record(kSpecial, kGlobalAbove, {WordParameter(5, kCycles), Constant(kDemoLateBackgroundCycles)})),
        Record(kSpecial, kCompareGlobal,
               {ExpressionParameter(kIndexFromOne, Tokens().Integer(kSum + 1)),
                ComparisonParameter(23, kGreaterOrEqual, Tokens().Integer(kDemoLoopPasses * kDemoLoopStep))}),
        Record(kSpecial, kOnlyOnce)},
       {Record(kStoryboard, kSetBackgroundColour, {WordParameter(kColourConstant, kDemoLateBackground)})}});
}

void AddDemoLateBackgroundSamples(std::vector<DemoSample>& samples) {
  // It shows only from the mark on.
  samples.push_back({kDemoLateBackgroundPoint.x, kDemoLateBackgroundPoint.y, {kDemoLateBackground},
                     L"the background's late colour", false});
}

}  // namespace qvx::tools
