// Every action that sets one field of one material, with the conditions and
// expressions that read it back: one table of (action, input, field, value
// stored), read at the field's stored offset.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <tuple>
#include <vector>

#include "extensions/material/material_harness.h"

namespace qvx::test {
namespace {

// One case of the table: running the action, with the input if there is one, must leave the stored
// value in the field at this offset.
struct Setting {
  int action;
  std::optional<std::int32_t> input;  // the value parameter; none for a fixed value
  std::size_t offset;                 // of the field in the record
  std::size_t width;                  // 1, 2 or 4 bytes
  std::int32_t stored;
};

// For fields that exist once per texture, this is the offset of the first texture's field. The
// render-target flags follow each other by one byte, the other per-texture fields by two.
constexpr std::size_t kTypeOffset = 132, kRenderTarget = 144, kExponent = 148, kAnisotropic = 164,
                      kLinearFilter = 172, kWrap = 180, kBias = 188, kAntiAliasing = 238, kVertexColour = 240,
                      kMasks = 242, kZBuffer = 234, kZWrite = 236, kUsesShader = 247, kVertexTarget = 640,
                      kPixelTarget = 1036, kAddTangents = 1044;

// Builds the whole table of cases. Actions come in groups: a run of consecutive numbers that each
// store a fixed value, then usually one action that takes the value as a parameter.
std::vector<Setting> Settings() {
  // The material type is cut to its low 16 bits and not limited otherwise, so 0x12345 is stored as
  // 0x2345 and -7 stays -7.
  std::vector<Setting> settings = {
      {4, 0x12345, kTypeOffset, 2, 0x2345},
      {4, -7, kTypeOffset, 2, -7},
  };
  // Adds one case for each value, on consecutive actions without an input. From action 141, for
  // example, the values 0 to 5 cover actions 141 to 146.
  auto fixed = [&](int first, std::size_t offset, std::size_t width, std::vector<std::int32_t> values) {
    for (std::size_t i = 0; i < values.size(); ++i) settings.push_back({first + int(i), {}, offset, width, values[i]});
  };
  // Adds several cases for one action, each a pair of input and stored value. They are chosen
  // around the limits of the field.
  auto valued = [&](int action, std::size_t offset, std::size_t width,
                    std::vector<std::pair<std::int32_t, std::int32_t>> cases) {
    for (auto [input, stored] : cases) settings.push_back({action, input, offset, width, stored});
  };
  // A switch stores 0 for 0 and 1 for any other input, including negative ones.
  const std::vector<std::pair<std::int32_t, std::int32_t>> switchCases = {{0, 0}, {-5, 1}, {1, 1}, {7, 1}};
  for (int texture = 0; texture < 4; ++texture) {
    // Each texture has a block of 29 actions, starting at 7, 36, 65 and 94. The last block ends at
    // 122, just before the colour actions.
    const int block = 7 + 29 * texture;
    fixed(block, kRenderTarget + texture, 1, {0, 1});
    valued(block + 2, kRenderTarget + texture, 1, {{-1, 1}, {0, 0}, {2, 1}});
    fixed(block + 3, kExponent + 2 * texture, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // The size exponent is limited to 1 to 11, so 0 and -40 give 1 and 12 gives 11.
    valued(block + 14, kExponent + 2 * texture, 2, {{0, 1}, {12, 11}, {9, 9}, {-40, 1}});
    // This field is not limited, only cut to 16 bits: 70000 - 65536 = 4464.
    valued(block + 17, kAnisotropic + 2 * texture, 2, {{70000, 4464}, {16, 16}, {-3, -3}});
    fixed(block + 18, kLinearFilter + 2 * texture, 2, {0, 1, 2});
    valued(block + 21, kLinearFilter + 2 * texture, 2, {{-3, 0}, {7, 2}, {1, 1}});
    fixed(block + 22, kWrap + 2 * texture, 2, {0, 1, 2, 3, 4});
    valued(block + 27, kWrap + 2 * texture, 2, {{9, 4}, {-1, 0}, {3, 3}});
    // The bias is cut in the same way, so 0x10005 becomes 5, and negative values keep their sign.
    valued(block + 28, kBias + 2 * texture, 2, {{-128, -128}, {127, 127}, {0x10005, 5}});
  }
  fixed(129, kAntiAliasing, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  valued(140, kAntiAliasing, 2, {{-1, 0}, {11, 10}, {6, 6}});
  fixed(141, kVertexColour, 2, {0, 1, 2, 3, 4, 5});
  valued(147, kVertexColour, 2, {{6, 5}, {-2, 0}, {3, 3}});
  // The switches of the masks, the cullings, fog, shading, lighting,
  // normals, point cloud, wireframe and Z write: {action of the first fixed
  // value, field, first value, second value}.
  struct Switch {
    int action;
    std::size_t offset;
    std::int32_t first;
  };
  const Switch switches[] = {
      {148, kMasks, 1},     {151, kMasks + 1, 1}, {154, kMasks + 2, 1}, {157, kMasks + 3, 1},
      {160, 246, 0},        {163, 200, 1},        {166, 212, 0},        {169, 213, 1},
      {172, 214, 1},        {175, 215, 0},        {178, 216, 0},        {181, 232, 0},
      {184, kZWrite, 1},    {196, kUsesShader, 0}, {236, kAddTangents, 0},
  };
  for (const Switch& s : switches) {
    // The first action stores the first value, the next its opposite, and the third takes a
    // parameter. For the entry at 160, action 160 stores 0, 161 stores 1 and 162 stores its input
    // as a switch.
    fixed(s.action, s.offset, 1, {s.first, 1 - s.first});
    valued(s.action + 2, s.offset, 1, switchCases);
  }
  fixed(187, kZBuffer, 2, {0, 1, 2, 3, 4, 5, 6, 7});
  valued(195, kZBuffer, 2, {{8, 7}, {-1, 0}, {4, 4}});
  fixed(202, kVertexTarget, 2, {0, 1, 2, 3});
  valued(206, kVertexTarget, 2, {{4, 3}, {-1, 0}, {2, 2}});
  fixed(209, kPixelTarget, 2, {0, 1, 2, 3, 4, 5, 6, 7});
  valued(217, kPixelTarget, 2, {{8, 7}, {-9, 0}, {6, 6}});
  return settings;
}

// Reads a field straight from the bytes of the record. One byte is read unsigned, which suits the
// switches; two bytes are read as a signed number, so that stored values such as -7 and -128
// compare equal. The copy avoids reading through a pointer of the wrong type.
std::int32_t FieldAt(const MaterialRecord& material, std::size_t offset, std::size_t width) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&material) + offset;
  if (width == 1) return bytes[0];
  std::int16_t value;
  std::memcpy(&value, bytes, 2);
  return value;
}

// Where the record's fields lie on this target, by their stored offsets:
// those past the first address move with the addresses.
std::size_t Offset(std::size_t stored) {
  switch (stored) {
    case kVertexTarget: return offsetof(MaterialRecord, vertexShaderTarget);
    case kPixelTarget: return offsetof(MaterialRecord, pixelShaderTarget);
    case kAddTangents: return offsetof(MaterialRecord, addTangents);
    default: return stored;
  }
}

class MaterialAccessors : public ::testing::Test {
 protected:
  MaterialHarness harness_;
  // Two materials are created, so indexes 0 and 1 are valid and 2 is the first outside the list.
  ObjectHeader* cache_ = harness_.CreateWith(2);
};

TEST_F(MaterialAccessors, EachActionStoresItsValueInItsFieldOnly) {
  for (const Setting& setting : Settings()) {
    // The same material serves all cases and keeps what earlier ones stored. This does no harm,
    // because its bytes are copied anew before each action.
    MaterialRecord& material = MaterialHarness::Material(cache_, 1);
    const std::size_t offset = Offset(setting.offset);
    // Every byte but the field keeps its value.
    std::vector<std::uint8_t> before(sizeof(MaterialRecord));
    std::memcpy(before.data(), &material, before.size());
    const auto parameters = [&](std::int32_t index) {
      // Builds the parameter list of the action: the index alone for a fixed value, or the index
      // followed by the input.
      return setting.input ? std::vector<Value>{index, *setting.input} : std::vector<Value>{index};
    };
    harness_.Act(setting.action, cache_, parameters(1));
    // An action that left a parameter unread would disturb whatever the runtime reads next, so
    // none may be left over.
    EXPECT_EQ(harness_.runtime().UnreadParameters(), 0u) << setting.action;
    EXPECT_EQ(FieldAt(material, offset, setting.width), setting.stored)
        << "action " << setting.action << " input " << setting.input.value_or(0);
    std::vector<std::uint8_t> after(sizeof(MaterialRecord));
    std::memcpy(after.data(), &material, after.size());
    for (std::size_t byte = 0; byte < after.size(); ++byte) {
      // Skips the bytes of the field itself; any other byte that changed stops the test and is
      // named in the message.
      if (byte >= offset && byte < offset + setting.width) continue;
      ASSERT_EQ(after[byte], before[byte]) << "action " << setting.action << " changed byte " << byte;
    }
    // An index outside the list changes nothing and reads every parameter.
    harness_.Act(setting.action, cache_, parameters(2));
    EXPECT_EQ(harness_.runtime().UnreadParameters(), 0u) << setting.action;
  }
}

TEST_F(MaterialAccessors, ColoursComeFromTheSecondValueUnchanged) {
  for (int action : {123, 124, 125, 126}) {
    // Adding the action number gives each of the four colours its own value, so a colour stored in
    // the wrong field is noticed. The high bit is set, which shows that the value passes through a
    // signed word unharmed.
    harness_.Act(action, cache_, {1}, 0, static_cast<Word>(0xFEDCBA98u) + action);
  }
  const MaterialRecord& material = MaterialHarness::Material(cache_, 1);
  EXPECT_EQ(material.ambientColour, 0xFEDCBA98u + 123);
  EXPECT_EQ(material.diffuseColour, 0xFEDCBA98u + 124);
  EXPECT_EQ(material.specularColour, 0xFEDCBA98u + 125);
  EXPECT_EQ(material.emissiveColour, 0xFEDCBA98u + 126);
  for (int expression : {27, 28, 29, 30}) {
    // Expression 27 reads what action 123 stored, 28 what 124 stored, and so on: the action is
    // always 96 more than the expression.
    EXPECT_EQ(static_cast<std::uint32_t>(harness_.Evaluate(expression, cache_, {1}).AsInteger()),
              0xFEDCBA98u + 96 + expression);
    EXPECT_EQ(harness_.Evaluate(expression, cache_, {5}).AsInteger(), 0);
  }
}

TEST_F(MaterialAccessors, ShininessAndThicknessAreFloats) {
  harness_.Act(127, cache_, {1, 2.5f});
  harness_.Act(128, cache_, {1, 3});
  // The second thickness value was passed as the integer 3 and comes back as 3.0. An index outside
  // the list gives 0, still marked as a float.
  for (auto [expression, index, expected] : {std::tuple{31, 1, 2.5f}, {32, 1, 3.0f}, {31, 7, 0.0f}, {32, -1, 0.0f}}) {
    const ExpressionResult result = harness_.Evaluate(expression, cache_, {index});
    EXPECT_EQ(result.kind, ExpressionResult::Kind::kFloat) << expression;
    EXPECT_EQ(result.AsFloat(), expected) << expression;
  }
}

// Conditions and expressions of a fresh material, then after a change.
TEST_F(MaterialAccessors, ConditionsReadTheirFlags) {
  // The expected answers for an unchanged material, with condition 1 at index 0.
  const bool fresh[] = {false, false, false, false, true, true, true, true, false, true,
                        false, true, true, false, false, false, true, false};
  for (int condition = 1; condition <= 18; ++condition) {
    EXPECT_EQ(harness_.Test(condition, cache_, {0}) != 0, fresh[condition - 1]) << condition;
    // For an index outside the list the answer is 0, even for conditions that are true for a fresh
    // material.
    EXPECT_EQ(harness_.Test(condition, cache_, {2}), 0) << condition;
  }
  // 9 + 29 * 2 is 67, the action with a parameter in the third texture's block. The three
  // conditions checked below were false for a fresh material, so each must have been turned by its
  // action.
  harness_.Act(9 + 29 * 2, cache_, {0, -1});  // third texture a render target
  harness_.Act(168, cache_, {0, -5});         // fog
  harness_.Act(198, cache_, {0, 3});          // uses a shader
  EXPECT_NE(harness_.Test(3, cache_, {0}), 0);
  EXPECT_NE(harness_.Test(11, cache_, {0}), 0);
  EXPECT_NE(harness_.Test(18, cache_, {0}), 0);
  // The input was -5, but the switch stores 1.
  EXPECT_EQ(MaterialHarness::Material(cache_, 0).fog, 1);
}

TEST_F(MaterialAccessors, ExpressionsReadTheirFieldsSignExtended) {
  // 7 + 29 * 3 + 28 is action 122, the last of the texture blocks. Expression 26 has to return
  // -100, which it would not if the 16-bit field were widened without its sign.
  harness_.Act(7 + 29 * 3 + 28, cache_, {1, -100});  // fourth texture's bias
  harness_.Act(7 + 17, cache_, {1, 70000});          // first texture's anisotropic filter
  harness_.Act(7 + 29 + 14, cache_, {1, 0});         // second texture's size exponent
  // The input 9 is above the limit of 7, so expression 35 reads 7.
  harness_.Act(195, cache_, {1, 9});
  struct Read {
    int expression;
    std::int32_t value;
  };
  // The first three rows and {35, 7} read what the actions above stored. The others read fields
  // that this test leaves at the values of a fresh material.
  const Read reads[] = {{26, -100}, {8, 4464}, {12, 1}, {7, 9}, {35, 7}, {33, 4}, {34, 1},
                        {9, 0},     {10, 0},   {39, 0}, {41, 0}};
  for (const Read& read : reads) {
    EXPECT_EQ(harness_.Evaluate(read.expression, cache_, {1}).AsInteger(), read.value) << read.expression;
    EXPECT_EQ(harness_.Evaluate(read.expression, cache_, {-1}).AsInteger(), 0) << read.expression;
  }
}

}  // namespace
}  // namespace qvx::test
