#include "shell/menu/application_menu.h"

#include <cstring>
#include <span>

#include "objects/display/frame_surfaces.h"
#include "qvx/memory.h"
#include "shell/menu/owner_drawn_menu.h"
#include "shell/pending_steps.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"
#include "shell/translation/menu_templates.h"

namespace qvx::player {

namespace {

constexpr std::uint16_t kMenuRebuiltOnce = 0x0001;

// A part of the chunk given by its offset and size, or an empty span when
// it has none or it does not lie inside the chunk.
std::span<const std::uint8_t> ChunkPart(std::span<const std::uint8_t> chunk, std::uint32_t offset, std::uint32_t size) {
  if (size == 0 || offset > chunk.size() || size > chunk.size() - offset) return {};
  return chunk.subspan(offset, size);
}

// The owner-drawn items' records; the buffer goes when nothing was made.
void MakeItemRecords(ApplicationRecord& application) {
  wchar_t* buffer;
  if (!AllocateBlock(kMenuItemTextCapacity, buffer)) return;
  const wchar_t* end = MakeMenuOwnerDrawn(application.menu, {buffer, kMenuItemTextCapacity}, L'\1');
  if (end <= buffer) {
    FreeBlock(buffer);
    return;
  }
  // The items point into the buffer: it may only shrink where it lies.
  HeapReAlloc(GetProcessHeap(), HEAP_REALLOC_IN_PLACE_ONLY, buffer,
              static_cast<std::size_t>(end - buffer) * sizeof(wchar_t));
  application.menuItemTexts = buffer;
}

bool IsMaximised(HWND window) { return IsZoomed(window) != 0; }

// Moves the window's top edge by half of `change` (rounded toward zero)
// and its bottom edge by the rest, the other way.
void GrowWindowVertically(HWND window, int change) {
  RECT box;
  if (!GetWindowRect(window, &box)) return;
  if (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) {
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&box), 2);
  }
  const int above = change / 2;
  box.top -= above;
  box.bottom += change - above;
  SetWindowPos(window, nullptr, box.left, box.top, box.right - box.left, box.bottom - box.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// A multiple-document main window lists its children in the submenu the
// header names (counted from 1; 0 for none), one further along while the
// active child's maximised system menu takes the first place.
void HandWindowMenuToMdiClient(const ApplicationRecord& application, HMENU menu) {
  HWND client = PlayWindows().MdiClient(Globals().mainPlayWindow);
  if (!client) return;
  BOOL maximised = FALSE;
  SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
  const int position = application.header.menuOption;
  HMENU windowMenu = position ? GetSubMenu(menu, position - 1 + (maximised ? 1 : 0)) : nullptr;
  SendMessageW(client, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(windowMenu));
  DrawMenuBar(Globals().mainWindow);
}

bool IsSeparator(HMENU menu, int position) {
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
  if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &item)) return false;
  if (item.fType & MFT_SEPARATOR) return true;
  // An owner-drawn separator has no record.
  return (item.fType & MFT_OWNERDRAW) && item.wID == 0 && !item.hSubMenu && item.dwItemData == 0;
}

}  // namespace

void CheckSoundItems(HMENU menu) {
  const std::uint32_t flags = Globals().soundFlags;
  CheckMenuItem(menu, kCommandSamples, MF_BYCOMMAND | ((flags & kSoundSamplesOn) ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, kCommandMusic, MF_BYCOMMAND | ((flags & kSoundMusicOn) ? MF_CHECKED : MF_UNCHECKED));
}

void CreateApplicationMenu(ApplicationRecord& application) {
  if (const auto* block = static_cast<const std::uint8_t*>(application.menuBlock)) {
    const std::span<const std::uint8_t> chunk(block, GetMemorySize(block));
    MenuChunkHeader header{};
    if (chunk.size() >= sizeof header) std::memcpy(&header, chunk.data(), sizeof header);
    const auto menuTemplate = ChunkPart(chunk, header.templateOffset, header.templateSize);
    if (!menuTemplate.empty() && MenuTemplateFits(menuTemplate)) {
      application.menu = LoadMenuIndirectW(menuTemplate.data());
    }
    const auto accelerators = ChunkPart(chunk, header.acceleratorsOffset, header.acceleratorsSize);
    std::uint8_t* copy;
    if (!accelerators.empty() && AllocateBlock(accelerators.size(), copy, false)) {
      std::memcpy(copy, accelerators.data(), accelerators.size());
      application.accelerators = copy;
    }
  }
  if (application.menu && application.menuImages) MakeItemRecords(application);
}

void DestroyApplicationMenu(ApplicationRecord& application) {
  HWND mainWindow = Globals().mainWindow;
  if (application.menu && !(mainWindow && GetMenu(mainWindow) == application.menu)) DestroyMenu(application.menu);
  application.menu = nullptr;
  FreeMemory(&application.accelerators);
  FreeBlock(application.menuItemTexts);
}

void RebuildApplicationMenu(ApplicationRecord& application) {
  if (application.parent) return;
  if (!(application.menuFlags & kMenuRebuiltOnce)) {
    application.menuFlags |= kMenuRebuiltOnce;
    return;
  }
  HWND mainWindow = Globals().mainWindow;
  const bool shown = mainWindow && GetMenu(mainWindow);
  LockWindowUpdate(mainWindow);
  HideApplicationMenu(application);
  DestroyApplicationMenu(application);
  CreateApplicationMenu(application);
  // As when the application opened: the commands it does not offer go.
  TrimApplicationMenu(application, application.framePasswords != nullptr,
                      application.header.flags1 & kHeaderKeepFullScreenCommand);
  if (shown) ShowApplicationMenu(application);
  LockWindowUpdate(nullptr);
}

void ShowApplicationMenu(ApplicationRecord& application) {
  HMENU menu = application.menu;
  if (!menu) return;
  HWND mainWindow = Globals().mainWindow;
  if (mainWindow && !Globals().fullScreen && !GetMenu(mainWindow) && !IsMaximised(mainWindow)) {
    GrowWindowVertically(mainWindow, GetSystemMetrics(SM_CYMENU));
  }
  CheckSoundItems(menu);
  PlayWindows().SetMenu(Globals().mainPlayWindow, menu);
  if (application.header.flags2 & kHeaderMultipleDocument) HandWindowMenuToMdiClient(application, menu);
  // The client area moved on the screen: the frame's surfaces follow.
  if (application.currentFrame && application.frameSurface) {
    FreeFrameEffectSurface(*application.currentFrame);
    PlayWindows().AttachSurface(application.framePlayWindow, application.frameSurface);
    CreateFrameEffectSurface(application, *application.currentFrame);
  }
}

void HideApplicationMenu(ApplicationRecord& application) {
  HWND mainWindow = Globals().mainWindow;
  if (!mainWindow || !GetMenu(mainWindow)) return;
  PlayWindows().SetMenu(Globals().mainPlayWindow, nullptr);
  if (!Globals().fullScreen && !IsMaximised(mainWindow)) {
    GrowWindowVertically(mainWindow, -GetSystemMetrics(SM_CYMENU));
  }
}

void RemoveTrailingMenuSeparators(HMENU menu) {
  if (!menu) return;
  for (int position = GetMenuItemCount(menu) - 1; position >= 0 && IsSeparator(menu, position); --position) {
    DeleteMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
  }
}

void TrimApplicationMenu(ApplicationRecord& application, bool framePasswords, bool keepFullScreenCommand) {
  HMENU menu = application.menu;
  if (!menu) return;
  if (!framePasswords) DeleteMenu(menu, kCommandPassword, MF_BYCOMMAND);
  if (!keepFullScreenCommand && DeleteMenu(menu, kCommandFullScreen, MF_BYCOMMAND)) {
    RemoveTrailingMenuSeparators(GetSubMenu(menu, 1));
  }
}

}  // namespace qvx::player
