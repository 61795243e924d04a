// The commands of the application's menu as the main window receives
// them (WM_COMMAND from a menu, with a run header): handed on to the
// sub-applications' frame windows, raised as menu events that may cancel
// them, then carried out.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "qvx/application_record.h"
#include "qvx/run_header.h"
#include "shell/menu/application_menu.h"

namespace qvx::player {

// With those of the menu (samples, music, full screen).
inline constexpr std::uint16_t kCommandQuit = 1008;
inline constexpr std::uint16_t kCommandQuitToo = 1009;
inline constexpr std::uint16_t kCommandRestartApplication = 1010;
inline constexpr std::uint16_t kCommandFramePassword = 1011;
inline constexpr std::uint16_t kCommandPause = 1012;
inline constexpr std::uint16_t kCommandPlayerControls = 1013;
inline constexpr std::uint16_t kCommandMenuBar = 1022;
inline constexpr std::uint16_t kCommandHelp = 1023;
inline constexpr std::uint16_t kCommandAbout = 1024;
inline constexpr std::uint16_t kCommandCascade = 1026;
inline constexpr std::uint16_t kCommandTileHorizontally = 1027;
inline constexpr std::uint16_t kCommandTileVertically = 1028;
inline constexpr std::uint16_t kCommandArrangeIcons = 1029;
inline constexpr std::uint16_t kCommandNextChild = 1030;
inline constexpr std::uint16_t kCommandPreviousChild = 1031;
inline constexpr std::uint16_t kCommandCloseChild = 1032;
inline constexpr std::uint16_t kCommandNothing = 1033;

// The answer when the command is consumed here; nothing when it goes on
// to the library's window procedure.
std::optional<LRESULT> HandleMenuCommand(ApplicationRecord& application, RunHeader& header, std::uint16_t command);

// Posts the command to the frame window of every open sub-application that
// takes it: all of them when no MDI child is active, otherwise the active
// child, those that run whatever the activation, and those that are not
// MDI children.
void RouteCommandToSubApplications(std::uint16_t command);

}  // namespace qvx::player
