// The application's own menu bar and accelerators, built from its menu
// chunk: shown and hidden on the main window without changing the size of
// the client area, rebuilt when the application starts again, and trimmed
// of the commands the application does not offer.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"

namespace qvx::player {

// Commands of the runtime's menu items that this code looks at.
inline constexpr UINT kCommandSamples = 1020;
inline constexpr UINT kCommandMusic = 1021;
inline constexpr UINT kCommandFullScreen = 1025;
inline constexpr UINT kCommandPassword = 1011;

// The menu chunk's header: offsets from the chunk's start.
struct MenuChunkHeader {
  std::uint32_t unread;
  std::uint32_t templateOffset;
  std::uint32_t templateSize;  // 0: no menu
  std::uint32_t acceleratorsOffset;
  std::uint32_t acceleratorsSize;  // 0: no accelerators
};
static_assert(sizeof(MenuChunkHeader) == 20);

// Owner-drawn menus: the records of the item texts, in wide characters.
inline constexpr std::size_t kMenuItemTextCapacity = 100000;

// From the record's kept menu chunk: the menu (a template that does not
// end inside the chunk makes none), a copy of the accelerators and, when
// the application has menu images, the owner-drawn items' records.
void CreateApplicationMenu(ApplicationRecord& application);

// The menu is destroyed unless the main window shows it (the window
// destroys it then); the accelerators and the item records are freed.
void DestroyApplicationMenu(ApplicationRecord& application);

// At every start of the application but the first: the menu made again
// from the chunk, shown again when it was. Nothing for a sub-application.
void RebuildApplicationMenu(ApplicationRecord& application);

// Out of full screen the main window grows or shrinks by a menu bar's
// height, half above and half below, so that its client area stays.
void ShowApplicationMenu(ApplicationRecord& application);
void HideApplicationMenu(ApplicationRecord& application);

// The samples and music items checked as the sound flags stand.
void CheckSoundItems(HMENU menu);

// Deletes the separators at the end of a menu.
void RemoveTrailingMenuSeparators(HMENU menu);

// Takes the password command out of a menu of an application without
// frame passwords, and the full-screen command (with the separators it
// leaves at the end of the second submenu) unless the application keeps it.
void TrimApplicationMenu(ApplicationRecord& application, bool framePasswords, bool keepFullScreenCommand);

}  // namespace qvx::player
