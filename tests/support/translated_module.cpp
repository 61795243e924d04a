// A module whose resource calls the translation tests redirect: each export
// makes one resource call of the module's own, through its import table.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

HMODULE Self() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&Self), &module);
  return module;
}

// A control's text; a number title (an icon's) as "#number".
std::wstring Title(const wchar_t* text) {
  if (text[0] != 0xFFFF) return text;
  return L"#" + std::to_wstring(static_cast<unsigned>(text[1]));
}

// "title|id:text|...|face,height" of a dialog, its controls in order.
std::wstring Describe(HWND dialog) {
  wchar_t text[256];
  GetWindowTextW(dialog, text, 256);
  std::wstring description = text;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    GetWindowTextW(child, text, 256);
    description += L"|" + std::to_wstring(GetDlgCtrlID(child)) + L":" + Title(text);
  }
  LOGFONTW font{};
  auto* handle = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  if (handle && GetObjectW(handle, sizeof font, &font)) {
    description += L"|" + std::wstring(font.lfFaceName) + L"," + std::to_wstring(font.lfHeight);
  } else {
    description += L"|no font";
  }
  return description;
}

struct Described {
  wchar_t* out;
  int capacity;
};

void Store(const std::wstring& description, wchar_t* out, int capacity) {
  std::wcsncpy(out, description.c_str(), static_cast<std::size_t>(capacity));
  out[capacity - 1] = 0;
}

INT_PTR CALLBACK DescribeAndEnd(HWND dialog, UINT message, WPARAM, LPARAM parameter) {
  if (message != WM_INITDIALOG) return FALSE;
  const auto* target = reinterpret_cast<const Described*>(parameter);
  Store(Describe(dialog), target->out, target->capacity);
  EndDialog(dialog, 7);
  return TRUE;
}

INT_PTR CALLBACK Modeless(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

extern "C" {

__declspec(dllexport) int ModuleLoadStringW(UINT id, wchar_t* buffer, int size) {
  return LoadStringW(Self(), id, buffer, size);
}

__declspec(dllexport) int ModuleLoadStringA(UINT id, char* buffer, int size) {
  return LoadStringA(Self(), id, buffer, size);
}

// The modal dialog's description; its result in `result`.
__declspec(dllexport) void ModuleRunDialog(int id, wchar_t* out, int capacity, INT_PTR* result) {
  Described target{out, capacity};
  *result = DialogBoxParamW(Self(), MAKEINTRESOURCEW(id), nullptr, DescribeAndEnd, reinterpret_cast<LPARAM>(&target));
}

__declspec(dllexport) int ModuleCreateDialog(int id, wchar_t* out, int capacity) {
  HWND dialog = CreateDialogParamW(Self(), MAKEINTRESOURCEW(id), nullptr, Modeless, 0);
  if (!dialog) return 0;
  Store(Describe(dialog), out, capacity);
  DestroyWindow(dialog);
  return 1;
}

__declspec(dllexport) HMENU ModuleLoadMenu(int id) { return LoadMenuW(Self(), MAKEINTRESOURCEW(id)); }

__declspec(dllexport) HRSRC ModuleFindResource(int id, int type) {
  return FindResourceW(Self(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
}

// Found, loaded and locked as a module reads its own resource; its size too.
__declspec(dllexport) const void* ModuleLockResource(int id, int type, DWORD* size) {
  HRSRC found = FindResourceW(Self(), MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
  HGLOBAL loaded = found ? LoadResource(Self(), found) : nullptr;
  *size = found ? SizeofResource(Self(), found) : 0;
  return loaded ? LockResource(loaded) : nullptr;
}

}  // extern "C"
