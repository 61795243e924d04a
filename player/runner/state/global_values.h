// The application's global values and strings, which events read and
// write. A sub-application may share either table with its parent; every
// access goes to the application that owns the table, so that a growth
// seen from one application is seen from all that share it.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/run_value.h"

namespace qvx::player {

// Neither table grows past this many entries: an index beyond it is
// refused as a failed growth is.
inline constexpr std::int32_t kGlobalTableLimit = 1 << 20;

// The application itself, or, while it shares the table and has a parent,
// the owner of its parent's.
ApplicationRecord* FindGlobalValuesOwner(ApplicationRecord* application);
ApplicationRecord* FindGlobalStringsOwner(ApplicationRecord* application);

// Makes the owner's values hold at least n entries, new ones integer 0.
// False when memory runs out or n is beyond the limit.
bool GrowGlobalValues(ApplicationRecord* application, std::int32_t n);

// The owner's value i, grown to reach it; the empty value (integer 0) for
// a null application, a negative index or a failed growth.
const RunValue& GetGlobalValue(ApplicationRecord* application, std::int32_t i);
// The same value to change in place, null where GetGlobalValue gives the
// empty value. Only numbers may be written through it: a text goes in by
// SetGlobalValue, which keeps the copy the table owns.
RunValue* GlobalValueSlot(ApplicationRecord* application, std::int32_t i);
// Ignored where GetGlobalValue gives the empty value. A text is stored as a
// copy the table owns (events/expressions/owned_values.h).
void SetGlobalValue(ApplicationRecord* application, std::int32_t i, const RunValue& value);

// The owner's string i; the empty string where there is none.
const wchar_t* GetGlobalString(ApplicationRecord* application, std::int32_t i);
// Stores a copy (null as the empty string), growing the table to i + 1
// entries. Ignored for a null application, a negative index or an index
// beyond the limit, and when memory runs out.
void SetGlobalString(ApplicationRecord* application, std::int32_t i, const wchar_t* text);

// The type, then the part of the value that the type uses; a text's
// address is copied, not the text (lasting stores use StoreValue).
void CopyValue(RunValue& destination, const RunValue& source);

}  // namespace qvx::player
