/*
 * Takes the application into its next frame and out again. EnterFrame loads the frame if needed,
 * replaces the window surface, lays out the windows, builds the play-field planes and prepares the
 * run, with window updates switched off meanwhile. The surfaces it replaces are held in a
 * ReplacedSurfaces, because a fade-in still needs the old picture, and are deleted near the end
 * whether the entry succeeds or fails. ExitFrame ends the run, derives the next state and index
 * from the end code, and keeps the frame loaded only when the same one is entered again.
 */
#include "runner/cycle/frame_entry.h"

#include <windows.h>

#include "events/event_engine.h"
#include "objects/display/frame_surfaces.h"
#include "objects/extension_manager.h"
#include "qvx/media_app.h"
#include "qvx/object_definition.h"
#include "qvx/play_windows.h"
#include "qvx/playfield_planes.h"
#include "qvx/surface_handle.h"
#include "runner/frames/frame_loader.h"
#include "runner/frames/frame_parts.h"
#include "runner/cycle/frame_display_surface.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/frame_transitions.h"
#include "runner/cycle/game_cycle.h"
#include "runner/cycle/next_frame.h"
#include "runner/cycle/platform.h"
#include "shell/frame_window.h"
#include "shell/menu/application_menu.h"
#include "shell/pending_steps.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Margins of the play-field planes around the window, or around the frame
// for frames that ask for masks with margins.
constexpr std::int32_t kPlanesMarginX = 64;
constexpr std::int32_t kPlanesMarginY = 16;
constexpr std::int32_t kSpritePoolSpare = 16;

// The surfaces a frame entry replaces: deleted once the new frame shows.
struct ReplacedSurfaces {
  cSurfaceHandle* windowSurface = nullptr;
  cSurfaceHandle* keptPicture = nullptr;

  void Delete(ApplicationRecord& application) {
    // Both members can hold the same handle, so the kept picture is deleted here only when it
    // differs; otherwise the window surface's deletion below covers it.
    if (keptPicture && keptPicture != windowSurface) DeleteSurfaceHandle(keptPicture);
    // The application's pointer is cleared only while it still names the kept picture, so a
    // different picture set in the meantime is left alone.
    if (application.frameSurface == keptPicture) application.frameSurface = nullptr;
    if (windowSurface) DeleteSurfaceHandle(windowSurface);
    keptPicture = windowSurface = nullptr;
  }
};

// A new window surface of the frame's size, attached to its play window;
// the previous one and the application's kept picture are handed back.
void MakeFrameSurface(ApplicationRecord& application, FrameRecord& frame, SIZE size, ReplacedSurfaces& replaced) {
  PlayWindow* window = application.framePlayWindow;
  cSurfaceHandle* previous = GetWindowSurface(window, 0);
  replaced.keptPicture = application.frameSurface;
  cSurfaceHandle* surface = NewFrameDisplaySurface(application, size);
  if (!surface) return;
  // A surface that could not be attached still belongs to this function. On this path
  // replaced.windowSurface stays null.
  if (!AttachWindowSurface(window, surface)) {
    DeleteSurfaceHandle(surface);
    return;
  }
  // Only a surface the window no longer shows is ours to delete.
  replaced.windowSurface = previous != surface ? previous : nullptr;
  // The application's kept picture goes before the window's previous surface. If the frame keeps
  // its picture but neither exists, the new surface is filled with the background colour, unless
  // the display driver draws.
  cSurfaceHandle* picture = replaced.keptPicture ? replaced.keptPicture : previous;
  if ((frame.flags & kFrameKeepsPicture) && picture) {
    picture->CopyTo(*surface);
  } else if (!DisplayDriverDraws()) {
    surface->Fill(frame.backgroundColour);
  }
}

void RemovePendingInput() {
  MSG message;
  while (GetInputState()) {
    // Messages are taken off the queue without being dispatched. The break ends the loop when
    // nothing could be removed, since the state tested above would then not change.
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) break;
  }
}

void CreatePlayfieldPlanes(ApplicationRecord& application, FrameRecord& frame) {
  frame.playfieldPlanes = GetFrameCollisionKinds(application, frame);
  PlayWindow* window = application.framePlayWindow;
  if (frame.flags & kFrameMasksWithMargins) {
    // A 640 by 480 frame passes -64, -16, 704 and 496 here, whatever the size of the window; the
    // other branch passes only the margins.
    CreatePlayfieldMasksRect(window, -kPlanesMarginX, -kPlanesMarginY, frame.width + kPlanesMarginX,
                             frame.height + kPlanesMarginY, frame.playfieldPlanes);
  } else {
    CreatePlayfieldMasks(window, kPlanesMarginX, kPlanesMarginY, frame.playfieldPlanes);
  }
}

// An 8-bit display shows the frame through its palette, or a
// sub-application's through its top-level application's frame palette.
void SetFrameSurfacePalette(ApplicationRecord& application, const FrameRecord& frame) {
  const ApplicationRecord* top = &application;
  while (top->parent) top = top->parent;
  const FrameRecord* source = top == &application ? &frame : top->currentFrame;
  cSurfaceHandle* surface = GetWindowSurface(application.framePlayWindow, 0);
  if (!surface || !source || !source->palette) return;
  surface->SetPaletteFromLogPalette(reinterpret_cast<const LOGPALETTE*>(source->palette), 0);
}

// Full screen on an 8-bit display: the screen takes the palette at once.
void RealizeScreenPalette(const ApplicationRecord& application) {
  if (!application.palette) return;
  HDC screen = GetDC(nullptr);
  HPALETTE old = SelectPalette(screen, application.palette, FALSE);
  RealizePalette(screen);
  // The previous palette goes back before the device context is released, so the application's
  // palette does not stay selected in it.
  SelectPalette(screen, old, FALSE);
  ReleaseDC(nullptr, screen);
}

// A sub-application's frame window takes the size its parent gives it, an
// outer size unless the parent gave a client size.
void SizeSubApplicationWindow(ApplicationRecord& application) {
  HWND frameWindow = application.frameWindow;
  RECT rect{0, 0, application.grantedWidth, application.grantedHeight};
  if (application.subApplicationFlags & kSubApplicationClientSize) {
    // This flag makes the granted size count as an outer size for one call. It is cleared here, so
    // the next call treats the size as a client size again and adds the borders.
    if (application.subApplicationFlags & kSubApplicationOuterSizeOnce) {
      application.subApplicationFlags &= ~kSubApplicationOuterSizeOnce;
    } else {
      AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongW(frameWindow, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(GetWindowLongW(frameWindow, GWL_EXSTYLE)));
    }
  }
  if (application.header.flags1 & kHeaderStretchedWindow) {
    SetPlayWindowFlags(application.framePlayWindow, GetPlayWindowFlags(application.framePlayWindow) | kWindowStretch);
  }
  if (!IsZoomed(frameWindow)) {
    // AdjustWindowRectEx can move left and top below zero, so the outer size has to be taken as
    // differences: a rectangle from -8, -31 to 308, 208 gives 316 by 239. A maximised window is
    // left at its size.
    SetWindowPos(frameWindow, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void ShowFrameWindows(ApplicationRecord& application) {
  HWND frameWindow = application.frameWindow;
  // Drawing in the frame window is held back while the windows are sized and shown. The lock must
  // be released with the null call at the end, or the window would stay undrawn.
  LockWindowUpdate(frameWindow);
  const bool hidden = (DisplayDriverDraws() && Globals().fullScreen) ||
                      (application.subApplicationFlags & kSubApplicationStartsHidden);
  const int show = hidden ? SW_HIDE : SW_SHOWNORMAL;
  if (application.parent) {
    SizeSubApplicationWindow(application);
    if (!application.subApplicationHidden) ShowWindow(frameWindow, show);
  } else {
    HWND mainWindow = application.mainWindow;
    if (IsWindowVisible(mainWindow)) {
      if (IsWindowVisible(frameWindow)) {
        LayoutFrameWindow();
      } else {
        ShowWindow(frameWindow, show);
      }
    } else {
      ShowWindow(frameWindow, show);
      if (!(application.header.flags2 & kHeaderMainWindowHidden)) {
        ShowWindow(mainWindow, application.header.flags1 & kHeaderStartMaximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
      }
    }
    SendMessageW(mainWindow, WM_QUERYNEWPALETTE, 0, 0);
  }
  LockWindowUpdate(nullptr);
}

}  // namespace

std::int32_t SpritePoolSize(const FrameRecord& frame) {
  // With 100 objects at most and 3 backdrop instances above the first layer, the pool holds 2 *
  // 100 + 16 + 3 = 219 sprites.
  std::int32_t size = 2 * frame.maximumObjects + kSpritePoolSpare;
  for (std::int32_t i = 0; i < frame.instanceCount; ++i) {
    const FrameInstance& instance = frame.instances[i];
    if (instance.kind < static_cast<std::int16_t>(kKindActive) && instance.layer != 0) ++size;
  }
  return size;
}

std::int32_t EnterFrame(ApplicationRecord& application) {
  // A frame that ExitFrame left loaded for re-entry skips the load. The current index changes only
  // after a successful load.
  if (application.nextFrameIndex != application.currentFrameIndex || !application.currentFrame) {
    if (!LoadFrame(application, application.nextFrameIndex)) return kFrameNotLoaded;
    application.currentFrameIndex = application.nextFrameIndex;
  }
  FrameRecord& frame = *application.currentFrame;
  SetFrameWindowTitle(application);
  NotifyExtensionsStartFrame(application, application.currentFrameIndex);

  // A frame entered again without loading still carries the values of its last run, so scroll
  // positions and end code are cleared before anything tests them.
  frame.scrollX = frame.scrollY = frame.drawnScrollX = frame.drawnScrollY = 0;
  frame.endCode = 0;
  frame.runHeaderExists = 0;
  SIZE size{frame.displayWidth, frame.displayHeight};
  frame.virtualWindowWidth = size.cx;
  frame.virtualWindowHeight = size.cy;

  ReplacedSurfaces replaced;
  if (!(frame.flags & kFrameNoSurfaceOfItsOwn)) MakeFrameSurface(application, frame, size, replaced);
  PlayWindow* window = application.framePlayWindow;
  ControlPlayWindow(window, kControlNewSpritePool, 0, SpritePoolSize(frame));
  SetUpLayerEffects(application, frame);
  if (!application.modalStep) RemovePendingInput();
  // From here on both ways out of the function must switch updates on again, the error return as
  // well as the normal end.
  EnablePlayWindowUpdate(window, 0);

  const bool topLevel = !application.parent;
  if (topLevel && !IsWindowVisible(application.mainWindow)) {
    ApplyMainWindowStyle();
    CenterMainWindow();
    if ((application.header.flags1 & kHeaderHasMenuBar) && !(application.header.flags1 & kHeaderMenuBarHidden)) {
      ShowApplicationMenu(application);
    }
  }
  if (!IsWindowVisible(application.frameWindow)) LayoutFrameWindow();
  FreeFrameEffectSurface(frame);
  if (!Globals().fullScreen) RefreshWindowSurface(window);
  if (DisplayIs8Bit()) SetFrameSurfacePalette(application, frame);
  CreateFrameEffectSurface(application, frame);

  // Maximising has to come before the planes are created, because those of a frame without its own
  // margins are made around the window.
  if ((frame.flags & kFrameResizesWindows) && topLevel && !IsWindowVisible(application.mainWindow) &&
      (application.header.flags1 & kHeaderStartMaximised) &&
      !(application.header.flags2 & kHeaderMainWindowHidden)) {
    ShowWindow(application.mainWindow, SW_SHOWMAXIMIZED);
    LayoutFrameWindow();
    RefreshScreenBehindWindow();
  }

  Events().ScanEventsForFrameOptions(application, frame);
  CreatePlayfieldPlanes(application, frame);
  application.frameStartTime = SystemCalls().timeGetTime();

  const bool fadeIn = frame.fadeIn != nullptr;
  if (const std::int32_t error = PrepareFrameRun(application, fadeIn)) {
    EnablePlayWindowUpdate(window, 1);
    // A run that failed part way has objects and a run header to give back.
    if (frame.runHeader) FinishFrameRun(application, frame, kEndQuit);
    FreeFrame(application, &frame);
    // Since the frame is freed, the index must stop naming it; -1 differs from any real index, so
    // the next entry loads again.
    application.currentFrameIndex = -1;
    replaced.Delete(application);
    return error;
  }

  application.state = ApplicationFrameRunning;
  if (fadeIn) {
    // One cycle first, so that the transition has a first picture.
    if (frame.endCode == 0) frame.endCode = RunFrameCycle(application);
    // A first cycle that already asks for an end skips the transition. The entry still shows the
    // windows and returns 0, and the exiting state carries the request on.
    if (frame.endCode != 0) {
      application.state = ApplicationExitingFrame;
    } else {
      // The transition is handed the old picture, the kept one before the window's former surface,
      // so the replaced surfaces must not be deleted before this call.
      StartFrameTransition(application, false, replaced.keptPicture ? replaced.keptPicture : replaced.windowSurface);
    }
  }

  ShowFrameWindows(application);
  replaced.Delete(application);
  if (Globals().fullScreen && DisplayIs8Bit()) {
    RealizeScreenPalette(application);
  }
  EnablePlayWindowUpdate(window, 1);
  return 0;
}

void ExitFrame(ApplicationRecord& application) {
  FrameRecord* frame = application.currentFrame;
  // The run is finished before the next frame is chosen, because the choice needs the end
  // parameter that FinishFrameRun reads from the run. Without a frame the end counts as a quit.
  const std::int32_t end =
      frame ? FinishFrameRun(application, *frame, frame->endCode) : MakeEndCode(kEndQuit, 0);
  NotifyExtensionsEndFrame(application, application.currentFrameIndex);
  const NextFrame next = ChooseNextFrame(application, end);
  application.state = next.state;
  application.nextFrameIndex = next.index;
  if (!application.modalStep) RemovePendingInput();
  // Entering the same frame again keeps its data, its masks and the current index, which is what
  // lets EnterFrame skip the load.
  if (next.state == ApplicationEnteringFrame && next.index == application.currentFrameIndex) return;
  FreePlayfieldMasks(application.framePlayWindow);
  if (frame) FreeFrame(application, frame);
  application.currentFrameIndex = -1;
}

}  // namespace qvx::player
