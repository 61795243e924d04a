/*
 * Reads and writes the global tables, finding the owning application first and then working on its
 * block. The two tables grow differently: reaching for a value past the end enlarges the value
 * table even on a read, while strings grow only when one is set. Growth can move a block, so a
 * reference or slot taken earlier must not be kept across it.
 */
#include "runner/state/global_values.h"

#include <algorithm>
#include <cstring>

#include "events/expressions/owned_values.h"
#include "qvx/memory.h"
#include "runner/data/heap_string.h"

namespace qvx::player {

namespace {

const RunValue kEmptyValue{};
const wchar_t kEmptyString[] = L"";

// Climbs until an application does not share the table or has no parent; null gives null. The
// member pointer picks the sharing flag, so one walk serves both tables.
ApplicationRecord* FindOwner(ApplicationRecord* application, Bool32 ApplicationRecord::*shares) {
  while (application && application->*shares && application->parent) application = application->parent;
  return application;
}

}  // namespace

ApplicationRecord* FindGlobalValuesOwner(ApplicationRecord* application) {
  return FindOwner(application, &ApplicationRecord::sharesGlobalValues);
}

ApplicationRecord* FindGlobalStringsOwner(ApplicationRecord* application) {
  return FindOwner(application, &ApplicationRecord::sharesGlobalStrings);
}

bool GrowGlobalValues(ApplicationRecord* application, std::int32_t n) {
  ApplicationRecord* owner = FindGlobalValuesOwner(application);
  if (!owner) return false;
  if (n <= owner->globalValueCount) return true;
  if (n > kGlobalTableLimit) return false;
  RunValue* values = owner->globalValues;
  if (!(values ? ReallocateBlock(n, values) : AllocateBlock(n, values))) return false;
  // Clears only the new entries: growing from 3 to 5 zeroes 3 and 4.
  std::memset(values + owner->globalValueCount, 0, sizeof(RunValue) * (n - owner->globalValueCount));
  owner->globalValues = values;
  owner->globalValueCount = n;
  return true;
}

const RunValue& GetGlobalValue(ApplicationRecord* application, std::int32_t i) {
  const RunValue* value = GlobalValueSlot(application, i);
  return value ? *value : kEmptyValue;
}

RunValue* GlobalValueSlot(ApplicationRecord* application, std::int32_t i) {
  ApplicationRecord* owner = FindGlobalValuesOwner(application);
  if (!owner || i < 0) return nullptr;
  if (i >= owner->globalValueCount && !GrowGlobalValues(owner, i + 1)) return nullptr;
  return &owner->globalValues[i];
}

void SetGlobalValue(ApplicationRecord* application, std::int32_t i, const RunValue& value) {
  if (i < 0 || !GrowGlobalValues(application, i + 1)) return;
  // The owner needs no null test, as the growth above fails without one.
  StoreValue(FindGlobalValuesOwner(application)->globalValues[i], value);
}

const wchar_t* GetGlobalString(ApplicationRecord* application, std::int32_t i) {
  const ApplicationRecord* owner = FindGlobalStringsOwner(application);
  if (!owner || !owner->globalStrings || i < 0 || i >= owner->globalStringCount) return kEmptyString;
  const wchar_t* text = owner->globalStrings[i];
  return text ? text : kEmptyString;
}

void SetGlobalString(ApplicationRecord* application, std::int32_t i, const wchar_t* text) {
  ApplicationRecord* owner = FindGlobalStringsOwner(application);
  if (!owner || i < 0 || i >= kGlobalTableLimit) return;
  // Copied before the old string is freed, so the text may be the very string being replaced.
  wchar_t* copy = NewHeapString(text ? text : kEmptyString);
  if (!copy) return;
  wchar_t** strings = owner->globalStrings;
  const std::int32_t count = strings ? owner->globalStringCount : 0;
  if (i >= count) {
    if (!(strings ? ReallocateBlock(i + 1, strings) : AllocateBlock(i + 1, strings))) {
      FreeBlock(copy);
      return;
    }
    // With 2 entries and i = 5, entries 2 to 5 become null; 2 to 4 then read as empty, and the
    // free below finds no stray address in 5.
    std::fill(strings + count, strings + i + 1, nullptr);
    owner->globalStrings = strings;
    owner->globalStringCount = i + 1;
  }
  FreeBlock(strings[i]);
  strings[i] = copy;
}

// Does not free a text the destination held; for an unlisted type only the type changes.
void CopyValue(RunValue& destination, const RunValue& source) {
  destination.type = source.type;
  switch (source.type) {
    case kRunValueInteger:
      destination.integer = source.integer;
      break;
    case kRunValueText:
      destination.text = source.text;
      break;
    case kRunValueDouble:
      destination.real = source.real;
      break;
    default:
      break;
  }
}

}  // namespace qvx::player
