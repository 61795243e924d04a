// The image file dialog's hook, called directly on the library's panel
// made modeless under a stand-in for the system dialog, and the drawing of
// the preview area into a DIB section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filters/dialog_preview.h"
#include "filters/dialog_prompts.h"
#include "library/filters/filter_fixture.h"
#include "qvx/image_file_dialog.h"
#include "qvx/surface_handle.h"
#include "support/canvas.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace qvx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stands in for the system dialog: answers the path question and notes the
// default extension it is given.
struct FileDialogStandIn {
  static inline std::wstring path;
  static inline std::wstring defaultExtension;

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CDM_GETFILEPATH) {
      const auto needed = static_cast<LRESULT>(path.size() + 1);
      // The length counts the terminator and is returned even when the buffer is too small, so a
      // caller can ask first and copy later. The path "a.b" needs 4: with room for 3 nothing is
      // copied and 4 is still returned.
      if (wParam >= static_cast<WPARAM>(needed)) lstrcpynW(reinterpret_cast<wchar_t*>(lParam), path.c_str(), static_cast<int>(needed));
      return needed;
    }
    if (message == CDM_SETDEFEXT) {
      // The text is copied because the pointer need be valid just while the message is being
      // handled.
      defaultExtension = reinterpret_cast<const wchar_t*>(lParam);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
};

// Answering FALSE leaves each message to the default dialog handling, so the hook sees nothing but
// the messages the fixture passes to it directly.
INT_PTR CALLBACK PanelProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

struct MessageBoxes {
  static inline int shown = 0;
  static inline std::wstring text;
  static int WINAPI Show(HWND, LPCWSTR message, LPCWSTR, UINT) {
    ++shown;
    text = message;
    return IDOK;
  }
};

class HookTest : public FilterTest {
 protected:
  // From the second fixture in one process on, the registration fails because the class already
  // exists. The result is ignored and the class registered earlier serves again.
  HookTest() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = FileDialogStandIn::Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QvxFileDialogStandIn";
    RegisterClassW(&windowClass);
    fileDialog_ = CreateWindowW(L"QvxFileDialogStandIn", L"", WS_POPUP, 0, 0, 600, 500, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    // The address of __ImageBase serves as the instance handle of the module this code is linked
    // into, so template 100 is looked up there.
    panel_ = CreateDialogParamW(reinterpret_cast<HINSTANCE>(&__ImageBase), MAKEINTRESOURCEW(100), fileDialog_,
                                PanelProcedure, 0);
    // The zero that closes the literal is the second one in a row and ends the extension list. The
    // 2 is the entry of the first extension, so entry 2 means bmp and entry 3 means qvt.
    context_ = ImageDialogContext{&manager_, nullptr, kDialogAllImages, 0, L"bmp\0qvt\0", 2};
    OPENFILENAMEW record{};
    record.lCustData = reinterpret_cast<LPARAM>(&context_);
    // The panel was created with PanelProcedure, so its own WM_INITDIALOG did not reach the hook
    // and is sent here. The record dies with the constructor, while context_ lives as long as the
    // fixture.
    initialized_ = ImageFileDialogHook(panel_, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&record));
    savedPrompts_ = lib::DialogPrompts();
    lib::DialogPrompts().messageBox = MessageBoxes::Show;
    MessageBoxes::shown = 0;
  }
  // The panel goes first: destroying its parent window would destroy it too and leave panel_ a
  // dead handle for the second call.
  ~HookTest() override {
    lib::DialogPrompts() = savedPrompts_;
    DestroyWindow(panel_);
    DestroyWindow(fileDialog_);
  }

  UINT_PTR Notify(UINT code, DWORD filterIndex = 0) {
    OPENFILENAMEW record{};
    record.nFilterIndex = filterIndex;
    OFNOTIFYW notify{};
    notify.hdr.hwndFrom = fileDialog_;
    notify.hdr.code = code;
    notify.lpOFN = &record;
    return ImageFileDialogHook(panel_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }
  std::wstring Field(int control) {
    wchar_t text[64] = L"";
    GetDlgItemTextW(panel_, control, text, 64);
    return text;
  }
  bool Visible(int control) { return (GetWindowLongW(GetDlgItem(panel_, control), GWL_STYLE) & WS_VISIBLE) != 0; }
  void Select(const std::wstring& path) {
    FileDialogStandIn::path = path;
    Notify(CDN_SELCHANGE);
  }

  HWND fileDialog_ = nullptr;
  HWND panel_ = nullptr;
  ImageDialogContext context_{};
  UINT_PTR initialized_ = 0;
  lib::DialogPromptCalls savedPrompts_;
};

TestImageFile Animation() {
  TestImageFile image("QVTI", 4, 3, 24);
  for (int f = 0; f < 3; ++f) image.AddFrame(RowsOf(Bytes(12, static_cast<std::uint8_t>(f))));
  return image;
}

TEST_F(HookTest, ShowsTheSelectedFilesDescriptionAndMakesItsPreview) {
  ASSERT_NE(panel_, nullptr) << "the library's panel template";
  EXPECT_EQ(initialized_, 1u);
  EXPECT_FALSE(Visible(106)) << "the frames row starts hidden";
  Select(WriteImage(L"anim.qvt", Animation()));
  EXPECT_EQ(Field(100), L"QVT test");
  EXPECT_EQ(Field(101), L"4");
  EXPECT_EQ(Field(102), L"3");
  EXPECT_EQ(Field(103), L"24");
  EXPECT_EQ(Field(106), L"3");
  EXPECT_TRUE(Visible(105));
  EXPECT_TRUE(Visible(106));
  ASSERT_NE(context_.preview, nullptr);
  EXPECT_EQ(context_.preview->GetWidth(), 4);
  EXPECT_EQ(context_.preview->GetDepth(), 24);
  EXPECT_EQ(context_.preview->GetType(), kTypeDibSection);

  // The same panel is used again, so the size left by the animation has to be cleared and its
  // preview dropped. An existing file of unknown format still gets a description.
  TestImageFile unknown("ABCD", 1, 1, 24);
  unknown.AddFrame(RowsOf(Bytes(3, 0)));
  Select(WriteImage(L"unknown.bin", unknown));
  EXPECT_EQ(Field(100), L"Unknown format");
  EXPECT_EQ(Field(101), L"");
  EXPECT_EQ(context_.preview, nullptr);

  // Unlike the unknown file, a missing one leaves even the description blank.
  Select(folder_.File(L"absent.qvt"));
  for (const int control : {100, 101, 102, 103, 106}) EXPECT_EQ(Field(control), L"") << control;
  Select(folder_.path());
  EXPECT_EQ(Field(100), L"") << "a folder is no file";
}

TEST_F(HookTest, RefusesAnExistingFileThatNoFilterReads) {
  // The signature is the one the animation uses, so the refusal comes from the depth of 4 bits.
  // The single byte 0x12 holds both pixels of the row.
  TestImageFile fourBits("QVTI", 2, 1, 4);
  fourBits.AddFrame(RowsOf({0x12}));
  FileDialogStandIn::path = WriteImage(L"four.qvt", fourBits);
  EXPECT_EQ(Notify(CDN_FILEOK), 1u);
  // The system dialog stays open after CDN_FILEOK when the hook returns nonzero and also stores a
  // nonzero DWLP_MSGRESULT, so both are checked.
  EXPECT_EQ(GetWindowLongPtrW(panel_, DWLP_MSGRESULT), 1);
  EXPECT_EQ(MessageBoxes::shown, 1);
  EXPECT_EQ(MessageBoxes::text, L"Unknown format");

  FileDialogStandIn::path = folder_.File(L"new.qvt");
  EXPECT_EQ(Notify(CDN_FILEOK), 0u) << "a file to be made is accepted";
  EXPECT_EQ(context_.filterId, 0u);
  FileDialogStandIn::path = WriteImage(L"anim.qvt", Animation());
  EXPECT_EQ(Notify(CDN_FILEOK), 0u);
  EXPECT_EQ(context_.filterId, kQvtId);
  EXPECT_EQ(MessageBoxes::shown, 1);
}

TEST_F(HookTest, APickedTypeGivesItsFiltersDefaultExtension) {
  struct Case {
    DWORD entry;
    const wchar_t* extension;
  };
  for (const Case& c : {Case{3, L"qvt"}, Case{2, L"bmp"}, Case{1, L""}, Case{4, L""}}) {
    // Entries 1 and 4 expect an empty text, which would otherwise still be the "bmp" left by the
    // case before.
    FileDialogStandIn::defaultExtension.clear();
    Notify(CDN_TYPECHANGE, c.entry);
    EXPECT_EQ(FileDialogStandIn::defaultExtension, c.extension) << "entry " << c.entry;
  }
}

TEST_F(HookTest, DrawsThePreviewCentredInsideItsEdges) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  Canvas empty(20, 10, 0x123456);
  lib::DrawPreviewArea(empty.dc(), RECT{0, 0, 20, 10}, nullptr);
  EXPECT_EQ(empty.At(10, 5), face);
  EXPECT_NE(empty.At(0, 0), face) << "a sunken edge";

  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, 24, kTypeMemory, kDriverBuiltIn);
  cSurfaceHandle image;
  ASSERT_NE(image.Create(4, 2, prototype), nullptr);
  image.Fill(RGB(200, 0, 0));
  Canvas drawn(22, 12, 0x123456);
  // The area is 20 by 10 with its corner at (1, 1), and the image is 4 by 2. It starts at x = 1 +
  // (20 - 4) / 2 = 9 and y = 1 + (10 - 2) / 2 = 5, and so covers columns 9 to 12 and rows 5 to 6.
  lib::DrawPreviewArea(drawn.dc(), RECT{1, 1, 21, 11}, &image);
  EXPECT_EQ(drawn.At(0, 0), RGB(0x12, 0x34, 0x56)) << "nothing outside the area";
  EXPECT_EQ(drawn.At(1, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  // The right and bottom of a RECT are exclusive, so 21 and 11 make (20, 10) the last pixel of the
  // area.
  EXPECT_EQ(drawn.At(20, 10), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(drawn.At(3, 3), face);
  for (const POINT p : {POINT{9, 5}, POINT{12, 6}}) EXPECT_EQ(drawn.At(p.x, p.y), RGB(200, 0, 0)) << p.x << "," << p.y;
  // One pixel beyond the image on its left, right, upper and lower side, which catches a shift of
  // a single pixel.
  for (const POINT p : {POINT{8, 5}, POINT{13, 6}, POINT{9, 4}, POINT{12, 7}}) EXPECT_EQ(drawn.At(p.x, p.y), face);
}

}  // namespace
}  // namespace qvx::test
