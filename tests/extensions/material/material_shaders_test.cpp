// Shaders of a material and their constants, set by the events that the
// engine's callback raises while it draws.
#include <gtest/gtest.h>

#include <string>

#include "extensions/material/material_harness.h"
#include "framework/address_words.h"

namespace qvx::test {
namespace {


std::string Values(int count, const char* tail = "") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + ".5" + (i < count ? "," : "");
  return text + tail;
}

class MaterialShaders : public ::testing::Test {
 protected:
  MaterialHarness harness_;
  FakeEngine& engine_ = harness_.AddEngine();
  ObjectHeader* cache_ = harness_.CreateWith(4);

  // The engine drawing a node with material `index`: it calls the routine
  // the cache keeps at +364.
  void Draw(std::int32_t index, std::uint32_t node, std::int32_t nodeFixedValue) {
    EngineMessage message{};
    message.SetAddress(MessageSlot::k84, cache_);
    message.SetAddress(MessageSlot::k88, engine_.object());
    message.SetValue(MessageSlot::k92, node);
    message.first = index;
    message.second = nodeFixedValue;
    EXPECT_EQ(MaterialHarness::Cache(cache_).shaderConstantCallback(&message), 0);
  }
};

TEST_F(MaterialShaders, TextsFilesAndEntryPoints) {
  harness_.Act(kPixelFile, cache_, {1, "pixel.psh"});
  harness_.Act(kLoadStrings, cache_, {1, "vertex body", ""});
  EXPECT_EQ(harness_.Evaluate(kVertexSource, cache_, {1}).text, "vertex body");
  EXPECT_EQ(harness_.Evaluate(kPixelSource, cache_, {1}).text, "");
  EXPECT_STREQ(MaterialHarness::Material(cache_, 1).pixelShaderFile, "pixel.psh");
  // A file for either shader drops both texts.
  harness_.Act(kLoadStrings, cache_, {1, "v", "p"});
  harness_.Act(kPixelFile, cache_, {1, "other.psh"});
  EXPECT_EQ(harness_.Evaluate(kVertexSource, cache_, {1}).text, "");
  EXPECT_EQ(MaterialHarness::Material(cache_, 1).vertexShaderSource, nullptr);
  harness_.Act(kLoadStrings, cache_, {1, "v", "p"});
  harness_.Act(kVertexFile, cache_, {1, "vertex.vsh"});
  EXPECT_EQ(MaterialHarness::Material(cache_, 1).pixelShaderSource, nullptr);
  EXPECT_STREQ(MaterialHarness::Material(cache_, 1).vertexShaderFile, "vertex.vsh");

  harness_.Act(kVertexEntry, cache_, {1, "vsMain"});
  harness_.Act(kPixelEntry, cache_, {1, std::string(200, 'p').c_str()});
  EXPECT_EQ(harness_.Evaluate(kVertexEntryPoint, cache_, {1}).text, "vsMain");
  EXPECT_EQ(harness_.Evaluate(kPixelEntryPoint, cache_, {1}).text, std::string(127, 'p'));
  EXPECT_EQ(harness_.Evaluate(kPixelEntryPoint, cache_, {0}).text, "main");
  EXPECT_EQ(harness_.Evaluate(kPixelEntryPoint, cache_, {9}).text, "");
  EXPECT_EQ(harness_.Evaluate(kVertexSource, cache_, {9}).text, "");
  // Outside the list nothing changes.
  harness_.Act(kLoadStrings, cache_, {4, "v", "p"});
  harness_.Act(kVertexFile, cache_, {-1, "x"});
  EXPECT_EQ(harness_.runtime().UnreadParameters(), 0u);
}

TEST_F(MaterialShaders, ConstantsGoToTheEngineAndNodeOfTheLatestCallback) {
  // Before any callback nothing is sent.
  harness_.Act(kVertexOne, cache_, {"early", 1.0f});
  EXPECT_TRUE(engine_.calls.empty());
  Draw(3, 0x51, 65541);
  harness_.Act(kVertexFour, cache_, {"four", 1.0f, 2.0f, 3, -4.5f});
  const EngineCall& four = engine_.Last(kRequestSetVertexShaderConstant);
  EXPECT_EQ(four.input.first, 4);
  EXPECT_EQ(four.input.Value(MessageSlot::k84), 0x51u);
  EXPECT_EQ(four.text, "four");
  EXPECT_EQ(four.floats, (std::vector<float>{1.0f, 2.0f, 3.0f, -4.5f}));
  EXPECT_FALSE(four.replyPassed);
  harness_.Act(kPixelTwo, cache_, {"two", 0.25f, 8.0f});
  EXPECT_EQ(engine_.Last(kRequestSetPixelShaderConstant).floats, (std::vector<float>{0.25f, 8.0f}));
  // The callback's values stay after it returned.
  EXPECT_EQ(harness_.Evaluate(kCallbackMaterial, cache_).AsInteger(), 3);
  EXPECT_EQ(harness_.Evaluate(kCallbackNode, cache_).AsInteger(), 65541);
  // Once the engine has gone, nothing more.
  harness_.runtime().Destroy(engine_.object());
  engine_.Forget();
  harness_.Act(kVertexOne, cache_, {"late", 1.0f});
  EXPECT_TRUE(engine_.calls.empty());
}

TEST_F(MaterialShaders, ANodeHandleOfZeroSendsNothing) {
  Draw(0, 0, 65541);
  harness_.Act(kVertexOne, cache_, {"x", 1.0f});
  EXPECT_TRUE(engine_.calls.empty());
}

TEST_F(MaterialShaders, MatricesFromTexts) {
  Draw(0, 7, 65537);
  struct Case {
    std::string text;
    bool sent;
  };
  const Case cases[] = {
      {Values(16), true}, {Values(16, ","), true}, {Values(17), true}, {Values(15), false}, {Values(15, ","), false},
  };
  for (const Case& c : cases) {
    engine_.Forget();
    harness_.Act(kVertexMatrixText, cache_, {"m", c.text.c_str()});
    harness_.Act(kPixelMatrixText, cache_, {"m", c.text.c_str()});
    ASSERT_EQ(engine_.calls.size(), c.sent ? 2u : 0u) << c.text;
    if (!c.sent) continue;
    const EngineCall& call = engine_.calls[0];
    EXPECT_EQ(call.code, kRequestSetVertexShaderConstant);
    EXPECT_EQ(call.input.first, 16);
    ASSERT_EQ(call.floats.size(), 16u);
    EXPECT_EQ(call.floats[0], 1.5f);
    EXPECT_EQ(call.floats[15], 16.5f);
    EXPECT_EQ(engine_.calls[1].code, kRequestSetPixelShaderConstant);
  }
}

TEST_F(MaterialShaders, CustomValues) {
  Draw(0, 7, 65537);
  struct Case {
    const char* text;
    std::vector<float> values;
  };
  const Case cases[] = {
      {"1,2,3", {1.0f, 2.0f, 3.0f}}, {"1,2,3,", {1.0f, 2.0f, 3.0f}}, {"", {}},
      {"x,,2.5e1", {0.0f, 0.0f, 25.0f}}, {" -7.25abc", {-7.25f}},
  };
  for (const Case& c : cases) {
    harness_.Act(kVertexCustom, cache_, {"c", c.text});
    const EngineCall& call = engine_.Last(kRequestSetVertexShaderConstant);
    EXPECT_EQ(call.input.first, static_cast<std::int32_t>(c.values.size())) << c.text;
    EXPECT_EQ(call.floats, c.values) << c.text;
  }
  harness_.Act(kPixelCustom, cache_, {"c", "4"});
  EXPECT_EQ(engine_.Last(kRequestSetPixelShaderConstant).floats, std::vector<float>{4.0f});
}

TEST_F(MaterialShaders, AMatrixByAddressIsPassedAsItIs) {
  const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  const std::int32_t address = extension::AddressToInteger(matrix);
  Draw(0, 7, 65537);
  harness_.Act(kVertexMatrixAddress, cache_, {"world", address});
  const EngineCall& call = engine_.Last(kRequestSetVertexShaderConstant);
  EXPECT_EQ(call.input.first, 16);
  EXPECT_EQ(call.input.Address<const float>(MessageSlot::k92), matrix);
  EXPECT_EQ(call.floats[12], 5.0f);
}

// The engine draws: inside its call the cache raises its condition, whose
// events test the material index in the trigger form and set constants that
// reach the engine before the callback returns; meanwhile the engine reads
// the material list in place.
TEST_F(MaterialShaders, ADrawSetsConstantsInsideTheEnginesCall) {
  int eventsRun = 0;
  bool insideDraw = false;
  harness_.runtime().OnEvent(0, [&](ObjectHeader* raised) {
    ASSERT_EQ(raised, cache_);
    ++eventsRun;
    // Only the event for the drawn material holds, only in the trigger form.
    EXPECT_EQ(harness_.Test(0, cache_, {2}, true), 0);
    if (harness_.Test(0, cache_, {3}, true) == 0) return;
    EXPECT_EQ(harness_.Test(0, cache_, {3}, false), 0);
    harness_.Act(kVertexOne, cache_, {"time", 0.5f});
    EXPECT_TRUE(insideDraw);
  });
  engine_.OnRequest(kRequestSetVertexShaderConstant, [&](const EngineMessage& input, EngineMessage*) {
    // The list the engine reads is whole while it is called.
    const auto* list = *reinterpret_cast<material::MaterialList* const*>(reinterpret_cast<const std::byte*>(cache_) +
                                                                         offsetof(MaterialRunData, materials));
    EXPECT_EQ(list->last - list->first, 4);
    EXPECT_EQ(list->first[3].index, 3);
    EXPECT_EQ(input.Value(MessageSlot::k84), 0x99u);
  });
  insideDraw = true;
  Draw(3, 0x99, 65541);
  insideDraw = false;
  EXPECT_EQ(eventsRun, 1);
  EXPECT_EQ(engine_.CountOf(kRequestSetVertexShaderConstant), 1u);
  EXPECT_EQ(harness_.Test(0, cache_, {3}, false), 0);
  // While the frame is paused the callback only records its values.
  harness_.runtime().paused = true;
  Draw(1, 0x98, 65542);
  EXPECT_EQ(eventsRun, 1);
  EXPECT_EQ(harness_.Evaluate(kCallbackMaterial, cache_).AsInteger(), 1);
}

}  // namespace
}  // namespace qvx::test
