// The image file dialog's hook: the information panel and the preview of
// the selected file, the refusal of files no filter reads, and the default
// extension of the chosen file type.
#include <algorithm>
#include <cwchar>

#include "filters/dialog_filter_list.h"
#include "filters/dialog_preview.h"
#include "filters/dialog_prompts.h"
#include "filters/dialog_resource.h"
#include "filters/image_file_session.h"
#include "qvx/image_file_dialog.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "services/wide_api.h"

namespace lib = qvx::lib;

namespace {

// The fields blanked at every selection change. The frame count is not among them because it is
// handled only for dialogs of the animation kind.
constexpr int kValueFields[] = {IDC_IMAGE_TYPE, IDC_IMAGE_WIDTH, IDC_IMAGE_HEIGHT, IDC_IMAGE_DEPTH};

ImageDialogContext* ContextOf(HWND dialog) {
  // Null until WM_INITDIALOG has stored the pointer, which the hook checks before using it.
  return reinterpret_cast<ImageDialogContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// The path the system dialog has selected; empty when there is none.
void SelectedPath(HWND dialog, lib::WideTextBuffer& path) {
  // The hook receives the panel, a child of the system's dialog, and the CDM messages have to go
  // to that parent.
  HWND fileDialog = GetParent(dialog);
  // Sent without a buffer first, just to learn how many characters the path needs, terminator
  // included.
  const LRESULT needed = SendMessageW(fileDialog, CDM_GETFILEPATH, 0, 0);
  if (needed <= 0) return;
  // The appended zeros only make room and set the size; the second message then writes the path
  // over them. If growth fails, data() is null and the path stays unavailable.
  for (LRESULT i = 0; i < needed; ++i) path.Append(L'\0');
  if (wchar_t* text = path.data()) {
    SendMessageW(fileDialog, CDM_GETFILEPATH, static_cast<WPARAM>(needed), reinterpret_cast<LPARAM>(text));
    text[needed - 1] = L'\0';
  }
}

bool IsExistingFile(const wchar_t* path) {
  // A null path is normal here: the buffer was never appended to, or it failed to grow.
  if (!path || !*path) return false;
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void SetNumber(HWND dialog, int control, std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters and a terminator.
  wchar_t text[16];
  std::swprintf(text, 16, L"%d", static_cast<int>(value));
  lib::SetDlgItemTextU(dialog, control, text);
}

void SetLibraryString(HWND dialog, int control, UINT id) {
  lib::WideTextBuffer text;
  if (lib::AppendLibraryString(text, id)) lib::SetDlgItemTextU(dialog, control, text.data());
}

void DropPreview(ImageDialogContext& context) {
  DeleteSurfaceHandle(context.preview);
  // Cleared at once, because painting and the next drop both look at this pointer.
  context.preview = nullptr;
}

// A DIB section of the image's size and depth (at least 8 bits) holding it.
cSurfaceHandle* MakePreview(ImageFileSession& session) {
  // A 4-bit image gets an 8-bit preview, while a 24-bit one keeps its 24 bits.
  const std::int32_t depth = std::max(session.GetDepth(), 8);
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, depth, qvx::kTypeDibSection, qvx::kDriverBuiltIn);
  cSurfaceHandle* preview = NewSurfaceHandle();
  if (!preview) return nullptr;
  if (!preview->Create(session.GetWidth(), session.GetHeight(), prototype)) {
    DeleteSurfaceHandle(preview);
    return nullptr;
  }
  // The depth was raised to at least 8 above, so this is exactly the 8-bit case.
  if (depth <= 8) {
    if (const LOGPALETTE* palette = session.GetPalette()) preview->SetPaletteFromLogPalette(palette, 0);
  }
  std::uint8_t* pixels = preview->LockBuffer();
  // A failed lock is given an error code in place of a read, so both failures leave through the
  // same exit, which deletes the surface.
  const std::uint32_t code = pixels ? session.Read(pixels, preview->GetWidth(), preview->GetHeight(),
                                                   preview->GetPitch(), preview->GetDepth(), nullptr, nullptr, 0)
                                    : static_cast<std::uint32_t>(qvx::kImageFileNotReady);
  preview->UnlockBuffer();
  if (code != 0) {
    DeleteSurfaceHandle(preview);
    return nullptr;
  }
  return preview;
}

// The preview area: control 104's rectangle in the panel's client area.
RECT PreviewArea(HWND dialog) {
  // Stays an empty rectangle when the panel has no such control, as may happen with a caller's own
  // template.
  RECT area{};
  if (HWND frame = GetDlgItem(dialog, IDC_IMAGE_PREVIEW)) {
    GetWindowRect(frame, &area);
    // The window rectangle is in screen coordinates; passing two points converts both corners.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
  }
  return area;
}

// Blanks the panel first and fills it only for a file that opens, so a folder or an empty
// selection leaves no values from the previous file.
void ShowSelection(HWND dialog, ImageDialogContext& context) {
  for (const int control : kValueFields) lib::SetDlgItemTextU(dialog, control, L"");
  if (context.kind & qvx::kDialogAnimations) {
    ShowWindow(GetDlgItem(dialog, IDC_IMAGE_FRAMES_LABEL), SW_SHOW);
    ShowWindow(GetDlgItem(dialog, IDC_IMAGE_FRAMES), SW_SHOW);
    lib::SetDlgItemTextU(dialog, IDC_IMAGE_FRAMES, L"");
  }
  // Must come before the new preview is assigned, which would otherwise overwrite the only pointer
  // to the old surface.
  DropPreview(context);

  lib::WideTextBuffer path;
  SelectedPath(dialog, path);
  if (IsExistingFile(path.data())) {
    lib::ScopedSession session(context.manager);
    if (session->OpenFileW(path.data()) != 0) {
      SetLibraryString(dialog, IDC_IMAGE_TYPE, IDS_UNKNOWN_FORMAT);
    } else {
      SetNumber(dialog, IDC_IMAGE_WIDTH, session->GetWidth());
      SetNumber(dialog, IDC_IMAGE_HEIGHT, session->GetHeight());
      SetNumber(dialog, IDC_IMAGE_DEPTH, session->GetDepth());
      if (context.kind & qvx::kDialogAnimations) {
        // An image without frames is reported as a single one.
        SetNumber(dialog, IDC_IMAGE_FRAMES, session->HasFrames() ? session->GetFrameCount() : 1);
      }
      lib::SetDlgItemTextU(dialog, IDC_IMAGE_TYPE, session->GetFilterNameW());
      // May give null; the numbers and the format name already set stay visible.
      context.preview = MakePreview(*session);
    }
  }
  // Reached on every path, so the old picture is painted over even when no new one was made. The
  // background is not erased, since WM_PAINT draws the area itself.
  const RECT area = PreviewArea(dialog);
  InvalidateRect(dialog, &area, FALSE);
}

// False when the file exists and no filter reads it: the dialog stays open.
bool AcceptFile(HWND dialog, ImageDialogContext& context) {
  lib::WideTextBuffer path;
  SelectedPath(dialog, path);
  // A name that is not an existing file is accepted, such as a new file typed into the save
  // dialog.
  if (!IsExistingFile(path.data())) return true;
  lib::ScopedSession session(context.manager);
  if (session->OpenFileW(path.data()) == 0) {
    // ShowImageFileDialogW hands this to the caller after an open dialog succeeds.
    context.filterId = session->GetFilterID();
    return true;
  }
  lib::WideTextBuffer message;
  lib::AppendLibraryString(message, IDS_UNKNOWN_FORMAT);
  lib::DialogPrompts().messageBox(dialog, message.data() ? message.data() : L"", nullptr, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The default extension of the filter behind type entry `entry` (1-based).
void TakeDefaultExtension(HWND dialog, const ImageDialogContext& context, DWORD entry) {
  if (entry < 1 || !context.defaultExtensions) return;
  // With the first filter at entry 2, entry 4 gives 2: two strings are passed and the third is
  // used. Entries before the first filter give a negative number and leave the default extension
  // alone.
  std::int32_t skip = static_cast<std::int32_t>(entry) - context.firstFilterEntry;
  if (skip < 0) return;
  const wchar_t* extension = context.defaultExtensions;
  // The list ends with an empty string, which stops the walk when the entry lies beyond it.
  for (; skip > 0 && *extension; --skip) extension += std::wcslen(extension) + 1;
  if (*extension) SendMessageW(GetParent(dialog), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(extension));
}

UINT_PTR OnNotify(HWND dialog, ImageDialogContext& context, const OFNOTIFYW& notify) {
  switch (notify.hdr.code) {
    case CDN_SELCHANGE:
      ShowSelection(dialog, context);
      return 0;
    case CDN_FILEOK:
      if (AcceptFile(dialog, context)) return 0;
      // The system dialog stays open only if this result is nonzero, along with the nonzero return
      // value.
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
      return 1;
    case CDN_TYPECHANGE:
      if (notify.lpOFN) TakeDefaultExtension(dialog, context, notify.lpOFN->nFilterIndex);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

UINT_PTR CALLBACK ImageFileDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* record = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    // ShowImageFileDialogW put the address of its context into lCustData; keeping it with the
    // window lets later messages find it.
    SetWindowLongPtrW(dialog, DWLP_USER, record ? record->lCustData : 0);
    return 1;
  }
  ImageDialogContext* context = ContextOf(dialog);
  // Messages can arrive before WM_INITDIALOG, when there is no context yet.
  if (!context) return 0;
  switch (message) {
    case WM_NOTIFY:
      return OnNotify(dialog, *context, *reinterpret_cast<const OFNOTIFYW*>(lParam));
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(dialog, &paint);
      lib::DrawPreviewArea(dc, PreviewArea(dialog), context->preview);
      EndPaint(dialog, &paint);
      return 1;
    }
    case WM_DESTROY:
      // This also nulls the pointer, so the PreviewOwner that runs after the dialog has no surface
      // left to delete.
      DropPreview(*context);
      return 0;
    default:
      return 0;
  }
}
