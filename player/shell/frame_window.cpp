/*
 * Creates the frame window and keeps it, the docked sub-application windows, the MDI client and
 * the main window in their places. The rectangles and styles come from the pure functions of the
 * frame layout; the code here gathers their inputs from the current application and the globals,
 * then applies the results. RelayoutChildWindows stores the docking margins in the program state,
 * and MdiClientProc reads them to hold the MDI client inside. CreateFrameWindow installs that
 * procedure when a top-level multiple-document application opens.
 */
#include "shell/frame_window.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "events/event_engine.h"
#include "objects/display/frame_surfaces.h"
#include "objects/windows/frame_hooks.h"
#include "runner/frames/frame_loader.h"
#include "runner/header/run_header_state.h"
#include "shell/current_application.h"
#include "shell/frame_layout.h"
#include "shell/main_window.h"
#include "shell/pending_steps.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"
#include "shell/resource_ids.h"
#include "shell/window_classes.h"
#include "shell/window_messages.h"

namespace qvx::player {

namespace {

constexpr DWORD kMdiChildStyle = WS_CAPTION | WS_SYSMENU;
constexpr COLORREF kFrameBackground = 0x808080;
constexpr UINT_PTR kFrameChildId = 300;

// Judged by the topmost application's header, so a sub-application follows the application it runs
// under. The cast only fits the lookup's parameter type; nothing is written here.
bool MultipleDocument(const ApplicationRecord* application) {
  const ApplicationRecord* top = TopLevelApplication(const_cast<ApplicationRecord*>(application));
  return top && (top->header.flags2 & kHeaderMultipleDocument);
}

SIZE ClientSize(HWND window) {
  RECT rect{};
  // Without a window the rectangle stays zero, and callers read that as no client area.
  if (window) GetClientRect(window, &rect);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// The window's rectangle in its parent's client coordinates.
WindowBox BoxInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // GetWindowRect answers in screen coordinates. The rectangle is mapped as two points, its top
  // left and bottom right corners.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The main client area inside the docking margins; empty when the main
// window has no client area.
RECT MdiClientArea() {
  const SIZE client = ClientSize(Globals().mainWindow);
  if (client.cx <= 0 || client.cy <= 0) return RECT{};
  const RECT& margins = Program().dockMargins;
  // Margins wider than the client area give a reversed rectangle, which the caller has to test
  // for. A client area of 800x600 with margins left 100 and top 40 gives {100, 40, 800, 600}.
  return RECT{margins.left, margins.top, client.cx - margins.right, client.cy - margins.bottom};
}

void SubclassMdiClient(HWND client) {
  // Done once per client: a second pass would store MdiClientProc as its own previous procedure,
  // and passing a message on would then never end. WM_NCDESTROY clears the pointer for the next
  // client.
  if (!client || Program().mdiClientPreviousProc) return;
  Program().mdiClientPreviousProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MdiClientProc)));
  // Makes the client receive WM_DROPFILES, which MdiClientProc turns into an event.
  DragAcceptFiles(client, TRUE);
}

}  // namespace

// Returns 0, or a string id as the error number. The style, parent and kind depend on whether the
// topmost application is a multiple-document one and on the sub-application's flags. On success
// the new window becomes the global frame window and is also recorded in the application.
std::int32_t CreateFrameWindow(HWND parent, DWORD style, DWORD extendedStyle) {
  ApplicationRecord* application = CurrentApplication();
  RuntimeGlobals& globals = Globals();
  const ProgramState& program = Program();
  FrameWindowDescriptor record{DescribeProgramWindow(kFrameWindowDescriptorSize, kFrameWindowClass, parent), 0};
  WindowDescriptor& description = record.descriptor;
  // For a child window Win32 uses the menu handle's place for the child identifier.
  if (style & WS_CHILD) description.menu = reinterpret_cast<HMENU>(kFrameChildId);
  description.x = program.screenWidth / 2;
  description.y = program.screenHeight / 2;
  description.width = -program.screenWidth;
  description.height = -program.screenHeight;
  description.maxClientWidth = -program.screenWidth;
  description.maxClientHeight = -program.screenHeight;
  if (application && (ExtendedHeaderFlags(*application) & kExtendedRightToLeftReading)) {
    extendedStyle |= WS_EX_RTLREADING;
  }
  description.cursor = kStandardArrowCursor;
  description.background = kFrameBackground;
  description.kind = kPlayWindowPlayArea;
  if (application && (application->header.flags1 & kHeaderStretchedWindow)) description.flags = kWindowStretch;

  BOOL activeChildMaximised = FALSE;
  const bool subApplication = application && application->parent;
  HWND mdiClient = PlayWindows().MdiClient(globals.mainPlayWindow);
  if (MultipleDocument(application)) {
    if (subApplication && (application->subApplicationFlags & kSubApplicationMdiChild)) {
      description.flags |= kWindowMdiChild;
      style |= kMdiChildStyle;
      description.parent = globals.mainWindow;
      // Asked before the new child exists, so the answer concerns the child active until then. If
      // that one was maximised, the new child is maximised too once it has been created.
      if (mdiClient) SendMessageW(mdiClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&activeChildMaximised));
    } else if (subApplication && (application->subApplicationFlags & kSubApplicationFixedSize)) {
      // A docked window starts hidden, and its parent is the main window whatever `parent` was
      // passed in.
      style &= ~WS_VISIBLE;
      description.parent = globals.mainWindow;
    } else if (!subApplication) {
      // The top-level application plays in the MDI client itself.
      description.flags |= kWindowSubclassed;
      description.kind = kPlayWindowPlain;
      // No new area is made for this application: the existing client is adopted.
      // LayoutFrameWindow leaves windows flagged as subclassed alone; MdiClientProc places this
      // one instead.
      description.adoptedWindow = mdiClient;
      description.background = reinterpret_cast<Word>(GetSysColorBrush(COLOR_WINDOWFRAME));
      SubclassMdiClient(mdiClient);
    }
  }
  description.style = style;
  description.extendedStyle = extendedStyle;
  if (!program.reservedBlockSeen) return IDS_WINDOW_INITIALIZATION;

  const std::uintptr_t created = PlayWindows().Create(globals.mediaApp, description);
  // The result is either a small failure number or the new window's address, so it must be
  // compared before it is turned into a pointer.
  if (created <= kLastPlayWindowFailure) {
    globals.framePlayWindow = nullptr;
    return IDS_WINDOW_INITIALIZATION;
  }
  globals.framePlayWindow = reinterpret_cast<PlayWindow*>(created);
  globals.frameWindow = PlayWindows().Handle(globals.framePlayWindow);
  if (application) {
    application->framePlayWindow = globals.framePlayWindow;
    application->frameWindow = globals.frameWindow;
  }
  if ((description.flags & kWindowMdiChild) && activeChildMaximised && mdiClient) {
    SendMessageW(mdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(globals.frameWindow), 0);
  }
  if (!subApplication) {
    if (program.verticalBlank) {
      // The options are read first and the new bit is added, so the others stay as they were.
      // Sub-applications skip this and do not take the focus either.
      const std::uint32_t options = PlayWindows().Control(globals.framePlayWindow, kControlGetOptions, 0, 0);
      PlayWindows().Control(globals.framePlayWindow, kControlSetOptions, options | kOptionWaitVerticalBlank, 0);
    }
    SetFocus(globals.frameWindow);
  }
  return 0;
}

// Collects the inputs, lets FrameWindowTarget decide and applies the difference. It does nothing
// without an application or a frame window, or when the layout gives no target.
void LayoutFrameWindow() {
  ApplicationRecord* application = CurrentApplication();
  RuntimeGlobals& globals = Globals();
  HWND frame = globals.frameWindow;
  if (!application || !frame) return;
  if (PlayWindows().Flags(globals.framePlayWindow) & kWindowSubclassed) return;
  const ProgramState& program = Program();
  FrameLayoutInputs in;
  in.current = BoxInParent(frame);
  in.subApplication = application->parent != nullptr;
  in.subApplicationFlags = application->subApplicationFlags;
  in.granted = SIZE{application->grantedWidth, application->grantedHeight};
  in.multipleDocumentTopLevel = !in.subApplication && (application->header.flags2 & kHeaderMultipleDocument);
  in.headerFlags1 = application->header.flags1;
  in.headerFlags2 = application->header.flags2;
  in.client = ClientSize(globals.mainWindow);
  in.screen = SIZE{program.screenWidth, program.screenHeight};
  SIZE frameSize;
  // Left empty when no virtual size is available; FrameWindowTarget then falls back on the current
  // size or on the header's window size, depending on the case.
  if (FrameVirtualSize(*application, frameSize)) in.frame = frameSize;
  in.headerWindow = SIZE{application->header.windowWidth, application->header.windowHeight};
  const std::optional<WindowBox> target = FrameWindowTarget(in);
  if (!target) return;

  const bool moved = target->x != in.current.x || target->y != in.current.y;
  const bool resized = target->width != in.current.width || target->height != in.current.height;
  if (!moved && !resized) return;
  const bool maximised = IsZoomed(frame);
  const SIZE clientBefore = ClientSize(frame);
  // A maximised window is not moved or sized here, but the steps for a changed size below still
  // run for it.
  if (!maximised) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!resized) flags |= SWP_NOSIZE;
    if (!moved) flags |= SWP_NOMOVE;
    SetWindowPos(frame, nullptr, target->x, target->y, target->width, target->height, flags);
  }
  // A plain move ends here; repainting and renewing surfaces are for a change of size.
  if (!resized) return;
  InvalidateRect(frame, nullptr, TRUE);
  if (application->currentFrame) FreeFrameEffectSurface(*application->currentFrame);
  if (!globals.fullScreen) PlayWindows().RefreshSurface(globals.framePlayWindow);
  if (application->parent && application->descriptor) {
    // The descriptor gets the granted size, not the size the window was given. With 400x300
    // granted and a 320x240 frame, a sub-application with neither size flag shows at 320x240 while
    // 400x300 is stored. A maximised window stores its client size instead.
    const SIZE stored = maximised ? clientBefore : in.granted;
    application->descriptor->width = Cut16(stored.cx);
    application->descriptor->height = Cut16(stored.cy);
  }
}

// Works in a fixed order: collect the docked sub-applications, lay them out, store margins and
// descriptors, move the visible windows in one batch, then place the MDI client in what is left.
void RelayoutChildWindows() {
  const SIZE client = ClientSize(Globals().mainWindow);
  // An empty client area, as when the window is minimised, would squeeze the boxes to nothing;
  // returning here keeps the last margins and descriptors.
  if (client.cx <= 0 || client.cy <= 0) return;
  std::vector<ApplicationRecord*> docked;
  std::vector<DockedWindow> boxes;
  for (std::int32_t i = 0; i < OpenApplicationCount(); ++i) {
    ApplicationRecord* application = OpenApplicationAt(i);
    if (!application->parent || !application->descriptor ||
        !(application->subApplicationFlags & kSubApplicationFixedSize)) {
      continue;
    }
    const SubApplicationDescriptor& descriptor = *application->descriptor;
    // The two lists grow together, so one index names the same application in both. The boxes
    // start from the descriptors, not from the windows' present rectangles.
    docked.push_back(application);
    boxes.push_back(DockedWindow{application->subApplicationFlags & kSubApplicationDockSide,
                                 application->frameWindow && IsWindowVisible(application->frameWindow) != FALSE,
                                 WindowBox{descriptor.x, descriptor.y, descriptor.width, descriptor.height}});
  }
  const DockLayout layout = LayoutDockedWindows(client, boxes);
  // Must be stored before the MDI client is moved below: MdiClientProc replaces the requested
  // position with one computed from these margins.
  Program().dockMargins = layout.margins;
  std::size_t visible = 0;
  for (std::size_t i = 0; i < docked.size(); ++i) {
    SubApplicationDescriptor& descriptor = *docked[i]->descriptor;
    // Hidden windows get their new box in the descriptor as well, although only visible ones are
    // counted and moved.
    descriptor.x = boxes[i].box.x;
    descriptor.y = boxes[i].box.y;
    descriptor.width = Cut16(boxes[i].box.width);
    descriptor.height = Cut16(boxes[i].box.height);
    if (boxes[i].visible) ++visible;
  }
  HDWP batch = BeginDeferWindowPos(static_cast<int>(visible));
  for (std::size_t i = 0; i < docked.size() && batch; ++i) {
    if (!boxes[i].visible) continue;
    HWND window = docked[i]->frameWindow;
    // A maximised window keeps its place; only its descriptor has changed.
    if (!IsZoomed(window)) {
      const SubApplicationDescriptor& descriptor = *docked[i]->descriptor;
      // DeferWindowPos may return a different handle, so its result has to replace the old one. On
      // failure it returns null, which ends the loop and skips EndDeferWindowPos.
      batch = DeferWindowPos(batch, window, nullptr, descriptor.x, descriptor.y, descriptor.width, descriptor.height,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (batch) EndDeferWindowPos(batch);
  for (std::size_t i = 0; i < docked.size(); ++i) {
    if (boxes[i].visible) InvalidateRect(docked[i]->frameWindow, nullptr, TRUE);
  }
  if (HWND mdiClient = PlayWindows().MdiClient(Globals().mainPlayWindow)) {
    const WindowBox& box = layout.mdiClient;
    SetWindowPos(mdiClient, nullptr, box.x, box.y, box.width, box.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// Frame hooks see a message first and can answer it or send it straight on. Otherwise the switch
// does its own work, and the message still goes to the client's previous procedure.
LRESULT CALLBACK MdiClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Copied at entry because WM_NCDESTROY clears the stored pointer before the message is passed
  // on; the copy still leads to the right procedure.
  const WNDPROC previous = Program().mdiClientPreviousProc;
  const auto passOn = [&] {
    return previous ? CallWindowProcW(previous, window, message, wParam, lParam)
                    : DefWindowProcW(window, message, wParam, lParam);
  };
  // The hooks see the client's messages as the main window's; passing one
  // on goes to the client's own procedure.
  const HookOutcome hooks = OfferToFrameHooks(Globals().mainWindow, message, wParam, lParam);
  if (hooks.answer) return *hooks.answer;
  // Skips the switch, so a message passed on by a hook is not adjusted and raises no event here.
  if (hooks.passOn) return passOn();
  switch (message) {
    case WM_WINDOWPOSCHANGING: {
      const RECT area = MdiClientArea();
      // Whatever position was asked for is replaced by the area inside the margins. When that area
      // is empty or reversed, the request is left as it came.
      if (area.right > area.left && area.bottom > area.top) {
        auto& position = *reinterpret_cast<WINDOWPOS*>(lParam);
        position.x = area.left;
        position.y = area.top;
        position.cx = area.right - area.left;
        position.cy = area.bottom - area.top;
      }
      break;
    }
    case WM_NCDESTROY:
      // Puts the client's own procedure back while the handle is still valid, and lets
      // SubclassMdiClient work again for a later client.
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
      Program().mdiClientPreviousProc = nullptr;
      break;
    case WM_MOUSEMOVE:
      // Mouse movement over the client counts as activity, except while a modal loop has paused
      // the run.
      if (!Globals().modalLoopPause) Events().ResetInactivityCounter();
      break;
    case WM_DROPFILES:
      Events().RaiseFilesDroppedEvent(reinterpret_cast<HDROP>(wParam));
      break;
    default:
      break;
  }
  return passOn();
}

void ApplyMainWindowStyle() {
  const ApplicationRecord* application = CurrentApplication();
  HWND window = Globals().mainWindow;
  if (!application || !window) return;
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const std::uint16_t flags1 = application->header.flags1;
  const std::uint16_t flags2 = application->header.flags2;
  // Taking Close out of the system menu also disables the caption's close button. This comes
  // before the style comparison, so it happens even when the style is already right.
  if (!(flags1 & kHeaderNoBorder) && !application->parent && (flags2 & kHeaderCloseDoesNotQuit)) {
    DeleteMenu(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND);
  }
  const DWORD wanted = MainWindowStyle(style, flags1, flags2);
  if (wanted == style) return;
  SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(wanted));
  // Windows keeps frame data cached, so a new style shows fully only after a call with
  // SWP_FRAMECHANGED; the other flags leave position, size and order alone.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

// Sizes the main window so that its client area has the header's size, limits it to its monitor
// and centres it on the screen.
void CenterMainWindow() {
  const ApplicationRecord* application = CurrentApplication();
  HWND window = Globals().mainWindow;
  if (!application || !window) return;
  RECT rect{0, 0, application->header.windowWidth, application->header.windowHeight};
  // The header gives the client size; borders, caption and a menu bar, if there is one, are added
  // around it.
  AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), GetMenu(window) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  SIZE size{rect.right - rect.left, rect.bottom - rect.top};
  SIZE screen{Program().screenWidth, Program().screenHeight};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  SIZE limit = screen;
  // A window outside all monitors yields a null monitor, the call fails and the whole screen stays
  // the limit.
  if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), &monitor)) {
    limit = SIZE{monitor.rcMonitor.right - monitor.rcMonitor.left, monitor.rcMonitor.bottom - monitor.rcMonitor.top};
  }
  size.cx = std::min(size.cx, limit.cx);
  size.cy = std::min(size.cy, limit.cy);
  // Centred on the program's screen size, not on the monitor found above. A 1040x807 window on
  // 1920x1080 goes to x 440 and y 136, the half pixel being dropped.
  const POINT position = CentredPosition(size, screen);
  SetWindowPos(window, nullptr, position.x, position.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

BOOL CALLBACK UpdateTopLevelWindow(HWND window, LPARAM) {
  UpdateWindow(window);
  // TRUE keeps the enumeration going to the next window.
  return TRUE;
}

}  // namespace

// Hides the main window, lets the desktop and the other windows repaint, handles the messages this
// causes, then paints the frame and shows the window again.
void RefreshScreenBehindWindow() {
  HWND window = Globals().mainWindow;
  // Remembered so that a window hidden beforehand is not shown at the end.
  const bool visible = window && IsWindowVisible(window);
  if (visible) ShowWindow(window, SW_HIDE);
  RedrawWindow(GetDesktopWindow(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  EnumWindows(UpdateTopLevelWindow, 0);
  const ApplicationRecord* application = CurrentApplication();
  // As in PumpMessages, the queue is left alone during a modal step. Otherwise it is emptied
  // directly, without accelerators or the modeless dialogs' handling.
  if (!application || !application->modalStep) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  PlayWindows().PaintToScreen(Globals().framePlayWindow);
  if (visible) ShowWindow(window, SW_SHOW);
}

}  // namespace qvx::player
