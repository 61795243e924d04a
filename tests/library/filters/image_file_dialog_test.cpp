// The image file dialog's set-up and results: the file types built from the
// filters, the bounded entry names, the preview's placement, the record the
// system dialog receives (through the replaceable dialog calls), the 8-bit
// form, and one real dialog that cancels itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "filters/dialog_filter_list.h"
#include "filters/preview_fit.h"
#include "library/filters/filter_fixture.h"
#include "qvx/image_file_dialog.h"
#include "services/text_internal.h"
#include "services/wide_api.h"

namespace qvx::test {
namespace {

using lib::FitPreview;
using lib::PreviewPlacement;

// Follows a caller's OPENFILENAMEW into the image file dialog and back, and checks the parts that
// prepare it. The filter lists are compared as whole strings with their inner zeros, which Text
// and Zeros preserve. For the set-up tests DialogSetUpTest swaps the system calls for
// FakeDialog::Run, which copies what it is given and then plays the user's choice from static
// fields the test set beforehand. The fixture puts the real calls back, and the last test relies
// on them: it opens a true dialog that a timer cancels.
std::wstring Text(const lib::WideTextBuffer& buffer) { return std::wstring(buffer.data(), buffer.size()); }

// A wide literal with the zeros inside it.
template <std::size_t N>
std::wstring Zeros(const wchar_t (&text)[N]) {
  // N counts the terminator the compiler adds, and N - 1 leaves it out while keeping the zeros
  // that were written. For L"a\0" N is 3 and the result has 2 characters.
  return std::wstring(text, N - 1);
}

class FilterListTest : public FilterTest {
 protected:
  // The plug-ins are named with qvt first, yet the lists below expect bmp first, so the order of
  // the entries does not follow this one.
  FilterListTest() : FilterTest({L"qvt", L"bmp"}) {}
};

TEST_F(FilterListTest, OpenDialogListsAllTypesEachFilterThenAllFiles) {
  const std::uint32_t preselect = kQvtId;
  lib::ImageFilterList list;
  lib::BuildImageFilterList(manager_, true, kDialogStillImages, &preselect, list);
  ASSERT_FALSE(list.failed());
  // Each entry is a name and a pattern, both ended by a zero, and one more zero ends the list. The
  // first entry joins the patterns of both filters.
  EXPECT_EQ(Text(list.filter), Zeros(L"Image files\0*.bmp;*.dib;*.qvt;*.qvti\0"
                                     L"BMP test files (*.bmp, *.dib)\0*.bmp;*.dib\0"
                                     L"QVT test files (*.qvt, *.qvti)\0*.qvt;*.qvti\0"
                                     L"All files (*.*)\0*.*\0\0"));
  EXPECT_EQ(Text(list.defaultExtensions), Zeros(L"bmp\0qvt\0\0"));
  // Entries count from 1: the joined entry is 1, bmp is 2 and qvt is 3.
  EXPECT_EQ(list.firstFilterEntry, 2);
  EXPECT_EQ(list.initialIndex, 3) << "the preselected filter's own entry";
}

TEST_F(FilterListTest, SaveDialogListsOnlyFiltersThatWriteTheKind) {
  const std::uint32_t preselect = kQvtId;
  lib::ImageFilterList list;
  lib::BuildImageFilterList(manager_, false, kDialogAnimations, &preselect, list);
  // The bmp filter does not write animations and drops out. A save list has neither the joined
  // entry nor the one for all files, so its filters start at entry 1.
  EXPECT_EQ(Text(list.filter), Zeros(L"QVT test files (*.qvt, *.qvti)\0*.qvt;*.qvti\0\0"));
  ASSERT_EQ(list.ids.size(), 1u);
  EXPECT_EQ(list.ids[0], kQvtId);
  EXPECT_EQ(list.initialIndex, 1);

  lib::ImageFilterList still;
  lib::BuildImageFilterList(manager_, false, kDialogStillImages, nullptr, still);
  EXPECT_EQ(still.ids.size(), 2u);
  // With no filter to preselect the index stays 0, which is no entry, since entries count from 1.
  EXPECT_EQ(still.initialIndex, 0);
}

TEST(FilterList, WithoutAFilterOfTheKindTheOpenDialogOffersAnEmptyEntryAndAllFiles) {
  FilterFolder folder({L"name_only"});
  CImageFilterMgr manager;
  manager.InitializeW(folder.path().c_str(), 0);
  struct Case {
    std::int32_t kind;
    std::wstring expected;
  };
  // The first name depends on the kind asked for. Its pattern is empty, which puts two zeros in a
  // row in the middle of the list; read in pairs, that is not yet the end.
  for (const Case& c : {Case{kDialogStillImages, Zeros(L"Image files\0\0All files (*.*)\0*.*\0\0")},
                        Case{kDialogAnimations, Zeros(L"Animation files\0\0All files (*.*)\0*.*\0\0")},
                        Case{kDialogAllImages, Zeros(L"Graphic files\0\0All files (*.*)\0*.*\0\0")}}) {
    lib::ImageFilterList list;
    lib::BuildImageFilterList(manager, true, c.kind, nullptr, list);
    EXPECT_EQ(Text(list.filter), c.expected) << "kind " << c.kind;
  }
}

TEST(FilterList, EntryNamesAreBoundedAndTerminated) {
  wchar_t out[12];
  // The marker fills the whole array so that a write past the given capacity can be seen.
  std::wmemset(out, L'#', 12);
  // A capacity of 10 holds 9 characters and the terminator, so the name is cut after "A very lo".
  lib::FormatFilterEntry(out, 10, L"%s files (%s)", L"A very long name", L"*.x");
  EXPECT_STREQ(out, L"A very lo");
  EXPECT_EQ(out[10], L'#') << "nothing is written past the capacity";
  // The doubled percent sign gives one, the null argument prints as nothing, and so does the third
  // %s, which has no argument left.
  lib::FormatFilterEntry(out, 12, L"%s 100%% %s%s", L"ab", nullptr);
  EXPECT_STREQ(out, L"ab 100% ");
}

TEST(PreviewFit, ScalesDownToTheTighterSideAndCentres) {
  struct Case {
    std::int32_t imageWidth, imageHeight;
    PreviewPlacement expected;
  };
  // The larger of the two ratios sets the scale. For 200 x 100 in 80 x 60 they are 2.5 and about
  // 1.67; dividing by 2.5 gives 80 x 40, and y is (60 - 40) / 2 = 10. For 1 x 1000 the width would
  // round down to nothing and is held at 1, and x is 79 / 2 = 39.
  const Case cases[] = {
      {40, 30, {20, 15, 40, 30}},  // smaller: its own size, centred
      {80, 60, {0, 0, 80, 60}},    {160, 60, {0, 15, 80, 30}}, {80, 120, {20, 0, 40, 60}},
      {200, 100, {0, 10, 80, 40}},  // both too large, the width ratio larger
      {100, 150, {20, 0, 40, 60}},  // both too large, the height ratio larger
      {1, 1000, {39, 0, 1, 60}},
  };
  for (const Case& c : cases) {
    const PreviewPlacement p = FitPreview(c.imageWidth, c.imageHeight, 80, 60);
    EXPECT_EQ(p.x, c.expected.x) << c.imageWidth << "x" << c.imageHeight;
    EXPECT_EQ(p.y, c.expected.y) << c.imageWidth << "x" << c.imageHeight;
    EXPECT_EQ(p.width, c.expected.width) << c.imageWidth << "x" << c.imageHeight;
    EXPECT_EQ(p.height, c.expected.height) << c.imageWidth << "x" << c.imageHeight;
  }
}

// What the replaced system dialog saw, and what it answers.
struct FakeDialog {
  // A plain copy of the record. Its string pointers may be dead once the call under test returns,
  // which is why the filter, extension and title are kept as strings of their own.
  static inline OPENFILENAMEW seen{};
  static inline std::wstring filter;
  static inline std::wstring defaultExt;
  static inline std::wstring title;
  static inline ImageDialogContext context{};
  static inline DWORD chosenIndex = 0;
  static inline std::uint32_t recordedId = 0;
  static inline const wchar_t* chosenFile = L"";

  static BOOL WINAPI Run(OPENFILENAMEW* record) {
    seen = *record;
    // Steps from string to string until an empty one. A list with an empty pattern inside would
    // end the walk early, so this suits lists whose entries all have patterns.
    const wchar_t* p = record->lpstrFilter;
    while (*p) p += std::wcslen(p) + 1;
    // p stands on the closing empty string, so the copy keeps the zero of each entry but not the
    // final one.
    filter.assign(record->lpstrFilter, p);
    defaultExt = record->lpstrDefExt ? record->lpstrDefExt : L"";
    title = record->lpstrTitle ? record->lpstrTitle : L"";
    auto* dialogContext = reinterpret_cast<ImageDialogContext*>(record->lCustData);
    context = *dialogContext;
    // Plays the part of the hook, which notes the filter of the chosen file in the context. Zero
    // leaves the context as it came.
    if (recordedId) dialogContext->filterId = recordedId;
    record->nFilterIndex = chosenIndex;
    if (record->lpstrFile) lstrcpynW(record->lpstrFile, chosenFile, static_cast<int>(record->nMaxFile));
    // An index of 0 stands for a cancelled dialog, any other for an accepted one. The index and
    // the file are written to the record in both cases.
    return chosenIndex != 0;
  }
};

// A record with the file buffer given, as callers fill it.
OPENFILENAMEW FileRecord(wchar_t (&file)[MAX_PATH], DWORD flags = 0) {
  OPENFILENAMEW record{};
  record.lStructSize = sizeof record;
  record.lpstrFile = file;
  record.nMaxFile = MAX_PATH;
  record.Flags = flags;
  return record;
}

class DialogSetUpTest : public FilterListTest {
 protected:
  // The old setting is read in the initializer, before the body switches the wide calls on. The
  // 8-bit dialogs are replaced by a function that fails the test if it is ever called.
  DialogSetUpTest() : savedWide_(lib::UseWideApi()) {
    saved_ = lib::FileDialogs();
    lib::SetUseWideApi(true);
    lib::FileDialogs().openW = FakeDialog::Run;
    lib::FileDialogs().saveW = FakeDialog::Run;
    lib::FileDialogs().openA = Refuse;
    lib::FileDialogs().saveA = Refuse;
    FakeDialog::recordedId = 0;
  }
  // Both settings outlive the fixture, and without this step the test of the real dialog could end
  // up in FakeDialog::Run.
  ~DialogSetUpTest() override {
    lib::FileDialogs() = saved_;
    lib::SetUseWideApi(savedWide_);
  }

 private:
  static BOOL WINAPI Refuse(OPENFILENAMEA*) {
    ADD_FAILURE() << "the wide dialog is called on this system";
    return FALSE;
  }
  lib::FileDialogCalls saved_;
  bool savedWide_;
};

TEST_F(DialogSetUpTest, TheSystemDialogGetsTheTypesHookAndPanel) {
  wchar_t file[MAX_PATH] = L"";
  OPENFILENAMEW record = FileRecord(file, OFN_EXPLORER);
  record.lpstrFilter = L"Caller's\0*.*\0";
  std::uint32_t id = kBmpId;
  // Entry 2 is the bmp filter while the recorded identifier is qvt. The two disagree on purpose of
  // the check: the identifier returned at the end shows which of them the open dialog reports.
  FakeDialog::chosenIndex = 2;
  FakeDialog::recordedId = kQvtId;
  ASSERT_TRUE(ShowImageFileDialogW(&record, 1, &manager_, &id, kDialogStillImages));

  const OPENFILENAMEW& seen = FakeDialog::seen;
  EXPECT_EQ(FakeDialog::filter.substr(0, 12), std::wstring(L"Image files\0", 12));
  EXPECT_EQ(seen.nFilterIndex, 2u) << "the preselected filter's entry";
  EXPECT_EQ(seen.lpfnHook, &ImageFileDialogHook);
  EXPECT_EQ(seen.Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_EXPLORER),
            static_cast<DWORD>(OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_EXPLORER));
  ASSERT_TRUE(seen.Flags & OFN_ENABLETEMPLATEHANDLE) << "the library's panel, as a loaded template";
  const auto* panel = reinterpret_cast<const DLGTEMPLATE*>(seen.hInstance);
  // An extended template begins with a version word and then 0xFFFF, so the second word tells it
  // from the plain form.
  EXPECT_EQ(reinterpret_cast<const WORD*>(panel)[1], 0xFFFF) << "an extended dialog template";
  EXPECT_EQ(FakeDialog::context.manager, &manager_);
  EXPECT_EQ(FakeDialog::context.kind, kDialogStillImages);
  EXPECT_EQ(id, kQvtId) << "the open dialog reports the filter the hook recorded";
  EXPECT_STREQ(record.lpstrFilter, L"Caller's") << "the caller's record keeps its own strings";
  EXPECT_EQ(record.nFilterIndex, 2u);
  EXPECT_EQ(record.Flags, static_cast<DWORD>(OFN_EXPLORER));
}

TEST_F(DialogSetUpTest, TheSaveDialogReportsTheFilterOfTheChosenType) {
  wchar_t file[MAX_PATH] = L"";
  OPENFILENAMEW record = FileRecord(file);
  std::uint32_t id = 0;
  // A save list for still images has bmp at 1 and qvt at 2. The fixture cleared recordedId, so the
  // qvt identifier can come from the chosen entry alone.
  FakeDialog::chosenIndex = 2;
  ASSERT_TRUE(ShowImageFileDialogW(&record, 0, &manager_, &id, kDialogStillImages));
  EXPECT_EQ(FakeDialog::defaultExt, L"bmp") << "the first filter's extension";
  EXPECT_EQ(id, kQvtId);

  FakeDialog::chosenIndex = 0;
  id = 7;
  EXPECT_FALSE(ShowImageFileDialogW(&record, 0, &manager_, &id, kDialogStillImages));
  EXPECT_EQ(id, 7u) << "a cancelled dialog leaves the identifier";
}

TEST_F(DialogSetUpTest, TheEightBitFormConvertsTheCallersBuffersBothWays) {
  // Room for 7 characters and the terminator, which is why the long path comes back as "C:\pict".
  char file[8] = "in.qvt";
  char title[MAX_PATH] = "";
  OPENFILENAMEA record{};
  record.lStructSize = sizeof record;
  record.lpstrFile = file;
  record.nMaxFile = sizeof file;
  record.lpstrFileTitle = title;
  record.nMaxFileTitle = MAX_PATH;
  record.lpstrTitle = "Pick one";
  FakeDialog::chosenIndex = 1;
  FakeDialog::chosenFile = L"C:\\pictures\\chosen.qvt";
  ASSERT_TRUE(ShowImageFileDialogA(&record, 1, &manager_, nullptr, kDialogAllImages));
  // The fixture resets recordedId but not this field, so the path would otherwise show up in later
  // tests.
  FakeDialog::chosenFile = L"";
  EXPECT_EQ(FakeDialog::title, L"Pick one");
  EXPECT_EQ(std::string(file), "C:\\pict") << "cut and terminated inside the caller's buffer";
}

// Ends the first file dialog the thread shows, noting whether the panel
// was placed in it.
struct DialogCanceller {
  static inline bool panelSeen = false;
  static inline bool cancelled = false;

  static BOOL CALLBACK FindPanel(HWND child, LPARAM) {
    // The panel is recognised by having both controls as direct children. Returning TRUE
    // afterwards lets the search go on through the other windows.
    if (GetDlgItem(child, 104) && GetDlgItem(child, 106)) panelSeen = true;
    return TRUE;
  }
  static BOOL CALLBACK FindDialog(HWND window, LPARAM) {
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    // "#32770" is the window class the system gives to dialog boxes. Other windows of the thread
    // are passed over, and the search goes on.
    if (std::wcscmp(name, L"#32770") != 0) return TRUE;
    EnumChildWindows(window, FindPanel, 0);
    // The command is posted, not sent, so the dialog handles it in its own message loop after this
    // callback has returned.
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    cancelled = true;
    return FALSE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    // The timer may fire before the dialog exists, in which case nothing is found and the next
    // tick tries again. Once a dialog has been cancelled, later ticks do nothing.
    if (!cancelled) EnumThreadWindows(GetCurrentThreadId(), FindDialog, 0);
  }
};

TEST_F(FilterListTest, TheRealDialogShowsThePanelAndCancels) {
  wchar_t file[MAX_PATH] = L"";
  OPENFILENAMEW record = FileRecord(file, OFN_EXPLORER);
  record.lpstrInitialDir = folder_.path().c_str();
  // The timer has to run before the dialog opens, because the call below does not return until it
  // is closed. With no window given, the ticks are delivered by the dialog's own message loop.
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, DialogCanceller::Tick);
  std::uint32_t id = 5;
  EXPECT_FALSE(ShowImageFileDialogW(&record, 1, &manager_, &id, kDialogAllImages));
  KillTimer(nullptr, timer);
  EXPECT_TRUE(DialogCanceller::cancelled);
  EXPECT_TRUE(DialogCanceller::panelSeen);
  EXPECT_EQ(id, 5u);
}

}  // namespace
}  // namespace qvx::test
