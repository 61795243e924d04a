/*
 * Settles the name of the file that a position save or load uses, and opens that file.
 * AskPositionFileToSave and AskPositionFileToLoad share Ask, which tries the preset names first
 * and opens a dialog through AskUser only when there is none. For a save, PositionFileReplacement
 * then takes the bytes in a temporary file until Commit moves it over the chosen name.
 */
#include "runner/persistence/position_prompts.h"

#include <utility>

#include "objects/display/frame_surfaces.h"
#include "runner/cycle/frame_pause.h"
#include "runner/cycle/platform.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr wchar_t kFilter[] = L"Application Position\0*.zps\0";
constexpr wchar_t kDefaultExtension[] = L"zpp";
constexpr DWORD kNameBuffer = MAX_PATH;

RunHeader* RunningHeader(ApplicationRecord& application) {
  return application.currentFrame ? application.currentFrame->runHeader : nullptr;
}

// A dot counts only after the last separator: C:\my.game\slot has no extension, slot.1 has one.
bool HasExtension(const std::wstring& name) {
  const std::size_t dot = name.find_last_of(L'.');
  const std::size_t separator = name.find_last_of(L"\\/:");
  return dot != std::wstring::npos && (separator == std::wstring::npos || dot > separator);
}

// The dialog, with the frame paused while it is open; false when none is
// shown or it was cancelled.
bool AskUser(ApplicationRecord& application, bool saving, std::wstring& name) {
  if (FullScreenTopLevel(application) && DisplayUsesDriver()) return false;
  wchar_t buffer[kNameBuffer] = {};
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = application.mainWindow;
  dialog.lpstrFilter = kFilter;
  dialog.lpstrFile = buffer;
  dialog.nMaxFile = kNameBuffer;
  dialog.lpstrDefExt = kDefaultExtension;
  dialog.Flags = OFN_EXPLORER | (saving ? OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST);
  RunHeader* header = RunningHeader(application);
  if (header) PauseRunningFrame(*header);
  const Platform& system = SystemCalls();
  const BOOL chosen = saving ? system.getSaveFileName(&dialog) : system.getOpenFileName(&dialog);
  // Runs before the answer is looked at, so a cancelled dialog resumes the frame too.
  if (header) ResumeRunningFrame(*header);
  if (!chosen || !buffer[0]) return false;
  name = buffer;
  return true;
}

// The name in the run header's state wins over the other sources, and the kept name serves loads
// only. The number comes from that state too, but a kept name brings its own. On false the name is
// empty, though the number may be set.
bool Ask(ApplicationRecord& application, bool saving, ChosenPositionFile& chosen) {
  RunHeader* header = RunningHeader(application);
  chosen = {};
  if (header) chosen.number = header->state->positionNumber;
  const wchar_t* named = header ? header->state->positionFileName : nullptr;
  if (named && named[0]) {
    chosen.name = named;
  } else if (!saving && application.positionFile && application.positionFile[0]) {
    chosen.name = application.positionFile;
    chosen.number = application.positionNumber;
    chosen.kept = true;
  } else if (!AskUser(application, saving, chosen.name)) {
    return false;
  }
  if (!HasExtension(chosen.name)) chosen.name += std::wstring(L".") + kDefaultExtension;
  return true;
}

}  // namespace

bool AskPositionFileToSave(ApplicationRecord& application, ChosenPositionFile& chosen) {
  return Ask(application, true, chosen);
}

bool AskPositionFileToLoad(ApplicationRecord& application, ChosenPositionFile& chosen) {
  return Ask(application, false, chosen);
}

HANDLE OpenPositionFile(const std::wstring& name) {
  return CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

PositionFileReplacement::PositionFileReplacement(std::wstring name) : name_(std::move(name)) {
  // The temporary name extends the whole target name, as in slot.dat.saving, so both lie in one
  // folder and the later move is a plain rename.
  temporary_ = name_ + L".saving";
  file_ = CreateFileW(temporary_.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
}

PositionFileReplacement::~PositionFileReplacement() {
  // file_ is invalid after Commit or a failed open, so neither case deletes anything here.
  if (file_ == INVALID_HANDLE_VALUE) return;
  CloseHandle(file_);
  DeleteFileW(temporary_.c_str());
}

bool PositionFileReplacement::Commit() {
  if (file_ == INVALID_HANDLE_VALUE) return false;
  // The handle was opened without delete sharing, so the move would fail while it is open.
  // Clearing file_ also keeps the destructor from closing it twice.
  CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
  if (MoveFileExW(temporary_.c_str(), name_.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  DeleteFileW(temporary_.c_str());
  return false;
}

}  // namespace qvx::player
