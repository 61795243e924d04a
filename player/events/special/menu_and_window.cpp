// The menu items, the menu bar and what the window procedures raise: menu
// commands, the close request and dropped files. The menu is the
// application's, or the topmost application's for a sub-application
// without one; without any the actions do nothing and the item states
// read 0.
#include <windows.h>

#include <optional>

#include "events/common/common_records.h"
#include "events/special/special_object.h"
#include "qvx/application_record.h"
#include "runner/header/run_header_state.h"
#include "shell/menu/application_menu.h"

namespace qvx::player {

namespace {

bool Answer(const std::byte* record, bool holds) { return holds != IsNegated(record); }

HMENU EventMenu(RunHeader& header) {
  ApplicationRecord* application = header.application;
  if (!application) return nullptr;
  if (application->menu) return application->menu;
  ApplicationRecord* top = TopLevelApplication(application);
  return top ? top->menu : nullptr;
}

// The command id of parameter 0, the menu items are named by.
std::optional<UINT> CommandOf(const std::byte* parameter) {
  const std::byte* data = ParameterData(parameter, sizeof(std::uint32_t));
  if (!data) return std::nullopt;
  return Load<std::uint32_t>(data);
}

void EnableItem(RunHeader& header, std::byte* record, UINT state) {
  const HMENU menu = EventMenu(header);
  const std::optional<UINT> command = CommandOf(ActionParameter(record, 0));
  if (menu && command) EnableMenuItem(menu, *command, MF_BYCOMMAND | state);
}

void CheckItem(RunHeader& header, std::byte* record, UINT state) {
  const HMENU menu = EventMenu(header);
  const std::optional<UINT> command = CommandOf(ActionParameter(record, 0));
  if (menu && command) CheckMenuItem(menu, *command, MF_BYCOMMAND | state);
}

// The state of the item (GetMenuState's answer: all bits set for a
// command the menu does not hold), 0 without a menu.
UINT ItemState(RunHeader& header, std::byte* record) {
  const HMENU menu = EventMenu(header);
  const std::optional<UINT> command = CommandOf(ConditionParameter(record, 0));
  return menu && command ? GetMenuState(menu, *command, MF_BYCOMMAND) : 0;
}

}  // namespace

bool MenuCommandTriggered(RunHeader& header, std::byte* record, Word) {
  EventState& state = header.state->events;
  const std::optional<UINT> command = CommandOf(ConditionParameter(record, 0));
  if (!command || static_cast<UINT>(state.triggerParameters[0]) != *command) return false;
  state.cancelRequest = 1;
  return true;
}

bool MenuCommandHolds(RunHeader& header, std::byte* record) {
  const std::optional<UINT> command = CommandOf(ConditionParameter(record, 0));
  return command && header.state->events.menuValue == *command;
}

bool FilesWereDropped(RunHeader& header, std::byte*) { return header.state->filesDropped != 0; }

bool MenuItemChecked(RunHeader& header, std::byte* record) {
  return Answer(record, (ItemState(header, record) & MF_CHECKED) != 0);
}

bool MenuItemEnabled(RunHeader& header, std::byte* record) {
  return Answer(record, (ItemState(header, record) & MF_GRAYED) == 0);
}

bool MenuBarShown(RunHeader& header, std::byte* record) {
  return Answer(record, header.mainWindow && GetMenu(header.mainWindow) != nullptr);
}

bool CloseRequestTriggered(RunHeader& header, std::byte*, Word) {
  header.state->events.cancelRequest = 1;
  return true;
}

bool CloseRequestHolds(RunHeader& header, std::byte*) {
  return header.state->events.closeRequestCycle == header.state->cycleCount;
}

void ActionEnableMenuItem(RunHeader& header, std::byte* record) { EnableItem(header, record, MF_ENABLED); }
void ActionDisableMenuItem(RunHeader& header, std::byte* record) { EnableItem(header, record, MF_GRAYED); }
void ActionCheckMenuItem(RunHeader& header, std::byte* record) { CheckItem(header, record, MF_CHECKED); }
void ActionUncheckMenuItem(RunHeader& header, std::byte* record) { CheckItem(header, record, MF_UNCHECKED); }

void ActionShowMenuBar(RunHeader& header, std::byte*) {
  if (header.application) ShowApplicationMenu(*header.application);
}

void ActionHideMenuBar(RunHeader& header, std::byte*) {
  if (header.application) HideApplicationMenu(*header.application);
}

void ActionSendMenuCommand(RunHeader& header, std::byte* record) {
  const std::optional<UINT> command = CommandOf(ActionParameter(record, 0));
  if (command && header.mainWindow) PostMessageW(header.mainWindow, WM_COMMAND, *command, 0);
}

}  // namespace qvx::player
