// The light's own part: its settings from the edit data, the setters of its
// colours, type, range, cone and attenuation with the reciprocal radius and
// linear factor, and its table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "framework/edit_data.h"
#include "nodes/light/light_rows.h"
#include "nodes/light/light_run_data.h"

namespace qvx::test {
namespace {

using nodes::light::LightOf;
using nodes::light::LightRunData;
using nodes::light::LightSettings;

// Drives the light plug-in through a harness that plays both the runtime and the 3D engine, then
// checks the run data and the requests the engine recorded. Actions, conditions and expressions
// are addressed by their row numbers in the plug-in's table, so the bare numbers passed to Act,
// Test and Evaluate must match that table. A light reaches an engine either by the add action or
// by the auto-add byte of its edit data, and until then its setters only write to the run data.
// Because calls pile up in a fake engine, tests call Forget before the step whose requests they
// want to count.
constexpr int kAdd = 0;

// Loads the plug-in afresh for every test, since GoogleTest builds a new fixture each time. The
// harness is given the offset of the handle inside LightRunData, so that field can move without
// edits here.
class LightTest : public ::testing::Test {
 protected:
  LightTest() : harness_("LumbrixLI", kRequestAddOrUpdateLightNode, offsetof(LightRunData, handle)) {}
  // The load check sits here and not in the constructor because ASSERT macros return from the
  // function, which a constructor doesn't allow. A fatal failure here also skips the test body, so
  // no test runs on a plug-in that didn't load.
  void SetUp() override { ASSERT_TRUE(harness_.loaded()) << "LumbrixLI.zpx"; }

  static std::vector<std::byte> EditData() { return NodeHarness::EditData(132, 1); }

  NodeHarness harness_;
};

// Nothing is clamped, the type included; the runtime's width and height
// stay as they were.
TEST_F(LightTest, CreationTakesTheSettingsAsEdited) {
  std::vector<std::byte> edit = EditData();
  // In the order radius, inner cone, outer cone, constant, linear, quadratic, falloff. Radius 100
  // and linear -0.5 are deliberately not reciprocals (that would be 0.01), so the checks below
  // show that creation derives neither from the other.
  const float floats[] = {100.0f, 10.0f, 45.0f, 1.0f, -0.5f, 0.25f, 2.0f};
  extension::WriteEditField<std::uint32_t>(edit.data(), 88, 0x112233);
  extension::WriteEditField<std::uint32_t>(edit.data(), 92, 0x445566);
  extension::WriteEditField<std::uint32_t>(edit.data(), 96, 0x778899);
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    // Seven four-byte floats fill offsets 100 to 127, which ends exactly where the 16-bit type
    // begins at 128.
    extension::WriteEditField<float>(edit.data(), 100 + 4 * i, floats[i]);
  }
  // A type outside the 0 to 2 that the type action accepts; creation must still keep it.
  extension::WriteEditField<std::int16_t>(edit.data(), 128, 7);
  ObjectHeader* light = harness_.Create(edit, 12, 34);
  ASSERT_NE(light, nullptr);
  const LightSettings& s = LightOf(light).settings;
  EXPECT_EQ(s.ambient, 0x112233u);
  EXPECT_EQ(s.diffuse, 0x445566u);
  EXPECT_EQ(s.specular, 0x778899u);
  EXPECT_EQ(s.radius, 100.0f);
  EXPECT_EQ(s.innerConeAngle, 10.0f);
  EXPECT_EQ(s.outerConeAngle, 45.0f);
  EXPECT_EQ(s.constantAttenuation, 1.0f);
  EXPECT_EQ(s.linearAttenuation, -0.5f);
  EXPECT_EQ(s.quadraticAttenuation, 0.25f);
  EXPECT_EQ(s.falloff, 2.0f);
  EXPECT_EQ(harness_.Evaluate(15, light).AsInteger(), 7);
  EXPECT_EQ(light->x, 12);
  EXPECT_EQ(light->y, 34);
  EXPECT_EQ(light->width, 0);
  EXPECT_EQ(LightOf(light).handle, 0u);
}

// Each setter stores what its row says, leaves the other settings alone,
// and refreshes a live light once.
TEST_F(LightTest, SettersStoreTheirSettingsAndRefreshTheLight) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // Every field differs from the others, so a setter that writes to the wrong field or disturbs a
  // neighbour shows up in the comparison.
  const LightSettings start = {1, 2, 3, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f};
  using Change = std::function<void(LightSettings&, std::int16_t&)>;
  const struct {
    std::string name;
    int row;
    // Values the action reads one by one through the runtime; the colour rows have none and take
    // their colour from p1 instead.
    std::vector<Value> parameters;
    Word p1;
    // Applies to a copy of the starting settings and type only what the row should change; an
    // empty body means nothing may change.
    Change expected;
  } cases[] = {
      {"ambient", 23, {}, 0x00FF8040, [](LightSettings& s, std::int16_t&) { s.ambient = 0x00FF8040; }},
      {"diffuse", 24, {}, 0x00123456, [](LightSettings& s, std::int16_t&) { s.diffuse = 0x00123456; }},
      {"specular", 25, {}, 0x00ABCDEF, [](LightSettings& s, std::int16_t&) { s.specular = 0x00ABCDEF; }},
      {"radius 50", 26, {50.0f}, 0,
       [](LightSettings& s, std::int16_t&) {
         s.radius = 50.0f;
         s.constantAttenuation = 0.0f;
         // The linear factor is the reciprocal of the radius, 1 / 50 = 0.02, and the other two
         // factors are cleared.
         s.linearAttenuation = 0.02f;
         s.quadraticAttenuation = 0.0f;
       }},
      {"radius 0", 26, {0.0f}, 0,
       [](LightSettings& s, std::int16_t&) {
         s.radius = 0.0f;
         s.constantAttenuation = 0.0f;
         // A zero radius isn't caught specially: 1 / 0 in floating point gives positive infinity,
         // which is stored.
         s.linearAttenuation = kInfinity;
         s.quadraticAttenuation = 0.0f;
       }},
      {"linear 0.25", 34, {0.25f}, 0,
       [](LightSettings& s, std::int16_t&) {
         s.linearAttenuation = 0.25f;
         // The reciprocal works the other way too, 1 / 0.25 = 4, but here the constant and
         // quadratic factors keep their starting 13 and 15.
         s.radius = 4.0f;
       }},
      {"linear 0", 34, {0.0f}, 0,
       [](LightSettings& s, std::int16_t&) {
         s.linearAttenuation = 0.0f;
         s.radius = kInfinity;
       }},
      {"inner cone", 31, {30.0f}, 0, [](LightSettings& s, std::int16_t&) { s.innerConeAngle = 30.0f; }},
      {"outer cone", 32, {-60.0f}, 0, [](LightSettings& s, std::int16_t&) { s.outerConeAngle = -60.0f; }},
      {"constant", 33, {0.5f}, 0, [](LightSettings& s, std::int16_t&) { s.constantAttenuation = 0.5f; }},
      {"quadratic", 35, {0.125f}, 0, [](LightSettings& s, std::int16_t&) { s.quadraticAttenuation = 0.125f; }},
      {"falloff", 36, {3}, 0, [](LightSettings& s, std::int16_t&) { s.falloff = 3.0f; }},
      {"point", 27, {}, 0, [](LightSettings&, std::int16_t& t) { t = 0; }},
      {"spot", 28, {}, 0, [](LightSettings&, std::int16_t& t) { t = 1; }},
      {"directional", 29, {}, 0, [](LightSettings&, std::int16_t& t) { t = 2; }},
      {"type 2", 30, {2}, 0, [](LightSettings&, std::int16_t& t) { t = 2; }},
      {"type 0", 30, {0}, 0, [](LightSettings&, std::int16_t& t) { t = 0; }},
      {"type 3", 30, {3}, 0, [](LightSettings&, std::int16_t&) {}},
      {"type -1", 30, {-1}, 0, [](LightSettings&, std::int16_t&) {}},
  };
  FakeEngine& engine = harness_.AddEngine();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectHeader* light = harness_.Create(EditData());
    // Attaches the light to the engine, so that the setter has somewhere to send its refresh.
    harness_.Act(kAdd, light, {engine.object()});
    LightOf(light).settings = start;
    LightOf(light).type = 1;
    // Drops the request made by adding the light, leaving only the setter's own to be counted.
    engine.Forget();
    harness_.runtime().SetParameters(c.parameters);
    // Run directly, not through Act, because the colour rows need p1.
    harness_.runtime().RunAction(harness_.infos().actions[c.row], light, c.p1);

    LightSettings settings = start;
    std::int16_t type = 1;
    c.expected(settings, type);
    // Compares bytes, so the whole structure is covered at once and even a zero of the wrong sign
    // would fail.
    EXPECT_EQ(std::memcmp(&LightOf(light).settings, &settings, sizeof settings), 0);
    EXPECT_EQ(LightOf(light).type, type);
    // Expected for the rejected types 3 and -1 as well: the type stays 1, yet the light is still
    // refreshed once.
    EXPECT_EQ(engine.Codes(), std::vector<std::int32_t>{kRequestAddOrUpdateLightNode});
    EXPECT_EQ(harness_.runtime().UnreadParameters(), 0u);
    harness_.runtime().Destroy(light);
  }
}

// Expressions give the stored values: colours as they came, the type
// widened with its sign, the rest as floats.
TEST_F(LightTest, ExpressionsGiveTheStoredSettings) {
  ObjectHeader* light = harness_.Create(EditData());
  // The top bit of the ambient colour is set, so as a signed 32-bit result it reads -16777215 with
  // its bits unchanged.
  LightOf(light).settings = {0xFF000001u, 2, 3, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f};
  LightOf(light).type = -2;
  EXPECT_EQ(harness_.Evaluate(11, light).AsInteger(), static_cast<std::int32_t>(0xFF000001u));
  EXPECT_EQ(harness_.Evaluate(12, light).AsInteger(), 2);
  EXPECT_EQ(harness_.Evaluate(13, light).AsInteger(), 3);
  EXPECT_EQ(harness_.Evaluate(15, light).AsInteger(), -2);
  // Row 15 is left out because it is the type, an integer.
  const int floats[] = {14, 16, 17, 18, 19, 20, 21};
  const float values[] = {10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f};
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    const ExpressionResult result = harness_.Evaluate(floats[i], light);
    EXPECT_EQ(result.kind, ExpressionResult::Kind::kFloat) << floats[i];
    EXPECT_EQ(result.AsFloat(), values[i]) << floats[i];
  }
}

// Without a live engine the settings wait in the run data.
TEST_F(LightTest, SettersOfADetachedLightOnlyStore) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* light = harness_.Create(EditData());
  harness_.Act(26, light, {4.0f});
  harness_.Act(28, light);
  // The reciprocal is worked out without an engine too: 1 / 4 = 0.25.
  EXPECT_EQ(LightOf(light).settings.linearAttenuation, 0.25f);
  EXPECT_EQ(LightOf(light).type, 1);
  EXPECT_TRUE(engine.calls.empty());
}

// What the flags declare: the collision conditions are raised, and
// "AutoCull(" is declared a float though it gives the integer mode.
TEST(LightRows, DeclareTheirKindsAndTypes) {
  using namespace nodes::light;
  for (const ConditionRow& row : kConditions) {
    // Rows 9 and 10 are the collision conditions.
    EXPECT_EQ(row.flags, row.number >= 9 ? kRaisedCondition : kTestedCondition) << row.number;
  }
  for (const ExpressionRow& row : kExpressions) {
    const bool integer = row.number == 0 || row.number == 11 || row.number == 12 || row.number == 13 ||
                         row.number == 15 || row.number == 43;
    EXPECT_EQ(row.flags, integer ? kIntegerResult : kFloatResult) << row.text;
  }
}

// A light's life against two engines: added to both on its one first
// frame, keeping the later; reshaped by events; colliding inside the
// engine's callback while events read its results; its collisions switched
// off and on again over results that stay; destroyed.
TEST_F(LightTest, ALifeAgainstTheEngines) {
  FakeEngine& first = harness_.AddEngine();
  // Added second, so this is the engine the light keeps; swapping the two lines would swap their
  // roles in every check below.
  FakeEngine& engine = harness_.AddEngine();
  engine.ReplyVector(kRequestGetAbsolutePosition, 0, 5, 0);
  ObjectHeader* lamp = harness_.AddOtherObject();
  // The first vector is the contact location, whose y of 6 the event handler reads back.
  engine.collisionResults = {{FixedValueOf(*lamp), {0, 6, 0}, {0, 5.5f, 0}}};
  std::vector<std::byte> edit = EditData();
  extension::WriteEditField<std::uint8_t>(edit.data(), 61, 1);   // use collisions
  extension::WriteEditField<float>(edit.data(), 64, 1.0f);       // radius x
  extension::WriteEditField<std::uint8_t>(edit.data(), 130, 1);  // auto add
  ObjectHeader* light = harness_.Create(edit);
  ASSERT_NE(light, nullptr);

  EXPECT_EQ(harness_.Handle(light), 1);
  EXPECT_EQ(first.Codes(), std::vector<std::int32_t>{kRequestAddOrUpdateLightNode});
  EXPECT_EQ(engine.Codes(), std::vector<std::int32_t>{kRequestAddOrUpdateLightNode});
  EXPECT_EQ(LightOf(light).engine, engine.object());

  constexpr int kLightTypeSpot = 28;
  constexpr int kSetRadius = 26;
  constexpr int kRadius = 14;
  constexpr int kLinearAttenuation = 19;
  first.Forget();
  engine.Forget();
  harness_.Act(kLightTypeSpot, light);
  harness_.Act(kSetRadius, light, {20.0f});
  EXPECT_EQ(engine.Codes(), (std::vector<std::int32_t>{kRequestAddOrUpdateLightNode, kRequestAddOrUpdateLightNode}));
  // Both changes went only to the kept engine, though both engines received the light at first.
  EXPECT_TRUE(first.calls.empty());
  EXPECT_EQ(harness_.Evaluate(15, light).AsInteger(), 1);
  EXPECT_EQ(harness_.Evaluate(kRadius, light).AsFloat(), 20.0f);
  EXPECT_EQ(harness_.Evaluate(kLinearAttenuation, light).AsFloat(), 0.05f);

  constexpr int kHasCollided = 9;
  constexpr int kHasCollidedWithNode = 10;
  constexpr int kLastCollision = 43;
  constexpr int kLocationY = 41;
  std::vector<float> contacts;
  // Runs while the engine's callback is still in progress, and passes the lamp's fixed value to
  // pick out the contact with that object.
  harness_.runtime().OnEvent(kHasCollidedWithNode, [&](ObjectHeader* raiser) {
    if (harness_.Test(kHasCollidedWithNode, raiser, {FixedValueOf(*lamp)}, true) == 0) return;
    contacts.push_back(harness_.Evaluate(kLocationY, raiser, {FixedValueOf(*lamp)}).AsFloat());
  });
  engine.Forget();
  engine.CallBack(light, 0);
  EXPECT_EQ(contacts, std::vector<float>{6.0f});

  constexpr int kCollisionsOn = 37;
  constexpr int kCollisionsOff = 38;
  harness_.Act(kCollisionsOff, light);
  EXPECT_EQ(harness_.Test(kHasCollided, light), 0);
  harness_.Act(kCollisionsOn, light);
  // Clears the record so that the last check proves the condition and expression answer from
  // stored results, without asking the engine.
  engine.Forget();
  EXPECT_EQ(harness_.Test(kHasCollided, light), 1);
  EXPECT_EQ(harness_.Evaluate(kLastCollision, light).AsInteger(), FixedValueOf(*lamp));
  EXPECT_TRUE(engine.calls.empty());

  harness_.runtime().Destroy(light);
  // Removal is the only request since the record was cleared, and it goes to the kept engine
  // alone.
  EXPECT_EQ(engine.Codes(), std::vector<std::int32_t>{kRequestRemoveNode});
  EXPECT_EQ(engine.NodeCount(), 0u);
  EXPECT_TRUE(first.calls.empty());
}

}  // namespace
}  // namespace qvx::test
