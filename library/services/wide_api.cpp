// Wide Win32 calls that fall back to the ANSI functions on systems without
// the wide API: wide arguments go out in the conversion code page, text
// results come back from the system ANSI code page.
#include "services/wide_api.h"

#include <cstring>
#include <cwchar>

#include "qvx/memory.h"
#include "qvx/text.h"
#include "services/text_internal.h"

using qvx::lib::AnsiText;
using qvx::lib::CopyAnsiToWide;
using qvx::lib::CopyWideToAnsi;
using qvx::lib::UseWideApi;

namespace {

// Gives callers wide-character versions of Win32 calls, choosing the real wide function or a
// converted ANSI call each time through UseWideApi. On the ANSI path a call converts its arguments
// into temporary buffers, makes the call, and copies text results back into the caller's wide
// structures. The temporaries are mostly owned by AnsiText or AnsiBuffer, so early returns release
// them. The file dialogs share one routine, and the two font conversions share one field-by-field
// copy.
AnsiText ToConversionPage(const wchar_t* text) { return AnsiText(WideToAnsi(text, kConversionCodePage)); }

void CopyFindData(WIN32_FIND_DATAW* out, const WIN32_FIND_DATAA& in) {
  out->dwFileAttributes = in.dwFileAttributes;
  out->ftCreationTime = in.ftCreationTime;
  out->ftLastAccessTime = in.ftLastAccessTime;
  out->ftLastWriteTime = in.ftLastWriteTime;
  out->nFileSizeHigh = in.nFileSizeHigh;
  out->nFileSizeLow = in.nFileSizeLow;
  CopyAnsiToWide(out->cFileName, MAX_PATH, in.cFileName, CP_ACP);
  // 14 is the declared size of cAlternateFileName, enough for an 8.3 name of 12 characters and its
  // terminator.
  CopyAnsiToWide(out->cAlternateFileName, 14, in.cAlternateFileName, CP_ACP);
}

// The five metrics and the eight style bytes; the face name is zeroed for
// the caller's conversion.
template <typename Out, typename In>
void CopyFontMetrics(Out* out, const In* in) {
  out->lfHeight = in->lfHeight;
  out->lfWidth = in->lfWidth;
  out->lfEscapement = in->lfEscapement;
  out->lfOrientation = in->lfOrientation;
  out->lfWeight = in->lfWeight;
  out->lfItalic = in->lfItalic;
  out->lfUnderline = in->lfUnderline;
  out->lfStrikeOut = in->lfStrikeOut;
  out->lfCharSet = in->lfCharSet;
  out->lfOutPrecision = in->lfOutPrecision;
  out->lfClipPrecision = in->lfClipPrecision;
  out->lfQuality = in->lfQuality;
  out->lfPitchAndFamily = in->lfPitchAndFamily;
  // sizeof follows the array's element type, so this clears 32 bytes in a LOGFONTA and 64 in a
  // LOGFONTW.
  std::memset(out->lfFaceName, 0, sizeof(out->lfFaceName));
}

// The filter list is pairs of zero-terminated strings ended by an empty one.
std::size_t FilterListLength(const wchar_t* filter) {
  // The result counts the closing empty string too. For "Text\0*.txt\0\0" the steps are 5 and 6,
  // so p stops 11 characters in and the length is 12. An empty list has length 1.
  const wchar_t* p = filter;
  while (*p) p += std::wcslen(p) + 1;
  return static_cast<std::size_t>(p - filter) + 1;
}

// Frees its block when it leaves scope, so GetFileNameU can return at any point after creating its
// three buffers.
struct AnsiBuffer {
  char* text = nullptr;
  ~AnsiBuffer() { qvx::FreeBlock(text); }
};

// Fills an 8-bit buffer of maximum + 1 bytes from a wide buffer.
bool MakeAnsiBuffer(AnsiBuffer& buffer, const wchar_t* wide, DWORD maximum) {
  // A field the caller left null counts as success and keeps text null, so the ANSI record carries
  // null there as well.
  if (!wide) return true;
  if (!qvx::AllocateBlock(static_cast<std::size_t>(maximum) + 1, buffer.text)) return false;
  CopyWideToAnsi(buffer.text, static_cast<int>(maximum) + 1, wide, CP_ACP);
  return true;
}

// Runs the open or save dialog. On the ANSI path it builds a parallel record whose text fields
// point to converted copies, then writes the editable ones back.
BOOL GetFileNameU(OPENFILENAMEW* record, bool open) {
  auto& dialogs = qvx::lib::FileDialogs();
  if (UseWideApi()) return open ? dialogs.openW(record) : dialogs.saveW(record);

  AnsiText filter;
  if (record->lpstrFilter) {
    const std::size_t length = FilterListLength(record->lpstrFilter);
    void* block = nullptr;
    // Room for three bytes per wide character, plus three. A list of 12 gets 39 zeroed bytes and
    // the conversion may use 38, so a zero always remains at the end.
    if (!AllocZeroedMemory(3 * length + 3, &block)) return FALSE;
    filter.reset(static_cast<char*>(block));
    // The explicit length makes the conversion run through the zeros inside the list; with -1 it
    // would stop after the first string.
    WideCharToMultiByte(qvx::lib::ResolveCodePage(kConversionCodePage), 0, record->lpstrFilter,
                        static_cast<int>(length), filter.get(), static_cast<int>(3 * length + 2), nullptr, nullptr);
  }
  AnsiText title = ToConversionPage(record->lpstrTitle);
  AnsiText initialDir = ToConversionPage(record->lpstrInitialDir);
  AnsiText defaultExt = ToConversionPage(record->lpstrDefExt);
  AnsiText templateName;
  // A template may be an integer resource id packed into the pointer, which must not be read as
  // text.
  if (record->lpTemplateName && !IS_INTRESOURCE(record->lpTemplateName)) {
    templateName = ToConversionPage(record->lpTemplateName);
  }
  AnsiBuffer customFilter, file, fileTitle;
  if (!MakeAnsiBuffer(customFilter, record->lpstrCustomFilter, record->nMaxCustFilter) ||
      !MakeAnsiBuffer(file, record->lpstrFile, record->nMaxFile) ||
      !MakeAnsiBuffer(fileTitle, record->lpstrFileTitle, record->nMaxFileTitle)) {
    return FALSE;
  }

  OPENFILENAMEA ansi{};
  static_assert(sizeof(OPENFILENAMEA) == sizeof(OPENFILENAMEW));
  // Both records have the same size and differ only in their character types, so one copy brings
  // over the flags, handles and size limits. Each text pointer must then be replaced, since it
  // still refers to wide text.
  std::memcpy(&ansi, record, sizeof(ansi));
  ansi.lpstrFilter = filter.get();
  ansi.lpstrCustomFilter = customFilter.text;
  ansi.lpstrFile = file.text;
  ansi.lpstrFileTitle = fileTitle.text;
  ansi.lpstrInitialDir = initialDir.get();
  ansi.lpstrTitle = title.get();
  ansi.lpstrDefExt = defaultExt.get();
  // An integer template id stays as the copy above brought it.
  if (templateName) ansi.lpTemplateName = templateName.get();

  const BOOL result = open ? dialogs.openA(&ansi) : dialogs.saveA(&ansi);
  // Results go back only on success, so a cancelled dialog leaves the caller's three buffers as
  // they were.
  if (result) {
    if (record->lpstrCustomFilter)
      CopyAnsiToWide(record->lpstrCustomFilter, static_cast<int>(record->nMaxCustFilter), customFilter.text, CP_ACP);
    if (record->lpstrFile) CopyAnsiToWide(record->lpstrFile, static_cast<int>(record->nMaxFile), file.text, CP_ACP);
    if (record->lpstrFileTitle)
      CopyAnsiToWide(record->lpstrFileTitle, static_cast<int>(record->nMaxFileTitle), fileTitle.text, CP_ACP);
  }
  return result;
}

}  // namespace

namespace qvx::lib {

// Returns a reference to one shared table, so replacing a pointer in it affects every later dialog
// call.
FileDialogCalls& FileDialogs() {
  static FileDialogCalls calls;
  return calls;
}

BOOL SetDlgItemTextU(HWND dialog, int controlId, const wchar_t* text) {
  if (UseWideApi()) return SetDlgItemTextW(dialog, controlId, text);
  if (!text) return FALSE;
  AnsiText ansi = ToConversionPage(text);
  if (!ansi) return FALSE;
  return SetDlgItemTextA(dialog, controlId, ansi.get());
}

BOOL GetOpenFileNameU(OPENFILENAMEW* record) { return GetFileNameU(record, true); }
BOOL GetSaveFileNameU(OPENFILENAMEW* record) { return GetFileNameU(record, false); }

}  // namespace qvx::lib

HFONT CreateFontIndirectU(const LOGFONTW* font) {
  if (UseWideApi()) return CreateFontIndirectW(font);
  LOGFONTA ansi;
  LogFontWToA(&ansi, font);
  return CreateFontIndirectA(&ansi);
}

HANDLE FindFirstFileU(const wchar_t* pattern, WIN32_FIND_DATAW* found) {
  if (UseWideApi()) return FindFirstFileW(pattern, found);
  AnsiText ansiPattern = ToConversionPage(pattern);
  WIN32_FIND_DATAA ansi{};
  HANDLE find = FindFirstFileA(ansiPattern ? ansiPattern.get() : "", &ansi);
  // The caller's structure is written only when a match was found; on failure it keeps its old
  // contents.
  if (find != INVALID_HANDLE_VALUE) CopyFindData(found, ansi);
  return find;
}

BOOL FindNextFileU(HANDLE find, WIN32_FIND_DATAW* found) {
  if (UseWideApi()) return FindNextFileW(find, found);
  WIN32_FIND_DATAA ansi{};
  if (!FindNextFileA(find, &ansi)) return FALSE;
  CopyFindData(found, ansi);
  return TRUE;
}

HMODULE LoadLibraryU(const wchar_t* fileName) {
  if (UseWideApi()) return LoadLibraryW(fileName);
  AnsiText ansi = ToConversionPage(fileName);
  return ansi ? LoadLibraryA(ansi.get()) : nullptr;
}

int LoadStringU(HINSTANCE module, UINT id, wchar_t* buffer, int bufferSize) {
  if (UseWideApi()) return LoadStringW(module, id, buffer, bufferSize);
  // A size of zero, for which LoadStringW hands out a pointer to the resource itself, gives 0 on
  // this path.
  if (!buffer || bufferSize <= 0) return 0;
  char* ansi = nullptr;
  if (!qvx::AllocateBlock(static_cast<std::size_t>(bufferSize) + 1, ansi)) return 0;
  const int count = LoadStringA(module, id, ansi, bufferSize + 1);
  // Terminated before the copy, so a missing string leaves an empty buffer rather than old text.
  buffer[0] = L'\0';
  if (count) CopyAnsiToWide(buffer, bufferSize, ansi, CP_ACP);
  qvx::FreeBlock(ansi);
  return count;
}

void LogFontAToW(LOGFONTW* out, const LOGFONTA* in) {
  // Must come before the name is converted, because it clears lfFaceName.
  CopyFontMetrics(out, in);
  // The face name need not be terminated within its 32 characters.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, in->lfFaceName, sizeof(in->lfFaceName));
  CopyAnsiToWide(out->lfFaceName, LF_FACESIZE, face, CP_ACP);
}

void LogFontWToA(LOGFONTA* out, const LOGFONTW* in) {
  CopyFontMetrics(out, in);
  wchar_t face[LF_FACESIZE + 1] = {};
  // The size is in bytes, 64 for 32 wide characters. The zeroed 33rd element terminates a name
  // that fills the whole field.
  std::memcpy(face, in->lfFaceName, sizeof(in->lfFaceName));
  CopyWideToAnsi(out->lfFaceName, LF_FACESIZE, face, CP_ACP);
}
