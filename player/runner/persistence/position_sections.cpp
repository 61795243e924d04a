/*
 * Copies the state of a running frame and its application to a position stream and back, one
 * section at a time. Each save routine fixes the byte layout that its load routine must follow,
 * since the sections here carry no tag of their own. The load routines write straight into the
 * live records and report a bad read by returning false, with what was already stored left in
 * place. Display order and instance lists name objects by number, so the objects must exist before
 * these two are loaded. Event flags use the restored cycle count, so the run state has to be
 * loaded before them.
 */
#include "runner/persistence/position_sections.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "events/event_groups.h"
#include "events/object_info.h"
#include "objects/display/effects.h"
#include "objects/display/frame_effect.h"
#include "objects/object_walk.h"
#include "qvx/effect.h"
#include "qvx/sprites.h"
#include "runner/cycle/platform.h"
#include "runner/data/unaligned.h"
#include "runner/persistence/position_blocks.h"
#include "runner/state/global_values.h"

namespace qvx::player {

namespace {

constexpr std::uint16_t kEndOfInstanceList = 0xFFFF;
constexpr std::int32_t kPlayerTable = 4;
constexpr std::size_t kRecordFlagBytes = 2;
// Key pressed once keeps the cycle it last saw the key down in its group's
// word A; a load sets that word to the restored cycle count, so that a key
// held across the load is not pressed anew by the load.
constexpr std::uint32_t kKeyPressedOnceCode = EventCode(-1, kKeyboardMouseKind);

// One body serves both directions: the side either writes each field or overwrites it. The order
// of these calls is therefore the file layout, and saving and loading cannot drift apart.
template <typename Side>
void TransferRunState(Side& side, RunHeader& header) {
  RunHeaderState& state = *header.state;
  side.U8(state.players), side.U8(state.mouseControlledPlayers), side.U16(state.flags);
  side.I32(header.displayOriginX), side.I32(header.displayOriginY);
  side.U32(state.cycleCount), side.U32(state.lastCycleTime);
  // The run's start is kept as a distance from now, so that the run's
  // clock goes on from where it was saved.
  const std::uint32_t now = SystemCalls().timeGetTime();
  // Unsigned wraparound carries the distance: a run started at 1000 and saved at 61000 stores
  // -60000 modulo 2^32. Loaded at 500000 it gives a start of 440000, again 60000 before now.
  std::uint32_t start = state.runStartTime - now;
  side.U32(start);
  side.U32(state.controlMask);
  // The file holds the number the next object gets.
  std::uint16_t next = static_cast<std::uint16_t>(state.creationCounter == 0xFFFF ? 1 : state.creationCounter + 1);
  // Zero is skipped on wrap: counter 41 is stored as 42, and 0xFFFF as 1. The load subtracts one
  // again, giving 41 and 0.
  side.U16(next);
  side.U16(header.randomSeed);
  side.Point(state.lastDisplayOrigin);
  side.I32(state.clientWidth), side.I32(state.clientHeight);
  side.Rect(state.activityRect), side.Rect(state.destructionRect);
  side.U32(state.catchUpTicks), side.U32(state.catchUpTarget), side.U32(state.cycleCounter);
  side.Point(state.scrollDelta);
  side.U32(state.inactivityTime);
  if constexpr (!Side::kSaving) {
    state.runStartTime = now + start;
    state.creationCounter = static_cast<std::uint16_t>(next - 1);
  }
}

template <typename Side>
void TransferFrameAndLayers(Side& side, FrameRecord& frame) {
  TransferFrameState(side, frame);
  for (std::int32_t i = 0; i < frame.layerCount; ++i) TransferLayer(side, frame.layers[i]);
}

template <typename Table>
void TransferPlayerTable(PositionWriter& out, const Table* table) {
  for (std::int32_t i = 0; i < kPlayerTable; ++i) out.I32(table ? table[i] : 0);
}

// Reads all four values even without a table, to stay in step with the file. A failed read leaves
// the entry as it was.
void LoadPlayerTable(PositionReader& in, std::int32_t* table) {
  for (std::int32_t i = 0; i < kPlayerTable; ++i) {
    const std::int32_t value = in.I32();
    if (table && in.Good()) table[i] = value;
  }
}

// A count read from the file that cannot be more than the bytes left of a
// sane file: refused beyond the tables' limit.
bool CountFits(std::uint32_t count) { return count <= static_cast<std::uint32_t>(kGlobalTableLimit); }

// The live object whose sprite this is, or null.
ObjectHeader* ObjectOfSprite(RunHeader& header, Sprite* sprite) {
  // The user data is only compared as an address until it is found in the object table; IsAlive
  // reads through it after that match.
  auto* object = reinterpret_cast<ObjectHeader*>(GetSpriteUserData(header.framePlayWindow, sprite));
  if (!object) return nullptr;
  for (std::int32_t slot = 0; slot < header.objectCapacity; ++slot) {
    if (header.objects[slot].object == object) return IsAlive(*object) ? object : nullptr;
  }
  return nullptr;
}

// The object numbers of a layer's sprites, back to front.
std::vector<std::uint16_t> LayerOrder(RunHeader& header, std::int32_t layer) {
  std::vector<std::uint16_t> numbers;
  PlayWindow* window = header.framePlayWindow;
  if (!window) return numbers;
  for (Sprite* sprite = GetFirstSprite(window, layer, FALSE); sprite; sprite = GetNextSprite(window, sprite, 0)) {
    if (GetSpriteLayer(window, sprite) != layer) break;
    if (const ObjectHeader* object = ObjectOfSprite(header, sprite)) {
      numbers.push_back(static_cast<std::uint16_t>(object->number));
    }
  }
  return numbers;
}

// Collected in a vector because the walk runs forward while the file holds the last group first.
// The views point into frame.events, so that block must stay in place while they are used.
std::vector<EventGroupView> EventGroups(FrameRecord& frame) {
  std::vector<EventGroupView> groups;
  if (frame.events) ForEachEventGroup({frame.events, frame.eventsSize}, [&](EventGroupView group) { groups.push_back(group); });
  return groups;
}

}  // namespace

void SaveRunAndFrameState(PositionWriter& out, RunHeader& header) {
  SavingSide side{out};
  TransferRunState(side, header);
  TransferFrameAndLayers(side, *header.frame);
}

bool LoadRunAndFrameState(PositionLoad& load) {
  // Read in place: a short file leaves the state read so far. What would
  // make the frame unusable is put back.
  const std::int32_t width = load.frame.width;
  const std::int32_t height = load.frame.height;
  LoadingSide side{load.in};
  TransferRunState(side, load.header);
  TransferFrameAndLayers(side, load.frame);
  RunHeaderState& state = *load.header.state;
  // Both sizes go back together even when only one was bad, so a loaded width is not paired with
  // an old height.
  if (load.frame.width <= 0 || load.frame.height <= 0) load.frame.width = width, load.frame.height = height;
  state.players = std::min<std::uint8_t>(state.players, kPlayerTable);
  return load.in.Good();
}

void SaveApplicationRunState(PositionWriter& out, ApplicationRecord& application) {
  TransferPlayerTable(out, application.scores);
  TransferPlayerTable(out, application.lives);
  // The table may belong to another application record, so its length is taken from the owner.
  // Without an owner a count of 0 is written and no values follow.
  ApplicationRecord* values = FindGlobalValuesOwner(&application);
  const std::int32_t valueCount = values ? std::max(values->globalValueCount, 0) : 0;
  out.U32(static_cast<std::uint32_t>(valueCount));
  for (std::int32_t i = 0; i < valueCount; ++i) out.Value(GetGlobalValue(&application, i));
  ApplicationRecord* strings = FindGlobalStringsOwner(&application);
  const std::int32_t stringCount = strings ? std::max(strings->globalStringCount, 0) : 0;
  out.U32(static_cast<std::uint32_t>(stringCount));
  for (std::int32_t i = 0; i < stringCount; ++i) out.String(GetGlobalString(&application, i));
}

bool LoadApplicationRunState(PositionLoad& load) {
  ApplicationRecord& application = load.application;
  PositionReader& in = load.in;
  LoadPlayerTable(in, application.scores);
  LoadPlayerTable(in, application.lives);
  const std::uint32_t valueCount = in.U32();
  if (!in.Good() || !CountFits(valueCount)) return false;
  for (std::uint32_t i = 0; i < valueCount; ++i) {
    const RunValue value = in.Value();
    if (!in.Good()) return false;
    SetGlobalValue(&application, static_cast<std::int32_t>(i), value);
  }
  ApplicationRecord* values = FindGlobalValuesOwner(&application);
  // Entries the file does not cover are reset, or they would keep values from before the load.
  // With 3 values in the file and 5 in the table, indices 3 and 4 become a default RunValue.
  for (std::int32_t i = static_cast<std::int32_t>(valueCount); values && i < values->globalValueCount; ++i) {
    SetGlobalValue(&application, i, RunValue{});
  }
  const std::uint32_t stringCount = in.U32();
  if (!in.Good() || !CountFits(stringCount)) return false;
  for (std::uint32_t i = 0; i < stringCount; ++i) {
    const std::wstring text = in.String();
    if (!in.Good()) return false;
    SetGlobalString(&application, static_cast<std::int32_t>(i), text.c_str());
  }
  ApplicationRecord* strings = FindGlobalStringsOwner(&application);
  for (std::int32_t i = static_cast<std::int32_t>(stringCount); strings && i < strings->globalStringCount; ++i) {
    SetGlobalString(&application, i, L"");
  }
  return true;
}

void SaveDisplayOrder(PositionWriter& out, RunHeader& header) {
  for (std::int32_t layer = 0; layer < header.frame->layerCount; ++layer) {
    const std::vector<std::uint16_t> numbers = LayerOrder(header, layer);
    out.U32(static_cast<std::uint32_t>(numbers.size() * 2));
    for (const std::uint16_t number : numbers) out.U16(number);
  }
}

// Whether moving each listed sprite to the front of its layer, in list
// order, would leave the layer as it is: the sprites not listed first,
// then the listed ones in list order. Each move steps the sprite past every
// one in front of it, so a load of many objects whose order did not change
// skips the moves.
bool LayerAlreadyInOrder(PlayWindow* window, std::int32_t layer, const std::vector<Sprite*>& listed) {
  // Counts the listed sprites met so far. In a layer A B C D the list C D passes. The list B D
  // fails at C, as moving B and then D would give A C B D. An empty list passes.
  std::size_t next = 0;
  for (Sprite* sprite = GetFirstSprite(window, layer, FALSE); sprite; sprite = GetNextSprite(window, sprite, 0)) {
    if (GetSpriteLayer(window, sprite) != layer) break;
    if (next < listed.size() && sprite == listed[next]) {
      ++next;
    } else if (next > 0) {
      return false;
    }
  }
  return next == listed.size();
}

bool LoadDisplayOrder(PositionLoad& load) {
  RunHeader& header = load.header;
  PlayWindow* window = header.framePlayWindow;
  std::vector<Sprite*> listed;
  for (std::int32_t layer = 0; layer < load.frame.layerCount; ++layer) {
    const std::uint32_t bytes = load.in.U32();
    // The length is in bytes, two for each number, and there cannot be more numbers than object
    // slots: 500 slots allow 1000 bytes. Layers before a refused one keep their new order.
    if (!load.in.Good() || bytes % 2 || bytes / 2 > static_cast<std::uint32_t>(header.objectCapacity)) return false;
    listed.clear();
    for (std::uint32_t i = 0; i < bytes / 2; ++i) {
      const std::uint16_t number = load.in.U16();
      if (!load.in.Good()) return false;
      ObjectHeader* object = ObjectInSlot(header, number);
      // Numbers of objects that are gone or have no sprite are dropped from the order instead of
      // failing the load. A sprite that is now in another layer is left out as well.
      if (!object || !(object->flags & kObjectHasSprite) || !(object->state & kStateSpriteExists)) continue;
      Sprite* sprite = MotionOf(object)->sprite;
      // A sprite listed twice fails the check below and is moved twice.
      if (sprite && GetSpriteLayer(window, sprite) == layer) listed.push_back(sprite);
    }
    if (!window || LayerAlreadyInOrder(window, layer, listed)) continue;
    // The last one moved ends up in front, so going from back to front rebuilds the saved order:
    // the list A C in a layer A B C gives B A C.
    for (Sprite* sprite : listed) MoveSpriteToFront(window, sprite);
  }
  return true;
}

void SaveInstanceLists(PositionWriter& out, RunHeader& header) {
  RunHeaderState& state = *header.state;
  std::vector<std::uint16_t> words;
  for (std::int32_t i = 0; state.objectInfos && i < state.objectInfoCount; ++i) {
    const ObjectInfo& info = state.objectInfos[i];
    if (info.number == kObjectInfoEnd) break;
    std::int16_t number = info.firstInstance;
    // The step limit ends a chain that loops; no proper list is longer than the object table.
    for (std::int32_t steps = 0; number != kNoInstance && steps < header.objectCapacity; ++steps) {
      const ObjectHeader* object = ObjectInSlot(header, number);
      if (!object) break;
      words.push_back(static_cast<std::uint16_t>(number));
      number = object->nextInstance;
    }
    // Each info gets an end word even with no instances, since the load matches lists to infos by
    // position. The lists 5 2, empty and 7 become 5 2 FFFF FFFF 7 FFFF.
    words.push_back(kEndOfInstanceList);
  }
  out.U32(static_cast<std::uint32_t>(words.size() * 2));
  for (const std::uint16_t word : words) out.U16(word);
}

// Each list is taken only when it names exactly the info's live instances,
// each once: anything else keeps the order creation gave.
bool LoadInstanceLists(PositionLoad& load) {
  RunHeader& header = load.header;
  RunHeaderState& state = *header.state;
  const std::uint32_t bytes = load.in.U32();
  // The upper bound in bytes, checked before the vector is allocated: one word for each object
  // slot and one end word for each info. 100 slots and 20 infos allow 240 bytes. The sum is 64-bit
  // so that it cannot wrap.
  const std::uint64_t most = (std::uint64_t{static_cast<std::uint32_t>(header.objectCapacity)} +
                              static_cast<std::uint32_t>(std::max(state.objectInfoCount, 0))) * 2;
  if (!load.in.Good() || bytes % 2 || bytes > most) return false;
  std::vector<std::uint16_t> words(bytes / 2);
  for (std::uint16_t& word : words) word = load.in.U16();
  if (!load.in.Good()) return false;
  std::size_t at = 0;
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(std::max(header.objectCapacity, 0)), 0);
  for (std::int32_t i = 0; state.objectInfos && i < state.objectInfoCount && at < words.size(); ++i) {
    ObjectInfo& info = state.objectInfos[i];
    if (info.number == kObjectInfoEnd) break;
    const std::size_t first = at;
    while (at < words.size() && words[at] != kEndOfInstanceList) ++at;
    const std::span<const std::uint16_t> list(words.data() + first, at - first);
    if (at < words.size()) ++at;
    // The length must equal instanceCount. Together with the seen marks, which refuse repeats,
    // this means no instance can be left out.
    bool fits = list.size() == static_cast<std::size_t>(std::max(info.instanceCount, 0));
    for (const std::uint16_t number : list) {
      const ObjectHeader* object = ObjectInSlot(header, number);
      fits = fits && object && object->objectInfo == &info && !seen[number];
      if (fits) seen[number] = 1;
    }
    if (!fits) continue;
    // The first instance points back at its info through kObjectInfoLink and the info's index,
    // later ones at the object before them. For the list 5 2 of info 3, object 5 gets previous
    // kObjectInfoLink | 3 and next 2; object 2 gets previous 5 and next kNoInstance.
    std::int16_t previous = static_cast<std::int16_t>(kObjectInfoLink | i);
    info.firstInstance = list.empty() ? kNoInstance : static_cast<std::int16_t>(list.front());
    for (std::size_t n = 0; n < list.size(); ++n) {
      ObjectHeader* object = ObjectInSlot(header, list[n]);
      object->previousInstance = previous;
      object->nextInstance = n + 1 < list.size() ? static_cast<std::int16_t>(list[n + 1]) : kNoInstance;
      previous = object->number;
    }
  }
  return true;
}

// The events size is all that identifies the groups, so it goes first for the load to compare. A
// group takes 10 bytes plus 2 for each record, so 16 bytes with three records.
void SaveEventFlags(PositionWriter& out, FrameRecord& frame) {
  out.U32(frame.events ? frame.eventsSize : 0);
  const std::vector<EventGroupView> groups = EventGroups(frame);
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    out.U16(Load<std::uint16_t>(group->at + kGroupFlags));
    out.U32(Load<std::uint32_t>(group->at + kGroupWordA));
    out.U32(Load<std::uint32_t>(group->at + kGroupWordB));
    ForEachEventRecord(*group, [&](const EventRecordView& record) { out.Bytes(record.at + kRecordFlags, kRecordFlagBytes); });
  }
}

bool LoadEventFlags(PositionLoad& load, bool& otherEvents) {
  PositionReader& in = load.in;
  const std::uint32_t size = in.U32();
  // True only when the size could be read and differs. The return below then comes before any
  // group has been changed.
  otherEvents = in.Good() && size != (load.frame.events ? load.frame.eventsSize : 0);
  if (!in.Good() || otherEvents) return false;
  const bool wide = load.version >= kPositionVersionOfWideGroups;
  const std::vector<EventGroupView> groups = EventGroups(load.frame);
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
    const std::uint16_t flags = in.U16();
    // Older files store both words in 16 bits, and the values are widened here. The flags have 16
    // bits in either layout.
    const std::uint32_t wordA = wide ? in.U32() : in.U16();
    const std::uint32_t wordB = wide ? in.U32() : in.U16();
    if (!in.Good()) return false;
    Store(group->at + kGroupFlags, flags);
    Store(group->at + kGroupWordA, wordA);
    Store(group->at + kGroupWordB, wordB);
    bool good = true;
    bool keyOnce = false;
    ForEachEventRecord(*group, [&](const EventRecordView& record) {
      std::byte bytes[kRecordFlagBytes];
      good = good && in.Bytes(bytes, sizeof bytes);
      if (good) std::memcpy(record.at + kRecordFlags, bytes, sizeof bytes);
      keyOnce = keyOnce || (record.condition && record.Code() == kKeyPressedOnceCode);
    });
    if (!good) return false;
    // Replaces the word A stored above, so it has to come after that store.
    if (keyOnce) Store(group->at + kGroupWordA, load.header.state->cycleCount);
  }
  return true;
}

void SaveEffectBlock(PositionWriter& out, CEffectEx* effect) {
  if (!effect) {
    out.I32(-1), out.I32(-1), out.I32(0);
    return;
  }
  const std::int32_t count = std::max(effect->GetParamCount(), 0);
  out.I32(effect->GetEffectIndex()), out.I32(effect->GetEffectNumber()), out.I32(count);
  for (std::int32_t i = 0; i < count; ++i) {
    switch (effect->GetParamType(i)) {
      case kEffectParameterInteger:
      case kEffectParameterInteger2:
        out.I32(effect->GetParamInt(i));
        break;
      case kEffectParameterFloat:
        out.F32(effect->GetParamFloat(i));
        break;
      default:
        // Parameters of other types hold their place with four zero bytes. Each parameter thus
        // takes 4 bytes, and three of them make a block of 12 + 12.
        out.U32(0);
    }
  }
}

bool LoadEffectBlock(PositionLoad& load, CEffectEx*& effect) {
  PositionReader& in = load.in;
  const std::int32_t index = in.I32();
  in.I32();  // the second value follows from the bank entry
  const std::uint32_t count = in.U32();
  if (!in.Good() || count > 0xFFFF) return false;
  // Index -1 or an unchanged index keeps the present effect object. Otherwise the old one is
  // deleted only once its replacement exists.
  if (index >= 0 && (!effect || effect->GetEffectIndex() != index)) {
    if (CEffectEx* made = CreateEffectFromBank(load.application, static_cast<std::uint32_t>(index))) {
      DeleteEffect(effect);
      effect = made;
    }
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t bits = in.U32();
    if (!in.Good()) return false;
    const auto n = static_cast<std::int32_t>(i);
    // Each stored parameter is read, but those beyond the effect's own count are dropped, as are
    // all of them without an effect. The next section then starts at the right byte.
    if (!effect || n >= effect->GetParamCount()) continue;
    // The file holds no types: the live effect decides whether the four bytes are an integer or
    // the bits of a float.
    switch (effect->GetParamType(n)) {
      case kEffectParameterInteger:
      case kEffectParameterInteger2:
        effect->SetParamInt(n, static_cast<std::int32_t>(bits));
        break;
      case kEffectParameterFloat: {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        effect->SetParamFloat(n, value);
        break;
      }
      default:
        break;
    }
  }
  return true;
}

void SaveFrameEffect(PositionWriter& out, ApplicationRecord& application, FrameRecord& frame) {
  const bool has = frame.frameEffect && frame.frameEffectSize >= 8;
  out.U32(has ? 1 : 0);
  if (!has) return;
  const std::uint32_t ink = Load<std::uint32_t>(frame.frameEffect);
  const bool object = ink == static_cast<std::uint32_t>(kInkEffectObject);
  out.U32(ink);
  out.U32(object ? 0 : Load<std::uint32_t>(frame.frameEffect + 4));
  if (object) SaveEffectBlock(out, GetFrameEffect(application, frame));
}

bool LoadFrameEffect(PositionLoad& load) {
  PositionReader& in = load.in;
  FrameRecord& frame = load.frame;
  const std::uint32_t has = in.U32();
  if (!in.Good() || has > 1) return false;
  if (!has) return true;
  const std::uint32_t ink = in.U32();
  const std::uint32_t parameter = in.U32();
  if (!in.Good()) return false;
  const bool record = frame.frameEffect && frame.frameEffectSize >= 8;
  // The effect word stays the frame's own: an effect object is only made
  // where the frame draws with one.
  if (ink == static_cast<std::uint32_t>(kInkEffectObject)) {
    // The frame has no effect record to apply this to. The block is read into a temporary effect,
    // deleted at once, just to move past its bytes.
    if (!record) {
      CEffectEx* unused = nullptr;
      const bool read = LoadEffectBlock(load, unused);
      DeleteEffect(unused);
      return read;
    }
    CEffectEx* effect = GetFrameEffect(load.application, frame);
    if (!LoadEffectBlock(load, effect)) return false;
    frame.effect = effect;
  } else if (record && Load<std::uint32_t>(frame.frameEffect) != static_cast<std::uint32_t>(kInkEffectObject)) {
    // Reached only when neither the file nor the frame uses an effect object; a mix of the two
    // leaves these words as they are.
    Store(frame.frameEffect, ink);
    Store(frame.frameEffect + 4, parameter);
  }
  frame.effectSurfaceRecheck = 1;
  return true;
}

}  // namespace qvx::player
