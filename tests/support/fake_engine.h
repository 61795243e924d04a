// The Lumbrix Engine object for plug-in tests: an object of the fake
// runtime's frame with the engine's identifier and its request routine at
// 644 of its run data. It records every request (its code, a copy of its
// input, whether a reply record came and whether it came zeroed, and copies
// of what lives only for the call), notes every request whose code is never
// sent or whose records break its form (support/engine_request_forms.h),
// keeps the nodes that were added to it and writes their handles into their
// run data, answers through handlers a test scripts per code, calls the
// nodes' callbacks and links collision results into a node's chain.
// Handlers may call back into the plug-ins: the engine is re-entrant.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qvx/engine_protocol.h"
#include "qvx/object_header.h"
#include "support/engine_request_forms.h"
#include "support/fake_runtime.h"

namespace qvx::test {

struct EngineCall {
  std::int32_t code;
  EngineMessage input;
  bool replyPassed;
  EngineMessage second;       // request 33: the record at slot 96
  std::string text;           // requests 40 and 41: the name at slot 88
  std::vector<float> floats;  // requests 40 and 41: the values at slot 92
};

class FakeEngine {
 public:
  explicit FakeEngine(FakeRuntime& runtime);
  FakeEngine(const FakeEngine&) = delete;
  FakeEngine& operator=(const FakeEngine&) = delete;

  ObjectHeader* object() const { return object_; }
  std::int32_t fixedValue() const { return FixedValueOf(*object_); }

  // Everything received, in order, and what was wrong with it.
  std::vector<EngineCall> calls;
  std::vector<std::string> faults;
  std::vector<std::int32_t> Codes() const;
  std::size_t CountOf(std::int32_t code) const;
  // The last request with that code; fails the test when there is none.
  const EngineCall& Last(std::int32_t code) const;
  void Forget() { calls.clear(); }

  // Runs for every request with the code, after it is recorded; writes the
  // reply when there is one (null otherwise).
  using Handler = std::function<void(const EngineMessage& input, EngineMessage* reply)>;
  void OnRequest(std::int32_t code, Handler handler);
  // A reply that fills the vector (and the flag) for every request with the code.
  void ReplyVector(std::int32_t code, float x, float y, float z, std::uint8_t flag = 0);
  void ReplyFlag(std::int32_t code, std::uint8_t flag);
  void ReplyInteger(std::int32_t code, std::int32_t value);
  // Codes whose reply record a sender may pass on as an earlier request's
  // reply left it, rather than zeroed.
  std::vector<std::int32_t> repliesPassedOn;

  // Nodes added by an add-or-update request of a code, whose handle the
  // engine writes at `handleOffset` of their run data.
  void KeepsNodes(std::int32_t addCode, std::size_t handleOffset);
  struct Node {
    std::int32_t code;
    std::uint32_t handle;
    NodeCallback callback;  // the last one handed over
  };
  const Node* NodeOf(const ObjectHeader* runData) const;
  std::size_t NodeCount() const { return nodes_.size(); }
  // Calls the node's callback with the event and a record holding its run data.
  void CallBack(ObjectHeader* runData, std::int32_t event);

  // The results that the next collision tests link into the node's chain,
  // first into the block inside the node, then into blocks of the engine.
  struct CollisionResult {
    std::int32_t otherFixedValue;
    std::array<float, 3> location;
    std::array<float, 3> intersection;
    std::array<float, 3> targetLocation{};
  };
  std::vector<CollisionResult> collisionResults;

 private:
  struct Record;
  static void QVX_CDECL Request(ObjectHeader* engine, std::int32_t code, EngineMessage* input,
                                EngineMessage* reply);
  void Receive(std::int32_t code, EngineMessage* input, EngineMessage* reply);
  void CheckRecords(std::int32_t code, const EngineMessage& input, const EngineMessage* reply);
  void KeepNode(std::int32_t code, const EngineMessage& input);
  void LinkCollisionResults(EngineMessage& reply);

  ObjectHeader* object_;
  std::multimap<std::int32_t, Handler> handlers_;
  std::map<std::int32_t, std::size_t> handleOffsets_;
  std::map<const ObjectHeader*, Node> nodes_;
  std::uint32_t lastHandle_;
  std::deque<CollisionResultBlock> blocks_;
  std::deque<CollisionResultEntry> entries_;
};

}  // namespace qvx::test
