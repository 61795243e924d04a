// The system's open and save dialogs for images: the file types come from
// the image filters, and a panel below the file list shows the selected
// file's format, size, depth, frame count and a scaled preview.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <cstdint>

#include "qvx/abi.h"

class CImageFilterMgr;
class cSurfaceHandle;

namespace qvx {

// What the dialog offers: bit 0 still images, bit 1 animations.
enum ImageDialogKind : std::int32_t {
  kDialogStillImages = 1,
  kDialogAnimations = 2,
  kDialogAllImages = 3,
};

}  // namespace qvx

// What the hook works with, given as the OPENFILENAME's custom data.
struct ImageDialogContext {
  CImageFilterMgr* manager;
  cSurfaceHandle* preview;  // made by the hook for the selected file, or null
  std::int32_t kind;        // qvx::ImageDialogKind bits
  std::uint32_t filterId;   // of the filter that reads the accepted file
  // The first extension of each filter's entry, in the order of the
  // entries, each ended by a 0 and the list by another: the default
  // extension to take when the user picks that type.
  const wchar_t* defaultExtensions;
  // The 1-based type index of the first filter's entry (the open dialog
  // lists all image types first).
  std::int32_t firstFilterEntry;
};
QVX_ASSERT_SIZE_I686(ImageDialogContext, 24);

// `open` non-zero: the open dialog, else the save dialog. `filterId` (may be
// null) preselects a filter and receives the chosen one. The dialog's
// result: non-zero when the user confirmed; 0 also when memory is short.
QVXS2_API BOOL ShowImageFileDialogW(OPENFILENAMEW* record, qvx::Bool32 open, CImageFilterMgr* manager,
                                    std::uint32_t* filterId, std::int32_t kind);
QVXS2_API BOOL ShowImageFileDialogA(OPENFILENAMEA* record, qvx::Bool32 open, CImageFilterMgr* manager,
                                    std::uint32_t* filterId, std::int32_t kind);
// The dialog's hook procedure, for callers that build their own dialog.
QVXS2_API UINT_PTR CALLBACK ImageFileDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    QVX_SYMBOL("ImageFileDialogHook");
