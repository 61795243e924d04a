/*
 * Adds two kinds of object to the demo's first frame, with the events that move or fade them and
 * the samples that prove it. The definitions, images and instances are tied together by numbers
 * taken from the current list sizes, so the order in which they are appended matters. Each object
 * keeps its progress in one of its own values: a done mark for the row, a cycle count for the
 * fade. The sample rows repeat the events' arithmetic from the same constants.
 */
#include "demo/demo_loops_and_inks.h"

#include "appdata/bank_chunks.h"
#include "appdata/definition_chunks.h"
#include "appdata/event_chunks.h"
#include "demo/demo_late_background.h"
#include "events/records/event_layout.h"
#include "objects/display_flags.h"
#include "qvx/extension_run_data.h"
#include "qvx/object_definition.h"

namespace qvx::tools {

namespace {

constexpr std::int16_t kActive = kKindActive;
// Movement, animations, values and a sprite that saves what lies under it.
constexpr std::uint32_t kObjectFlags = 0x0230 | kObjectHasValues | player::kObjectSavesBackground;
constexpr COLORREF kTransparentMagenta = RGB(0xFF, 0x00, 0xFF);

constexpr std::int16_t kCompareValueWithConstant = -42;
constexpr std::int16_t kOnObjectLoop = -41;
constexpr std::int16_t kSetX = 2;
constexpr std::int16_t kSetValue = 31;
constexpr std::int16_t kAddToValue = 32;
constexpr std::int16_t kSetSemiTransparency = 39;
constexpr std::int16_t kRunObjectLoop = 76;
constexpr std::int16_t kLoopIndex = 34;
constexpr std::int16_t kIndexConstant = 10;
constexpr std::int16_t kEqual = 0;
constexpr std::int16_t kLess = 3;
constexpr const wchar_t* kRowLoopName = L"row";

// The definition has a single animation direction holding a single image, so the object looks the
// same until an event changes it. The image argument is an index into the image bank.
DefinitionSpec StillVisibleObject(std::uint16_t handle, const wchar_t* name, std::uint16_t image) {
  AnimationDirectionSpec still;
  still.images = {image};
  PropertyBlockSpec block;
  block.animations = EncodeAnimationBlock({{still}});
  block.objectFlags = kObjectFlags;
  block.secondFlags = player::kPropertiesVisibleAtStart;
  DefinitionSpec definition;
  definition.handle = handle;
  definition.kind = kKindActive;
  definition.name = name;
  definition.properties = EncodePropertyBlock(block);
  return definition;
}

// Takes the record by value and returns the changed copy, so calls can be nested around Record.
// Without everyCycle the record's flags stay as Record set them.
RecordSpec OnObject(RecordSpec record, std::uint16_t handle, bool everyCycle = false) {
  record.objectInfo = handle;
  if (everyCycle) record.flags = player::kConditionEveryCycle;
  return record;
}

// The value index counts from 0, so index 1 is an object's second value. The condition is marked
// to be tested every cycle.
RecordSpec ValueIs(std::uint16_t handle, std::int32_t index, std::int16_t comparison, std::int32_t value) {
  return OnObject(Record(kActive, kCompareValueWithConstant,
                   {WordParameter(kIndexConstant, index), ComparisonParameter(23, comparison, Tokens().Integer(value))}),
            handle, true);
}

// C's value 1 = 0 -> run the object loop "row" over every C, value 1 := 1;
// on loop "row" -> x of C := 40 + 30 x the loop index.
std::vector<GroupSpec> RowEvents(std::uint16_t row) {
  const RecordSpec runLoop =
      OnObject(Record(kActive, kRunObjectLoop,
                {ExpressionParameter(player::kParameterStringExpression, std::move(Tokens().String(kRowLoopName)))}),
         row);
  // Shares a group with runLoop: once value 1 is 1, the group's test for 0 fails, which keeps the
  // loop from being started again on later cycles.
  const RecordSpec markDone = OnObject(
      Record(kActive, kSetValue, {WordParameter(kIndexConstant, 1), ExpressionParameter(22, Tokens().Integer(1))}),
      row);
  const RecordSpec onLoop =
      OnObject(Record(kActive, kOnObjectLoop,
                {ExpressionParameter(player::kParameterStringExpression, std::move(Tokens().String(kRowLoopName)))}),
         row);
  // The product must bind before the sum: loop indexes 0, 1 and 2 then give x 40, 70 and 100, the
  // places where the samples look.
  const RecordSpec place = OnObject(Record(kActive, kSetX,
                                     {ExpressionParameter(player::kParameterExpression,
                                                          std::move(Tokens()
                                                                        .Integer(kDemoRowStart)
                                                                        .Operator(player::kOperatorAdd)
                                                                        .Integer(kDemoRowStep)
                                                                        .Operator(player::kOperatorMultiply)
                                                                        .Object(kActive, kLoopIndex, row)))}),
                              row);
  return {GroupSpec{0, {ValueIs(row, 1, kEqual, 0)}, {runLoop, markDone}}, GroupSpec{0, {onLoop}, {place}}};
}

// D's value 0 < 30 -> add 1; = 30 -> semi-transparency 64.
std::vector<GroupSpec> FadeEvents(std::uint16_t faded) {
  const RecordSpec count = OnObject(
      Record(kActive, kAddToValue, {WordParameter(kIndexConstant, 0), ExpressionParameter(22, Tokens().Integer(1))}),
      faded);
  const RecordSpec fade =
      OnObject(Record(kActive, kSetSemiTransparency, {ExpressionParameter(22, Tokens().Integer(kDemoFadeTo))}), faded);
  // The count stops itself at 30, because 30 is no longer less than kDemoFadeAfter. Nothing here
  // changes the value afterwards, so the equality goes on holding and the same transparency is
  // simply set again.
  return {GroupSpec{0, {ValueIs(faded, 0, kLess, kDemoFadeAfter)}, {count}},
          GroupSpec{0, {ValueIs(faded, 0, kEqual, kDemoFadeAfter)}, {fade}}};
}

// Half of each channel of both colours, as the screen shows D over the
// background once D is half transparent.
COLORREF Mean(COLORREF a, COLORREF b) {
  // The channels are added as int, so a sum above 255 does not wrap, and the division rounds down.
  // For D over the late background, red is (240 + 80) / 2 = 160, green (240 + 48) / 2 = 144 and
  // blue (48 + 144) / 2 = 96.
  return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2, (GetBValue(a) + GetBValue(b)) / 2);
}

}  // namespace

void AddDemoLoopAndInk(ApplicationSpec& spec) {
  // Handles and image numbers are read before anything is appended. With 5 definitions present, C
  // becomes 5 and D becomes 6, matching their positions after the two calls of push_back below;
  // the images follow the same rule.
  const auto row = static_cast<std::uint16_t>(spec.definitions.size());
  const auto faded = static_cast<std::uint16_t>(row + 1);
  const auto rowImage = static_cast<std::uint16_t>(spec.banks.images.size());
  const auto fadedImage = static_cast<std::uint16_t>(rowImage + 1);
  spec.definitions.push_back(StillVisibleObject(row, L"C", rowImage));
  spec.definitions.push_back(StillVisibleObject(faded, L"D", fadedImage));
  spec.banks.images.push_back(SolidImage(kDemoRowSize, kDemoRowSize, kDemoRowColour, kTransparentMagenta));
  spec.banks.images.push_back(SolidImage(kDemoFadedSize, kDemoFadedSize, kDemoFadedColour, kTransparentMagenta));

  FrameSpec& frame = spec.frames.front();
  if (!frame.events) frame.events.emplace();
  // Works on a copy of the frame's instances, or on an empty list if it has none, and stores the
  // result back once all are added.
  std::vector<StoredFrameInstance> instances = frame.instances.value_or(std::vector<StoredFrameInstance>{});
  // The three C start on one spot; the loop spreads them.
  for (std::int32_t i = 0; i < kDemoRowCount; ++i) {
    // The list's size before the append serves as the new instance's number, so numbering carries
    // on from the instances already there.
    instances.push_back({static_cast<std::uint16_t>(instances.size()), row, kDemoRowStart, kDemoRowY, 0, 0, 0, 0});
  }
  instances.push_back({static_cast<std::uint16_t>(instances.size()), faded, kDemoFaded.x, kDemoFaded.y, 0, 0, 0, 0});
  frame.instances = std::move(instances);
  for (GroupSpec& group : RowEvents(row)) frame.events->groups.push_back(std::move(group));
  for (GroupSpec& group : FadeEvents(faded)) frame.events->groups.push_back(std::move(group));
}

void AddDemoLoopAndInkSamples(std::vector<DemoSample>& samples) {
  for (std::int32_t i = 0; i < kDemoRowCount; ++i) {
    // Looks at the middle of each 12-pixel square: x 46, 76 and 106, all at y 138.
    samples.push_back({kDemoRowStart + kDemoRowStep * i + kDemoRowSize / 2, kDemoRowY + kDemoRowSize / 2,
                       {kDemoRowColour}, L"an object C where the object loop put it"});
  }
  DemoSample faded{kDemoFaded.x + kDemoFadedSize / 2, kDemoFaded.y + kDemoFadedSize / 2,
                   {Mean(kDemoFadedColour, kDemoBackground)}, L"D half transparent over the background"};
  faded.tolerance = 2;
  // D lets the background through, so its blended colour changes too when the late background
  // arrives, well after the fade at 30 cycles.
  faded.late = Mean(kDemoFadedColour, kDemoLateBackground);
  samples.push_back(faded);
}

}  // namespace qvx::tools
