#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "appdata/definition_chunks.h"
#include "objects/display/effect_bank.h"
#include "objects/display/effects.h"
#include "objects/display/frame_effect.h"
#include "player/program_environment.h"
#include "qvx/memory.h"

namespace qvx::player {
namespace {

std::uint32_t Bits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return bits;
}

// Notes the image number and its kind, and converts it to 21.
Word QVX_STDCALL NoteAndConvert(std::uint16_t* slot, std::int32_t kind, Word seen, Word) {
  auto* numbers = reinterpret_cast<std::vector<std::uint16_t>*>(seen);
  numbers->push_back(*slot);
  numbers->push_back(static_cast<std::uint16_t>(kind));
  *slot = 21;
  return 0;
}

class EffectsTest : public test::ProgramEnvironment {
 protected:
  EffectsTest() { application.mediaApp = Globals().mediaApp; }
  ~EffectsTest() override { FreeMemory(&application.effectBank); }

  void UseBank(const std::vector<std::uint8_t>& bytes) {
    FreeMemory(&application.effectBank);
    std::uint8_t* block = nullptr;
    ASSERT_TRUE(AllocateBlock(bytes.size(), block));
    std::memcpy(block, bytes.data(), bytes.size());
    application.effectBank = block;
  }
  // "Glow" (a float, an image, an integer), then "Wave" without parameters.
  void UseTwoEffects() {
    tools::EffectSpec glow;
    glow.name = "Glow";
    glow.source = "glow source";
    glow.flags = 0x25;
    glow.parameterTypes = {1, 3, 7};
    glow.parameterNames = {"strength", "texture", "steps"};
    tools::EffectSpec wave;
    wave.name = "Wave";
    UseBank(tools::EncodeEffectBank({glow, wave}));
  }

  ApplicationRecord application{};
};

// An entry's effect: its source, its parameters by type and name, the bank
// index, and the low 4 bits of its flags.
TEST_F(EffectsTest, AnEntryMakesAnEffectOfItsParameters) {
  ASSERT_NO_FATAL_FAILURE(UseTwoEffects());
  CEffectEx* effect = CreateEffectFromBank(application, 0);
  ASSERT_NE(effect, nullptr);
  EXPECT_STREQ(effect->name, "glow source");
  EXPECT_EQ(effect->GetParamCount(), 3);
  EXPECT_EQ(effect->GetParamType(0), kEffectParameterFloat);
  EXPECT_EQ(effect->GetParamType(1), kEffectParameterTexture);
  EXPECT_EQ(effect->GetParamType(2), kEffectParameterInteger) << "any other type byte is an integer";
  EXPECT_EQ(effect->GetParamIndex("STEPS"), 2);
  EXPECT_EQ(effect->GetEffectNumber(), 0);
  EXPECT_EQ(effect->GetEffectIndex(), 5);
  EXPECT_EQ(effect->GetRGBACoefficient(), 0xFFFFFFFFu);
  DeleteEffect(effect);

  CEffectEx* wave = CreateEffectFromBank(application, 1);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->GetParamCount(), 0);
  DeleteEffect(wave);
  EXPECT_EQ(CreateEffectFromBank(application, 2), nullptr) << "an index equal to the count";
  EXPECT_EQ(CreateEffectFromBank(application, kNoEffectIndex), nullptr);
}

// A stored record's values go to the parameters by their types; values
// beyond the entry's parameters are left out.
TEST_F(EffectsTest, AStoredRecordSetsTheCommonParameters) {
  ASSERT_NO_FATAL_FAILURE(UseTwoEffects());
  std::vector<std::uint32_t> stored = {0, 4, Bits(2.5f), 0x00070009, 12, 99};
  const StoredEffectRecord record =
      *ReadStoredEffectRecord({reinterpret_cast<std::uint8_t*>(stored.data()), stored.size() * 4});
  EXPECT_EQ(record.count, 4u);
  CEffectEx* effect = CreateEffectWithParameters(application, record, 0x80FFFFFF);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetRGBACoefficient(), 0x80FFFFFFu);
  EXPECT_FLOAT_EQ(effect->GetParamFloat(0), 2.5f);
  EXPECT_EQ(effect->GetParamTexture(1), 9) << "the stored image, the low half";
  EXPECT_NE(effect->GetParamInt(kEffectExtraValue), 0) << "the image bank for the texture";
  EXPECT_EQ(effect->GetParamInt(2), 12);

  CEffectEx* copy = CopyEffect(*effect);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetEffectNumber(), -1);
  EXPECT_EQ(copy->GetRGBACoefficient(), 0x80FFFFFFu);
  EXPECT_FLOAT_EQ(copy->GetParamFloat(0), 2.5f);
  EXPECT_EQ(copy->GetParamTexture(1), 9);
  EXPECT_EQ(copy->GetParamInt(kEffectExtraValue), effect->GetParamInt(kEffectExtraValue));
  EXPECT_EQ(copy->GetParamInt(2), 12);
  DeleteEffect(copy);
  DeleteEffect(effect);

  // A record cut short holds only the values its block has.
  const StoredEffectRecord cut =
      *ReadStoredEffectRecord({reinterpret_cast<std::uint8_t*>(stored.data()), 8 + 4 + 2});
  EXPECT_EQ(cut.count, 1u);
  EXPECT_FALSE(ReadStoredEffectRecord({reinterpret_cast<std::uint8_t*>(stored.data()), 7}).has_value());
}

// Image values: the banks convert their low half; a reset brings the
// current image (high half) back to it.
TEST_F(EffectsTest, ImageValuesAreWalkedAndReset) {
  ASSERT_NO_FATAL_FAILURE(UseTwoEffects());
  std::vector<std::uint32_t> stored = {0, 3, Bits(1.0f), 0x00400009, 5};
  const StoredEffectRecord record =
      *ReadStoredEffectRecord({reinterpret_cast<std::uint8_t*>(stored.data()), stored.size() * 4});
  std::vector<std::uint16_t> seen;
  ForEachEffectImageParameter(application, record, NoteAndConvert, reinterpret_cast<Word>(&seen), 0);
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{9, 0}));
  EXPECT_EQ(stored[3], 0x00400015u);
  ResetEffectImageParameters(application, record);
  EXPECT_EQ(stored[3], 0x00150015u);
}

// Built-in names in any letter case, then the bank's names.
TEST_F(EffectsTest, InkEffectNamesResolve) {
  ASSERT_NO_FATAL_FAILURE(UseTwoEffects());
  struct Case {
    const wchar_t* name;
    bool found;
    std::int32_t number;
    bool object;
  };
  const Case cases[] = {
      {L"Blend", true, 1, false}, {L"bLEND", true, 1, false}, {L"add", true, 9, false},  {L"Invert", true, 2, false},
      {L"SUB", true, 11, false},  {L"mono", true, 10, false}, {L"xor", true, 3, false},  {L"Or", true, 5, false},
      {L"and", true, 4, false},   {L"", true, 0, false},      {nullptr, true, 0, false}, {L"gLoW", true, 13, true},
      {L"Wave", true, 13, true},  {L"Ripple", false, 0, false},
  };
  for (const Case& c : cases) {
    std::int32_t number = -1;
    CEffectEx* effect = reinterpret_cast<CEffectEx*>(1);
    EXPECT_EQ(ResolveInkEffectName(application, c.name, number, effect), c.found) << (c.name ? c.name : L"null");
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(effect != nullptr, c.object);
    if (effect) DeleteEffect(effect);
  }
  FreeMemory(&application.effectBank);
  std::int32_t number = -1;
  CEffectEx* effect = nullptr;
  EXPECT_FALSE(ResolveInkEffectName(application, L"Glow", number, effect)) << "no bank";
  EXPECT_TRUE(ResolveInkEffectName(application, L"Blend", number, effect));
}

// Offsets, counts and names from the data are checked against the bank:
// an entry that reaches past it is no entry.
TEST_F(EffectsTest, AnEntryReachingPastTheBankIsRefused) {
  ASSERT_NO_FATAL_FAILURE(UseTwoEffects());
  std::vector<std::uint8_t> bank = tools::EncodeEffectBank({tools::EffectSpec{"Glow", "s", 0, {1, 3}, {"a", "b"}}});
  auto patched = [&](std::size_t offset, std::uint32_t value) {
    std::vector<std::uint8_t> copy = bank;
    std::memcpy(copy.data() + offset, &value, 4);
    return copy;
  };
  std::uint32_t entry = 0;
  std::memcpy(&entry, bank.data() + 4, 4);
  std::uint32_t block = 0;
  std::memcpy(&block, bank.data() + entry + 8, 4);
  const std::vector<std::vector<std::uint8_t>> damaged = {
      patched(0, 0x40000000),                   // a count the bank cannot hold
      patched(4, 0x7FFFFFF0),                   // the entry's offset
      patched(entry, 0x7FFFFFF0),               // its name's offset
      patched(entry + 4, 0x7FFFFFF0),           // its source's offset
      patched(entry + 8, 0x7FFFFFF0),           // its parameter block
      patched(entry + block, 0x00100000),       // the parameter count
      patched(entry + block + 4, 0x7FFFFFF0),   // the types
      patched(entry + block + 8, 0x7FFFFFF0),   // the names
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(UseBank(damaged[i]));
    EXPECT_EQ(CreateEffectFromBank(application, 0), nullptr) << i;
  }
  std::vector<std::uint8_t> unterminated = bank;
  unterminated.resize(unterminated.size() - 1);
  ASSERT_NO_FATAL_FAILURE(UseBank(unterminated));
  EXPECT_EQ(CreateEffectFromBank(application, 0), nullptr) << "the last name does not end in the bank";
  ASSERT_NO_FATAL_FAILURE(UseBank(bank));
  CEffectEx* effect = CreateEffectFromBank(application, 0);
  EXPECT_NE(effect, nullptr);
  DeleteEffect(effect);
}

// The frame's effect object: made from its record at the first call when
// the effect word is 13 alone; its parameter otherwise.
TEST_F(EffectsTest, TheFrameEffectIsMadeOnItsFirstUse) {
  ASSERT_NO_FATAL_FAILURE(UseTwoEffects());
  FrameRecord frame{};
  std::vector<std::uint32_t> record = {13, 0x40FFFFFF, 1, 0};
  ASSERT_TRUE(AllocateBlock(record.size() * 4, frame.frameEffect));
  std::memcpy(frame.frameEffect, record.data(), record.size() * 4);
  frame.frameEffectSize = static_cast<std::uint32_t>(record.size() * 4);
  EXPECT_EQ(FrameEffectNumber(frame), 13);
  CEffectEx* effect = GetFrameEffect(application, frame);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(GetFrameEffect(application, frame), effect) << "made once";
  EXPECT_EQ(effect->GetRGBACoefficient(), 0x40FFFFFFu);
  EXPECT_EQ(GetFrameEffectParameter(application, frame), reinterpret_cast<Word>(effect));
  FreeFrameEffect(frame);
  EXPECT_EQ(frame.effect, nullptr);

  frame.frameEffect[1] = 0x10;  // bit 12: a coefficient; no effect object for the word
  EXPECT_EQ(GetFrameEffect(application, frame), nullptr);
  frame.frameEffect[0] = 1;
  frame.frameEffect[1] = 0;
  EXPECT_EQ(FrameEffectNumber(frame), 1);
  EXPECT_EQ(GetFrameEffectParameter(application, frame), Word{0x40FFFFFF});
  FreeBlock(frame.frameEffect);
}

}  // namespace
}  // namespace qvx::player
