// The expressions every object kind shares, evaluated through the
// evaluator and the kind's dispatcher as an event would: fields read from
// the object the token names, arguments read from the sub-expressions
// after the token, 0 (or "") without an object.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <memory>
#include <vector>

#include "appdata/bank_chunks.h"
#include "events/common/common_expressions.h"
#include "player/events/common/common_fixture.h"
#include "qvx/effect.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/physics_engine.h"
#include "support/media_app_holder.h"

namespace qvx::test {
namespace {

using tools::Tokens;

// Each test evaluates a token stream against one active instance, number 3 at (120, 80), and
// changes that object's parts directly between evaluations. The helpers build the stream and pass
// `info_`, which Evaluate writes into the object tokens.
class CommonExpressions : public CommonFixture {
 protected:
  CommonExpressions() {
    info_ = AddInfo(kActive);
    object_ = &AddActive(info_, 3, 120, 80);
    // The box follows from position, hot spot and size: left 120 - 4 = 116, right 116 + 30 = 146,
    // top 80 - 6 = 74, bottom 74 + 20 = 94.
    object_->hotSpotX = 4;
    object_->hotSpotY = 6;
    object_->width = 30;
    object_->height = 20;
    // The object only points at the fixture's array, so `valueCount` must not exceed its two
    // elements.
    Values(*object_).values = values_;
    Values(*object_).valueCount = 2;
    values_[0] = RunValue{kRunValueInteger, 0, {}};
    values_[0].integer = 42;
    values_[1] = RunValue{kRunValueDouble, 0, {}};
    values_[1].real = 2.5;
  }

  RunValue Of(std::int16_t number) { return Evaluate(Tokens().Object(kActive, number, 100), info_); }
  std::int32_t IntegerOf(std::int16_t number) {
    const RunValue value = Of(number);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; a wrong type is
    // reported and the integer is still returned.
    EXPECT_EQ(value.type, kRunValueInteger) << number;
    return value.integer;
  }
  // An expression of arguments, the token first.
  RunValue WithArguments(std::int16_t number, std::initializer_list<std::int32_t> arguments) {
    // No opening parenthesis is written: the token itself starts its argument list. {103, 104}
    // becomes token, 103, separator, 104, close.
    Tokens tokens;
    tokens.Object(kActive, number, 100);
    bool first = true;
    for (const std::int32_t argument : arguments) {
      if (!first) tokens.Separator();
      tokens.Integer(argument);
      first = false;
    }
    tokens.Close();
    return Evaluate(tokens, info_);
  }

  // Expression 29 with the parameter's name.
  RunValue EffectParameter(const wchar_t* name) {
    Tokens tokens;
    tokens.Object(kActive, 29, 100).String(name).Close();
    return Evaluate(tokens, info_);
  }

  std::int16_t info_ = 0;
  ObjectHeader* object_ = nullptr;
  RunValue values_[2]{};
};

// A physics movement's link that answers the angle query with `answer`
// and notes the angles it was asked with.
class AnsweringLink final : public CPhysicsMovementLink {
 public:
  void SetAngle(float) override {}
  float GetAngle(float ownAngle) override {
    // The angle passed in is the object's own, kept so a test can check both how often the link
    // was asked and with what.
    asked.push_back(ownAngle);
    return answer;
  }
  // Until a test sets it, the link gives the value that means no answer.
  float answer = kNoPhysicsAngle;
  std::vector<float> asked;
};

TEST_F(CommonExpressions, PositionAndBoxFieldsOfTheObject) {
  struct Case {
    std::int16_t number;
    std::int32_t expected;
  } cases[] = {{1, 80}, {11, 120}, {7, 116}, {8, 146}, {9, 74}, {10, 94}, {40, 30}, {41, 20}, {23, 1}};
  // 23 reports the layer counted from one, so layer 0 is expected as 1.
  object_->layer = 0;
  for (const Case& c : cases) EXPECT_EQ(IntegerOf(c.number), c.expected) << c.number;
  // The fixed value: creation number (slot 3 + 1) high, number low.
  EXPECT_EQ(IntegerOf(12), (4 << 16) | 3);
}

TEST_F(CommonExpressions, AnObjectInfoWithoutInstancesGivesZeroesAndEmptyStrings) {
  const std::int16_t empty = AddInfo(kActive);
  // 23 gives 1 for an object on layer 0, so the 0 expected here also shows that no layer was read
  // and raised by one.
  for (const std::int16_t number : {1, 2, 6, 11, 12, 23, 40}) {
    const RunValue value = Evaluate(Tokens().Object(kActive, number, 101), empty);
    EXPECT_EQ(value.type, kRunValueInteger);
    EXPECT_EQ(value.integer, 0) << number;
  }
  const RunValue name = Evaluate(Tokens().Object(kActive, 44, 101), empty);
  // The type must be right before `text` is read as a pointer, so a mismatch ends the test here.
  ASSERT_EQ(name.type, kRunValueText);
  EXPECT_STREQ(name.text, L"");
  // 15 needs no instance: it counts them.
  EXPECT_EQ(Evaluate(Tokens().Object(kActive, 15, 101), empty).integer, 0);
  EXPECT_EQ(IntegerOf(15), 1);
}

TEST_F(CommonExpressions, ValuesByConstantIndexStayInsideTheValues) {
  // The index travels inside the token here, so there is no argument list to close.
  EXPECT_EQ(Evaluate(Tokens().ObjectAtIndex(kActive, 16, 100, 0), info_).integer, 42);
  const RunValue real = Evaluate(Tokens().ObjectAtIndex(kActive, 16, 100, 1), info_);
  ASSERT_EQ(real.type, kRunValueDouble);
  EXPECT_EQ(real.real, 2.5);
  // Index 40 of values never extended, and a negative index: integer 0.
  for (const std::int16_t index : {2, 40, -1}) {
    // 2 is the first index past `valueCount`, so it checks the exact bound.
    const RunValue value = Evaluate(Tokens().ObjectAtIndex(kActive, 16, 100, index), info_);
    EXPECT_EQ(value.type, kRunValueInteger);
    EXPECT_EQ(value.integer, 0) << index;
  }
  // A token without its index reads none.
  EXPECT_EQ(Evaluate(Tokens().Object(kActive, 16, 100), info_).integer, 0);
}

TEST_F(CommonExpressions, ValuesAndStringsByComputedIndex) {
  EXPECT_EQ(WithArguments(30, {0}).integer, 42);
  for (const std::int32_t index : {-1, 2, 1000000}) EXPECT_EQ(WithArguments(30, {index}).integer, 0) << index;
  wchar_t name[] = L"gem";
  // 9 is the last string index; 10 below already gives the empty string.
  Values(*object_).strings[9] = name;
  EXPECT_STREQ(WithArguments(31, {9}).text, L"gem");
  EXPECT_STREQ(Evaluate(Tokens().ObjectAtIndex(kActive, 19, 100, 9), info_).text, L"gem");
  // Index 0 is within range but was given no string here, and it reads as empty just as the
  // indexes outside do.
  for (const std::int32_t index : {-1, 0, 10}) EXPECT_STREQ(WithArguments(31, {index}).text, L"") << index;
  // `name` is local to this test while the object outlives it, so the pointer is taken back.
  Values(*object_).strings[9] = nullptr;
}

TEST_F(CommonExpressions, FlagNumbersOfAnySignWrapToThirtyTwo) {
  // Bits 31 and 1 are set. The low five bits of the number choose the flag: -1 gives 31, 33 and
  // -31 give 1, -32 gives 0.
  Values(*object_).alterableFlags = 1u << 31 | 1u << 1;
  struct Case {
    std::int32_t n;
    std::int32_t expected;
  } cases[] = {{1, 1}, {31, 1}, {-1, 1}, {33, 1}, {-31, 1}, {0, 0}, {32, 0}, {-32, 0}};
  for (const Case& c : cases) EXPECT_EQ(WithArguments(13, {c.n}).integer, c.expected) << c.n;
}

TEST_F(CommonExpressions, ArgumentsAreReadAndTheStreamGoesOnAfterThem) {
  // 13(1) + 5: the stream after the closing parenthesis still counts.
  Values(*object_).alterableFlags = 2;
  Tokens tokens;
  tokens.Object(kActive, 13, 100).Integer(1).Close().Operator(player::kOperatorAdd).Integer(5);
  // Flags of 2 have bit 1 set, so 13(1) is 1 and the sum 6. Stopping before the parenthesis or
  // reading past it would lose the addition.
  EXPECT_EQ(Evaluate(tokens, info_).integer, 6);
}

TEST_F(CommonExpressions, DistanceAndAngleToAPoint) {
  object_->x = 100;
  object_->y = 100;
  // The offsets are 3 and 4, so the distance is the root of 9 + 16, which is 5.
  EXPECT_EQ(WithArguments(32, {103, 104}).integer, 5);
  EXPECT_EQ(WithArguments(32, {100, 100}).integer, 0);
  struct Case {
    std::int32_t x, y, expected;
  } cases[] = {{200, 100, 0}, {100, 0, 90}, {0, 100, 180}, {100, 200, 270}, {200, 0, 45}, {200, 200, 315}};
  // Angles run counterclockwise from the right although y grows downward: (100, 0) lies above the
  // object and gives 90, (100, 200) below it gives 270.
  for (const Case& c : cases) EXPECT_EQ(WithArguments(33, {c.x, c.y}).integer, c.expected) << c.x << "," << c.y;
}

TEST_F(CommonExpressions, InkCoefficients) {
  // Semi-transparency, alpha and colour coefficient of ink words
  // (effect, parameter), computed by hand.
  struct Case {
    std::uint32_t ink;
    std::uintptr_t parameter;
    std::int32_t semi, alpha, colour;
  } cases[] = {
      {1, 128, 128, 255, 0xFFFFFF},                 // blend, fully transparent
      {1, 0, 0, 0, 0xFFFFFF},                       // blend, opaque
      {1, 64, 64, 128, 0xFFFFFF},                   // 255 - (255 - 128)
      {0x1000, 0x00102030u, 128, 255, 0x302010},    // coefficient, top byte 0
      {0x1000, 0xFF302010u, 0, 0, 0x102030},        // top byte 255
      {0x1000, 0x7F00FF00u, 64, 128, 0x00FF00},     // (255 - 127) >> 1
      {0, 0x12345678u, 0, 0, 0xFFFFFF},             // no coefficient in use
      {0x1000, 0x01FFFFFFu, 127, 254, 0xFFFFFF},    // white stays white
  };
  for (const Case& c : cases) {
    // Semi-transparency is half the alpha except at the end: alpha 254 gives 127, but 255 gives
    // 128 where a plain shift would give 127.
    EXPECT_EQ(player::SemiTransparencyOfInk(c.ink, c.parameter), c.semi) << std::hex << c.ink << " " << c.parameter;
    EXPECT_EQ(player::AlphaCoefficientOfInk(c.ink, c.parameter), c.alpha) << std::hex << c.ink << " " << c.parameter;
    // The coefficient keeps red in the high byte and the result keeps it in the low one, so
    // 0x102030 turns into 0x302010.
    EXPECT_EQ(player::ColourCoefficientOfInk(c.ink, c.parameter), c.colour) << std::hex << c.ink << " " << c.parameter;
  }
  // Through the object: red 16, green 32, blue 48 give 48 * 65536 + 32 * 256 + 16.
  Sprite(*object_).ink = 0x1000;
  Sprite(*object_).inkParameter = 0x00102030u;
  EXPECT_EQ(IntegerOf(28), 48 * 65536 + 32 * 256 + 16);
  Sprite(*object_).ink = 0;
  // The parameter still holds the old coefficient, but without the ink flag it is ignored and the
  // answer is white.
  EXPECT_EQ(IntegerOf(28), 0xFFFFFF);
}

TEST_F(CommonExpressions, ScalesAndAngleOfTheActiveKindAreDoubles) {
  // These values are exact in binary, so widening float to double loses nothing and plain equality
  // works.
  Motion(*object_).scaleX = 1.5f;
  Motion(*object_).scaleY = 0.25f;
  Motion(*object_).angle = 270.0f;
  const RunValue x = Of(81), y = Of(82), angle = Of(83);
  ASSERT_EQ(x.type, kRunValueDouble);
  EXPECT_EQ(x.real, 1.5);
  EXPECT_EQ(y.real, 0.25);
  EXPECT_EQ(angle.real, 270.0);
}

TEST_F(CommonExpressions, MovementFieldsWithoutAPlugin) {
  Motion(*object_).speed = 35;
  Motion(*object_).direction = 12;
  Animation(*object_).frame = 3;
  Animation(*object_).animationNumber = 6;
  ObjectMovement& movement = *MovementOf(object_);
  // Acceleration, deceleration and index lie in the movement part, while speed and direction above
  // lie in the motion part.
  movement.acceleration = 7;
  movement.deceleration = 9;
  movement.index = 2;
  struct Case {
    std::int16_t number;
    std::int32_t expected;
  } cases[] = {{2, 3}, {3, 35}, {4, 7}, {5, 9}, {6, 12}, {14, 6}, {18, 2}, {24, 0}};
  for (const Case& c : cases) EXPECT_EQ(IntegerOf(c.number), c.expected) << c.number;
  // Not moved by a physics movement: the physics queries answer 0.
  EXPECT_EQ(IntegerOf(35), 0);
  // 38 keeps its double type even when there is no physics movement to ask, unlike 35, which gives
  // an integer.
  EXPECT_EQ(Of(38).type, kRunValueDouble);
  EXPECT_EQ(Of(38).real, 0.0);
}

TEST_F(CommonExpressions, TheAngleOfAPhysicsBodyIsWhatItsLinkReports) {
  Motion(*object_).angle = 270.0f;
  AnsweringLink link;
  // The movement instance keeps only the pointer, so changing `link.answer` later affects the next
  // evaluation.
  MoveWithPhysics(*object_, &link);
  struct Case {
    float answer;
    // Floats of this size are 8 apart, and the neighbour of the no-answer value must still count,
    // so that value has to be matched exactly, not by a range.
    double expected;
  } cases[] = {
      {45.5f, 45.5},
      {kNoPhysicsAngle, 270.0},  // no answer: the object's own
      {123456800.0f, 123456800.0},  // the float after it is an answer
      {std::numeric_limits<float>::quiet_NaN(), 270.0},
      {std::numeric_limits<float>::infinity(), 270.0},
  };
  for (const Case& c : cases) {
    link.answer = c.answer;
    const RunValue angle = Of(83);
    ASSERT_EQ(angle.type, kRunValueDouble);
    EXPECT_EQ(angle.real, c.expected) << c.answer;
  }
  // One question per case, each with the object's own angle, including the cases whose answer is
  // then discarded.
  EXPECT_EQ(link.asked, std::vector<float>(5, 270.0f));
  // A link without operations answers nothing.
  const std::uint32_t bare[8] = {};
  // The words are all zero, so the link has no operations table to call and the object's own angle
  // stands.
  MoveWithPhysics(*object_, bare);
  EXPECT_EQ(Of(83).real, 270.0);
}

TEST_F(CommonExpressions, EffectParametersByNameFromTheEffectObject) {
  // Names as the effect keeps them: UTF-8, "Wärme" included.
  static constexpr char kNames[] = "Alpha\0W\xC3\xA4rme\0Count";
  // One type per name, in the same order; the setters below use that position as their index.
  static constexpr std::uint8_t kTypes[] = {kEffectParameterFloat, kEffectParameterFloat, kEffectParameterInteger};
  const std::unique_ptr<CEffectEx, void (*)(CEffectEx*)> effect(NewEffect(), DeleteEffect);
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->Initialize("fx", 1, 0, 3, kNames, kTypes), 1);
  effect->SetParamFloat(0, 0.25f);
  effect->SetParamFloat(1, -1.5f);
  effect->SetParamInt(2, 7);
  Sprite(*object_).ink = 13;
  // The ink parameter carries the effect's address only while the ink is 13; with other inks the
  // same field is a number.
  Sprite(*object_).inkParameter = reinterpret_cast<std::uintptr_t>(effect.get());
  struct Case {
    const wchar_t* name;
    std::int32_t type;
    double value;
  } cases[] = {
      {L"alpha", kRunValueDouble, 0.25},
      {L"W\u00E4rme", kRunValueDouble, -1.5},
      {L"Count", kRunValueInteger, 7},
      {L"Beta", kRunValueInteger, 0},
      {L"", kRunValueInteger, 0},
  };
  for (const Case& c : cases) {
    // "alpha" finds "Alpha", so case does not matter; an unknown or empty name gives integer 0.
    const RunValue value = EffectParameter(c.name);
    ASSERT_EQ(value.type, c.type) << c.name;
    EXPECT_EQ(value.type == kRunValueDouble ? value.real : value.integer, c.value) << c.name;
  }
  // Only an object drawn with an effect object has them.
  Sprite(*object_).ink = 1;
  // The parameter still holds the effect's address, yet ink 1 means it must not be followed.
  EXPECT_EQ(EffectParameter(L"Count").integer, 0);
  Sprite(*object_).ink = 13;
  // Ink 13 with a null effect must give 0 as well.
  Sprite(*object_).inkParameter = 0;
  const RunValue none = EffectParameter(L"Count");
  EXPECT_EQ(none.type, kRunValueInteger);
  EXPECT_EQ(none.integer, 0);
}

TEST_F(CommonExpressions, PixelColourOfTheCurrentImage) {
  MediaAppHolder app;
  SetMediaAppDisplayMode(app, kMode32Bit);
  // Evaluation looks images up through the header, so it needs the application for as long as this
  // test runs.
  header.mediaApp = app;
  // An 8 x 6 image of one colour with a block from (5, 1) to (7, 3) of
  // another.
  std::vector<std::uint8_t> pixels = tools::SolidPixels(8, 6, RGB(0x10, 0x20, 0x30));
  // The right and bottom edges of a RECT are exclusive: (6, 2) is the last painted pixel and (7,
  // 3) is already background.
  tools::PaintPixels(pixels, 8, 6, RECT{5, 1, 7, 3}, RGB(0xC0, 0x80, 0x40));
  const std::int32_t image = AddImage(app, 8, 6, 0, 0, 0, 0, RGB(1, 2, 3), kMode24Bit, pixels.data(), nullptr);
  ASSERT_GT(image, 0);
  Motion(*object_).image = image;
  struct Case {
    // Colours have red in the low byte, so RGB(0x10, 0x20, 0x30) is 0x302010. Column 8 and row 6
    // are the first outside the image and give 0.
    std::int32_t x, y, colour;
  } cases[] = {
      {0, 0, 0x302010},  {5, 1, 0x4080C0}, {6, 2, 0x4080C0}, {7, 3, 0x302010},
      {7, 5, 0x302010},  {8, 0, 0},        {0, 6, 0},        {-1, 0, 0},
  };
  for (const Case& c : cases) {
    const RunValue value = WithArguments(80, {c.x, c.y});
    ASSERT_EQ(value.type, kRunValueInteger);
    EXPECT_EQ(value.integer, c.colour) << c.x << "," << c.y;
  }
  // No current image, or no image of that number: 0.
  Motion(*object_).image = -1;
  EXPECT_EQ(WithArguments(80, {0, 0}).integer, 0);
  Motion(*object_).image = image + 50;
  EXPECT_EQ(WithArguments(80, {0, 0}).integer, 0);
  DeleteImage(app, image);
  // `app` ends with this test, before the header does, so the pointer is cleared.
  header.mediaApp = nullptr;
}

}  // namespace
}  // namespace qvx::test
