#include "runner/persistence/global_objects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string_view>

#include "events/object_info.h"
#include "objects/kinds/counter_object.h"
#include "objects/kinds/text_object.h"
#include "objects/object_walk.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/run_value.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/global_object_store.h"

namespace qvx::player {

namespace {

constexpr std::int16_t kUnusedObjectInfo = 0x7FFF;
// The count and the flags word before the values.
constexpr std::size_t kValuesHead = 8;

RunHeader* RunHeaderOf(ApplicationRecord& application) {
  return application.currentFrame ? application.currentFrame->runHeader : nullptr;
}

// The object-infos that take part: used, with instances, of a global
// definition.
template <typename Visit>
void ForEachGlobalInfo(RunHeader& header, Visit visit) {
  RunHeaderState& state = *header.state;
  for (std::int32_t i = 0; state.objectInfos && i < state.objectInfoCount; ++i) {
    ObjectInfo& info = state.objectInfos[i];
    if (info.number == kObjectInfoEnd) return;
    if (info.number == kUnusedObjectInfo || info.firstInstance == kNoInstance) continue;
    if (!(info.definitionFlags & kDefinitionGlobal)) continue;
    if (!visit(info)) return;
  }
}

// The instances in the object-info's list order while `visit` answers
// true; a broken chain ends the walk.
template <typename Visit>
void ForEachInstanceWhile(RunHeader& header, const ObjectInfo& info, Visit visit) {
  std::int16_t number = info.firstInstance;
  for (std::int32_t steps = 0; number != kNoInstance && steps < header.objectCapacity; ++steps) {
    ObjectHeader* object = ObjectInSlot(header, number);
    if (!object || !visit(*object)) return;
    number = object->nextInstance;
  }
}

// What the block of an object-info holds: a text object's text, a
// counter's value and bounds, or an object's alterable values.
enum class BlockForm { None, Text, Counter, Values };

BlockForm FormOf(RunHeader& header, const ObjectInfo& info) {
  if (info.kind == kKindText) return BlockForm::Text;
  if (info.kind == kKindCounter) return BlockForm::Counter;
  const ObjectHeader* first = ObjectInSlot(header, info.firstInstance);
  return first && (first->flags & kObjectHasValues) ? BlockForm::Values : BlockForm::None;
}

// A counter's block: its value, then its bounds, display size and
// colours. The doubles of the bounds are those of the integer bounds,
// as every action sets them.
struct GlobalCounterBlock {
  RunValue value;  // as held: an integer complemented
  std::int32_t minimum;
  std::int32_t maximum;
  std::int32_t displayWidth;
  std::int32_t displayHeight;
  std::uint32_t colour1;
  std::uint32_t colour2;
};
static_assert(sizeof(GlobalCounterBlock) == 40);

void WriteCounter(ObjectHeader& object, std::uint8_t* bytes) {
  const CounterFields& fields = CounterOf(object);
  const GlobalCounterBlock block{fields.value,         fields.minimum,       fields.maximum, fields.displayWidth,
                                 fields.displayHeight, fields.colour1,       fields.colour2};
  std::memcpy(bytes, &block, sizeof block);
}

// Blocks may come from a position file: a value that is neither integer
// nor double is left as it was.
void ReadCounter(ObjectHeader& object, const std::uint8_t* bytes) {
  GlobalCounterBlock block;
  std::memcpy(&block, bytes, sizeof block);
  CounterFields& fields = CounterOf(object);
  if (block.value.type == kRunValueInteger || (block.value.type == kRunValueDouble && std::isfinite(block.value.real))) {
    fields.value = block.value;
  }
  fields.minimum = block.minimum;
  fields.maximum = block.maximum;
  fields.minimumDouble = block.minimum;
  fields.maximumDouble = block.maximum;
  fields.displayWidth = block.displayWidth;
  fields.displayHeight = block.displayHeight;
  fields.colour1 = block.colour1;
  fields.colour2 = block.colour2;
}

// The block's heap copy follows the object's text; false when memory ran
// out (the block keeps what it held).
bool WriteText(ObjectHeader& object, GlobalTextBlock& block) {
  const TextFields& fields = TextOf(object);
  block.field = static_cast<std::uint32_t>(fields.paragraph);
  if (!fields.ownText) return true;
  const std::size_t units = std::wcslen(fields.ownText) + 1;
  const std::size_t bytes = std::max<std::size_t>(units * sizeof(wchar_t), static_cast<std::size_t>(std::max(fields.ownTextBytes, 0)));
  if (!block.text || block.bufferSize != bytes) {
    wchar_t* copy = nullptr;
    if (!AllocateBlock(bytes / sizeof(wchar_t), copy)) return false;
    FreeBlock(block.text);
    block.text = copy;
    block.bufferSize = static_cast<std::uint32_t>(bytes);
  }
  std::memcpy(block.text, fields.ownText, units * sizeof(wchar_t));
  return true;
}

void ReadText(ObjectHeader& object, const GlobalTextBlock& block) {
  if (block.text) {
    // The stored size may come from a position file: the copy's own size bounds it.
    const std::size_t room = std::min<std::size_t>(block.bufferSize, GetMemorySize(block.text)) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < room && block.text[length] != L'\0') ++length;
    SetTextObjectText(object, std::wstring_view(block.text, length));
  }
  // A text that only changed paragraph keeps it too.
  TextFields& fields = TextOf(object);
  const auto paragraph = static_cast<std::int32_t>(block.field);
  fields.paragraph = std::clamp(paragraph, kOwnTextParagraph, std::max(fields.paragraphCount - 1, kOwnTextParagraph));
}

std::uint32_t BlockSizeOf(BlockForm form, std::uint32_t valuesSize) {
  switch (form) {
    case BlockForm::Text:
      return sizeof(GlobalTextBlock);
    case BlockForm::Counter:
      return sizeof(GlobalCounterBlock);
    case BlockForm::Values:
      return valuesSize;
    default:
      return 0;
  }
}

std::size_t TextLength(const wchar_t* text) { return text ? std::wcslen(text) : 0; }

// Bytes of one object's values block: the values, the count and flags,
// and each string with its terminator.
std::uint64_t ValuesNeed(ObjectHeader& object) {
  const ObjectValues* part = ValuesOf(&object);
  if (!part) return 0;
  std::uint64_t need = kValuesHead + std::uint64_t{sizeof(RunValue)} * static_cast<std::uint32_t>(std::max(part->valueCount, 0));
  for (const wchar_t* text : part->strings) need += 2 * std::uint64_t{TextLength(text)} + 2;
  return need;
}

void WriteValues(ObjectHeader& object, std::uint8_t* block, std::uint32_t size) {
  const ObjectValues* part = ValuesOf(&object);
  std::memset(block, 0, size);
  if (!part || ValuesNeed(object) > size) return;
  const std::uint32_t count = static_cast<std::uint32_t>(std::max(part->valueCount, 0));
  std::memcpy(block, &count, 4);
  std::memcpy(block + 4, &part->alterableFlags, 4);
  std::size_t at = kValuesHead;
  if (count) std::memcpy(block + at, part->values, count * sizeof(RunValue));
  at += count * sizeof(RunValue);
  for (const wchar_t* text : part->strings) {
    const std::size_t length = TextLength(text);
    if (length) std::memcpy(block + at, text, length * sizeof(wchar_t));
    at += (length + 1) * sizeof(wchar_t);
  }
}

// A stored string inside the block, ending at its terminator or at the
// block's end.
std::wstring_view StoredString(const std::uint8_t* block, std::size_t size, std::size_t& at) {
  const auto* start = reinterpret_cast<const wchar_t*>(block + at);
  const std::size_t room = at < size ? (size - at) / sizeof(wchar_t) : 0;
  std::size_t length = 0;
  while (length < room && start[length] != L'\0') ++length;
  at += (std::min(length + 1, room)) * sizeof(wchar_t);
  return {start, length};
}

// Blocks may come from a position file: nothing outside the block is
// read, and a value that is neither integer nor double becomes 0.
void ReadValues(ObjectHeader& object, const std::uint8_t* block, std::uint32_t size) {
  ObjectValues* part = ValuesOf(&object);
  if (!part || size < kValuesHead) return;
  std::uint32_t count;
  std::memcpy(&count, block, 4);
  if (count > (size - kValuesHead) / sizeof(RunValue)) return;
  RunValue* values = nullptr;
  if (count && !AllocateBlock(count, values, false)) return;
  if (count) std::memcpy(values, block + kValuesHead, count * sizeof(RunValue));
  for (std::uint32_t i = 0; i < count; ++i) {
    if (values[i].type != kRunValueInteger && values[i].type != kRunValueDouble) values[i] = RunValue{};
  }
  RunValue* old = part->values;
  FreeBlock(old);
  part->values = values;
  part->valueCount = static_cast<std::int32_t>(count);
  std::memcpy(&part->alterableFlags, block + 4, 4);
  std::size_t at = kValuesHead + count * sizeof(RunValue);
  for (std::size_t i = 0; i < kAlterableStrings; ++i) {
    const std::wstring_view text = StoredString(block, size, at);
    wchar_t* copy = nullptr;
    if (!text.empty()) {
      if (!AllocateBlock(text.size() + 1, copy)) continue;
      std::copy(text.begin(), text.end(), copy);
    }
    wchar_t* previous = part->strings[i];
    FreeBlock(previous);
    part->strings[i] = copy;
  }
}

// False when memory ran out: the walk stops there.
bool StoreInfo(GlobalObjectStore*& store, RunHeader& header, const ObjectInfo& info, std::uint32_t valuesSize) {
  const BlockForm form = FormOf(header, info);
  if (form == BlockForm::None) return true;
  const std::uint32_t blockSize = BlockSizeOf(form, valuesSize);
  const std::wstring key = GlobalObjectKey(info.name, info.kind);
  GlobalObjectEntry* entry = store ? FindGlobalEntry(*store, key) : nullptr;
  // An entry of another form (a position file can name one) is left alone,
  // as restoring leaves it: its bytes are no block of this form to free.
  if (entry && form != BlockForm::Values && entry->blockSize != blockSize) return true;
  if (entry && entry->blockSize < blockSize) {
    entry = ResizeGlobalEntry(*store, entry, entry->blockCount, blockSize);
    if (!entry) return false;
  }
  if (!entry) {
    entry = AddGlobalEntry(store, key, static_cast<std::uint32_t>(std::max(info.instanceCount, 0)), blockSize);
    if (!entry) return false;
  }
  std::uint32_t block = 0;
  bool stored = true;
  ForEachInstanceWhile(header, info, [&](ObjectHeader& object) {
    if (block == entry->blockCount) {
      entry = ResizeGlobalEntry(*store, entry, block + 1, entry->blockSize);
      if (!entry) return stored = false;
    }
    std::uint8_t* bytes = GlobalEntryBlock(*entry, block++);
    switch (form) {
      case BlockForm::Text:
        return stored = WriteText(object, *reinterpret_cast<GlobalTextBlock*>(bytes));
      case BlockForm::Counter:
        WriteCounter(object, bytes);
        return true;
      default:
        WriteValues(object, bytes, entry->blockSize);
        return true;
    }
  });
  return stored;
}

// The key ends in the object's kind: only a text object's entry holds
// texts, whatever size another kind's blocks happen to have.
bool HoldsTexts(const GlobalObjectEntry& entry) {
  return entry.blockSize == sizeof(GlobalTextBlock) &&
         GlobalEntryKey(entry).ends_with(GlobalObjectKey(nullptr, kKindText));
}

void FreeTextBlocks(GlobalObjectEntry& entry) {
  if (!HoldsTexts(entry)) return;
  for (std::uint32_t i = 0; i < entry.blockCount; ++i) {
    auto* block = reinterpret_cast<GlobalTextBlock*>(GlobalEntryBlock(entry, i));
    FreeBlock(block->text);
  }
}

}  // namespace

std::wstring GlobalObjectKey(const wchar_t* name, std::int16_t kind) {
  std::wstring_view text = name ? std::wstring_view(name) : std::wstring_view();
  text = text.substr(0, kObjectInfoNameLength);
  return std::wstring(text) + L"::" + std::to_wstring(kind);
}

void StoreGlobalObjects(ApplicationRecord& application) {
  RunHeader* header = RunHeaderOf(application);
  if (!header) return;
  std::uint64_t need = kGlobalValuesBlockMinimum;
  ForEachGlobalInfo(*header, [&](const ObjectInfo& info) {
    if (FormOf(*header, info) == BlockForm::Values) {
      ForEachInstanceWhile(*header, info, [&](ObjectHeader& object) {
        need = std::max(need, ValuesNeed(object));
        return true;
      });
    }
    return true;
  });
  // A block beyond what a 32-bit size holds cannot be kept.
  if (need > UINT32_MAX) return;
  const auto valuesSize = static_cast<std::uint32_t>(need);
  ForEachGlobalInfo(*header, [&](const ObjectInfo& info) {
    return StoreInfo(application.globalObjects, *header, info, valuesSize);
  });
}

void RestoreGlobalObjects(ApplicationRecord& application) {
  RunHeader* header = RunHeaderOf(application);
  const GlobalObjectStore* store = application.globalObjects;
  if (!header || !store) return;
  ForEachGlobalInfo(*header, [&](const ObjectInfo& info) {
    const BlockForm form = FormOf(*header, info);
    if (form == BlockForm::None) return true;
    GlobalObjectEntry* entry = FindGlobalEntry(*store, GlobalObjectKey(info.name, info.kind));
    // An entry of another form's size (a damaged position file) is not read.
    if (!entry || (form != BlockForm::Values && entry->blockSize != BlockSizeOf(form, 0))) return true;
    std::uint32_t block = 0;
    ForEachInstanceWhile(*header, info, [&](ObjectHeader& object) {
      if (block >= entry->blockCount) return false;
      const std::uint8_t* bytes = GlobalEntryBlock(*entry, block++);
      if (form == BlockForm::Text) {
        ReadText(object, *reinterpret_cast<const GlobalTextBlock*>(bytes));
      } else if (form == BlockForm::Counter) {
        ReadCounter(object, bytes);
      } else {
        ReadValues(object, bytes, entry->blockSize);
      }
      return true;
    });
    return true;
  });
}

void FreeGlobalObjectStore(ApplicationRecord& application) {
  GlobalObjectStore*& store = application.globalObjects;
  if (!store) return;
  for (std::uint32_t i = 0; i < store->count; ++i) {
    if (GlobalObjectEntry* entry = store->entries[i]) {
      FreeTextBlocks(*entry);
      FreeBlock(entry);
    }
  }
  FreeBlock(store->entries);
  FreeBlock(store->index);
  FreeBlock(store);
}

}  // namespace qvx::player
