// A loaded frame: what the frame loader reads from the frame's chunks and
// what the frame's run keeps in it. Plug-ins read the first two words (the
// frame's width and height) through the run header; everything else is the
// program's own. Allocated zero-filled per loaded frame and freed by
// FreeFrame, which frees every block the record points at.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/containers.h"
#include "qvx/frame_instance.h"
#include "runner/frames/frame_chunks.h"
#include "shell/palette_preparation.h"

class CEffectEx;
class cSurfaceHandle;
struct BackdropRecord;
struct LayerTileIndex;
struct LayerZone;
struct ObjectHeader;
struct RunHeader;

namespace qvx::transitions {
struct TransitionObject;
}

namespace qvx::player {

// A qualifier the frame's events use, and the object kind it applies to;
// the list offset is filled when the events are prepared.
struct QualifierEntry {
  std::uint16_t qualifier;  // bit 15 set
  std::uint16_t kind;
  std::uint16_t listOffset;
};
QVX_ASSERT_SIZE(QualifierEntry, 6);

// Object kinds -7 to 9 have a count of conditions each.
inline constexpr int kConditionCountKinds = 17;

}  // namespace qvx::player

// One layer of the frame, in the order of the layers chunk.
struct FrameLayer {
  wchar_t* name;

  // The layer's displacement, and changes to it that take effect when the
  // layers are next redrawn; cleared when the frame's layers are reset.
  std::int32_t offsetX;
  std::int32_t offsetY;
  std::int32_t pendingOffsetX;
  std::int32_t pendingOffsetY;
  // Objects made on the layer so far: the z-order of the next one.
  std::int32_t objectCounter;

  std::int32_t backdropCount;  // added at run time
  BackdropRecord* backdrops;
  std::int32_t zoneCapacity;
  std::int32_t zoneCount;
  LayerZone* zones;

  qvx::player::StoredLayer stored;

  std::uint32_t inkEffect;
  qvx::Word inkParameter;  // for ink effect 13 the CEffectEx

  LayerTileIndex* obstacleTiles;  // null until built
  qvx::player::StoredLayer saved;
};

struct FrameRecord {
  // The frame header as stored (width and height replaced by the screen's
  // for a frame that takes the screen's size).
  std::int32_t width;
  std::int32_t height;
  COLORREF backgroundColour;
  std::uint32_t flags;  // qvx::kFrame* below

  wchar_t* name;
  qvx::player::Palette256* palette;

  // The surface the frame is drawn into; the frame coordinates shown at the
  // window's top-left corner, and those of the last pass drawn.
  cSurfaceHandle* surface;
  std::int32_t scrollX;
  std::int32_t scrollY;
  std::int32_t drawnScrollX;
  std::int32_t drawnScrollY;

  std::int32_t layerCount;
  FrameLayer* layers;

  // The play area; a right or bottom of -1 leaves that side unlimited.
  RECT virtualRect;

  // The initial instances, sorted by layer; the map takes an instance
  // number to its index (kNoFrameInstance where none has that number).
  std::int32_t instanceCount;
  std::uint32_t instanceMapSize;
  std::uint16_t* instanceMap;
  FrameInstance* instances;
  std::int32_t instanceIterator;

  // A sub-application's frame palette: on an 8-bit display the 256-byte
  // remap to its top-level frame's palette, otherwise a shared palette.
  void* subApplicationPalette;

  // The stored fade-in and fade-out transition records.
  std::uint8_t* fadeIn;
  std::uint8_t* fadeOut;
  // The running fade: its transition object and the pictures it goes from
  // and to (heap handles), null while none runs.
  qvx::transitions::TransitionObject* transition;
  cSurfaceHandle* transitionSource;
  cSurfaceHandle* transitionDestination;

  // From the frame's events header: the size of the object table, the
  // number of object-info entries and of players, the conditions per
  // object kind and the qualifiers.
  std::int16_t maximumObjects;
  std::int16_t objectInfoCount;
  std::int16_t players;
  std::int16_t conditionCounts[qvx::player::kConditionCountKinds];
  std::int16_t qualifierCount;
  qvx::player::QualifierEntry* qualifiers;
  // The event groups, kept as stored (null while the frame has none).
  std::byte* events;
  std::uint32_t eventsSize;
  // The run's event lists are built (by the event engine).
  std::uint8_t eventsPrepared;
  // What event preparation builds and FreeEventLists gives back: the
  // qualifiers' object lists, the trigger tables (the system kinds' then
  // one per ObjectInfo), the event lists they name by offset, and the
  // stop-and-bounce partner lists.
  std::byte* qualifierListBlock;
  std::int32_t* triggerTableBlock;
  std::int32_t* eventListBlock;
  std::uint16_t* partnerListBlock;

  std::int32_t endCode;
  qvx::Bool32 runHeaderExists;
  RunHeader* runHeader;
  // The visible size this run was entered with, the play-field planes it
  // made, and the time and frame periods a fade-in held back.
  std::int32_t virtualWindowWidth;
  std::int32_t virtualWindowHeight;
  std::uint32_t playfieldPlanes;
  std::uint32_t fadeInTimeOffset;
  std::uint32_t fadeInFrameOffset;

  // Found by the event scan: bit 0 obstacles, bit 1 platforms.
  std::uint32_t collisionKinds;

  // The size of the visible part of the frame.
  std::int32_t displayWidth;
  std::int32_t displayHeight;

  wchar_t* text;

  std::uint16_t randomSeed;  // kFrameSeedFromClock: seeded from the clock
  std::uint32_t movementTimeMultiplier;

  // The layer effects block (a StoredLayerEffect per layer, then the
  // parameter values) and the frame effect record, as stored.
  std::uint8_t* layerEffects;
  std::uint32_t layerEffectsSize;
  std::uint8_t* frameEffect;
  std::uint32_t frameEffectSize;
  CEffectEx* effect;
  // Some used definition has object transitions or is a question object.
  std::uint8_t objectTransitions;

  cSurfaceHandle* frameSurface;
  // With a display driver: the surface the frame is drawn into before the
  // frame's effect composes it into the window surface; whether to decide
  // again if one is needed, and whether one is always wanted.
  cSurfaceHandle* effectSurface;
  std::uint8_t effectSurfaceRecheck;
  std::uint8_t effectSurfaceAlways;
  // Sub-application objects whose frames are drawn into this frame's
  // surface at the end of the next pass.
  std::int32_t subApplicationCount;
  std::int32_t subApplicationCapacity;
  ObjectHeader** subApplications;
  HandleList effectHandles;
  float effectScales[3];
  std::uint32_t effectValue;
};

QVX_ASSERT_OFFSET_I686(FrameRecord, width, 0);
QVX_ASSERT_OFFSET_I686(FrameRecord, height, 4);

namespace qvx {

// FrameRecord::flags.
inline constexpr std::uint32_t kFrameTitleShowsName = 0x1;
inline constexpr std::uint32_t kFrameResizesWindows = 0x2;
// The same bit as the windows see it: the desktop shows behind the frame,
// so the border and background are not painted.
inline constexpr std::uint32_t kFrameShowsDesktop = kFrameResizesWindows;
inline constexpr std::uint32_t kFrameKeepsPicture = 0x4;  // the previous frame's picture starts this one
inline constexpr std::uint32_t kFrameMasksWithMargins = 0x20;
// Movements and animations scale by the time the cycle took.
inline constexpr std::uint32_t kFrameMovesByTime = 0x8000;
inline constexpr std::uint32_t kFrameTakesScreenSize = 0x100;
inline constexpr std::uint32_t kFrameNoSurfaceOfItsOwn = 0x800;
inline constexpr std::uint32_t kFrameFirstOfMultipleDocument = kFrameTakesScreenSize | kFrameNoSurfaceOfItsOwn;
inline constexpr std::uint32_t kFrameResetsSharedRunState = 0x1000;
inline constexpr std::uint32_t kFrameRecordsInput = 0x4000;
inline constexpr std::uint32_t kFrameNotPlayable = 0x40000;

inline constexpr std::uint16_t kFrameSeedFromClock = 0xFFFF;
inline constexpr std::uint16_t kNoFrameInstance = 0xFFFF;

// A right or bottom of the virtual rectangle that leaves the side open.
inline constexpr std::int32_t kUnlimitedVirtualSide = -1;

}  // namespace qvx
