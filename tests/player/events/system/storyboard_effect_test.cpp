// The frame effect as the storyboard changes and reports it: a blend's
// coefficient c (alpha 255 - 2c) against the RGBA coefficients 0xAARRGGBB
// of the other effects and of the effect object, and event colours
// 0x00BBGGRR with red and blue swapped on the way in and out.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "appdata/definition_chunks.h"
#include "objects/display/frame_effect.h"
#include "player/events/system/storyboard_fixture.h"
#include "qvx/effect.h"

namespace qvx::test {
namespace {


constexpr std::uint32_t kCoefficient = 0x1000;

// The frame's effect word and parameter.
struct Words {
  std::uint32_t word, parameter;
  bool operator==(const Words&) const = default;
};
::std::ostream& operator<<(::std::ostream& out, const Words& words) {
  return out << std::hex << "{0x" << words.word << ", 0x" << words.parameter << "}" << std::dec;
}

class StoryboardEffect : public StoryboardFixture {
 protected:
  StoryboardEffect() {
    // "Glow": a float, an image and an integer parameter.
    tools::EffectSpec glow;
    glow.name = "Glow";
    glow.source = "glow";
    glow.parameterTypes = {1, 3, 7};
    glow.parameterNames = {"strength", "texture", "steps"};
    const std::vector<std::uint8_t> bank = tools::EncodeEffectBank({glow});
    EXPECT_TRUE(AllocateBlock(bank.size(), bank_));
    if (bank_) std::memcpy(bank_, bank.data(), bank.size());
    application.effectBank = bank_;
    frame.frameEffect = pair_.data();
    frame.frameEffectSize = 8;
  }
  ~StoryboardEffect() override {
    player::FreeFrameEffect(frame);
    application.effectBank = nullptr;
    FreeBlock(bank_);
  }

  void SetWords(Words words) {
    std::memcpy(pair_.data(), &words.word, 4);
    std::memcpy(pair_.data() + 4, &words.parameter, 4);
    frame.effectSurfaceRecheck = 0;
  }
  Words WordsNow() const {
    Words words{};
    std::memcpy(&words.word, pair_.data(), 4);
    std::memcpy(&words.parameter, pair_.data() + 4, 4);
    return words;
  }
  // Effect 13 with an effect object of that coefficient.
  CEffectEx& UseObject(std::uint32_t coefficient) {
    SetWords({13, 0});
    Perform(32, {Text(L"Glow")});
    EXPECT_NE(frame.effect, nullptr);
    frame.effect->SetRGBACoefficient(coefficient);
    return *frame.effect;
  }

  std::uint8_t* bank_ = nullptr;
  std::array<std::uint8_t, 16> pair_{};
};

TEST_F(StoryboardEffect, InkEffectCarriesTheTransparencyAndColourAcross) {
  struct Case {
    Words before;
    const wchar_t* name;
    Words after;
  } cases[] = {
      // Blend coefficient 64 is alpha 127.
      {{1, 64}, L"Add", {9 | kCoefficient, 0x7FFFFFFF}},
      {{1, 0}, L"Add", {9 | kCoefficient, 0xFFFFFFFF}},
      {{1, 128}, L"Add", {9 | kCoefficient, 0x00FFFFFF}},
      // Back to a blend: (255 - alpha) / 2, 128 for alpha 0.
      {{9 | kCoefficient, 0x7FFFFFFF}, L"Blend", {1, 64}},
      {{9 | kCoefficient, 0x80112233}, L"Blend", {1, 63}},
      {{9 | kCoefficient, 0x00112233}, L"Blend", {1, 128}},
      // No coefficient at all reads as opaque white, and stays none.
      {{9, 0x12345678}, L"Blend", {1, 0}},
      {{9, 0x12345678}, L"Invert", {2, 0}},
      {{0, 0}, L"Mono", {10, 0}},
      {{9 | kCoefficient, 0x80112233}, L"Sub", {11 | kCoefficient, 0x80112233}},
      // An empty name is effect 0, keeping the coefficient.
      {{1, 64}, L"", {kCoefficient, 0x7FFFFFFF}},
      // The high half of the word stays.
      {{0x00050001, 64}, L"Add", {0x00050009 | kCoefficient, 0x7FFFFFFF}},
  };
  for (const Case& c : cases) {
    SetWords(c.before);
    Perform(32, {Text(c.name)});
    EXPECT_EQ(WordsNow(), c.after) << c.name << " from " << c.before;
    EXPECT_EQ(frame.effectSurfaceRecheck, 1) << c.name;
  }
  // A name neither built in nor in the bank changes nothing.
  SetWords({1, 64});
  Perform(32, {Text(L"Nope")});
  EXPECT_EQ(WordsNow(), (Words{1, 64}));
  EXPECT_EQ(frame.effectSurfaceRecheck, 0);
}

TEST_F(StoryboardEffect, TheEffectObjectTakesTheBlendAndGivesItBack) {
  SetWords({1, 64});
  Perform(32, {Text(L"glow")});
  EXPECT_EQ(WordsNow().word, 13u);
  ASSERT_NE(frame.effect, nullptr);
  EXPECT_EQ(frame.effect->GetRGBACoefficient(), 0x7FFFFFFFu) << "alpha 127";
  frame.effect->SetRGBACoefficient(0x7F123456);
  Perform(32, {Text(L"Blend")});
  EXPECT_EQ(WordsNow(), (Words{1, 64}));
  EXPECT_EQ(frame.effect, nullptr) << "the object went with its effect";
  // From an object to another effect: the object's coefficient.
  UseObject(0x40ABCDEF);
  Perform(32, {Text(L"Add")});
  EXPECT_EQ(WordsNow(), (Words{9 | kCoefficient, 0x40ABCDEF}));
  EXPECT_EQ(frame.effect, nullptr);
}

TEST_F(StoryboardEffect, TransparencyOfEachKindOfEffect) {
  struct Case {
    Words before;
    std::int32_t transparency;
    Words after;
  } cases[] = {
      // A blend turns into effect 0 with a coefficient; 0 turns it off.
      {{1, 64}, 0, {0, 0}},
      {{1, 64}, 100, {kCoefficient, 0x9BFFFFFF}},
      {{1 | 0x00050000, 64}, 100, {0x00050000 | kCoefficient, 0x9BFFFFFF}},
      {{9 | kCoefficient, 0x80112233}, 55, {9 | kCoefficient, 0xC8112233}},
      {{9, 0x12345678}, 55, {9 | kCoefficient, 0xC8FFFFFF}},
      // Effect 0 left opaque and white is no effect.
      {{0, 0}, 0, {0, 0}},
      {{kCoefficient, 0x80FFFFFF}, 0, {0, 0}},
      {{9, 0}, 0, {9 | kCoefficient, 0xFFFFFFFF}},
      // Clamped to 0..255.
      {{0, 0}, 300, {kCoefficient, 0x00FFFFFF}},
      {{0, 0}, -5, {0, 0}},
  };
  for (const Case& c : cases) {
    SetWords(c.before);
    Perform(35, {Number(c.transparency)});
    EXPECT_EQ(WordsNow(), c.after) << c.transparency << " from " << c.before;
  }
  CEffectEx& object = UseObject(0x7F102030);
  Perform(35, {Number(0)});
  EXPECT_EQ(object.GetRGBACoefficient(), 0xFF102030u);
  Perform(35, {Number(255)});
  EXPECT_EQ(object.GetRGBACoefficient(), 0x00102030u);
}

TEST_F(StoryboardEffect, ColourOfEachKindOfEffectSwapsRedAndBlue) {
  struct Case {
    Words before;
    std::uint32_t colour;  // 0x00BBGGRR
    Words after;
  } cases[] = {
      {{1, 64}, 0x000000FF, {kCoefficient, 0x7FFF0000}},
      {{1, 0}, 0x00FF0000, {kCoefficient, 0xFF0000FF}},
      // Opaque white over a blend is no effect.
      {{1, 0}, 0x00FFFFFF, {0, 0}},
      {{1, 0}, 0xAAFFFFFF, {0, 0}},
      {{1, 64}, 0x00FFFFFF, {kCoefficient, 0x7FFFFFFF}},
      {{9 | kCoefficient, 0x80112233}, 0x00563412, {9 | kCoefficient, 0x80123456}},
      {{9, 0x12345678}, 0x0000FF00, {9 | kCoefficient, 0xFF00FF00}},
      {{0, 0}, 0x00FFFFFF, {0, 0}},
      {{0, 0}, 0x00FFFFFE, {kCoefficient, 0xFFFEFFFF}},
  };
  for (const Case& c : cases) {
    SetWords(c.before);
    Perform(36, {tools::WordParameter(24, static_cast<std::int32_t>(c.colour))});
    EXPECT_EQ(WordsNow(), c.after) << std::hex << c.colour << " from " << c.before;
  }
  CEffectEx& object = UseObject(0x7F102030);
  Perform(36, {tools::WordParameter(24, 0x000000FF)});
  EXPECT_EQ(object.GetRGBACoefficient(), 0x7FFF0000u);
}

TEST_F(StoryboardEffect, ExpressionsReportTransparencyAndColour) {
  struct Case {
    Words words;
    std::int32_t transparency;
    std::int32_t colour;
  } cases[] = {
      {{1, 64}, 128, 0xFFFFFF},
      {{1, 128}, 255, 0xFFFFFF},
      {{1, 0}, 0, 0xFFFFFF},
      {{9 | kCoefficient, 0x80112233}, 127, 0x332211},
      {{9 | kCoefficient, 0x00FFFFFF}, 255, 0xFFFFFF},
      {{9, 0x80112233}, 0, 0xFFFFFF},
      {{13, 0x40563412}, 191, 0x123456},
  };
  for (const Case& c : cases) {
    SetWords(c.words);
    EXPECT_EQ(Integer(16), c.transparency) << c.words;
    EXPECT_EQ(Integer(17), c.colour) << c.words;
  }
  UseObject(0x7F102030);
  EXPECT_EQ(Integer(16), 128);
  EXPECT_EQ(Integer(17), 0x302010);
  // What an action sets, the expressions give back.
  player::FreeFrameEffect(frame);
  SetWords({0, 0});
  Perform(35, {Number(100)});
  Perform(36, {tools::WordParameter(24, 0x00ABCDEF)});
  EXPECT_EQ(Integer(16), 100);
  EXPECT_EQ(Integer(17), 0x00ABCDEF);
  // Without an effect word pair.
  frame.frameEffect = nullptr;
  EXPECT_EQ(Integer(16), 0);
  EXPECT_EQ(Integer(17), 0xFFFFFF);
}

TEST_F(StoryboardEffect, EffectObjectParametersByName) {
  CEffectEx& object = UseObject(0xFFFFFFFF);
  Perform(33, {Text(L"STRENGTH"), tools::ExpressionParameter(22, tools::Tokens().Double(2.5))});
  Perform(33, {Text(L"steps"), Number(4)});
  Perform(33, {Text(L"nope"), Number(9)});
  EXPECT_EQ(object.GetParamFloat(0), 2.5f);
  EXPECT_EQ(object.GetParamInt(2), 4);
  auto parameter = [&](const wchar_t* name) {
    tools::Tokens tokens;
    tokens.System(kStoryboard, 18).String(name).Close();
    return Evaluate(tokens, -1);
  };
  const RunValue strength = parameter(L"strength");
  ASSERT_EQ(strength.type, kRunValueDouble);
  EXPECT_EQ(strength.real, 2.5);
  const RunValue steps = parameter(L"Steps");
  ASSERT_EQ(steps.type, kRunValueInteger);
  EXPECT_EQ(steps.integer, 4);
  const RunValue none = parameter(L"nope");
  ASSERT_EQ(none.type, kRunValueInteger);
  EXPECT_EQ(none.integer, 0);
  // Another effect has no parameters.
  player::FreeFrameEffect(frame);
  SetWords({1, 64});
  EXPECT_EQ(parameter(L"strength").integer, 0);
}

TEST_F(StoryboardEffect, TheEffectObjectIsMadeFromTheStoredRecordAtItsFirstUse) {
  // The pair, then the record: bank entry 0 without values.
  SetWords({13, 0x40FFFFFF});
  frame.frameEffectSize = 16;
  EXPECT_EQ(frame.effect, nullptr);
  EXPECT_EQ(Integer(16), 191);
  ASSERT_NE(frame.effect, nullptr);
  EXPECT_EQ(frame.effect->GetRGBACoefficient(), 0x40FFFFFFu);
}

}  // namespace
}  // namespace qvx::test
