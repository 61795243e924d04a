// The C run-time locale an application asks for by its language identifier.
#pragma once

#include <windows.h>

#include <cstddef>

#include "qvx/application_record.h"

namespace qvx::player {

inline constexpr std::size_t kLocaleNameCapacity = 100;

// "language-COUNTRY" (ISO 639 and ISO 3166 names) of a language identifier
// into a buffer of kLocaleNameCapacity characters; empty for 0, or when the
// country name does not fit. Returns the length.
std::size_t MakeLocaleName(wchar_t* buffer, LANGID language);

// Frees the application's locale and makes one from its locale identifier
// when that names one.
void SetApplicationLocale(ApplicationRecord& application);
void FreeApplicationLocale(ApplicationRecord& application);

}  // namespace qvx::player
