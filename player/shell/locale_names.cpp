/*
 * Turns a language identifier into a C run-time locale, kept in the application record beside a
 * flag that says it was made here. The ISO name is tried first and the English names when the
 * run-time refuses it. The old locale is freed before anything else, so an identifier without a
 * name leaves the record with none.
 */
#include "shell/locale_names.h"

#include <locale.h>

#include <cwchar>

namespace qvx::player {

std::size_t MakeLocaleName(wchar_t* buffer, LANGID language) {
  buffer[0] = 0;
  if (language == 0) return 0;
  const LCID locale = MAKELCID(language, SORT_DEFAULT);
  const int languageLength = GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, buffer, kLocaleNameCapacity);
  if (languageLength <= 1) {
    buffer[0] = 0;
    return 0;
  }
  std::size_t length = static_cast<std::size_t>(languageLength - 1);
  if (length + 2 >= kLocaleNameCapacity) return length;
  buffer[length] = L'-';
  const int countryLength = GetLocaleInfoW(locale, LOCALE_SISO3166CTRYNAME, buffer + length + 1,
                                           static_cast<int>(kLocaleNameCapacity - length - 1));
  if (countryLength <= 1) {
    buffer[0] = 0;
    return 0;
  }
  // The country's count includes its terminator, which makes up for the hyphen: "en" and "US" give
  // 2 + 3 = 5, the length of "en-US".
  return length + static_cast<std::size_t>(countryLength);
}

void FreeApplicationLocale(ApplicationRecord& application) {
  if (application.localeMade && application.locale) _free_locale(application.locale);
  application.locale = nullptr;
  application.localeMade = 0;
}

namespace {

_locale_t CreateLocale(const wchar_t* name) {
  char narrow[2 * kLocaleNameCapacity];
  // A name that does not fit the 200 bytes fails the conversion and gives null.
  if (!WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow, nullptr, nullptr)) return nullptr;
  return _create_locale(LC_ALL, narrow);
}

// "Language_Country", the form older C run-times know the locale by.
_locale_t CreateLocaleByEnglishNames(LANGID language) {
  const LCID locale = MAKELCID(language, SORT_DEFAULT);
  wchar_t name[2 * kLocaleNameCapacity];
  const int length = GetLocaleInfoW(locale, LOCALE_SENGLANGUAGE, name, kLocaleNameCapacity);
  if (length <= 1) return nullptr;
  // The underscore replaces the terminator: "French" returns 7, so it goes to index 6 and the
  // country starts at 7.
  name[length - 1] = L'_';
  if (GetLocaleInfoW(locale, LOCALE_SENGCOUNTRY, name + length, kLocaleNameCapacity) <= 1) return nullptr;
  return CreateLocale(name);
}

}  // namespace

void SetApplicationLocale(ApplicationRecord& application) {
  FreeApplicationLocale(application);
  wchar_t name[kLocaleNameCapacity];
  const auto language = static_cast<LANGID>(application.localeId);
  if (MakeLocaleName(name, language) == 0) return;
  application.locale = CreateLocale(name);
  if (!application.locale) application.locale = CreateLocaleByEnglishNames(language);
  application.localeMade = application.locale != nullptr;
}

}  // namespace qvx::player
