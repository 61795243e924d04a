#include "shell/dialogs/key_names.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>

#include "shell/dialogs/dialog_setup.h"
#include "shell/resource_ids.h"

namespace qvx::player {

namespace {

// The keys with a name of their own in the program's strings, in the
// order of those strings from IDS_FIRST_KEY_NAME on.
constexpr UINT kNamedKeys[] = {
    VK_BACK, VK_TAB,    VK_CLEAR, VK_RETURN, VK_SHIFT,  VK_CONTROL, VK_SPACE,  VK_PRIOR,  VK_NEXT,   VK_END,
    VK_HOME, VK_LEFT,   VK_UP,    VK_RIGHT,  VK_DOWN,   VK_SELECT,  VK_EXECUTE, VK_INSERT, VK_DELETE, VK_ESCAPE,
};
static_assert(std::size(kNamedKeys) == 20, "strings 102 to 121");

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
    const auto* named = std::find(std::begin(kNamedKeys), std::end(kNamedKeys), key);
    if (named != std::end(kNamedKeys)) {
      const auto string = static_cast<UINT>(IDS_FIRST_KEY_NAME + (named - std::begin(kNamedKeys)));
      LoadStringW(ProgramInstance(), string, name, kKeyNameCapacity);
    }
  }
  if (name[0] == 0) {
    name[0] = static_cast<wchar_t>(MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) & 0xFFFF);
    name[1] = 0;
  }
}

}  // namespace qvx::player
