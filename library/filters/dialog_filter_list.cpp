// Building the dialog's file types: which filters are taken, their entries
// ("PNG files (*.png, *.apng)" and "*.png;*.apng"), the entry of all the
// types, and the default extensions.
#include "filters/dialog_filter_list.h"

#include <cwchar>

#include "filters/dialog_resource.h"
#include "filters/image_file_session.h"
#include "qvx/filters.h"
#include "qvx/image_file_dialog.h"
#include "qvx/text.h"

// The linker places this symbol at the start of the module, so its address serves as the module's
// instance handle and strings load from the library itself, not from the program using it.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace qvx::lib {

namespace {

// The text of an entry's name; longer names are cut.
constexpr std::size_t kEntryNameLength = 256;
constexpr std::size_t kLibraryStringLength = 256;

// One kind that is both asked for in `kind` and writable is enough.
bool FilterWrites(CImageFilterMgr& manager, std::int32_t index, std::int32_t kind) {
  ScopedSession session(&manager);
  if (!session->ChooseFilterAt(index)) return false;
  return ((kind & kDialogStillImages) && session->CanWriteImages()) ||
         ((kind & kDialogAnimations) && session->CanWriteAnimations());
}

// For saving, only the kinds the filter was found to read are passed on: a filter that reads just
// still images is not taken for its animation writing. The write question comes last and only when
// saving.
bool FilterTaken(CImageFilterMgr& manager, std::int32_t index, bool open, std::int32_t kind) {
  const bool images = (kind & kDialogStillImages) && manager.FilterReadsImages(index);
  const bool animations = (kind & kDialogAnimations) && manager.FilterReadsAnimations(index);
  if (!images && !animations) return false;
  return open || FilterWrites(manager, index, (images ? kDialogStillImages : 0) | (animations ? kDialogAnimations : 0));
}

// "*.a" and "*.b" joined by `separator`.
void AppendPatterns(WideTextBuffer& out, const wchar_t* const* extensions, const wchar_t* separator) {
  // The array ends with a null pointer. {"png", "apng"} with ";" gives "*.png;*.apng".
  for (std::size_t i = 0; extensions[i]; ++i) {
    if (i) AppendText(out, separator);
    AppendText(out, L"*.");
    AppendText(out, extensions[i]);
  }
}

void AppendSeparator(WideTextBuffer& out) { out.Append(L'|'); }

}  // namespace

bool AppendLibraryString(WideTextBuffer& buffer, UINT id) {
  wchar_t text[kLibraryStringLength];
  if (LoadStringU(reinterpret_cast<HINSTANCE>(&__ImageBase), id, text, static_cast<int>(kLibraryStringLength)) <= 0) {
    return false;
  }
  AppendText(buffer, text);
  return true;
}

void FormatFilterEntry(wchar_t* out, std::size_t capacity, const wchar_t* format, const wchar_t* name,
                       const wchar_t* extensions) {
  if (capacity == 0) return;
  std::size_t length = 0;
  const auto put = [&](wchar_t c) {
    // One place is kept back for the terminator, so text that is too long is cut, not refused.
    if (length + 1 < capacity) out[length++] = c;
  };
  const wchar_t* arguments[] = {name, extensions};
  std::size_t used = 0;
  for (const wchar_t* p = format; *p; ++p) {
    if (p[0] == L'%' && p[1] == L's') {
      // Arguments are used in order, name first. A third "%s" and a null argument both print
      // nothing.
      const wchar_t* argument = used < 2 ? arguments[used++] : L"";
      for (const wchar_t* a = argument ? argument : L""; *a; ++a) put(*a);
      ++p;
    } else if (p[0] == L'%' && p[1] == L'%') {
      put(L'%');
      ++p;
    } else {
      put(*p);
    }
  }
  out[length] = L'\0';
}

// Each taken filter adds to the entries, the identifiers and the default extensions in the same
// pass, so the three stay in step. The entries are gathered apart because the entry of all types
// goes before them and needs every pattern first.
void BuildImageFilterList(CImageFilterMgr& manager, bool open, std::int32_t kind, const std::uint32_t* preselect,
                          ImageFilterList& list) {
  WideTextBuffer entries;
  WideTextBuffer allPatterns;
  WideTextBuffer format;
  AppendLibraryString(format, IDS_FILTER_ENTRY);
  list.firstFilterEntry = open ? 2 : 1;

  for (std::int32_t index = 0; index < manager.GetCount(); ++index) {
    const wchar_t* const* extensions = manager.GetExtensionsW(index);
    if (!extensions[0] || !FilterTaken(manager, index, open, kind)) continue;
    const std::uint32_t id = manager.GetID(index);
    // Must run before the identifier is appended, while the size is still this entry's 0-based
    // place: the third filter taken by an open dialog gets 2 + 2 = 4.
    if (preselect && *preselect == id) list.initialIndex = list.firstFilterEntry + static_cast<std::int32_t>(list.ids.size());
    list.ids.Append(id);
    // The + 1 copies the terminating 0 as well, so the extensions stay separate strings.
    list.defaultExtensions.Append(extensions[0], std::wcslen(extensions[0]) + 1);

    WideTextBuffer shown;
    AppendPatterns(shown, extensions, L", ");
    wchar_t name[kEntryNameLength];
    FormatFilterEntry(name, kEntryNameLength, format.data() ? format.data() : L"%s", manager.GetNameW(index),
                      shown.data() ? shown.data() : L"");
    AppendText(entries, name);
    AppendSeparator(entries);
    AppendPatterns(entries, extensions, L";");
    AppendSeparator(entries);
    if (allPatterns.size()) AppendText(allPatterns, L";");
    AppendPatterns(allPatterns, extensions, L";");
  }
  // An extra 0 after the last extension ends the whole list.
  list.defaultExtensions.Append(L'\0');

  if (open) {
    AppendLibraryString(list.filter, kind == kDialogStillImages  ? IDS_IMAGE_FILES
                                     : kind == kDialogAnimations ? IDS_ANIMATION_FILES
                                                                 : IDS_GRAPHIC_FILES);
    AppendSeparator(list.filter);
    if (allPatterns.size()) AppendText(list.filter, allPatterns.data());
    AppendSeparator(list.filter);
  }
  if (entries.size()) AppendText(list.filter, entries.data());
  // No separator is added after the string for all files, so that string has to bring its own
  // patterns and separators. When saving, the extra separator becomes the second 0 that ends the
  // list.
  if (open) {
    AppendLibraryString(list.filter, IDS_ALL_FILES);
  } else {
    AppendSeparator(list.filter);
  }
  list.incomplete = entries.failed() || allPatterns.failed();
  // The system's format separates with 0 where the text has "|".
  if (wchar_t* text = list.filter.data()) {
    // Done last, because the pieces are joined as 0-terminated strings and an earlier 0 would cut
    // them short.
    for (std::size_t i = 0; i < list.filter.size(); ++i) {
      if (text[i] == L'|') text[i] = L'\0';
    }
  }
}

}  // namespace qvx::lib
