/*
 * Runs a child application on behalf of an object. The two start functions settle the flags, the
 * file and the limits, OpenChild opens the child and runs its first step, and StepSubApplication
 * advances it each time the object is displayed. The child pointer in the object's fields links
 * these calls: it is stored once opening has succeeded and cleared when the child is closed.
 * Ending keeps a fixed order: the child's frame, then its application run, both with the child as
 * current application, then CloseChild, which also frees the block the child points into.
 */
#include "objects/kinds/sub_application_object.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cwctype>
#include <new>
#include <type_traits>

#include "objects/display/sub_application_frames.h"
#include "objects/display_flags.h"
#include "objects/kinds/sub_application_settings.h"
#include "objects/object_display_support.h"
#include "qvx/object_definition.h"
#include "qvx/play_windows.h"
#include "runner/application/application_loader.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/frame_transitions.h"
#include "runner/cycle/next_frame.h"
#include "runner/frames/frame_loader.h"
#include "runner/frames/frame_record.h"
#include "shell/application_run.h"
#include "shell/current_application.h"
#include "shell/exe_stamp.h"
#include "shell/frame_run.h"
#include "shell/frame_window.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Null when the object has no run header; the starts then report that nothing was opened, and the
// step does nothing.
ApplicationRecord* ParentOf(const ObjectHeader& object) {
  return object.runHeader ? object.runHeader->application : nullptr;
}

bool EndsWithKdn(const wchar_t* path) {
  if (!path) return false;
  std::size_t length = 0;
  while (path[length]) ++length;
  // Shorter paths are refused first, since the tail pointer would otherwise land before the
  // string. For "GAME.KDN" the length is 8, so the tail starts at index 4 and matches whatever its
  // case.
  if (length < 4) return false;
  const wchar_t* tail = path + length - 4;
  return tail[0] == L'.' && std::towlower(tail[1]) == L'k' && std::towlower(tail[2]) == L'd' &&
         std::towlower(tail[3]) == L'n';
}

// The data a child running the application's own frames opens: a ".kdn"
// file the parent itself was opened from as a child, the command line's
// application file when the program carries no data, else the program's
// own data (null).
const wchar_t* RunningData(const ApplicationRecord& parent) {
  // The pointer returned belongs to the parent or to the program options. OpenChild copies the
  // text into the child's own block, so the child does not depend on either string.
  if (parent.parent && EndsWithKdn(parent.filePath)) return parent.filePath;
  if (StampedDataOffset() == 0 && Options().applicationFile) return Options().applicationFile->c_str();
  return nullptr;
}

bool VisibleAtStart(const ObjectHeader& object) {
  return (SecondPropertyFlags(object) & kPropertiesVisibleAtStart) != 0;
}

// What the object hands the child and the child keeps pointing at until it
// is closed: its descriptor and the path it was opened from.
struct ChildBlock {
  // Must stay the first member: CloseChild turns the descriptor's address back into the block's
  // address.
  SubApplicationDescriptor descriptor;
  wchar_t path[kSubApplicationFileUnits];
};
// Only in a standard-layout type is the first member sure to share the address of the whole
// object, which the cast in CloseChild relies on.
static_assert(std::is_standard_layout_v<ChildBlock>);

// The block's address is read before CloseApplication, while the record can still be read, and the
// block is deleted after it, because the child points into the block until it is closed.
void CloseChild(ApplicationRecord* child) {
  if (!child) return;
  auto* block = reinterpret_cast<ChildBlock*>(child->descriptor);
  CloseApplication(child);
  delete block;
}

// Ends the child's frame as its state leaves it, then frees it.
void EndChildFrame(ApplicationRecord& child) {
  FrameRecord* frame = child.currentFrame;
  switch (child.state) {
    case ApplicationFadingIn:
      EndFrameTransition(child, false);
      // The current frame is read again here instead of using the pointer taken above, as ending
      // the transition may have changed it.
      if (child.currentFrame && child.currentFrame->runHeader) FinishFrameRun(child, *child.currentFrame, kEndQuit);
      break;
    case ApplicationFrameRunning:
      if (frame && frame->runHeader) FinishFrameRun(child, *frame, kEndQuit);
      break;
    case ApplicationFadingOut:
      EndFrameTransition(child, true);
      break;
    default:
      break;
  }
  // Catches whatever the switch left behind: a frame that still has a run header is finished
  // before it is freed, in any state.
  if (child.currentFrame) {
    if (child.currentFrame->runHeader) FinishFrameRun(child, *child.currentFrame, kEndQuit);
    FreeFrame(child, child.currentFrame);
  }
  // -1 stands for no frame, the same value RememberFrame records when there is no child.
  child.currentFrameIndex = -1;
}

// Moves the last recorded index back by one before taking the new one; SubApplicationFrameChanged
// compares the two. A new object has -1 and -1, a child started in frame 0 makes that -1 and 0
// (changed), and the next call in the same frame gives 0 and 0 (unchanged).
void RememberFrame(SubApplicationFields& fields) {
  fields.previousFrame = fields.currentFrame;
  fields.currentFrame = fields.child ? fields.child->currentFrameIndex : -1;
}

// Window set-up once the child is open: dropped files, the popup's place,
// the fixed size, the docked layout, the icon.
void SetUpChildWindow(ObjectHeader& object, ApplicationRecord& child, std::uint32_t flags, std::int32_t width,
                      std::int32_t height) {
  SubApplicationFields& fields = SubApplicationFieldsOf(object);
  HWND window = child.frameWindow;
  if (window) DragAcceptFiles(window, TRUE);
  // Only the position is set here, and a maximized popup is left where it is.
  if (window && (flags & kSubApplicationPopup) && !IsZoomed(window)) {
    SetWindowPos(window, nullptr, object.x, object.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (flags & kSubApplicationKeepSize) {
    if (flags & kSubApplicationStretch) {
      child.header.flags1 |= kHeaderStretchedWindow;
      child.frameSurfaceWanted = 1;
    }
    // The size goes to the object, its display fields, the child's granted size and the window
    // alike. StepSubApplication later compares the window with the object's size, so a value
    // missed here would make it resize the window again.
    object.width = fields.displayWidth = width;
    object.height = fields.displayHeight = height;
    child.grantedWidth = width;
    child.grantedHeight = height;
    if (window) SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (flags & kSubApplicationDocked) {
    // A docked child spans the top-level window along its edge and keeps its own size across it.
    // In a client area of 800 by 600, docking at the top or bottom grants a width of 800, and
    // docking at another side grants a height of 600.
    ApplicationRecord* top = TopLevelApplication(&child);
    RECT client{};
    if (top && top->mainWindow) GetClientRect(top->mainWindow, &client);
    const std::uint32_t side = flags & kSubApplicationDockSide;
    if (side == kSubApplicationDockTop || side == kSubApplicationDockBottom) {
      child.grantedWidth = client.right;
    } else {
      child.grantedHeight = client.bottom;
    }
    RelayoutChildWindows();
  }
  if (window && (flags & kSubApplicationPopup) && (flags & kSubApplicationCaption)) {
    const ApplicationRecord* parent = child.parent;
    // The window only borrows the parent's icon: WM_SETICON does not pass on ownership.
    if (HICON icon = parent ? parent->icon : nullptr) {
      SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
      SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
  }
}

// Opens the file for the object with the parent current again afterwards;
// the child runs its first step. Null when it cannot be had.
ApplicationRecord* OpenChild(ObjectHeader& object, ApplicationRecord& parent, const wchar_t* path,
                             std::int32_t frame, std::uint32_t flags, std::int32_t width, std::int32_t height,
                             std::int32_t visibility) {
  const ScopedCurrentApplication keep(&parent);
  // Value-initialised, so the path is all zeros and stays terminated after the copy below. The
  // block belongs to this function until the child is open, and to the child from then on.
  auto* block = new (std::nothrow) ChildBlock{};
  if (!block) return nullptr;
  SubApplicationDescriptor* descriptor = &block->descriptor;
  if (path) {
    // A path that is too long is cut to leave room for the terminating zero. A null path is passed
    // on as null and means the program's own data.
    std::size_t length = 0;
    while (length < kSubApplicationFileUnits - 1 && path[length]) ++length;
    std::copy_n(path, length, block->path);
    path = block->path;
  }
  descriptor->flags = flags;
  descriptor->x = object.x;
  descriptor->y = object.y;
  descriptor->width = static_cast<std::int16_t>(width);
  descriptor->height = static_cast<std::int16_t>(height);
  const SubApplicationWindowStyle style = WindowStyleOfSubApplication(flags);
  ApplicationRecord* child = OpenApplication(path, frame, &parent, descriptor, style.style, style.extra);
  if (!child) {
    // There is no child record to reach the block through yet, so it is freed directly and not by
    // CloseChild.
    delete block;
    return nullptr;
  }
  child->subApplicationObject = &object;
  // A child that takes turns with its parent gives up its fixed speed; a modal child, which is
  // stepped in a loop of its own, keeps the setting.
  if (!(flags & kSubApplicationModal)) child->header.flags1 &= static_cast<std::uint16_t>(~kHeaderFixedSpeed);
  // Three cases: a negative value takes the definition's setting, 0 starts hidden and any other
  // value starts visible.
  const bool visible = visibility < 0 ? VisibleAtStart(object) : visibility != 0;
  child->subApplicationHidden = visible ? 0 : 1;
  SetUpChildWindow(object, *child, flags, width, height);
  // Callers store the child only after this function returns, so during the first step the
  // object's fields do not point at it yet. If beginning the run or the first step fails, the
  // child is closed here and is never stored.
  if (!BeginApplicationRun(*child) || !StepApplication(*child, true)) {
    CloseChild(child);
    return nullptr;
  }
  return child;
}

// Settles flags that depend on each other, so later code can test one flag alone: stretching
// implies a kept size, and drawing into the parent's surface is dropped unless a display driver
// draws.
std::uint32_t EffectiveFlags(std::uint32_t flags) {
  if (flags & kSubApplicationStretch) flags |= kSubApplicationKeepSize;
  if (!DisplayDriverDraws()) flags &= ~kSubApplicationIntoParentSurface;
  return flags;
}

bool ChildVisible(const ApplicationRecord& child) { return !child.subApplicationHidden; }

// Any pending end request counts, not only quitting; it takes StepSubApplication out of its modal
// loop.
bool ChildHasQuitRequest(const ApplicationRecord& child) {
  return child.currentFrame && child.currentFrame->runHeader && child.currentFrame->runHeader->endRequest != 0;
}

// Keeps the child's window where the object is: a popup at the object's
// position, a child window at its place in the parent's window.
void FollowObject(ObjectHeader& object, ApplicationRecord& child) {
  HWND window = child.frameWindow;
  if (!window || IsZoomed(window) || (child.subApplicationFlags & kSubApplicationStaysPut)) return;
  POINT place{object.x, object.y};
  if (!(child.subApplicationFlags & kSubApplicationPopup)) {
    // A child window is placed in window coordinates, so the display origin is taken off: an
    // object at x 500 with the origin at 200 puts the window at 300. A popup uses the object's
    // position unchanged.
    place.x -= object.runHeader->displayOriginX;
    place.y -= object.runHeader->displayOriginY;
  }
  RECT old{};
  GetWindowRect(window, &old);
  HWND parentWindow = GetParent(window);
  if (parentWindow && !(child.subApplicationFlags & kSubApplicationPopup)) {
    // GetWindowRect answers in screen coordinates. Both corners are converted to the parent's
    // client area so that the comparison below uses the same units as the new place.
    MapWindowPoints(nullptr, parentWindow, reinterpret_cast<POINT*>(&old), 2);
  }
  if (old.left == place.x && old.top == place.y) return;
  // The area being left is marked for repainting while its old rectangle is still known.
  if (parentWindow && !(child.subApplicationFlags & kSubApplicationPopup)) InvalidateRect(parentWindow, &old, FALSE);
  SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

std::int32_t SubApplicationDepth(const ApplicationRecord* application) {
  std::int32_t depth = 0;
  for (; application && application->parent; application = application->parent) ++depth;
  return depth;
}

std::int32_t StartSubApplication(ObjectHeader& object, bool initial, std::int32_t frame) {
  SubApplicationFields& fields = SubApplicationFieldsOf(object);
  SubApplicationSettings settings;
  if (!ReadSubApplicationSettings(object, settings)) return kSubApplicationNoSettings;
  // Only creation takes the size from the settings; a later start leaves the size the object has
  // by then.
  if (initial) {
    fields.counter = 0;
    object.width = fields.displayWidth = settings.width;
    object.height = fields.displayHeight = settings.height;
  }
  const std::uint32_t flags = EffectiveFlags(settings.flags);
  ApplicationRecord* parent = ParentOf(object);
  if (!parent) return kSubApplicationNotOpened;
  if (initial && (flags & kSubApplicationPopup) && parent->frameWindow) {
    // The popup's position is a screen position: the object's, shifted by
    // the parent window's client origin (its x no further than its width).
    POINT origin{0, 0};
    ClientToScreen(parent->frameWindow, &origin);
    RECT client{};
    GetClientRect(parent->frameWindow, &client);
    // Done at creation only, as a restart would shift the object again. With the client origin at
    // x 300 and a client width of 640, an object at 50 moves to 350; with the origin at 900 the
    // shift stops at 640 and gives 690.
    object.x += std::min<LONG>(origin.x, client.right);
    object.y += origin.y;
  }
  const bool ownFrames = (flags & kSubApplicationOwnFrames) != 0;
  if (frame == -1) frame = ownFrames ? settings.startFrame : 0;
  // Without a file, only another frame of the parent's own application can run. If the parent has
  // 5 frames and is in frame 2, then 3 is accepted, while 5 (past the end) and 2 (the frame
  // holding this object) are refused.
  if (settings.file[0] == 0 &&
      (!ownFrames || frame >= parent->header.frameCount || frame == parent->currentFrameIndex)) {
    return kSubApplicationNothingToStart;
  }
  // A parent at depth 15 may still open a child, at depth 16; a parent at depth 16 may not.
  if (SubApplicationDepth(parent) + 1 > kMaxSubApplicationDepth) return kSubApplicationTooDeep;
  const wchar_t* path = ownFrames ? RunningData(*parent) : settings.file;
  ApplicationRecord* child = OpenChild(object, *parent, path, frame, flags, settings.width, settings.height, -1);
  if (!child) return kSubApplicationNotOpened;
  fields.child = child;
  RememberFrame(fields);
  return kSubApplicationStarted;
}

std::int32_t StartSubApplicationFile(ObjectHeader& object, const wchar_t* name, std::int32_t width,
                                     std::int32_t height, std::int32_t visibility) {
  SubApplicationFields& fields = SubApplicationFieldsOf(object);
  // The name is stored before the settings are read, so the settings below already hold the new
  // file. A running child must be stopped before this call, because its pointer is overwritten on
  // success.
  if (!StoreSubApplicationFile(object, name)) return kSubApplicationNoSettings;
  SubApplicationSettings settings;
  if (!ReadSubApplicationSettings(object, settings)) return kSubApplicationNoSettings;
  if (settings.file[0] == 0) return kSubApplicationNothingToStart;
  ApplicationRecord* parent = ParentOf(object);
  if (!parent) return kSubApplicationNotOpened;
  if (SubApplicationDepth(parent) + 1 > kMaxSubApplicationDepth) return kSubApplicationTooDeep;
  std::uint32_t flags = EffectiveFlags(settings.flags);
  // Both sizes must be positive to count: 0 by 300 falls back to the settings for width and height
  // together.
  const bool sized = width > 0 && height > 0;
  if (!sized) {
    width = settings.width;
    height = settings.height;
  }
  // A size given for a popup is that of the whole window, as SubApplicationRunFile measures it
  // with GetWindowRect. The flag applies to the opening alone and is taken off the child
  // afterwards.
  if ((flags & kSubApplicationPopup) && sized) flags |= kSubApplicationOuterSizeOnce;
  ApplicationRecord* child = OpenChild(object, *parent, settings.file, 0, flags, width, height, visibility);
  if (!child) return kSubApplicationNotOpened;
  child->subApplicationFlags &= ~kSubApplicationOuterSizeOnce;
  fields.child = child;
  RememberFrame(fields);
  return kSubApplicationStarted;
}

std::int32_t QVX_STDCALL StepSubApplication(ObjectHeader* object) {
  SubApplicationFields& fields = SubApplicationFieldsOf(*object);
  ApplicationRecord* child = fields.child;
  ApplicationRecord* parent = ParentOf(*object);
  if (!child || !parent) return 0;
  FollowObject(*object, *child);
  // Hides and shows the window once, on the step where the countdown reaches 0: a countdown of 2
  // acts on the second step. It runs down even when the window is missing or hidden.
  if (child->refreshCountdown > 0 && --child->refreshCountdown == 0 && child->frameWindow &&
      IsWindowVisible(child->frameWindow)) {
    ShowWindow(child->frameWindow, SW_HIDE);
    ShowWindow(child->frameWindow, SW_SHOW);
  }
  // Decided once and kept for the whole call. The child may hide itself in the loop below, and the
  // parent's pause and the modal count must still be undone at the end.
  const bool modal = ChildVisible(*child) && (child->subApplicationFlags & kSubApplicationModal);
  if (modal) {
    ++Program().modalSubApplications;
    CurrentFrameRun().PauseRunningFrame(*parent);
  }
  bool running;
  {
    const ScopedCurrentApplication current(child);
    do {
      // A modal child is stepped until it ends, is hidden or has an end request pending; any other
      // child gets one step. Leaving on a request keeps running true, so the child is stepped
      // again at the next display.
      running = StepApplication(*child, false) != 0;
    } while (modal && running && ChildVisible(*child) && !ChildHasQuitRequest(*child));
    if (running && child->frameWindow && (child->subApplicationFlags & kSubApplicationKeepSize)) {
      RECT rect{};
      GetWindowRect(child->frameWindow, &rect);
      if (rect.right - rect.left != object->width || rect.bottom - rect.top != object->height) {
        SetWindowPos(child->frameWindow, nullptr, 0, 0, object->width, object->height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
  }
  if (running) {
    ApplicationRecord* top = TopLevelApplication(parent);
    if (ChildVisible(*child) && (child->subApplicationFlags & kSubApplicationIntoParentSurface) && top &&
        top->currentFrame) {
      AddSubApplicationToDrawList(*top->currentFrame, object);
    }
  } else {
    {
      // This scope closes before CloseChild, so the child is no longer the current application
      // when its record goes.
      const ScopedCurrentApplication current(child);
      EndChildFrame(*child);
      EndApplicationRun(*child);
    }
    CloseChild(child);
    fields.child = nullptr;
    if (parent->mainWindow) RedrawWindow(parent->mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  if (modal) {
    CurrentFrameRun().ResumeRunningFrame(*parent);
    --Program().modalSubApplications;
  }
  if (!running && parent->framePlayWindow) AddUpdateRect(parent->framePlayWindow, nullptr);
  return 0;
}

void StopSubApplication(ObjectHeader& object) {
  SubApplicationFields& fields = SubApplicationFieldsOf(object);
  ApplicationRecord* child = fields.child;
  if (!child) return;
  ApplicationRecord* parent = ParentOf(object);
  {
    const ScopedCurrentApplication current(child);
    EndChildFrame(*child);
    // The object is taken off the top frame's draw list while its child still exists.
    if (child->subApplicationFlags & kSubApplicationIntoParentSurface) {
      ApplicationRecord* top = TopLevelApplication(parent);
      if (top && top->currentFrame) RemoveSubApplicationFromDrawList(*top->currentFrame, &object);
    }
    EndApplicationRun(*child);
  }
  CloseChild(child);
  fields.child = nullptr;
}

std::int32_t CreateSubApplicationObject(ObjectHeader* object, const std::uint8_t*, ObjectCreateParams*) {
  SubApplicationFields& fields = SubApplicationFieldsOf(*object);
  fields.child = nullptr;
  fields.previousFrame = fields.currentFrame = -1;
  const ApplicationRecord* parent = ParentOf(*object);
  // A position being loaded starts the child at its saved frame itself.
  if (parent && parent->loadingPosition) return 0;
  // The result is not passed on: the object is created even when no child could be started, and a
  // restart or another file can start one later.
  StartSubApplication(*object, true, -1);
  return 0;
}

std::int32_t QVX_STDCALL SubApplicationFrameStep(ObjectHeader* object) {
  constexpr std::int32_t kRedisplay = 2;
  SubApplicationFields& fields = SubApplicationFieldsOf(*object);
  // Recorded only while a frame is running, so fades do not count as frame changes. A redisplay is
  // requested either way, because the child advances only in the display routine.
  if (fields.child && fields.child->state == ApplicationFrameRunning) RememberFrame(fields);
  return kRedisplay;
}

void DestroySubApplicationObject(ObjectHeader* object, bool) { StopSubApplication(*object); }

bool ReadSubApplicationObject(ObjectHeader& object, SubApplicationView& view) {
  // Checked before the fields are touched, since their layout belongs to this kind. For another
  // kind the view is left as it was; without a child it is filled in, but the result is still
  // false.
  if (object.kind != kKindSubApplication) return false;
  const SubApplicationFields& fields = SubApplicationFieldsOf(object);
  view.child = fields.child;
  view.displaySize = SIZE{fields.displayWidth, fields.displayHeight};
  view.running = fields.child && fields.child->state == ApplicationFrameRunning;
  return fields.child != nullptr;
}

std::int32_t QVX_STDCALL MeasureSubApplication(ObjectHeader* object) {
  // With the hot spot at 0, the object's position is the top left corner at which FollowObject
  // places the window.
  object->hotSpotX = object->hotSpotY = 0;
  return 0;
}

}  // namespace qvx::player
