#include "shell/dialogs/key_names.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "shell/dialogs/dialog_setup.h"
#include "shell/resource_ids.h"

namespace qvx::player {

namespace {

struct NamedKey {
  UINT key;
  UINT string;
};

// The keys with a name of their own in the program's strings.
constexpr NamedKey kNamedKeys[] = {
    {VK_BACK, 102},    {VK_TAB, 103},     {VK_CLEAR, 104},  {VK_RETURN, 105}, {VK_SHIFT, 106},
    {VK_CONTROL, 107}, {VK_SPACE, 108},   {VK_PRIOR, 109},  {VK_NEXT, 110},   {VK_END, 111},
    {VK_HOME, 112},    {VK_LEFT, 113},    {VK_UP, 114},     {VK_RIGHT, 115},  {VK_DOWN, 116},
    {VK_SELECT, 117},  {VK_EXECUTE, 118}, {VK_INSERT, 119}, {VK_DELETE, 120}, {VK_ESCAPE, 121},
};

// The string with its "%d" replaced by the number. The string may come
// from a translation file: it is never used as a format.
void PutNumberInto(wchar_t* name, const wchar_t* text, int number) {
  const std::wstring pattern(text);
  std::wstring result = pattern;
  if (const std::size_t at = pattern.find(L"%d"); at != std::wstring::npos) {
    result = pattern.substr(0, at) + std::to_wstring(number) + pattern.substr(at + 2);
  }
  result.resize(std::min<std::size_t>(result.size(), kKeyNameCapacity - 1));
  std::wcscpy(name, result.c_str());
}

}  // namespace

void GetKeyName(wchar_t* name, UINT key) {
  name[0] = 0;
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
    wchar_t text[kKeyNameCapacity];
    if (LoadStringW(ProgramInstance(), IDS_NUMBER_PAD_KEY, text, kKeyNameCapacity) > 0) {
      PutNumberInto(name, text, static_cast<int>(key - VK_NUMPAD0));
    }
  } else if (key >= VK_F1 && key <= VK_F24) {
    std::swprintf(name, kKeyNameCapacity, L"F%d", static_cast<int>(key - VK_F1 + 1));
  } else {
    for (const NamedKey& named : kNamedKeys) {
      if (named.key == key) LoadStringW(ProgramInstance(), named.string, name, kKeyNameCapacity);
    }
  }
  if (name[0] == 0) {
    name[0] = static_cast<wchar_t>(MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) & 0xFFFF);
    name[1] = 0;
  }
}

}  // namespace qvx::player
