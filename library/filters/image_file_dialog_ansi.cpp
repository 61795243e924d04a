// The 8-bit form of the image file dialog: the caller's record converted to
// wide (conversion code page), the wide dialog run, and the results
// converted back into the caller's buffers, each kept terminated inside it.
#include <cstring>

#include "qvx/image_file_dialog.h"
#include "qvx/memory.h"
#include "qvx/text.h"
#include "services/text_internal.h"

namespace lib = qvx::lib;

namespace {

// A wide block owned for the call.
struct WideBlock {
  wchar_t* text = nullptr;
  WideBlock() = default;
  WideBlock(const WideBlock&) = delete;
  WideBlock& operator=(const WideBlock&) = delete;
  ~WideBlock() { qvx::FreeBlock(text); }
};

// Characters of a list of strings ended by an empty one, both zeros included.
std::size_t ListLength(const char* list) {
  const char* p = list;
  while (*p) p += std::strlen(p) + 1;
  return static_cast<std::size_t>(p - list) + 1;
}

// `count` bytes of 8-bit text (zeros included) into a new wide block of at
// least `capacity` characters; false without memory. Every byte gives at
// most one wide character.
bool Widen(WideBlock& out, const char* text, std::size_t count, std::size_t capacity, UINT codePage) {
  if (!text) return true;
  if (!qvx::AllocateBlock(capacity > count ? capacity : count + 1, out.text)) return false;
  if (count) {
    MultiByteToWideChar(codePage, 0, text, static_cast<int>(count), out.text, static_cast<int>(count));
  }
  return true;
}

// A wide buffer of `capacity` characters back into the caller's 8-bit one
// of as many bytes, terminated inside it.
void Narrow(char* out, std::size_t capacity, const wchar_t* text, UINT codePage) {
  if (!out || !text || capacity == 0) return;
  const int written = WideCharToMultiByte(codePage, 0, text, static_cast<int>(capacity), out,
                                          static_cast<int>(capacity), nullptr, nullptr);
  // Text that grows in 8 bits keeps what fits of its first string.
  if (written == 0) lib::CopyWideToAnsi(out, static_cast<int>(capacity), text, codePage);
  out[capacity - 1] = '\0';
}

// The 8-bit offset of a wide character offset into the file name.
WORD NarrowOffset(const wchar_t* text, WORD offset, UINT codePage) {
  if (!text || offset == 0) return offset;
  const int bytes = WideCharToMultiByte(codePage, 0, text, offset, nullptr, 0, nullptr, nullptr);
  return static_cast<WORD>(bytes > 0 ? bytes : offset);
}

}  // namespace

BOOL ShowImageFileDialogA(OPENFILENAMEA* record, qvx::Bool32 open, CImageFilterMgr* manager, std::uint32_t* filterId,
                          std::int32_t kind) {
  if (!record) return 0;
  const UINT codePage = lib::ResolveCodePage(kConversionCodePage);
  WideBlock filter, customFilter, file, fileTitle;
  const lib::WideText title(AnsiToWide(record->lpstrTitle, kConversionCodePage));
  const lib::WideText initialDir(AnsiToWide(record->lpstrInitialDir, kConversionCodePage));
  const lib::WideText defaultExt(AnsiToWide(record->lpstrDefExt, kConversionCodePage));
  lib::WideText templateName;
  if (record->lpTemplateName && !IS_INTRESOURCE(record->lpTemplateName)) {
    templateName.reset(AnsiToWide(record->lpTemplateName, kConversionCodePage));
  }
  const bool converted =
      (!record->lpstrTitle || title) && (!record->lpstrInitialDir || initialDir) &&
      (!record->lpstrDefExt || defaultExt) &&
      (!record->lpTemplateName || IS_INTRESOURCE(record->lpTemplateName) || templateName) &&
      Widen(filter, record->lpstrFilter, record->lpstrFilter ? ListLength(record->lpstrFilter) : 0, 0, codePage) &&
      Widen(customFilter, record->lpstrCustomFilter, record->nMaxCustFilter, record->nMaxCustFilter, codePage) &&
      Widen(file, record->lpstrFile, record->nMaxFile, record->nMaxFile, codePage) &&
      Widen(fileTitle, record->lpstrFileTitle, record->nMaxFileTitle, record->nMaxFileTitle, codePage);
  if (!converted) return 0;

  OPENFILENAMEW wide;
  static_assert(sizeof(OPENFILENAMEA) == sizeof(OPENFILENAMEW));
  std::memcpy(&wide, record, sizeof wide);
  wide.lpstrFilter = filter.text;
  wide.lpstrCustomFilter = customFilter.text;
  wide.lpstrFile = file.text;
  wide.lpstrFileTitle = fileTitle.text;
  wide.lpstrInitialDir = initialDir.get();
  wide.lpstrTitle = title.get();
  wide.lpstrDefExt = defaultExt.get();
  if (templateName) wide.lpTemplateName = templateName.get();

  const BOOL result = ShowImageFileDialogW(&wide, open, manager, filterId, kind);
  record->nFilterIndex = wide.nFilterIndex;
  record->Flags = wide.Flags;
  if (result) {
    Narrow(record->lpstrCustomFilter, record->nMaxCustFilter, customFilter.text, codePage);
    Narrow(record->lpstrFile, record->nMaxFile, file.text, codePage);
    Narrow(record->lpstrFileTitle, record->nMaxFileTitle, fileTitle.text, codePage);
    record->nFileOffset = NarrowOffset(file.text, wide.nFileOffset, codePage);
    record->nFileExtension = NarrowOffset(file.text, wide.nFileExtension, codePage);
  }
  return result;
}
