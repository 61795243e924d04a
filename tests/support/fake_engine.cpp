/*
 * Plays the receiving end of the engine's request routine and turns what arrives into data a test
 * can assert on. A request is checked against its form, recorded, applied to the kept nodes or the
 * collision chain, and then given to the scripted handlers, in that order. Badly formed requests
 * go into a list of faults and do not fail the test by themselves, so a test has to look at that
 * list. Forgetting the recorded calls leaves faults, nodes, handlers and handle numbering as they
 * were.
 */
#include "support/fake_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace qvx::test {

namespace {

struct Span {
  std::size_t begin;
  std::size_t size;
};

constexpr std::size_t SlotOffset(int slot) { return offsetof(EngineMessage, slots) + slot * sizeof(Word); }

// The bytes of each field, in the order of the Carries bits.
const Span kFieldSpans[] = {
    {0, 1},
    {4, 12},
    {16, 8},
    {50, 2},
    {56, 4},
    {60, 4},
    {64, 4},
    {SlotOffset(0), sizeof(Word)},
    {SlotOffset(1), sizeof(Word)},
    {SlotOffset(2), sizeof(Word)},
    {SlotOffset(3), sizeof(Word)},
};

// The offset of the first non-zero byte outside the carried fields, or -1.
int StrayByte(const EngineMessage& message, unsigned fields) {
  // Looks at raw bytes, so gaps between fields count as well: bytes 1 to 3 belong to no span and
  // have to be zero whatever the mask says.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&message);
  for (std::size_t at = 0; at < sizeof message; ++at) {
    bool carried = false;
    for (std::size_t field = 0; field < std::size(kFieldSpans); ++field) {
      const Span& span = kFieldSpans[field];
      if ((fields & (1u << field)) && at >= span.begin && at < span.begin + span.size) carried = true;
    }
    if (!carried && bytes[at] != 0) return static_cast<int>(at);
  }
  return -1;
}

bool IsAddOrUpdate(std::int32_t code) {
  switch (code) {
    case kRequestAddOrUpdateCameraNode:
    case kRequestAddOrUpdateStaticMeshNode:
    case kRequestAddOrUpdateLightNode:
    case kRequestAddOrUpdateBillboardNode:
    case kRequestAddOrUpdateSkyNode:
    case kRequestAddOrUpdateTextNode:
    case kRequestAddOrUpdatePrimitiveNode:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Begins with the engine's run data and keeps the owner behind it, so the offsets plug-ins use
// stay as they are and the object's address leads back to the FakeEngine.
struct FakeEngine::Record {
  EngineRunData engine;
  FakeEngine* owner;
};

FakeEngine::FakeEngine(FakeRuntime& runtime) {
  object_ = runtime.AddObject(sizeof(Record), kEngineKind);
  auto* record = reinterpret_cast<Record*>(object_);
  record->engine.request = &Request;
  record->owner = this;
  // Handles of different engines never meet.
  lastHandle_ = static_cast<std::uint32_t>(object_->number + 1) << 20;
}

std::vector<std::int32_t> FakeEngine::Codes() const {
  std::vector<std::int32_t> codes;
  for (const EngineCall& call : calls) codes.push_back(call.code);
  return codes;
}

std::size_t FakeEngine::CountOf(std::int32_t code) const {
  return static_cast<std::size_t>(
      std::count_if(calls.begin(), calls.end(), [code](const EngineCall& call) { return call.code == code; }));
}

// Searches from the newest call backwards. The reference points into calls, so it is valid only
// until another request is recorded or the calls are forgotten.
const EngineCall& FakeEngine::Last(std::int32_t code) const {
  for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
    if (call->code == code) return *call;
  }
  ADD_FAILURE() << "the engine received no request " << code;
  static const EngineCall kNone{};
  return kNone;
}

// Handlers add up and do not replace each other; those of one code run in the order they were
// added. ReplyVector(code, 1, 2, 3) and then ReplyFlag(code, 1) leaves that vector with flag 1,
// while the reverse order ends with flag 0 from ReplyVector's default.
void FakeEngine::OnRequest(std::int32_t code, Handler handler) { handlers_.emplace(code, std::move(handler)); }

void FakeEngine::ReplyVector(std::int32_t code, float x, float y, float z, std::uint8_t flag) {
  OnRequest(code, [x, y, z, flag](const EngineMessage&, EngineMessage* reply) {
    if (reply == nullptr) return;
    reply->vector[0] = x;
    reply->vector[1] = y;
    reply->vector[2] = z;
    reply->flag = flag;
  });
}

void FakeEngine::ReplyFlag(std::int32_t code, std::uint8_t flag) {
  OnRequest(code, [flag](const EngineMessage&, EngineMessage* reply) {
    if (reply != nullptr) reply->flag = flag;
  });
}

void FakeEngine::ReplyInteger(std::int32_t code, std::int32_t value) {
  OnRequest(code, [value](const EngineMessage&, EngineMessage* reply) {
    if (reply != nullptr) reply->first = value;
  });
}

void FakeEngine::KeepsNodes(std::int32_t addCode, std::size_t handleOffset) { handleOffsets_[addCode] = handleOffset; }

const FakeEngine::Node* FakeEngine::NodeOf(const ObjectHeader* runData) const {
  auto node = nodes_.find(runData);
  return node != nodes_.end() ? &node->second : nullptr;
}

void FakeEngine::CallBack(ObjectHeader* runData, std::int32_t event) {
  const Node* node = NodeOf(runData);
  if (node == nullptr || node->callback == nullptr) {
    ADD_FAILURE() << "the engine holds no callback for that node";
    return;
  }
  EngineMessage message{};
  message.SetAddress(MessageSlot::k84, runData);
  node->callback(event, &message);
}

void QVX_CDECL FakeEngine::Request(ObjectHeader* engine, std::int32_t code, EngineMessage* input,
                                   EngineMessage* reply) {
  reinterpret_cast<Record*>(engine)->owner->Receive(code, input, reply);
}

void FakeEngine::Receive(std::int32_t code, EngineMessage* input, EngineMessage* reply) {
  if (input == nullptr) {
    faults.push_back("request " + std::to_string(code) + " without an input record");
    return;
  }
  // Has to come first: linking collision results and the handlers write into the reply, which
  // would then no longer look zeroed.
  CheckRecords(code, *input, reply);

  EngineCall call{code, *input, reply != nullptr, {}, {}, {}};
  if (code == kRequestTestNodeCollisions) {
    if (const auto* second = input->Address<EngineMessage>(MessageSlot::k96)) call.second = *second;
  }
  if (code == kRequestSetVertexShaderConstant || code == kRequestSetPixelShaderConstant) {
    if (const char* name = input->Address<char>(MessageSlot::k88)) call.text = name;
    if (const auto* values = input->Address<float>(MessageSlot::k92)) {
      // Here first holds the number of floats; a negative one is taken as 0, which gives an empty
      // copy instead of a range that ends before it starts.
      call.floats.assign(values, values + std::max(input->first, 0));
    }
  }
  // Recorded before the handlers run, so requests that a handler causes stand after this one.
  calls.push_back(call);

  if (IsAddOrUpdate(code)) KeepNode(code, *input);
  if (code == kRequestRemoveNode) {
    // Removal goes by handle, not by run data. An unknown handle removes nothing and raises no
    // fault, and a node added again afterwards gets a new handle.
    std::erase_if(nodes_, [input](const auto& node) { return node.second.handle == input->Value(MessageSlot::k88); });
  }
  if (code == kRequestTestNodeCollisions && reply != nullptr) LinkCollisionResults(*reply);

  // Handlers may send requests again: copy them before running any.
  std::vector<Handler> handlers;
  auto [first, last] = handlers_.equal_range(code);
  for (auto handler = first; handler != last; ++handler) handlers.push_back(handler->second);
  for (const Handler& handler : handlers) handler(*input, reply);
}

void FakeEngine::CheckRecords(std::int32_t code, const EngineMessage& input, const EngineMessage* reply) {
  std::ostringstream fault;
  const RequestForm* rule = RequestFormOf(code);
  if (rule == nullptr) {
    faults.push_back("request " + std::to_string(code) + " is never sent");
    return;
  }
  if (const int stray = StrayByte(input, rule->carries); stray >= 0) {
    fault << "request " << code << ": byte " << stray << " of the input is not zero";
    faults.push_back(fault.str());
  }
  if (rule->engineAt84 && input.Address<ObjectHeader>(MessageSlot::k84) != object_) {
    faults.push_back("request " + std::to_string(code) + ": slot 84 is not the engine");
  }
  if (!rule->reply) {
    if (reply != nullptr) faults.push_back("request " + std::to_string(code) + " passes a reply record");
    return;
  }
  if (reply == nullptr) {
    faults.push_back("request " + std::to_string(code) + " passes no reply record");
    return;
  }
  // The collision test hands the engine the node's first block at 84.
  const unsigned replyCarries = code == kRequestTestNodeCollisions ? unsigned{kCarries84} : 0u;
  // Codes in repliesPassedOn skip only the zero check; a missing reply record is still a fault for
  // them.
  if (std::find(repliesPassedOn.begin(), repliesPassedOn.end(), code) == repliesPassedOn.end() &&
      StrayByte(*reply, replyCarries) >= 0) {
    faults.push_back("request " + std::to_string(code) + ": the reply record is not zeroed");
  }
}

void FakeEngine::KeepNode(std::int32_t code, const EngineMessage& input) {
  // A sky request has its run data in slot 88, where the others carry their callback, which is why
  // no callback is read for it below.
  const MessageSlot runDataSlot = code == kRequestAddOrUpdateSkyNode ? MessageSlot::k88 : MessageSlot::k92;
  auto* runData = input.Address<ObjectHeader>(runDataSlot);
  if (runData == nullptr) {
    faults.push_back("add-or-update " + std::to_string(code) + " names no node");
    return;
  }
  // An update finds the existing entry, so the node keeps the code and handle of its first
  // request.
  auto [entry, added] = nodes_.try_emplace(runData, Node{code, 0, nullptr});
  Node& node = entry->second;
  if (added) {
    // Incremented before use: an engine with object number 0 starts from 1 << 20 and hands out
    // 0x100001 first.
    node.handle = ++lastHandle_;
    if (auto offset = handleOffsets_.find(code); offset != handleOffsets_.end()) {
      std::memcpy(reinterpret_cast<std::byte*>(runData) + offset->second, &node.handle, sizeof node.handle);
    }
  }
  if (code != kRequestAddOrUpdateSkyNode) {
    if (NodeCallback callback = input.Callback(MessageSlot::k88)) node.callback = callback;
  }
}

void FakeEngine::LinkCollisionResults(EngineMessage& reply) {
  auto* block = reply.Address<CollisionResultBlock>(MessageSlot::k84);
  if (block == nullptr) {
    faults.push_back("collision test without the node's first block");
    return;
  }
  CollisionResultBlock* previous = nullptr;
  for (const CollisionResult& result : collisionResults) {
    if (previous != nullptr) {
      // A deque does not move its elements when it grows at the end, so links already given to a
      // node stay valid as long as this FakeEngine lives.
      block = &blocks_.emplace_back();
      previous->next = block;
    }
    CollisionResultEntry& entry = entries_.emplace_back();
    entry.otherFixedValue = result.otherFixedValue;
    std::copy(result.location.begin(), result.location.end(), block->location);
    std::copy(result.intersection.begin(), result.intersection.end(), block->intersection);
    std::copy(result.targetLocation.begin(), result.targetLocation.end(), block->targetLocation);
    block->entry = &entry;
    // Ends the chain here until a further result links on, and cuts off what an earlier, longer
    // result list left in the node's block.
    block->next = nullptr;
    previous = block;
  }
  // With no results the node's block is left untouched and only this count of 0 tells. With three,
  // the node's block and two engine blocks are filled and the count is 3.
  reply.first = static_cast<std::int32_t>(collisionResults.size());
}

}  // namespace qvx::test
