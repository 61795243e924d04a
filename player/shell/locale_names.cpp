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
  return length + static_cast<std::size_t>(countryLength);
}

void FreeApplicationLocale(ApplicationRecord& application) {
  if (application.localeMade && application.locale) _free_locale(application.locale);
  application.locale = nullptr;
  application.localeMade = 0;
}

void SetApplicationLocale(ApplicationRecord& application) {
  FreeApplicationLocale(application);
  wchar_t name[kLocaleNameCapacity];
  if (MakeLocaleName(name, static_cast<LANGID>(application.localeId)) == 0) return;
  char narrow[kLocaleNameCapacity];
  if (!WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow, nullptr, nullptr)) return;
  application.locale = _create_locale(LC_ALL, narrow);
  application.localeMade = application.locale != nullptr;
}

}  // namespace qvx::player
