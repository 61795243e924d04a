#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "playcheck/message_boxes.h"

namespace qvx::tools {
namespace {

struct ShownBox {
  const wchar_t* text;
  UINT type;
  int answer = 0;
};

DWORD WINAPI ShowBox(void* context) {
  auto& box = *static_cast<ShownBox*>(context);
  box.answer = MessageBoxW(nullptr, box.text, nullptr, box.type);
  return 0;
}

std::vector<HWND> BoxesWithin(DWORD milliseconds) {
  std::vector<HWND> boxes;
  for (DWORD waited = 0; (boxes = MessageBoxesOf(GetCurrentProcessId())).empty() && waited < milliseconds;
       waited += 20) {
    Sleep(20);
  }
  return boxes;
}

// A box of this process, shown by another thread: found (for this process
// only), read on one line, and answered with its default button.
TEST(MessageBoxes, ABoxIsFoundReadOnOneLineAndAnsweredWithItsDefaultButton) {
  const struct {
    const wchar_t* text;
    UINT type;
    const wchar_t* line;
    int answer;
  } cases[] = {
      {L"This is not an application file!", MB_ICONINFORMATION, L"This is not an application file!", IDOK},
      {L"C:\\a.kdn : Error while\r\nopening file.\n", MB_ICONINFORMATION, L"C:\\a.kdn : Error while opening file.",
       IDOK},
      {L"Go on?", MB_YESNO | MB_DEFBUTTON2, L"Go on?", IDNO},
  };
  for (const auto& c : cases) {
    ShownBox shown{c.text, c.type};
    HANDLE thread = CreateThread(nullptr, 0, ShowBox, &shown, 0, nullptr);
    const std::vector<HWND> boxes = BoxesWithin(10000);
    ASSERT_EQ(boxes.size(), 1u) << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(MessageBoxText(boxes[0]), c.line);
    EXPECT_TRUE(MessageBoxesOf(GetCurrentProcessId() + 4).empty()) << "another process's";
    DismissMessageBox(boxes[0]);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0) << "the box ended";
    CloseHandle(thread);
    EXPECT_EQ(shown.answer, c.answer);
  }
}

// A dialog without the text of a message box (a prompt of the program's
// own) is left to its user.
TEST(MessageBoxes, OtherDialogsAreNotMessageBoxes) {
  HWND dialog = CreateWindowExW(0, L"#32770", L"prompt", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(dialog);
  HWND label = CreateWindowExW(0, L"Static", L"Password", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, dialog,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(100)), GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(label);
  EXPECT_TRUE(MessageBoxesOf(GetCurrentProcessId()).empty());
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace qvx::tools
