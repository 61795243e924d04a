/*
 * Makes, starts and frees the run header that a frame's run works with. CreateRunHeader allocates
 * the header, its state and the tables sized from the frame, then copies in the windows and the
 * frame and display settings. InitRunHeader resets what a run changes and may be called again on
 * the same header, so it reuses those tables. It needs the player count and virtual size that
 * creation stored. FreeRunHeader undoes creation, even for a header that is only partly made.
 */
#include "runner/header/run_header_setup.h"

#include <algorithm>
#include <type_traits>

#include "events/object_info.h"
#include "events/selection/scratch_pool.h"
#include "objects/display/deferred_calls.h"
#include "objects/free_slots.h"
#include "objects/windows/frame_hooks.h"
#include "qvx/memory.h"
#include "qvx/play_windows.h"
#include "qvx/playfield_planes.h"
#include "runner/cycle/platform.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/input_recorder.h"
#include "runner/header/run_services.h"
#include "shell/frame_wait.h"
#include "shell/pending_steps.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Plug-ins built for the 32-bit layout may read a little past the last
// slot while they walk the table; the table keeps that much zeroed room.
constexpr std::int32_t kObjectTableSlack = 10;

constexpr std::uint32_t kScratchMinimum = 12 * 1024;
constexpr POINT kInitialMouseCentre{100, 100};

// Around the visible area objects stay active; around the frame they live.
constexpr std::int32_t kActivityMarginX = 64;
constexpr std::int32_t kActivityMarginY = 16;
constexpr std::int32_t kDestructionMarginX = 480;
constexpr std::int32_t kDestructionMarginY = 300;

constexpr std::uint32_t kInitialCycleDuration = 20;

// Allocated zero-filled from the library's heap like the header itself.
static_assert(std::is_trivially_default_constructible_v<RunHeaderState>);

// One bit per slot, rounded up to whole 32-bit words: 32 slots take 1 word, 33 take 2, and 0 take
// none, which is why the allocation asks for at least 1.
std::int32_t DestroyLaterWords(std::int32_t capacity) { return (capacity + 31) / 32; }

// A byte of control bits for each player the frame has, at most four.
std::uint32_t ValidPlayersMask(std::uint8_t players) {
  // Indexed by the player count, so 2 players give 0xFFFF; the limit of 4 keeps the index inside
  // the table.
  constexpr std::uint32_t kMasks[] = {0, 0xFF, 0xFFFF, 0xFFFFFF, 0xFFFFFFFF};
  return kMasks[std::min<std::uint8_t>(players, 4)];
}

HWND TopmostAncestor(HWND window) {
  while (HWND parent = window ? GetParent(window) : nullptr) window = parent;
  return window;
}

bool AllocateTables(RunHeader& header, RunHeaderState& state, std::int32_t capacity, std::int32_t objectInfos) {
  header.objectCapacity = capacity;
  // The slack is not counted in objectCapacity, so code that goes by the capacity never hands out
  // those slots.
  if (!AllocateBlock(capacity + kObjectTableSlack, header.objects)) return false;
  if (!AllocateFreeSlots(header)) return false;
  MarkAllSlotsFree(header);
  // Room for the entry that ends the array even in a frame that uses none.
  state.objectInfoCount = std::max(objectInfos, 1);
  if (!AllocateBlock(state.objectInfoCount, state.objectInfos)) return false;
  if (!AllocateBlock(std::max(DestroyLaterWords(capacity), 1), state.destroyLater)) return false;
  const std::uint32_t half = ScratchHalfSize(capacity);
  // Both halves share one block, so only scratchBlock is freed; the half pointers just point into
  // it.
  if (!AllocateBlock(2 * std::size_t{half}, state.scratchBlock)) return false;
  state.scratchHalves[0] = state.scratchBlock;
  state.scratchHalves[1] = state.scratchBlock + half;
  state.scratchPosition = state.scratchHalves[0];
  state.scratchEnd = state.scratchHalves[0] + half;
  state.scratchKilobytes = half / 1024;
  return true;
}

void TakeApplicationWindows(RunHeader& header, const ApplicationRecord& application) {
  header.mediaApp = application.mediaApp;
  header.framePlayWindow = application.framePlayWindow;
  header.mainPlayWindow = application.mainPlayWindow;
  header.mainWindow = application.mainWindow;
  header.frameWindow = application.frameWindow;
  header.topWindow = TopmostAncestor(application.mainWindow);
}

void TakeFrameSettings(RunHeader& header, RunHeaderState& state, FrameRecord& frame) {
  state.players = static_cast<std::uint8_t>(frame.players);
  header.displayOriginX = frame.scrollX;
  header.displayOriginY = frame.scrollY;
  state.virtualWidth = VirtualSize(frame.virtualRect.right);
  state.virtualHeight = VirtualSize(frame.virtualRect.bottom);
  // Any stored seed other than kFrameSeedFromClock is kept, which makes the run's random sequence
  // repeatable; the clock's value is cut to its low 16 bits.
  header.randomSeed = frame.randomSeed == kFrameSeedFromClock ? static_cast<std::uint16_t>(SystemCalls().timeGetTime())
                                                              : frame.randomSeed;
}

void TakeDisplaySettings(RunHeaderState& state) {
  const RuntimeGlobals& globals = Globals();
  state.instance = globals.instance;
  state.depthMode = globals.displayModePrivate;
  state.palette = globals.palette;
  state.knum = Atoms().knum;
  state.krdp = Atoms().krdp;
  state.kprc = Atoms().kprc;
  // ShowCursor returns the new display count, so hiding and showing once reads the count and
  // leaves it as it was.
  SystemCalls().showCursor(FALSE);
  state.cursorDisplayCount = static_cast<std::int16_t>(SystemCalls().showCursor(TRUE));
}

void SetActivityAreas(RunHeader& header, RunHeaderState& state) {
  const std::int32_t x = header.displayOriginX;
  const std::int32_t y = header.displayOriginY;
  RECT& destruction = state.destructionRect;
  // VirtualSize caps each size at 0x7FFFF000, 4095 below the largest signed 32-bit value, so
  // adding the margins of 480 and 300 cannot overflow.
  destruction = {-kDestructionMarginX, -kDestructionMarginY, state.virtualWidth + kDestructionMarginX,
                 state.virtualHeight + kDestructionMarginY};
  state.lastDisplayOrigin = {x, y};
  state.scrollRequest = {x, y};
  SetActivityRect(state, x, y);
}

}  // namespace

void SetActivityRect(RunHeaderState& state, std::int32_t x, std::int32_t y) {
  const RECT& destruction = state.destructionRect;
  RECT& activity = state.activityRect;
  // With the origin at x = 100 the left side is 36; at x = 50 it would be -14, outside the play
  // area, so the destruction area's -480 is taken instead.
  activity.left = x - kActivityMarginX < 0 ? destruction.left : x - kActivityMarginX;
  activity.top = y - kActivityMarginY < 0 ? destruction.top : y - kActivityMarginY;
  // Summed in 64 bits because an origin near the top of the 32-bit range would overflow; the cast
  // back below is reached only when the sum is no larger than the virtual size.
  const std::int64_t right = std::int64_t{x} + kActivityMarginX + state.clientWidth;
  const std::int64_t bottom = std::int64_t{y} + kActivityMarginY + state.clientHeight;
  activity.right = right > state.virtualWidth ? destruction.right : static_cast<std::int32_t>(right);
  activity.bottom = bottom > state.virtualHeight ? destruction.bottom : static_cast<std::int32_t>(bottom);
}

namespace {

void CentreMouse(const RunHeader& header, RunHeaderState& state) {
  RECT window{};
  GetWindowRect(header.frameWindow, &window);
  // GetWindowRect gives screen coordinates, which is also what SetCursorPos takes.
  state.mouseCentre = {(window.left + window.right) / 2, (window.top + window.bottom) / 2};
  SystemCalls().setCursorPos(state.mouseCentre.x, state.mouseCentre.y);
}

}  // namespace

std::uint32_t ScratchHalfSize(std::int32_t maximumObjects) {
  // For 1000 objects this is 50000 / 1024 + 1 = 49 KiB; for 200 it is 10 KiB, which the minimum
  // raises to 12 KiB. A negative count is treated as 0.
  const std::uint32_t kilobytes = static_cast<std::uint32_t>(std::max(maximumObjects, 0)) * 50 / 1024 + 1;
  return std::max(kScratchMinimum, kilobytes * 1024);
}

std::int32_t VirtualSize(std::int32_t side) {
  constexpr auto kLargest = static_cast<std::uint32_t>(kUnlimitedVirtualSize);
  // As unsigned, -1 becomes 0xFFFFFFFF, so one comparison catches negative sides as well as
  // oversized ones.
  return static_cast<std::uint32_t>(side) > kLargest ? kUnlimitedVirtualSize : side;
}

std::int32_t CreateRunHeader(ApplicationRecord& application) {
  FrameRecord* frame = application.currentFrame;
  RunHeader* header = nullptr;
  if (!frame || !AllocateBlock(1, header)) return -1;
  // Stored before the remaining allocations, so that FreeRunHeader can find and release a partly
  // made header if one of them fails.
  frame->runHeader = header;
  Globals().runHeader = header;
  if (!AllocateBlock(1, header->state) ||
      !AllocateTables(*header, *header->state, std::max<std::int32_t>(frame->maximumObjects, 0),
                      frame->objectInfoCount)) {
    FreeRunHeader(*frame);
    return -1;
  }
  RunHeaderState& state = *header->state;
  header->application = &application;
  header->frame = frame;
  state.extensionRoutines = application.extensionRoutines;
  TakeApplicationWindows(*header, application);
  header->globals = &Globals();
  TakeFrameSettings(*header, state, *frame);
  state.flags = kRunCreated | kRunScaleMouse;
  // The block starts zero-filled, so creation sets by hand the fields whose empty value is not
  // zero, such as these list heads and the saved and loaded cycles below.
  state.redrawLists[0] = state.redrawLists[1] = kEmptyRedrawList;
  state.mouseCentre = kInitialMouseCentre;
  state.positionSavedCycle = kNoPositionSaved;
  state.positionLoadedCycle = kNoPositionSaved;
  TakeDisplaySettings(state);
  CollectFrameHooks(*header);
  frame->runHeaderExists = 1;
  return 0;
}

void FreeRunHeader(FrameRecord& frame) {
  RunHeader* header = frame.runHeader;
  if (!header) return;
  // The state is null when its own allocation failed; the header and its object table are still
  // released below.
  if (RunHeaderState* state = header->state) {
    DiscardDeferredCalls(*header);
    // A recording is saved as its run ends.
    FreeInputRecorder(state->recorder);
    FreeBlock(state->positionFileName);
    FreeEventState(state->events);
    FreeBlock(state->destroyLater);
    FreeFreeSlots(*header);
    FreeBlock(state->objectInfos);
    FreeScratchOverflow(*state);
    FreeBlock(state->scratchBlock);
    FreeBlock(state);
  }
  FreeBlock(header->objects);
  frame.runHeaderExists = 0;
  // Cleared only while it still names this header, so freeing one frame leaves another frame's
  // current run header in place.
  if (Globals().runHeader == header) Globals().runHeader = nullptr;
  FreeBlock(header);
  frame.runHeader = nullptr;
}

std::int32_t ResetObjectSlots(RunHeader& header) {
  // Returns before the table is touched, so with fine collisions off the objects and free slots
  // stay as they are.
  if (header.state->fineCollisionsOff) return 0;
  SetFineCollision(header.framePlayWindow, 1);
  // Only the real slots are emptied; the slack behind them stays zeroed from allocation.
  std::fill_n(header.objects, header.objectCapacity, ObjectSlot{});
  MarkAllSlotsFree(header);
  return 0;
}

void InitRunHeader(RunHeader& header) {
  RunHeaderState& state = *header.state;
  state.runStartTime = SystemCalls().timeGetTime();
  state.lastCycleTime = 0;
  state.cycleCount = 0;
  state.catchUpTarget = 0;
  // The first game cycle finds a frame period due and runs at once.
  state.frameNumber = FramesElapsed() - 1;
  state.catchUpTicks = 0;
  header.endRequest = 0;
  state.destroyLaterPending = 0;
  std::fill_n(state.destroyLater, DestroyLaterWords(header.objectCapacity), 0u);

  RECT client{};
  // The client size must be known before SetActivityAreas, which adds it to the display origin for
  // the activity area's right and bottom.
  GetWindowClientRect(header.framePlayWindow, &client);
  state.clientWidth = client.right;
  state.clientHeight = client.bottom;
  SetActivityAreas(header, state);

  state.redrawFlags = 0;
  state.cycleCounter = 0;
  state.inactivityTime = 0;
  state.pauseCount = 0;
  std::fill_n(header.controls, 4, std::uint8_t{0});
  std::fill_n(state.previousControls, 4, std::uint8_t{0});
  state.mouseButtons = 0;
  state.controlMask = 0xFFFFFFFF;
  state.validPlayersMask = ValidPlayersMask(state.players);
  // The cursor is moved only when the mouse controls a player; otherwise it stays where the user
  // left it.
  if (state.mouseControlledPlayers) CentreMouse(header, state);

  state.pauseEndKey = 0;
  state.pauseEndedCycle = -1;
  ResetEvaluationState(state.events);
  // Fills the whole history, so that it holds 20 ms entries rather than zeros or an earlier run's
  // times until ten cycles have been measured.
  std::fill_n(state.cycleDurations, kCycleDurationHistory, kInitialCycleDuration);
  state.nextCycleDuration = 0;
  FillServiceTable(header.services);

  // A run header made again keeps the recorder its run already has.
  if (!state.recorder) state.recorderMode = kRecorderNone;
  // The mode changes to recording only if the recorder starts; on failure it keeps the value it
  // had.
  if ((header.frame->flags & kFrameRecordsInput) && StartInputRecorder(header)) state.recorderMode = kRecorderRecording;
  // Calls queued before a restart are dropped, so they do not draw into the new run.
  DiscardDeferredCalls(header);
}

}  // namespace qvx::player
