// Running the system's open or save dialog with the image file types, the
// library's panel and its hook, and reporting the chosen filter.
#include "qvx/image_file_dialog.h"

#include <cstring>

#include "filters/dialog_filter_list.h"
#include "filters/dialog_resource.h"
#include "qvx/surface_handle.h"
#include "qvx/text.h"
#include "services/text_internal.h"
#include "services/wide_api.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace lib = qvx::lib;

namespace {

// The output bits of the record's flags that the caller reads back.
constexpr DWORD kResultFlags = OFN_READONLY | OFN_EXTENSIONDIFFERENT;

// Resizing is offered on Windows 98 and later and on NT 5 and later.
bool SystemResizesDialogs() {
  const DWORD version = GetVersion();
  const DWORD major = LOBYTE(LOWORD(version));
  const DWORD minor = HIBYTE(LOWORD(version));
  const bool nt = (version & 0x80000000u) == 0;
  return nt ? major >= 5 : major > 4 || (major == 4 && minor >= 10);
}

// Dialog 100 of the library, as a locked template when it can be had,
// otherwise by number from the library's module.
void UseLibraryTemplate(OPENFILENAMEW& record) {
  const auto module = reinterpret_cast<HINSTANCE>(&__ImageBase);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDD_IMAGE_FILE_PANEL), MAKEINTRESOURCEW(5));  // RT_DIALOG
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  if (void* locked = loaded ? LockResource(loaded) : nullptr) {
    record.hInstance = static_cast<HINSTANCE>(locked);
    record.Flags |= OFN_ENABLETEMPLATEHANDLE;
    return;
  }
  record.hInstance = module;
  record.lpTemplateName = MAKEINTRESOURCEW(IDD_IMAGE_FILE_PANEL);
}

struct PreviewOwner {
  ImageDialogContext& context;
  ~PreviewOwner() {
    DeleteSurfaceHandle(context.preview);
    context.preview = nullptr;
  }
};

}  // namespace

BOOL ShowImageFileDialogW(OPENFILENAMEW* record, qvx::Bool32 open, CImageFilterMgr* manager, std::uint32_t* filterId,
                          std::int32_t kind) {
  if (!record || !manager) return 0;
  lib::ImageFilterList list;
  lib::BuildImageFilterList(*manager, open != 0, kind, filterId, list);
  if (list.failed()) return 0;

  ImageDialogContext context{manager, nullptr, kind, filterId ? *filterId : 0, list.defaultExtensions.data(),
                             list.firstFilterEntry};
  PreviewOwner previewOwner{context};
  OPENFILENAMEW run = *record;
  run.lpstrFilter = list.filter.data();
  if (!open) run.lpstrDefExt = list.defaultExtensions.data();
  if (list.initialIndex) run.nFilterIndex = static_cast<DWORD>(list.initialIndex);
  run.lCustData = reinterpret_cast<LPARAM>(&context);
  run.lpfnHook = ImageFileDialogHook;
  run.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  if (SystemResizesDialogs()) run.Flags |= OFN_ENABLESIZING;
  if (!record->lpTemplateName && !(record->Flags & OFN_ENABLETEMPLATEHANDLE)) UseLibraryTemplate(run);

  const BOOL result = open ? lib::GetOpenFileNameU(&run) : lib::GetSaveFileNameU(&run);
  record->nFilterIndex = run.nFilterIndex;
  record->nFileOffset = run.nFileOffset;
  record->nFileExtension = run.nFileExtension;
  record->Flags = (record->Flags & ~kResultFlags) | (run.Flags & kResultFlags);
  if (result && filterId) {
    if (!open) {
      const std::size_t chosen = run.nFilterIndex >= 1 ? run.nFilterIndex - 1 : list.ids.size();
      if (chosen < list.ids.size()) *filterId = list.ids[chosen];
    } else {
      *filterId = context.filterId;
    }
  }
  return result;
}
