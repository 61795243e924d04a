/*
 * Text objects are built from encoded paragraphs, shown, and judged by where red pixels turn up in
 * the window and by the size and paragraph the object ends with. The fixture supplies the run, the
 * drawing and the pixel search; a test first makes its object through MakeText, which also starts
 * the run, and then calls Show before looking at pixels. The last test draws nothing itself and
 * sends encoded action records through the dispatcher instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appdata/event_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "events/records/event_layout.h"
#include "objects/kinds/text_object.h"
#include "qvx/object_parts.h"
#include "player/objects/kinds/kind_fixture.h"
#include "runner/header/run_header_state.h"

namespace qvx::test {
namespace {

using player::TextOf;

constexpr std::uint16_t kTextKind = 3;
constexpr std::uint16_t kTextHandle = 4;
constexpr COLORREF kTextRed = RGB(220, 0, 0);

class TextObjectDisplay : public KindFixture {
 protected:
  // The definition has to be added before StartRun, and the object is created only after it, so
  // call this once per test. A negative number from Create becomes a null pointer.
  ObjectHeader* MakeText(const std::vector<tools::TextEntrySpec>& paragraphs, std::int32_t x, std::int32_t y,
                         std::int32_t width, std::int32_t height) {
    DefinitionSpec spec;
    spec.handle = kTextHandle;
    spec.kind = kTextKind;
    spec.objectFlags = kListedFlags;
    spec.kindData = tools::EncodeTextKindData(tools::StringWidth::Wide, paragraphs, width, height);
    AddDefinition(spec);
    StartRun();
    const std::int32_t number = Create(kTextHandle, -1, x, y);
    return number >= 0 ? Object(number) : nullptr;
  }
};

TEST_F(TextObjectDisplay, AParagraphIsDrawnInItsColourInsideTheRectangle) {
  ObjectHeader* text = MakeText({{0, 0, kTextRed, L"Hello"}}, 8, 68, 84, 22);
  Show(text);
  // Showing the text has also measured it, which clears the flag. The rectangle's far edges are 8
  // + 84 = 92 and 68 + 22 = 90.
  EXPECT_EQ(TextOf(*text).needsMeasuring, 0);
  EXPECT_TRUE(Contains(8, 68, 92, 90, kTextRed));
  EXPECT_FALSE(Contains(0, 0, kWindowWidth, 68, kTextRed));
  EXPECT_FALSE(Contains(0, 90, kWindowWidth, kWindowHeight, kTextRed));
}

TEST_F(TextObjectDisplay, AnEmptyDefinitionDrawsNothingUntilItHasItsOwnText) {
  ObjectHeader* text = MakeText({}, 8, 68, 84, 22);
  Show(text);
  EXPECT_FALSE(Contains(0, 0, kWindowWidth, kWindowHeight, kTextRed));
  TextOf(*text).colour = kTextRed;
  player::SetTextObjectText(*text, L"Own");
  // Storing the text does not select it: the paragraph number must also be switched to the
  // object's own text before the next Show.
  TextOf(*text).paragraph = player::kOwnTextParagraph;
  Show(text);
  EXPECT_TRUE(Contains(8, 68, 92, 90, kTextRed));
}

TEST_F(TextObjectDisplay, ABottomAlignedParagraphTallerThanItsRectangleStartsAboveIt) {
  // Six lines do not fit in 20 pixels. With the bottom edge held at 150 + 20 = 170, the surplus
  // lines run upwards past 150, and nothing red may appear below 170.
  ObjectHeader* text = MakeText({{0, 0x8, kTextRed, L"One\nTwo\nThree\nFour\nFive\nSix"}}, 40, 150, 100, 20);
  Show(text);
  EXPECT_EQ(text->height, 20) << "vertically aligned text keeps the display size";
  EXPECT_TRUE(Contains(40, 100, 140, 150, kTextRed)) << "lines above the rectangle's top";
  EXPECT_TRUE(Contains(40, 150, 140, 170, kTextRed));
  EXPECT_FALSE(Contains(0, 170, kWindowWidth, kWindowHeight, kTextRed));
}

TEST_F(TextObjectDisplay, ATopAlignedParagraphMeasuresToItsText) {
  ObjectHeader* text = MakeText({{0, 0, kTextRed, L"Hi"}}, 40, 40, 200, 100);
  Show(text);
  EXPECT_GT(text->width, 0);
  EXPECT_LT(text->width, 200);
  EXPECT_LT(text->height, 100);
}

TEST_F(TextObjectDisplay, ShowingAParagraphTwiceAtOnePlaceReusesTheObject) {
  MakeText({{0, 0, kTextRed, L"One"}, {0, 0, kTextRed, L"Two"}}, 8, 68, 84, 22);
  RunHeader& header = *frame.runHeader;
  header.state->events.actionsRunning = 1;
  const ObjectInfo* info = Info(kTextHandle);
  ASSERT_NE(info, nullptr);
  // Records name the object by its place in the run's info table, so the index is taken by pointer
  // difference.
  const auto index = static_cast<std::int16_t>(info - header.state->objectInfos);
  tools::PositionSpec place;
  place.x = 50;
  place.y = 120;
  // Action 81, or 82 with a flash interval.
  auto show = [&](std::int16_t paragraph, std::int32_t flash = -1) {
    std::vector<tools::ParameterSpec> parameters{
        tools::PositionParameter(9, place), tools::RawParameter(31, {static_cast<std::uint8_t>(paragraph), 0})};
    if (flash >= 0) parameters.push_back(tools::ExpressionParameter(22, tools::Tokens().Integer(flash)));
    const std::vector<std::uint8_t> bytes =
        tools::EncodeRecord(tools::Record(kTextKind, flash >= 0 ? 82 : 81, parameters), tools::StringWidth::Wide);
    std::vector<std::byte> record(bytes.size());
    std::memcpy(record.data(), bytes.data(), bytes.size());
    // The reference is written into the finished record, since the index is known only from the
    // running header.
    player::Store(record.data() + player::kRecordObjectReference, index);
    player::DispatchAction(header, record.data());
  };
  const std::int32_t before = header.liveObjects;
  show(1);
  ASSERT_EQ(header.liveObjects, before + 1);
  ObjectHeader* shown = nullptr;
  // The object from MakeText stands at (8, 68), so only the one created by the action matches (50,
  // 120).
  for (std::int32_t n = 0; n < header.objectCapacity; ++n) {
    ObjectHeader* object = header.objects[n].object;
    if (object && object->x == 50 && object->y == 120) shown = object;
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(TextOf(*shown).paragraph, 1);
  show(0, 300);
  EXPECT_EQ(header.liveObjects, before + 1) << "the object there is reused";
  EXPECT_EQ(TextOf(*shown).paragraph, 0);
  ASSERT_NE(SpriteOf(shown), nullptr);
  // The interval and its countdown both start at the 300 passed to action 82.
  EXPECT_EQ(SpriteOf(shown)->flashInterval, 300);
  EXPECT_EQ(SpriteOf(shown)->flashCountdown, 300);
  show(1);
  EXPECT_EQ(SpriteOf(shown)->flashInterval, 0) << "shown again, it stops flashing";
  EXPECT_EQ(TextOf(*shown).paragraph, 1);
}

}  // namespace
}  // namespace qvx::test
