// How the ink actions move an object's ink word and parameter between
// semi-transparency, coefficients, named inks and effect objects, with and
// without a display driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "appdata/definition_chunks.h"
#include "events/dispatch/dispatchers.h"
#include "player/events/common/common_fixture.h"
#include "qvx/effect.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "shell/program_state.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::RawParameter;
using tools::Record;
using tools::StringParameter;
using tools::Tokens;

constexpr std::uint32_t kCoefficient = 0x1000;
constexpr std::uint32_t kTransparentInk = 0x10000000;
constexpr std::uint16_t kOwnsEffect = 0x40;

class InkActions : public CommonFixture {
 protected:
  InkActions() {
    info_ = AddInfo(kActive);
    object_ = &AddActive(info_, 4);
    header.application = &application_;
    Events().actionsRunning = 1;
    saved_ = player::Globals().displayMode;
  }
  ~InkActions() override {
    FreeMemory(&application_.effectBank);
    player::Globals().displayMode = saved_;
    if ((Ink().ink & 0xFFF) == 13) DeleteEffect(reinterpret_cast<CEffectEx*>(Ink().inkParameter));
  }
  void Driver(bool on) {
    player::Globals().displayMode = on ? static_cast<std::uint16_t>(kModeDisplayDriver) : std::uint16_t{0};
  }
  void Run(const tools::RecordSpec& spec) {
    NextActionRun();
    std::vector<std::byte>& record = RecordOf(spec, info_);
    player::DispatchAction(header, record.data());
  }
  void RunWithInteger(std::int16_t number, std::int32_t value) {
    Run(Record(kActive, number, {ExpressionParameter(22, std::move(Tokens().Integer(value)))}));
  }
  void SetInk(std::uint32_t ink, std::uintptr_t parameter) {
    Ink().ink = ink;
    Ink().inkParameter = parameter;
    Motion(*object_).changed = 0;
  }
  ObjectSprite& Ink() { return Sprite(*object_); }
  // An effect object of the object's own with that coefficient.
  CEffectEx* GiveEffect(std::uint32_t coefficient) {
    CEffectEx* effect = NewEffect();
    EXPECT_NE(effect, nullptr);
    if (effect) effect->SetRGBACoefficient(coefficient);
    SetInk(13, reinterpret_cast<std::uintptr_t>(effect));
    Ink().visibility |= kOwnsEffect;
    return effect;
  }

  std::int16_t info_ = 0;
  ObjectHeader* object_ = nullptr;
  ApplicationRecord application_{};
  std::uint16_t saved_ = 0;
};

TEST_F(InkActions, SemiTransparencyFollowsTheDisplay) {
  struct Case {
    bool driver;
    std::uint32_t ink;
    std::uint32_t parameter;
    std::int32_t value;
    std::uint32_t inkAfter;
    std::uint32_t parameterAfter;
  } const cases[] = {
      // Semi-transparent: a coefficient under a driver, else the value.
      {true, 1, 10, 64, kCoefficient, 0x7FFFFFFF},
      {false, 1, 10, 64, 1, 64},
      // Clamped to 0 to 128; 128 is alpha 0, 0 opaque.
      {false, 1, 10, 500, 1, 128},
      {true, 1, 10, 500, kCoefficient, 0x00FFFFFF},
      {true, 1, 10, -3, kCoefficient, 0xFFFFFFFF},
      // Another effect: under a driver it takes a white coefficient, or
      // keeps the colour of the one it has; without, it becomes blended.
      {true, 9, 0, 64, 9 | kCoefficient, 0x7FFFFFFF},
      {true, 9 | kCoefficient, 0x40123456, 32, 9 | kCoefficient, 0xBF123456},
      {false, 9 | kCoefficient, 0x40123456, 32, 1, 32},
      // The library's flags above the low half stay.
      {false, kTransparentInk | 2, 0, 16, kTransparentInk | 1, 16},
      {true, kTransparentInk | 1, 0, 16, kTransparentInk | kCoefficient, 0xDFFFFFFF},
  };
  for (const Case& c : cases) {
    Driver(c.driver);
    SetInk(c.ink, c.parameter);
    RunWithInteger(39, c.value);
    EXPECT_EQ(Ink().ink, c.inkAfter) << c.driver << " " << std::hex << c.ink << " " << std::dec << c.value;
    EXPECT_EQ(Ink().inkParameter, c.parameterAfter) << c.driver << " " << std::hex << c.ink << " " << std::dec
                                                    << c.value;
    EXPECT_EQ(Motion(*object_).changed, 1);
  }
}

TEST_F(InkActions, SemiTransparencyOfAnEffectObjectIsItsAlpha) {
  CEffectEx* effect = GiveEffect(0xFF123456);
  Driver(false);
  RunWithInteger(39, 64);
  EXPECT_EQ(Ink().ink, 13u);
  EXPECT_EQ(effect->GetRGBACoefficient(), 0x7F123456u);
  DeleteEffect(effect);
  // Without an effect object nothing changes.
  SetInk(13, 0);
  RunWithInteger(39, 64);
  EXPECT_EQ(Ink().ink, 13u);
  EXPECT_EQ(Ink().inkParameter, 0u);
}

// A named ink keeps the blend as a coefficient; back to semi-transparency
// the coefficient's alpha gives it again.
TEST_F(InkActions, ANamedEffectAndBackKeepTheBlend) {
  SetInk(1, 32);
  Run(Record(kActive, 63, {StringParameter(L"Add")}));
  EXPECT_EQ(Ink().ink, 9 | kCoefficient);
  EXPECT_EQ(Ink().inkParameter >> 24, 191u);
  EXPECT_EQ(Ink().inkParameter & 0xFFFFFF, 0xFFFFFFu);
  Run(Record(kActive, 63, {StringParameter(L"blend")}));
  EXPECT_EQ(Ink().ink, 1u);
  EXPECT_EQ(Ink().inkParameter, 32u);

  // An ink without a coefficient: plain, and opaque once blended.
  SetInk(kTransparentInk | 2, 77);
  Run(Record(kActive, 63, {StringParameter(L"XOR")}));
  EXPECT_EQ(Ink().ink, kTransparentInk | 3);
  EXPECT_EQ(Ink().inkParameter, 0u);
  Run(Record(kActive, 63, {StringParameter(L"Blend")}));
  EXPECT_EQ(Ink().inkParameter, 0u);
  // Fully transparent: the coefficient has alpha 0, which reads back as 128.
  SetInk(1, 128);
  Run(Record(kActive, 63, {StringParameter(L"OR")}));
  EXPECT_EQ(Ink().inkParameter, 0x00FFFFFFu);
  Run(Record(kActive, 63, {StringParameter(L"Blend")}));
  EXPECT_EQ(Ink().inkParameter, 128u);
  // A name neither built in nor in the (empty) effect bank changes nothing.
  Run(Record(kActive, 63, {StringParameter(L"Glow")}));
  EXPECT_EQ(Ink().ink, 1u);
  EXPECT_EQ(Ink().inkParameter, 128u);
}

// Replacing an effect object takes its coefficient and gives it up.
TEST_F(InkActions, AnEffectObjectReplacedGivesItsCoefficientAndOwnership) {
  GiveEffect(0x80FFFFFF);
  Run(Record(kActive, 63, {StringParameter(L"Sub")}));
  EXPECT_EQ(Ink().ink, 11 | kCoefficient);
  EXPECT_EQ(Ink().inkParameter, 0x80FFFFFFu);
  EXPECT_EQ(Ink().visibility & kOwnsEffect, 0);

  GiveEffect(0x80FFFFFF);
  Run(Record(kActive, 38, {RawParameter(0, {1, 0, 40, 0})}));
  EXPECT_EQ(Ink().ink, 1u);
  EXPECT_EQ(Ink().inkParameter, 40u);
  EXPECT_EQ(Ink().visibility & kOwnsEffect, 0);
}

TEST_F(InkActions, SetInkEffectReplacesTheLowHalf) {
  struct Case {
    std::uint32_t ink;
    std::int16_t code;
    std::int16_t parameter;
    std::uint32_t inkAfter;
    std::uint32_t parameterAfter;
  } const cases[] = {
      {1, 2, 50, 2, 0},
      {9 | kCoefficient, 1, 50, 1, 50},
      {kTransparentInk | 1, 0, 50, kTransparentInk, 0},
      // A negative code stays in the low half.
      {kTransparentInk, -1, 0, kTransparentInk | 0xFFFF, 0},
  };
  for (const Case& c : cases) {
    SetInk(c.ink, 0x1234);
    const auto code = static_cast<std::uint16_t>(c.code);
    const auto parameter = static_cast<std::uint16_t>(c.parameter);
    Run(Record(kActive, 38,
               {RawParameter(0, {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8),
                                 static_cast<std::uint8_t>(parameter), static_cast<std::uint8_t>(parameter >> 8)})}));
    EXPECT_EQ(Ink().ink, c.inkAfter) << c.code;
    EXPECT_EQ(Ink().inkParameter, c.parameterAfter) << c.code;
  }
}

TEST_F(InkActions, CoefficientsTakeAlphaAndColour) {
  struct Case {
    std::int16_t number;
    std::uint32_t ink;
    std::uint32_t parameter;
    std::int32_t value;
    std::uint32_t inkAfter;
    std::uint32_t parameterAfter;
  } const cases[] = {
      // Alpha coefficient: 255 - v becomes the alpha, v clamped to 0..255.
      {65, 1, 32, 64, kCoefficient, 0xBFFFFFFF},
      {65, 1, 32, 300, kCoefficient, 0x00FFFFFF},
      {65, 9, 0, 0, 9 | kCoefficient, 0xFFFFFFFF},
      {65, 9 | kCoefficient, 0x12345678, 255, 9 | kCoefficient, 0x00345678},
      // Colour coefficient: red and blue bytes exchanged; the alpha of a
      // semi-transparency, the one kept, or opaque.
      {66, 1, 32, 0x00112233, kCoefficient, 0xBF332211},
      {66, 9 | kCoefficient, 0x40FFFFFF, 0x00112233, 9 | kCoefficient, 0x40332211},
      {66, 9, 0, 0x7F0000FF, 9 | kCoefficient, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    SetInk(c.ink, c.parameter);
    RunWithInteger(c.number, c.value);
    EXPECT_EQ(Ink().ink, c.inkAfter) << c.number << " " << std::hex << c.value;
    EXPECT_EQ(Ink().inkParameter, c.parameterAfter) << c.number << " " << std::hex << c.value;
  }
  // An effect object keeps the other half of its coefficient.
  CEffectEx* effect = GiveEffect(0x80123456);
  RunWithInteger(65, 0);
  EXPECT_EQ(effect->GetRGBACoefficient(), 0xFF123456u);
  RunWithInteger(66, 0x00ABCDEF);
  EXPECT_EQ(effect->GetRGBACoefficient(), 0xFFEFCDABu);
  EXPECT_EQ(Ink().ink, 13u);
}

// An effect's parameters: only an effect object with a parameter of
// that name takes a value.
TEST_F(InkActions, EffectParametersNeedAnEffectObjectThatNamesThem) {
  CEffectEx* effect = GiveEffect(0xFFFFFFFF);
  const char names[] = "radius\0weight\0";
  const std::uint8_t types[] = {kEffectParameterInteger, kEffectParameterFloat};
  ASSERT_EQ(effect->Initialize("test", 1, 0, 2, names, types), 1);
  Run(Record(kActive, 64, {StringParameter(L"RADIUS"), ExpressionParameter(22, Tokens(L"7"))}));
  EXPECT_EQ(effect->GetParamInt(0), 7);
  Run(Record(kActive, 64, {StringParameter(L"weight"), ExpressionParameter(22, Tokens(L"2.5"))}));
  EXPECT_FLOAT_EQ(effect->GetParamFloat(1), 2.5f);
  Run(Record(kActive, 64, {StringParameter(L"depth"), ExpressionParameter(22, Tokens(L"9"))}));
  EXPECT_EQ(effect->GetParamInt(0), 7);
  // Another ink: nothing to set.
  SetInk(9, 0);
  Run(Record(kActive, 64, {StringParameter(L"radius"), ExpressionParameter(22, Tokens(L"3"))}));
  EXPECT_EQ(effect->GetParamInt(0), 7);
  DeleteEffect(effect);
}

// An effect of the application's bank: a new effect object of the
// object's own takes the blend as its coefficient, and gives it back.
TEST_F(InkActions, ABankEffectIsTheObjectsOwnAndCarriesTheBlend) {
  tools::EffectSpec wave;
  wave.name = "Wave";
  const std::vector<std::uint8_t> bank = tools::EncodeEffectBank({wave});
  std::uint8_t* block = nullptr;
  ASSERT_TRUE(AllocateBlock(bank.size(), block));
  std::memcpy(block, bank.data(), bank.size());
  application_.effectBank = block;
  SetInk(kTransparentInk | 1, 32);
  Run(Record(kActive, 63, {StringParameter(L"wave")}));
  ASSERT_EQ(Ink().ink, kTransparentInk | 13);
  auto* effect = reinterpret_cast<CEffectEx*>(Ink().inkParameter);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetRGBACoefficient(), 0xBFFFFFFFu);
  EXPECT_EQ(Ink().visibility & kOwnsEffect, kOwnsEffect);
  // Its alpha follows semi-transparency; back to blending it is 16.
  RunWithInteger(39, 16);
  EXPECT_EQ(effect->GetRGBACoefficient(), 0xDFFFFFFFu);
  Run(Record(kActive, 63, {StringParameter(L"Blend")}));
  EXPECT_EQ(Ink().ink, kTransparentInk | 1);
  EXPECT_EQ(Ink().inkParameter, 16u);
  EXPECT_EQ(Ink().visibility & kOwnsEffect, 0);
}

// An object without a sprite part has no ink to change.
TEST_F(InkActions, AnObjectWithoutASpriteIsLeftAlone) {
  const std::int16_t plain = AddInfo(kActive);
  ObjectHeader& object = AddInstance(plain, 6);
  object.flags = 0;
  NextActionRun();
  std::vector<std::byte>& record = RecordOf(Record(kActive, 39, {ExpressionParameter(22, Tokens(L"64"))}), plain);
  player::DispatchAction(header, record.data());
  EXPECT_EQ(object.flags, 0u);
}

}  // namespace
}  // namespace qvx::test
