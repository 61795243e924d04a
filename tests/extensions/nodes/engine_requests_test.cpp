// Trusting a stored engine object, and the integers taken from its floats.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nodes/engine_requests.h"
#include "qvx/engine_protocol.h"
#include "support/engine_request_forms.h"
#include "support/fake_engine.h"
#include "support/fake_runtime.h"

namespace qvx::test {
namespace {

TEST(EngineRequests, OnlyALiveObjectWithTheEnginesIdentifierIsTrusted) {
  FakeRuntime runtime;
  ObjectHeader* node = runtime.AddObject(sizeof(EngineRunData), 0x49525052);
  FakeEngine engine(runtime);
  // As large as an engine's object but with another identifier, so only the identifier can give it
  // away.
  ObjectHeader* other = runtime.AddObject(sizeof(EngineRunData), 0x49524341);
  EXPECT_TRUE(nodes::IsEngineLive(engine.object(), node));
  EXPECT_FALSE(nodes::IsEngineLive(nullptr, node));
  EXPECT_FALSE(nodes::IsEngineLive(other, node));

  // Gone from the frame; then its record taken by an object of another kind.
  ObjectHeader* address = engine.object();
  runtime.Destroy(address);
  EXPECT_FALSE(nodes::IsEngineLive(address, node));
  // Builds the new object in the destroyed one's place. The assertion below makes sure the address
  // really is the same; otherwise the last check would only repeat the case of an object that is
  // gone.
  ObjectHeader* successor = runtime.AddObject(sizeof(EngineRunData), 0x49524341, address);
  ASSERT_EQ(successor, address);
  EXPECT_FALSE(nodes::IsEngineLive(address, node));
}

TEST(EngineRequests, RequestsReachTheRoutineAt644WithTheirRecords) {
  FakeRuntime runtime;
  FakeEngine engine(runtime);
  EngineMessage input{};
  input.SetAddress(MessageSlot::k84, engine.object());
  // A value to recognise the input record by when it arrives at the engine.
  input.first = 2;
  EngineMessage reply{};
  // The answer has to be in place before the request is sent, since the reply is read as soon as
  // the call returns.
  engine.ReplyVector(kRequestGetNodePosition, 1.5f, 0, 0);
  nodes::SendEngineRequest(engine.object(), static_cast<EngineRequest>(kRequestGetNodePosition), input, &reply);
  ASSERT_EQ(engine.Codes(), std::vector<std::int32_t>{kRequestGetNodePosition});
  EXPECT_EQ(engine.calls[0].input.first, 2);
  EXPECT_TRUE(engine.calls[0].replyPassed);
  EXPECT_EQ(reply.vector[0], 1.5f);
  // The engine's own checks found nothing wrong with this pair of records, unlike the ones in the
  // next test.
  EXPECT_TRUE(engine.faults.empty());
}

// The engine's double checks its records, so that the plug-ins' tests can
// rely on it: stray bytes, reply records where none belongs, and the reverse.
TEST(EngineRequests, TheTestEngineReportsRecordsThatBreakTheProtocol) {
  FakeRuntime runtime;
  FakeEngine engine(runtime);
  // Each row breaks one rule: a stray value, a missing reply record, a reply where none belongs, a
  // field the request does not carry, or a reserved byte that is set. The last row spoils nothing,
  // so its fault comes from the request code itself.
  const struct {
    std::int32_t code;
    bool reply;
    void (*spoil)(EngineMessage&);
  } cases[] = {
      {kRequestRemoveNode, false, [](EngineMessage& m) { m.first = 1; }},
      {kRequestGetNodePosition, false, [](EngineMessage&) {}},
      {kRequestRemoveNode, true, [](EngineMessage&) {}},
      {kRequestSetMeshVertex, true, [](EngineMessage& m) { m.wide = 1.0; }},
      {kRequestSaveNodeMesh, false, [](EngineMessage& m) { m.reserved68[3] = 1; }},
      {2, false, [](EngineMessage&) {}},
  };
  for (const auto& c : cases) {
    // Faults pile up in the engine, so they are cleared for each case to make the count of 1 its
    // own.
    engine.faults.clear();
    EngineMessage input{};
    // The engine's address is filled in properly before the record is spoiled, so that it does not
    // add a second fault.
    input.SetAddress(MessageSlot::k84, engine.object());
    c.spoil(input);
    EngineMessage reply{};
    nodes::SendEngineRequest(engine.object(), static_cast<EngineRequest>(c.code), input, c.reply ? &reply : nullptr);
    EXPECT_EQ(engine.faults.size(), 1u) << c.code;
  }
}

// The product's own table of what each request carries, which its header
// offers to every peer of the protocol, says what the protocol says.
TEST(EngineRequests, TheProductsRequestFormsAreTheProtocols) {
  // Pairs each field bit of the product's table with the protocol's bit for the same field. The
  // two sets are compared through this map, so their numeric values need not agree.
  const struct {
    unsigned product;
    unsigned carries;
  } fields[] = {{kFieldFlag, kCarriesFlag}, {kFieldVector, kCarriesVector}, {kFieldWide, kCarriesDouble},
                {kFieldImage, kCarriesImage}, {kFieldFirst, kCarries56},   {kFieldSecond, kCarries60},
                {kFieldThird, kCarries64},  {kField84, kCarries84},       {kField88, kCarries88},
                {kField92, kCarries92},     {kField96, kCarries96}};
  // The loop below starts from the protocol's rows and would not notice an extra row in the
  // product's table; comparing the sizes does.
  ASSERT_EQ(std::size(kEngineRequestForms), std::size(kRequestForms));
  for (const RequestForm& form : kRequestForms) {
    const EngineRequestForm* product = EngineRequestFormOf(form.code);
    ASSERT_NE(product, nullptr) << form.code;
    unsigned carries = 0;
    // Starts as all the product's bits and loses each one the map knows. Whatever is left is a
    // field the protocol has no name for, which the comparison of carries alone would miss.
    unsigned unknown = product->fields;
    for (const auto& field : fields) {
      if (product->fields & field.product) carries |= field.carries;
      unknown &= ~field.product;
    }
    EXPECT_EQ(carries, form.carries) << form.code;
    EXPECT_EQ(unknown, 0u) << form.code;
    EXPECT_EQ(product->reply, form.reply) << form.code;
    EXPECT_EQ(product->engineAt84, form.engineAt84) << form.code;
  }
}

// The edges matter because converting a float outside the integer's range is undefined in C++.
// 2147483520 is the largest float below 2^31 and must pass unchanged, while -2147483648 is exactly
// the minimum. Beyond them the result stays at the nearest limit, and NaN becomes 0.
TEST(EngineRequests, EngineFloatsBecomeIntegersTruncatedAndSaturated) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    float value;
    std::int32_t integer;
  } cases[] = {{2.9f, 2},        {-2.9f, -2},           {0.0f, 0},       {std::nanf(""), 0},
               {1e20f, kMax},    {-1e20f, kMin},        {2147483520.0f, 2147483520},
               {-2147483648.0f, kMin}, {std::numeric_limits<float>::infinity(), kMax}};
  for (const auto& c : cases) EXPECT_EQ(nodes::TruncateToInteger(c.value), c.integer) << c.value;
}

}  // namespace
}  // namespace qvx::test
