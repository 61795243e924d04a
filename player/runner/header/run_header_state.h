// The run header's fields that no plug-in reads. They live in a record of
// their own that the header points to rather than in the gaps between the
// header's fixed offsets: the gaps are sized for 32-bit pointers, so fields
// there would need a second layout on 64-bit builds and a fresh offset check
// for every field added; here each field is laid out by the compiler on
// every target and the plug-ins' contract cannot shift. The one extra
// pointer step is paid once per routine, not per object.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "events/event_state.h"
#include "qvx/run_header.h"

struct DeferredCall;
struct ExtensionRunRoutines;
struct ObjectInfo;

namespace qvx::player {

struct InputRecorder;

// RunHeaderState::flags.
inline constexpr std::uint16_t kRunFixedSpeed = 0x0002;  // game time follows the clock, with catch-up ticks
inline constexpr std::uint16_t kRunCreated = 0x0004;     // confines centring to the virtual area
inline constexpr std::uint16_t kSaveRequested = 8;
inline constexpr std::uint16_t kRunFadingIn = 0x0010;    // only the start-of-frame events run
inline constexpr std::uint16_t kRunStarting = 0x0020;
inline constexpr std::uint16_t kRunScaleMouse = 0x0040;  // to the play window's size
inline constexpr std::uint16_t kRunMakingInitialObjects = 0x0200;  // until the objects a run starts with exist
// While the first objects are made their animations raise no events.
inline constexpr std::uint16_t kRunAnimationEventsOff = kRunMakingInitialObjects;

// RunHeaderState::redrawFlags: what the next display pass does besides
// redrawing what changed.
inline constexpr std::uint8_t kRedrawScroll = 0x01;
inline constexpr std::uint8_t kRedrawMarkedLayers = 0x02;  // only layers flagged for a redraw
inline constexpr std::uint8_t kRedrawLayers = 0x04;
inline constexpr std::uint8_t kRedrawEverything = 0x08;  // rebuilds the background collision too

inline constexpr std::uint16_t kEmptyRedrawList = 0x8000;
inline constexpr std::int32_t kCycleDurationHistory = 10;

// A frame hook: an extension's WindowProc export, or the program's own for
// its built-in kinds. Low 16 bits of the result: qvx::player::kHook*.
using FrameHook = std::uint32_t(QVX_STDCALL*)(RunHeader* header, HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam);
// The rich text's hook and one per extension kind.
inline constexpr std::size_t kMaximumFrameHooks = 1 + 96;

}  // namespace qvx::player

struct RunHeaderState {
  std::uint16_t flags;                      // kRun*
  std::uint8_t players;                     // 0 to 4
  std::uint8_t mouseControlledPlayers;      // bit n: player n + 1
  std::int32_t endParameter;                // of the end request
  ExtensionRunRoutines* extensionRoutines;  // the application's

  // The scratch pool (events/selection/scratch_pool.h): two halves that
  // swap at every game cycle, so that lists built in one cycle stay valid
  // through the next, and the overflow blocks each half took.
  std::uint8_t* scratchBlock;      // both halves
  std::uint8_t* scratchHalves[2];  // the current half first
  std::uint8_t* scratchOverflow[2];
  std::uint8_t* scratchPosition;
  std::uint8_t* scratchEnd;
  std::uint32_t scratchKilobytes;  // of each half

  // The frame's scrolling limits (kUnlimitedVirtualSize when unlimited).
  std::int32_t virtualWidth;
  std::int32_t virtualHeight;

  // Timing; times are milliseconds from the run start.
  std::uint32_t frameNumber;  // frame periods elapsed at the last game cycle
  std::uint32_t cycleCount;   // game cycles run in this frame
  std::uint32_t lastCycleTime;
  std::uint32_t lastCycleDuration;
  std::uint32_t runStartTime;  // timeGetTime
  std::uint32_t cycleDurations[qvx::player::kCycleDurationHistory];
  std::int32_t nextCycleDuration;
  std::uint32_t catchUpTicks;  // left to run without a screen update
  std::uint32_t catchUpTarget;
  std::uint32_t cycleCounter;
  std::uint32_t inactivityTime;  // since the last mouse or keyboard input

  // Player input.
  std::uint8_t previousControls[4];
  std::uint8_t changedControls[4];
  std::uint32_t controlMask;
  std::uint32_t validPlayersMask;  // a byte of bits per player the frame has
  std::uint8_t mouseButtons;       // as fire bits 4 and 5
  POINT mouseFrame;
  POINT mouseWindow;
  POINT savedCursor;  // while the mouse controls players
  POINT mouseCentre;  // where the cursor is brought back in that mode

  // Pause.
  std::uint32_t pauseCount;
  std::uint32_t pauseStartTime;
  std::uint32_t pauseFrames;  // frame periods between the last cycle and the pause
  std::int32_t pauseEndKey;   // -1: any key or joystick button
  std::int32_t pauseEndedCycle;
  std::uint8_t buttonsReleased;

  // Display.
  std::uint16_t cycleStamp;  // the movement-step counter: every cycle and every move
  std::int32_t clientWidth;
  std::int32_t clientHeight;
  std::uint8_t redrawFlags;      // kRedraw*
  std::uint16_t redrawLists[2];  // heads, kEmptyRedrawList when empty
  POINT lastDisplayOrigin;
  // Where the next display pass scrolls to (with kRedrawScroll).
  POINT scrollRequest;
  // While objects are placed again after a scroll: the scroll's distance
  // (new origin less the old), and a flag set when they move.
  POINT scrollDelta;
  std::uint16_t replacingObjects;
  std::uint8_t windowUpdated;  // by a display pass since the frame started
  // Calls that draw into the window's background between the erase and the
  // save of a display pass, in the order they were made.
  DeferredCall* deferredCalls;
  DeferredCall* lastDeferredCall;
  RECT activityRect;              // objects outside are deactivated
  RECT destructionRect;           // objects outside are destroyed
  qvx::Bool32 fineCollisionsOff;  // for this frame
  std::uint16_t depthMode;
  HPALETTE palette;
  std::int16_t cursorDisplayCount;

  // Destruction at the end of the game cycle: a bit per object slot.
  std::uint32_t* destroyLater;
  std::uint16_t destroyLaterPending;

  // The object table's free slots (objects/free_slots.h).
  std::uint64_t* freeSlots;
  std::uint64_t* freeSlotWords;
  std::uint16_t creationCounter;  // of the last object made
  std::int32_t focusObjects;      // live objects that take the keyboard focus
  ObjectHeader* currentObject;    // the object whose routine runs, or null

  // One entry per object definition the frame uses, ended by an entry
  // numbered kObjectInfoEnd.
  ObjectInfo* objectInfos;
  std::int32_t objectInfoCount;
  std::int32_t eventCode;  // (condition << 16) | kind of the event being raised

  // The object loop of the game cycle.
  std::int32_t loopSlot;
  std::int16_t loopCorrection;  // objects created or destroyed ahead of the loop

  // Positions and the input recorder.
  // The file that the storyboard's save and load actions name (a heap
  // copy the run header owns; null: none, so the user is asked).
  wchar_t* positionFileName;
  std::int32_t positionNumber;
  std::uint16_t recorderMode;  // kRecorder*
  qvx::player::InputRecorder* recorder;  // null none; saved and freed with the run header
  std::uint16_t saveRequest;  // kSaveRequested: the frame cycle saves a position
  std::int32_t positionSavedCycle;  // the cycle count of the last save
  std::int32_t positionLoadedCycle;  // the cycle count a loaded position restored

  double timeFactor;  // of the movements in the last cycle
  // Movements: set by a movement before it moves and cleared by a move
  // that no action stopped; the number of the animation whose end was
  // raised last; the stop-and-bounce partner lists that event preparation
  // builds (object-info numbers, each list ended by -1; null until then),
  // which an ObjectInfo names by the index of its list's first entry.
  std::uint8_t movePending;
  std::int32_t currentAnimation;
  const std::uint16_t* partnerLists;
  std::uint8_t firstCycleDone;
  // Set as the first cycle links the physics objects, and the engine
  // object it found.
  std::uint8_t physicsLinked;
  ObjectHeader* physicsEngine;
  std::int32_t physicsEngineSlot;  // its slot, where it is looked for before each use

  // The control event being raised and the inputs that events see for one
  // game cycle.
  std::int32_t controlEventPlayer;  // 0 to 3
  std::uint8_t controlEventChanged;
  std::int16_t controlEventExtra;
  std::int32_t lastClick;  // kNoClick when none
  std::int32_t menuCommand;
  qvx::Bool32 filesDropped;

  // The extension objects' window hooks, in ascending priority; the answer
  // a hook leaves for a message it answers itself (kHookAnswer); the
  // subclassed object windows that have a message callback ("kspc").
  std::uint16_t frameHookCount;
  qvx::player::FrameHook frameHooks[qvx::player::kMaximumFrameHooks];
  LRESULT frameHookAnswer;
  std::uint16_t callbackWindows;
  // The event engine's own.
  EventState events;

  HINSTANCE instance;
  ATOM knum;
  ATOM krdp;
  ATOM kprc;
};

namespace qvx::player {

// RunHeaderState::recorderMode.
inline constexpr std::uint16_t kRecorderNone = 0;
inline constexpr std::uint16_t kRecorderRecording = 1;
inline constexpr std::uint16_t kRecorderPlayingBack = 2;

inline constexpr std::int32_t kNoClick = -1;

// The game-cycle count of a run header that saved no position yet: below
// every count the storyboard compares it with.
inline constexpr std::int32_t kNoPositionSaved = -3;

// What the run header keeps for an open side of the virtual rectangle.
inline constexpr std::int32_t kUnlimitedVirtualSize = 0x7FFFF000;

// The event engine's state of a run header.
inline EventState& EventsOf(RunHeader& header) { return header.state->events; }

}  // namespace qvx::player
