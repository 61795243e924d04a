// The sections of a position file after its header, each saved and loaded
// by a pair of routines. A loading routine returns false when the file is
// short, lies, or does not fit the running frame; the load stops there.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"
#include "runner/persistence/position_stream.h"

class CEffectEx;

namespace qvx::player {

inline constexpr std::uint16_t kPositionVersion = 12;
inline constexpr std::uint16_t kPositionVersionFlag = 0x8000;
inline constexpr std::uint16_t kOldestPositionVersion = 10;
// Before this version group values are 16-bit and values have no count.
inline constexpr std::uint16_t kPositionVersionOfWideGroups = 12;
inline constexpr std::uint16_t kPositionVersionOfValueCounts = 11;

struct PositionLoad {
  ApplicationRecord& application;
  FrameRecord& frame;
  RunHeader& header;
  PositionReader& in;
  std::uint16_t version;
};

// Run state (104 bytes), frame state, layers.
void SaveRunAndFrameState(PositionWriter& out, RunHeader& header);
bool LoadRunAndFrameState(PositionLoad& load);

// Scores, lives, global values and strings.
void SaveApplicationRunState(PositionWriter& out, ApplicationRecord& application);
bool LoadApplicationRunState(PositionLoad& load);

// The sprites of each layer from back to front, and each object-info's
// instances in list order.
void SaveDisplayOrder(PositionWriter& out, RunHeader& header);
bool LoadDisplayOrder(PositionLoad& load);
void SaveInstanceLists(PositionWriter& out, RunHeader& header);
bool LoadInstanceLists(PositionLoad& load);

// The store of global objects, replaced whole on load.
void SaveGlobalObjectStore(PositionWriter& out, ApplicationRecord& application);
bool LoadGlobalObjectStore(PositionLoad& load);

// The flags of the frame's event groups, last group first; `otherEvents`
// tells a file of other event groups from a short one.
void SaveEventFlags(PositionWriter& out, FrameRecord& frame);
bool LoadEventFlags(PositionLoad& load, bool& otherEvents);

// The frame effect, with its effect object's parameters.
void SaveFrameEffect(PositionWriter& out, ApplicationRecord& application, FrameRecord& frame);
bool LoadFrameEffect(PositionLoad& load);

// An effect object's bank index, second value and parameters (-1, -1, 0
// without one). Loading makes the effect again from the bank when the
// index differs and sets its parameters; `effect` may change.
void SaveEffectBlock(PositionWriter& out, CEffectEx* effect);
bool LoadEffectBlock(PositionLoad& load, CEffectEx*& effect);

// Live objects with their parts and kind data.
void SaveObjects(PositionWriter& out, RunHeader& header);
bool LoadObjects(PositionLoad& load);

}  // namespace qvx::player
