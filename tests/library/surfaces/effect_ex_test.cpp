// The effect parameter object: typed parameters, flags, and the notices
// that a surface which prepared the effect receives.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "qvx/effect.h"
#include "qvx/surface_handle.h"
#include "support/memory_surface.h"

namespace qvx::test {
namespace {

// Names one after the other, each ended by a zero byte.
constexpr char kNames[] = "Strength\0Tint\0Mask\0Scale\0Odd";
// One type for each name, matched by position. The 9 is a type the effect does not know.
constexpr std::uint8_t kTypes[] = {kEffectParameterInteger, kEffectParameterFloat, kEffectParameterTexture,
                                   kEffectParameterInteger2, 9};

// An effect with number 12, flags 0x5 and the five parameters above, ready for each test to
// change.
struct Effect : CEffectEx {
  Effect() { Initialize("Glow", 12, 0x5, 5, kNames, kTypes); }
};

TEST(Effect, ANewEffectIsOpaqueWhiteWithoutParameters) {
  CEffectEx effect;
  EXPECT_EQ(effect.GetRGBACoefficient(), 0xFFFFFFFFu);
  EXPECT_EQ(effect.GetParamCount(), 0);
  EXPECT_EQ(effect.GetParamInt(kEffectExtraValue), 0);
  EXPECT_EQ(effect.GetParamIndex("Tint"), -1) << "no names yet";
  EXPECT_EQ(effect.GetDriverEffect(), nullptr);
}

TEST(Effect, InitializeKeepsTheDescriptionAndMarksTextureParameters) {
  Effect effect;
  EXPECT_EQ(effect.GetEffectNumber(), 12);
  EXPECT_EQ(effect.GetParamCount(), 5);
  // The texture flag is not passed in; Initialize adds it because parameter 2 is a texture.
  EXPECT_EQ(effect.GetFlags(), 0x5u | kEffectHasTexture);
  EXPECT_EQ(effect.GetParamType(1), kEffectParameterFloat);
  EXPECT_EQ(effect.GetParamType(5), 0);
  EXPECT_EQ(effect.GetParamType(-1), 0);
  // Names match without regard to case but only as a whole, so "Tin" does not find "Tint".
  EXPECT_EQ(effect.GetParamIndex("tINT"), 1);
  EXPECT_EQ(effect.GetParamIndex("scale"), 3);
  EXPECT_EQ(effect.GetParamIndex("Tin"), -1);
  EXPECT_EQ(effect.GetParamIndex(nullptr), -1);
  // A count the object cannot hold leaves it without parameters.
  EXPECT_EQ(effect.Initialize("Glow", 1, 0, 40000, kNames, nullptr), 0);
  // The failed call also drops the five parameters set up before, so nothing of the old
  // description can be read afterwards.
  EXPECT_EQ(effect.GetParamCount(), 0);
  EXPECT_EQ(effect.GetParamInt(0), 0);
}

TEST(Effect, ParametersConvertByTypeAndIgnoreIndexesOutsideThem) {
  Effect effect;
  // The value is converted when it is stored: 2.9 is cut to 2 in an integer parameter, and reading
  // it back as a float gives 2.0, not 2.9.
  effect.SetParamFloat(0, 2.9f);
  EXPECT_EQ(effect.GetParamInt(0), 2);
  EXPECT_EQ(effect.GetParamFloat(0), 2.0f);
  effect.SetParamInt(1, 7);
  EXPECT_EQ(effect.GetParamFloat(1), 7.0f);
  // A float parameter keeps its fraction and is cut toward zero only on an integer read, so -3.75
  // gives -3 and not -4.
  effect.SetParamFloat(1, -3.75f);
  EXPECT_EQ(effect.GetParamInt(1), -3);
  effect.SetParamFloat(1, 1e20f);
  EXPECT_EQ(effect.GetParamInt(1), INT32_MIN) << "no integer form: as the processor converts";
  effect.SetParamInt(3, -8);
  EXPECT_EQ(effect.GetParamInt(3), -8);

  // Textures are set only through their own setter and read only as textures.
  effect.SetParamInt(2, 5);
  effect.SetParamFloat(2, 5.0f);
  EXPECT_EQ(effect.GetParamTexture(2), 0);
  effect.SetParamTexture(2, 44);
  // Parameter 0 is an integer, so the texture setter leaves it alone and the texture getter gives
  // 0 for it.
  effect.SetParamTexture(0, 45);
  EXPECT_EQ(effect.GetParamTexture(2), 44);
  EXPECT_EQ(effect.GetParamInt(2), 0);
  EXPECT_EQ(effect.GetParamFloat(2), 0.0f);
  EXPECT_EQ(effect.GetParamTexture(0), 0);

  // An unknown type is kept but neither read nor written.
  effect.SetParamInt(4, 3);
  EXPECT_EQ(effect.GetParamType(4), 9);
  EXPECT_EQ(effect.GetParamInt(4), 0);

  // This index lies outside the five parameters but has an integer slot of its own, which the
  // float getter does not read.
  effect.SetParamInt(kEffectExtraValue, 99);
  EXPECT_EQ(effect.GetParamInt(kEffectExtraValue), 99);
  EXPECT_EQ(effect.GetParamFloat(kEffectExtraValue), 0.0f);
  // Index 5 is the first one past the last parameter; the write is dropped and the read gives 0.
  effect.SetParamInt(5, 1);
  effect.SetParamFloat(-3, 1.0f);
  EXPECT_EQ(effect.GetParamInt(5), 0);
}

TEST(Effect, SetFlagsReplacesTheLowBitsAndReportsWhichChanged) {
  CEffectEx effect;
  effect.flags = 0x10000001;
  // The top four bits stay as they are and the lower 28 are replaced. The result is old against
  // new: only bit 0 was set before, so every lower bit but that one changed, 0x0FFFFFFE.
  EXPECT_EQ(effect.SetFlags(0xFFFFFFFF), 0x0FFFFFFEu);
  EXPECT_EQ(effect.GetFlags(), 0x1FFFFFFFu);
  EXPECT_EQ(effect.SetFlags(0), 0x0FFFFFFFu);
  EXPECT_EQ(effect.GetFlags(), 0x10000000u);
  effect.SetEffectIndex(0x1FFFF);
  EXPECT_EQ(effect.GetEffectIndex(), -1) << "sixteen bits, sign-extended";
}

// A surface that prepares effects as a display driver does, and records the
// notices it receives.
class EffectSurface final : public cSurfaceImplementation {
 public:
  cSurfaceImplementation* CreateSimilar(std::int32_t, std::int32_t) override { return nullptr; }
  // Setting driverEffect is what marks the effect as prepared by this surface. The notices 1000
  // and 2000 cannot be confused with the small parameter indexes recorded in the same list.
  void PrepareEffect(CEffectEx* effect) override {
    notices.push_back(1000);
    effect->driverEffect = this;
  }
  void ReleaseEffect(CEffectEx* effect) override {
    notices.push_back(2000);
    effect->driverEffect = nullptr;
  }
  // Returns the sum, so that a result of 23 from 20 and 3 shows that both arguments arrived.
  std::int32_t ApplyEffect(CEffectEx*, qvx::Word a, qvx::Word b) override { return static_cast<std::int32_t>(a + b); }
  void OnEffectParameterChanged(CEffectEx*, std::int32_t index) override { notices.push_back(index); }
  std::vector<std::int32_t> notices;
};

TEST(Effect, ASurfaceThatPreparedItHearsOfChangesAndReleasesIt) {
  auto* surface = new EffectSurface;
  cSurfaceHandle handle;
  // The handle takes the surface over, so the test must not delete it and may read its notices
  // only while the handle lives.
  handle.SetSurfaceImplementation(surface);
  {
    // The inner block ends the effect's life before the handle's, because the effect's destructor
    // still calls the surface.
    Effect effect;
    effect.SetParamInt(0, 1);  // not prepared: no notice
    EXPECT_EQ(effect.Prepare(nullptr), 0);
    EXPECT_EQ(effect.Prepare(&handle), 1);
    EXPECT_EQ(effect.Prepare(&handle), 1) << "prepared once";
    EXPECT_EQ(effect.GetDriverEffect(), surface);
    effect.SetParamInt(0, 2);
    effect.SetParamFloat(1, 0.5f);
    effect.SetParamTexture(2, 3);              // no notice
    effect.SetParamInt(kEffectExtraValue, 4);  // no notice
    EXPECT_EQ(effect.Apply(&handle, 20, 3), 23);
    EXPECT_EQ(effect.Apply(nullptr, 20, 3), 0);
    effect.Unprepare();
    effect.SetParamInt(0, 5);  // released: no notice
  }                            // the destructor tells the preparing surface once more
  // In order: the first Prepare, the changes of parameters 0 and 1, Unprepare, and the destructor.
  // The second Prepare adds no further 1000.
  EXPECT_EQ(surface->notices, (std::vector<std::int32_t>{1000, 0, 1, 2000, 2000}));
}

TEST(Effect, BuiltInSurfacesDoNotRunEffects) {
  cSurfaceHandle handle;
  handle.SetSurfaceImplementation(NewMemorySurface(32, 2, 2).release());
  CEffectEx effect;
  EXPECT_EQ(effect.Prepare(&handle), 0);
  EXPECT_EQ(effect.Apply(&handle, 1, 2), 0);
}

TEST(Effect, MadeAndDeletedOnTheLibrarysHeap) {
  CEffectEx* effect = NewEffect();
  ASSERT_NE(effect, nullptr);
  // Without a type list, both parameters become integers.
  EXPECT_EQ(effect->Initialize("X", 1, 0, 2, "a\0b", nullptr), 1);
  EXPECT_EQ(effect->GetParamType(1), kEffectParameterInteger);
  // An effect from NewEffect must go back through DeleteEffect, not plain delete, as its memory
  // belongs to the library's heap. Null is accepted.
  DeleteEffect(effect);
  DeleteEffect(nullptr);
}

}  // namespace
}  // namespace qvx::test
