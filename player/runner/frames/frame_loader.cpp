/*
 * Loads a frame from the application's file and makes it current. LoadFrame seeks to the offset
 * stored for the frame, ReadFrameRecord makes a new record current and passes the file's
 * sub-chunks to ReadSubChunk, and then come the palette, the definitions and the bank items, which
 * build on what was read. The header has to precede the virtual rectangle, whose reader uses its
 * flags and stored size. A failure after the record is allocated makes the previous frame current
 * again, then reports the error and frees the new frame.
 */
#include "runner/frames/frame_loader.h"

#include <algorithm>
#include <span>

#include "events/records/event_walkers.h"
#include "qvx/files.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/palettes.h"
#include "qvx/surface_implementation.h"
#include "runner/banks/bank_items.h"
#include "runner/data/chunk_ids.h"
#include "runner/data/chunk_text.h"
#include "runner/data/paths.h"
#include "runner/frames/frame_events.h"
#include "runner/frames/frame_parts.h"
#include "runner/data/load_errors.h"
#include "runner/definitions/object_definitions.h"
#include "runner/state/run_state.h"
#include "runner/frames/transition_records.h"
#include "shell/error_messages.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// What the sub-chunk readers share while one frame is read.
struct FrameReading {
  ApplicationRecord& application;
  FrameRecord& frame;
  HANDLE file;
  const std::uint8_t* key;
  StoredFrameHeader stored{};  // as read, before the screen's size replaces it
};

// A block read with the key into a record field, replacing what it held.
std::int32_t ReadOwnedBlock(FrameReading& reading, const ChunkHeader& header, std::uint8_t*& field,
                            std::uint32_t* size = nullptr) {
  void* block = nullptr;
  std::uint32_t decoded = 0;
  // The new block is read before the old one is freed, so a failed read leaves the field and its
  // size as they were.
  if (const std::int32_t code = ReadChunkAlloc(reading.file, header, &block, reading.key, &decoded)) return code;
  FreeBlock(field);
  field = static_cast<std::uint8_t*>(block);
  if (size) *size = decoded;
  return 0;
}

// A value stored straight in the body; a body too short or unreadable
// leaves the field as it was.
template <typename T>
void ReadDirect(const FrameReading& reading, const ChunkHeader& header, T& field) {
  T value;
  // Read without the key. A longer body is accepted, and just its leading bytes count.
  if (header.size >= sizeof value && ReadFileBytes(reading.file, &value, sizeof value) == 0) field = value;
}

// The first rule that applies wins: the size granted to a fixed-size sub-application, then the
// screen, then the smaller of window and frame on each axis. A 640 by 480 window with an 800 by
// 400 frame shows 640 by 400. The frame's width and height must be set by then.
void SetDisplaySize(const ApplicationRecord& application, FrameRecord& frame) {
  if (application.parent && (application.subApplicationFlags & kSubApplicationFixedSize)) {
    frame.displayWidth = application.grantedWidth;
    frame.displayHeight = application.grantedHeight;
  } else if (frame.flags & kFrameTakesScreenSize) {
    frame.displayWidth = Program().screenWidth;
    frame.displayHeight = Program().screenHeight;
  } else {
    frame.displayWidth = std::min<std::int32_t>(application.header.windowWidth, frame.width);
    frame.displayHeight = std::min<std::int32_t>(application.header.windowHeight, frame.height);
  }
}

// A frame may start the run state shared with the parent afresh.
void ResetSharedRunState(ApplicationRecord& application) {
  if (application.subApplicationFlags & kSubApplicationKeepsSharing) return;
  // The run state is initialised only when StopSharingRunState returns true; otherwise it is left
  // as it is.
  if (StopSharingRunState(application)) InitApplicationRunState(application);
}

std::int32_t ReadHeader(FrameReading& reading, const ChunkHeader& header) {
  StoredFrameHeader& stored = reading.stored;
  stored = StoredFrameHeader{};
  if (const std::int32_t code = ReadChunkInto(reading.file, header, &stored, sizeof stored, nullptr, reading.key)) {
    return code;
  }
  FrameRecord& frame = reading.frame;
  frame.width = stored.width;
  frame.height = stored.height;
  frame.backgroundColour = stored.backgroundColour;
  frame.flags = stored.flags;
  if (frame.flags & kFrameTakesScreenSize) {
    frame.width = Program().screenWidth;
    frame.height = Program().screenHeight;
    // Stands as the play area unless a virtual rectangle chunk replaces it later.
    frame.virtualRect = RECT{0, 0, frame.width, frame.height};
  }
  SetDisplaySize(reading.application, frame);
  if (frame.flags & kFrameResetsSharedRunState) ResetSharedRunState(reading.application);
  return 0;
}

// A frame that takes the screen's size keeps a play area of its own size
// as large as the screen.
void GrowVirtualRect(const StoredFrameHeader& stored, FrameRecord& frame) {
  // frame.width and frame.height already hold the screen's size here, while stored has the
  // authored one. Authored 640 wide on a 1920 wide screen, a rectangle 640 or 1000 wide becomes
  // 1920 and one 3000 wide stays. Each axis is decided by itself, and the differences are taken in
  // 64 bits so that extreme coordinates cannot overflow them.
  RECT& rect = frame.virtualRect;
  const std::int64_t width = std::int64_t{rect.right} - rect.left;
  const std::int64_t height = std::int64_t{rect.bottom} - rect.top;
  if (width == stored.width || width < frame.width) rect.right = rect.left + frame.width;
  if (height == stored.height || height < frame.height) rect.bottom = rect.top + frame.height;
}

std::int32_t ReadVirtualRect(FrameReading& reading, const ChunkHeader& header) {
  FrameRecord& frame = reading.frame;
  RECT rect{};
  if (const std::int32_t code = ReadChunkInto(reading.file, header, &rect, sizeof rect, nullptr, reading.key)) {
    return code;
  }
  frame.virtualRect = rect;
  if (frame.flags & kFrameTakesScreenSize) GrowVirtualRect(reading.stored, frame);
  return 0;
}

std::int32_t ReadPalette(FrameReading& reading, const ChunkHeader& header) {
  std::uint8_t* block = nullptr;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadOwnedBlock(reading, header, block, &size)) return code;
  // The block stays in a local until it has passed this test, so a palette that is too short
  // leaves the frame's former one in place.
  if (size < sizeof(Palette256)) {
    FreeBlock(block);
    return kErrorFile;
  }
  auto* palette = reinterpret_cast<Palette256*>(block);
  // The stored header is not trusted: the palette is always all 256 entries
  // it was checked to hold.
  palette->version = kLogicalPaletteVersion;
  palette->count = kPaletteEntries;
  PreparePalette(palette->entries, palette->entries);
  FreeBlock(reading.frame.palette);
  reading.frame.palette = palette;
  return 0;
}

std::int32_t ReadTransition(FrameReading& reading, const ChunkHeader& header, std::uint8_t*& field) {
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadOwnedBlock(reading, header, field, &size)) return code;
  const bool wide = reading.application.wideStrings;
  if (!TransitionRecordFits(field, size, wide)) {
    FreeBlock(field);
    return kErrorFile;
  }
  // Set after the fit check because it writes into the block. It records in the transition itself
  // that the application's strings are wide.
  if (wide) field[kTransitionFlagsAt] |= kTransitionWideName;
  return 0;
}

// Files the events name, stored where the application was authored, are
// looked for where it runs.
void RelocateEventFiles(const ApplicationRecord& application, FrameRecord& frame) {
  WalkEventFileParameters(EventsOf(frame), [&](wchar_t* path, std::size_t units) {
    RelocateStoredPath(application, path, units);
  });
}

// A block handed to a reader of its own and freed afterwards.
template <typename Reader>
std::int32_t ReadTransientBlock(FrameReading& reading, const ChunkHeader& header, Reader&& reader) {
  std::uint8_t* block = nullptr;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadOwnedBlock(reading, header, block, &size)) return code;
  // The reader has to copy whatever it keeps, since the block is freed whether it succeeds or not.
  const std::int32_t code = reader(std::span<const std::uint8_t>(block, size));
  FreeBlock(block);
  return code;
}

std::int32_t ReadSubChunk(FrameReading& reading, const ChunkHeader& header) {
  FrameRecord& frame = reading.frame;
  ApplicationRecord& application = reading.application;
  switch (header.id) {
    case chunks::kFrameHeaderChunk:
      return ReadHeader(reading, header);
    case chunks::kFrameNameChunk:
      return ReadChunkString(reading.file, application, header, reading.key, frame.name);
    case chunks::kFramePaletteChunk:
      return ReadPalette(reading, header);
    case chunks::kFrameInstancesChunk:
      return ReadTransientBlock(reading, header, [&](std::span<const std::uint8_t> body) {
        return ReadFrameInstances(application, frame, body);
      });
    case chunks::kFadeInChunk:
      return ReadTransition(reading, header, frame.fadeIn);
    case chunks::kFadeOutChunk:
      return ReadTransition(reading, header, frame.fadeOut);
    case chunks::kFrameEventsChunk:
      return ReadTransientBlock(reading, header, [&](std::span<const std::uint8_t> body) {
        const std::int32_t code = ReadFrameEvents(application, frame, body);
        if (code == 0) RelocateEventFiles(application, frame);
        return code;
      });
    case chunks::kFrameLayersChunk:
      return ReadTransientBlock(reading, header, [&](std::span<const std::uint8_t> body) {
        return ReadFrameLayers(application, frame, body);
      });
    case chunks::kVirtualRectChunk:
      return ReadVirtualRect(reading, header);
    case chunks::kFrameTextChunk:
      return ReadChunkString(reading.file, application, header, reading.key, frame.text);
    case chunks::kFrameSeedChunk:
      ReadDirect(reading, header, frame.randomSeed);
      return 0;
    case chunks::kLayerEffectsChunk:
      return ReadOwnedBlock(reading, header, frame.layerEffects, &frame.layerEffectsSize);
    case chunks::kFrameExtraChunk:
      ReadDirect(reading, header, frame.movementTimeMultiplier);
      return 0;
    case chunks::kFrameEffectChunk:
      return ReadOwnedBlock(reading, header, frame.frameEffect, &frame.frameEffectSize);
    default:
      return 0;  // the password was read at open; the rest is not the runtime's
  }
}

// The definitions of the frame's instances, as the definition steps take
// them; they stay marked as the frame's for its runs.
std::int32_t MarkInstanceDefinitions(ApplicationRecord& application, const FrameRecord& frame) {
  // The definition steps take a compact list of handle and parent type, so one is made from the
  // instances and freed again before returning. A frame with no instances passes an empty list,
  // and both steps still run.
  FrameInstanceUse* uses = nullptr;
  const std::size_t listed = static_cast<std::size_t>(std::max(frame.instanceCount, 0));
  if (listed && !AllocateBlock(listed, uses, false)) return kErrorNotEnoughMemory;
  for (std::size_t i = 0; i < listed; ++i) {
    uses[i] = FrameInstanceUse{frame.instances[i].definitionHandle, frame.instances[i].parentType};
  }
  const std::span<const FrameInstanceUse> instances(uses, listed);
  MarkFrameDefinitionsUsed(application, instances, frame.flags);
  MarkFrameDefinitions(application, instances);
  FreeBlock(uses);
  return 0;
}

void ShowLoadError(std::int32_t code) {
  // Codes of zero or below fail the load without a message box.
  if (code > 0 && ReportsErrors()) ShowErrorMessage(Globals().mainWindow, code);
}

// The frame palette made the display's, or, in a sub-application, related
// to its top-level application's.
void UseFramePalette(ApplicationRecord& application, FrameRecord& frame) {
  Palette256& palette = *frame.palette;
  for (int i = 0; i < kPaletteEntries; ++i) {
    // The Windows static colours lie at both ends of the palette. With ten at each end, entries 0
    // to 9 and 246 to 255 get no flag, and the others ask for a slot of their own instead of being
    // matched to a colour already there.
    const bool isStatic = i < kStaticEntries || i >= kPaletteEntries - kStaticEntries;
    palette.entries[i].peFlags = isStatic ? 0 : PC_NOCOLLAPSE;
  }
  const auto* logical = reinterpret_cast<const LOGPALETTE*>(&palette);
  if (!application.parent) {
    RealizeProgramPalette(*logical);
    return;
  }
  if (application.header.graphicMode != kMode8Bit) return;
  if (DisplayIs8Bit()) {
    const ApplicationRecord* top = TopLevelApplication(&application);
    const FrameRecord* topFrame = top->currentFrame;
    std::uint8_t* remap = nullptr;
    // Without a palette to map to, or without memory for the table, the frame goes on with no
    // remap; this does not end the load.
    if (!topFrame || !topFrame->palette || !AllocateBlock(kPaletteEntries, remap, false)) return;
    if (!BuildPaletteRemap(remap, reinterpret_cast<const LOGPALETTE*>(topFrame->palette), logical, 0)) {
      FreeBlock(remap);
      return;
    }
    // The field holds one of two things: here a 256-byte table built against the top-level frame's
    // palette, below whatever AcquireSharedPalette returns. Which one it is follows from
    // DisplayIs8Bit, and FrameBankViewOf relies on that.
    frame.subApplicationPalette = remap;
  } else {
    frame.subApplicationPalette = AcquireSharedPalette(logical);
  }
}

}  // namespace

void SetCurrentFrame(ApplicationRecord& application, FrameRecord* frame) {
  application.currentFrame = frame;
  RuntimeGlobals& globals = Globals();
  // The globals follow the program's current application, so a frame change in another one must
  // not touch them.
  if (globals.application != &application) return;
  globals.frame = frame;
  globals.runHeader = frame ? frame->runHeader : nullptr;
}

bool FrameVirtualSize(const ApplicationRecord& application, SIZE& size) {
  const FrameRecord* frame = application.currentFrame;
  if (!frame) return false;
  size = SIZE{frame->displayWidth, frame->displayHeight};
  return true;
}

FrameBankView FrameBankViewOf(const FrameRecord& frame) {
  FrameBankView view;
  view.flags = frame.flags;
  // The field is a remap table only on an 8-bit display; otherwise it must not be read as bytes.
  if (frame.subApplicationPalette && DisplayIs8Bit()) {
    view.paletteRemap = static_cast<const std::uint8_t*>(frame.subApplicationPalette);
  }
  // The spans point into the frame's own blocks, so the view must not outlive them. A null block
  // gives an empty span whatever its size field says.
  view.layerEffects = std::span<std::uint8_t>(frame.layerEffects, frame.layerEffects ? frame.layerEffectsSize : 0);
  view.frameEffect = std::span<std::uint8_t>(frame.frameEffect, frame.frameEffect ? frame.frameEffectSize : 0);
  return view;
}

FrameRecord* ReadFrameRecord(ApplicationRecord& application) {
  FrameRecord* previous = application.currentFrame;
  FrameRecord* frame = nullptr;
  if (!AllocateBlock(1, frame)) return nullptr;
  SetCurrentFrame(application, frame);
  // Defaults go in before the walk, so that a chunk for the same field can replace them.
  frame->randomSeed = kFrameSeedFromClock;
  HandleList_Init(&frame->effectHandles);
  std::fill(std::begin(frame->effectScales), std::end(frame->effectScales), 1.0f);
  ResetFrameEventState(*frame);

  FrameReading reading{application, *frame, application.file, application.applicationKey};
  std::int32_t code =
      WalkChunkStream(application.file, [&](const ChunkHeader& header) { return ReadSubChunk(reading, header); });
  // Waits for the end of the walk because it needs both the layers and the instances, whichever
  // chunk comes first.
  if (code == 0) code = SettleFrameLayers(*frame);
  if (code == 0) code = MarkInstanceDefinitions(application, *frame);
  if (code == 0) return frame;

  // The previous frame has to be current before FreeFrame runs, because FreeFrame brings back the
  // frame that was current when it was called, unless that is the one being freed.
  SetCurrentFrame(application, previous);
  ShowLoadError(code);
  FreeFrame(application, frame);
  return nullptr;
}

FrameRecord* LoadFrame(ApplicationRecord& application, std::int32_t index) {
  // Has to precede the read, in which MarkInstanceDefinitions marks the definitions the new frame
  // uses.
  MarkDefinitionsForUnload(application);
  FrameRecord* previous = application.currentFrame;
  // An index out of range ends here with the current frame unchanged and no message.
  if (index < 0 || static_cast<std::uint32_t>(index) >= application.frameChunkCount || !application.frameOffsets) {
    return nullptr;
  }
  SeekFileFromStart(application.file, static_cast<std::int32_t>(application.frameOffsets[index]));
  FrameRecord* frame = ReadFrameRecord(application);
  if (!frame) return nullptr;

  std::int32_t code = 0;
  if (frame->flags & kFrameNotPlayable) {
    // Takes the same way out as a failed load: the previous frame becomes current again and this
    // one is freed.
    code = kErrorSilent;
  } else {
    if (index == 0 && !application.parent && (application.header.flags2 & kHeaderMultipleDocument)) {
      frame->flags |= kFrameFirstOfMultipleDocument;
    }
    // Done before the banks are loaded, because the palette remap made here is part of the view
    // given to LoadFrameBanks.
    if (frame->palette) UseFramePalette(application, *frame);
    bool transitions = false;
    code = LoadFrameDefinitions(application, transitions);
    frame->objectTransitions = transitions;
    if (code == 0) code = LoadFrameBanks(application, FrameBankViewOf(*frame));
  }
  if (code == 0) return frame;

  SetCurrentFrame(application, previous);
  ShowLoadError(code);
  FreeFrame(application, frame);
  return nullptr;
}

}  // namespace qvx::player
