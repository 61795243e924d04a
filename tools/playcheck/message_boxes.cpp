/*
 * Finds another process's dialogs by walking the top-level windows, narrows them to message boxes
 * by their text control, and reads or dismisses a box through its child controls. Nothing is kept
 * between calls, so each search reflects the windows of that moment.
 */
#include "playcheck/message_boxes.h"

#include <cwctype>
#include <vector>

namespace qvx::tools {

namespace {

constexpr const wchar_t* kDialogClass = L"#32770";
// The control that holds a message box's text, on Windows and under Wine.
constexpr int kMessageTextId = 0xFFFF;

struct Search {
  DWORD processId;
  std::vector<HWND> dialogs;
};

bool HasClass(HWND window, const wchar_t* name) {
  wchar_t className[64];
  return GetClassNameW(window, className, 64) > 0 && lstrcmpiW(className, name) == 0;
}

// The search travels through the LPARAM and outlives the walk, because EnumWindows returns only
// after the last call.
BOOL CALLBACK CollectDialog(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search.processId && IsWindowVisible(window) && HasClass(window, kDialogClass)) {
    search.dialogs.push_back(window);
  }
  // TRUE keeps the walk going, so that more than one dialog can be collected.
  return TRUE;
}

}  // namespace

std::vector<HWND> DialogsOf(DWORD processId) {
  Search search{processId, {}};
  EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&search));
  return search.dialogs;
}

// Dialogs of the program's own (a password prompt) have no message text
// control; only message boxes are taken.
std::vector<HWND> MessageBoxesOf(DWORD processId) {
  std::vector<HWND> boxes = DialogsOf(processId);
  std::erase_if(boxes, [](HWND dialog) {
    HWND text = GetDlgItem(dialog, kMessageTextId);
    return !text || !HasClass(text, L"Static");
  });
  return boxes;
}

std::wstring MessageBoxText(HWND box) {
  HWND control = GetDlgItem(box, kMessageTextId);
  if (!control) return {};
  // The extra place is for the terminating null; the second resize then cuts the string to the
  // characters really copied.
  std::wstring raw(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  raw.resize(static_cast<std::size_t>(GetWindowTextW(control, raw.data(), static_cast<int>(raw.size()))));
  std::wstring line;
  bool blank = false;
  for (const wchar_t c : raw) {
    if (std::iswspace(c)) {
      // Blanks are only noted here and written before the next visible character, so "a\r\n\r\nb "
      // becomes "a b" with nothing at either end.
      blank = !line.empty();
    } else {
      if (blank) line += L' ';
      blank = false;
      line += c;
    }
  }
  return line;
}

void DismissMessageBox(HWND box) {
  // IDOK stands if no child button has the default style.
  int button = IDOK;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (HasClass(child, L"Button") && (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
      button = GetDlgCtrlID(child);
      break;
    }
  }
  // Posted rather than sent, so the call returns without waiting for the box to close.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

}  // namespace qvx::tools
