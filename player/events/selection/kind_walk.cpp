#include "events/selection/kind_walk.h"

#include <algorithm>
#include <iterator>

#include "events/selection/object_lists.h"

namespace qvx::player {

namespace {

constexpr std::int16_t kLastKind = 127;

bool OfWalkKind(std::int16_t walkKind, const ObjectInfo& info) {
  return walkKind == kAllKinds || info.kind == walkKind;
}

// The walk enters the first selected object of the first ObjectInfo of the
// walk's kind from `index` on that has one.
ObjectHeader* EnterInfosFrom(RunHeader& header, std::int32_t index) {
  RunHeaderState& run = *header.state;
  EventState& state = run.events;
  for (; index < run.objectInfoCount; ++index) {
    ObjectInfo& info = run.objectInfos[index];
    if (info.number == kObjectInfoEnd) break;
    if (!OfWalkKind(state.walkKind, info)) continue;
    EnsureTouched(header, info);
    if (LinkedObject(header, info.selectionHead)) {
      state.walkInfo = &info;
      return EnterSelection(header, state.walk, info);
    }
  }
  state.walkInfo = nullptr;
  state.walk.object = nullptr;
  state.walk.link = nullptr;
  return nullptr;
}

}  // namespace

bool KindWasReset(const RunHeader& header, std::int16_t kind) {
  if (kind < 0 || kind > kLastKind) return false;
  return (header.state->events.kindReset[kind / 32] >> (kind % 32)) & 1u;
}

void MarkKindReset(RunHeader& header, std::int16_t kind) {
  if (kind < 0 || kind > kLastKind) return;
  header.state->events.kindReset[kind / 32] |= 1u << (kind % 32);
}

void MarkEveryKindReset(RunHeader& header) {
  std::fill(std::begin(header.state->events.kindReset), std::end(header.state->events.kindReset), ~0u);
}

ObjectHeader* SelectObjectsOfKind(RunHeader& header, std::int16_t kind) {
  EventState& state = header.state->events;
  state.walk.member = nullptr;
  state.walk.membersEnd = nullptr;
  state.walkKind = kind;
  if (kind != kAllKinds && (kind < 0 || kind > kLastKind)) {
    state.walkInfo = nullptr;
    state.walk.object = nullptr;
    state.walk.link = nullptr;
    return nullptr;
  }
  // Touching every entry of the kind first, as the kind's reset does, keeps
  // the objects of an entry an earlier condition narrowed in the walk.
  ForEachObjectInfo(header, [&](ObjectInfo& info) {
    if (OfWalkKind(kind, info)) {
      EnsureTouched(header, info);
      MarkKindReset(header, info.kind);
    }
    return true;
  });
  if (kind != kAllKinds) MarkKindReset(header, kind);
  return EnterInfosFrom(header, 0);
}

ObjectHeader* NextObjectOfKind(RunHeader& header) {
  EventState& state = header.state->events;
  if (!state.walkInfo) return nullptr;
  if (ObjectHeader* next = StepThroughSelection(header, state.walk)) return next;
  return EnterInfosFrom(header, static_cast<std::int32_t>(state.walkInfo - header.state->objectInfos) + 1);
}

}  // namespace qvx::player
