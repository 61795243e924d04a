/*
 * Builds the text for window titles and puts it on the right window. An application without a
 * parent titles the main window, where a debug run also appends the display mode and library
 * build; one with a parent shows just its frame's name, in its own frame window.
 */
#include <string>

#include "qvx/media_app.h"
#include "runner/frames/frame_loader.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

const wchar_t* DisplayModeText() {
  const std::uint16_t mode = Globals().displayMode;
  // The driver bit is tested first, so the colour depth is named only when no display driver is in
  // use.
  if (mode & kModeDisplayDriver) return mode & kModeDirect3D8 ? L" - D3D8 Mode" : L" - D3D9 Mode";
  switch (Globals().displayModePrivate) {
    case kMode8Bit:
      return L" - 256 colors";
    case kMode24Bit:
      return L" - 16M colors (24 bit)";
    case kMode15Bit:
      return L" - 32768 colors";
    case kMode16Bit:
      return L" - 65536 colors";
    case kMode32Bit:
      return L" - 16M colors (32 bit)";
    default:
      return L"";
  }
}

bool IsEmpty(const wchar_t* text) { return !text || !*text; }

}  // namespace

std::wstring FrameWindowTitle(const ApplicationRecord& application) {
  const FrameRecord* frame = application.currentFrame;
  const std::wstring name = application.name ? application.name : L"";
  if (frame && (frame->flags & kFrameTitleShowsName) && !IsEmpty(frame->name)) return name + L" - " + frame->name;
  // With the flag set, application "Game" and frame "Level 1" give "Game - Level 1"; without it,
  // "Game".
  return name.empty() ? L"Untitled" : name;
}

void SetFrameWindowTitle(ApplicationRecord& application) {
  if (!application.parent) {
    SetMainWindowTitle(FrameWindowTitle(application).c_str());
    return;
  }
  const FrameRecord* frame = application.currentFrame;
  if (application.frameWindow) SetWindowTextW(application.frameWindow, frame && frame->name ? frame->name : L"");
}

void SetMainWindowTitle(const wchar_t* text) {
  std::wstring title = text ? text : L"";
  if (Options().debug) {
    title += DisplayModeText();
    title += L" - DLL Build #" + std::to_wstring(static_cast<std::uint16_t>(GetLibraryVersion()));
  }
  SetWindowTextW(Globals().mainWindow, title.c_str());
}

}  // namespace qvx::player
