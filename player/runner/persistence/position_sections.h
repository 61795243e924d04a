// The sections of a position file after its header, each saved and loaded
// by a pair of routines. A loading routine returns false when the file is
// short, lies, or does not fit the running frame; the load stops there.
#pragma once

#include <cstdint>
#include <string>

#include "qvx/application_record.h"
#include "qvx/object_header.h"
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

// The file's header: marker, version, application name, position number,
// frame number.
struct PositionHeader {
  std::uint16_t version = 0;
  std::wstring name;
  std::int32_t number = 0;
  std::int32_t frame = -1;
};

// A whole position of the application's running frame, header first: the
// file's own, or a sub-application's inside its parent's.
// The application's name as a position file keeps it ("" for none).
inline const wchar_t* PositionNameOf(const ApplicationRecord& application) {
  return application.name ? application.name : L"";
}
bool WritePositionSections(PositionWriter& out, ApplicationRecord& application, RunHeader& header);

// Reads the header: a PositionError (position_file.h), kPositionFine when
// it can be used. With an application its name and `number` must be the
// stored ones; without one they are only read.
std::int32_t ReadPositionHeader(PositionReader& in, const ApplicationRecord* application, std::int32_t number,
                                PositionHeader& header);

// What follows the header, loaded into the application's current frame:
// its run rebuilt and restored. False when the run could not be rebuilt
// (nothing read); otherwise `error` is the PositionError that stopped the
// load, the state read so far kept.
bool LoadPositionSections(PositionReader& in, ApplicationRecord& application, std::uint16_t version,
                          std::int32_t& error);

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

// A sub-application's own state after its kind data: 1 and the child's
// whole position when a child runs, else 0. Loading starts the child at
// the saved frame, steps it once and loads its position into it; false
// when that cannot be done (the object then goes, taking any child).
void SaveSubApplicationState(PositionWriter& out, ObjectHeader& object);
bool LoadSubApplicationState(PositionLoad& load, ObjectHeader& object);
// The object's 80 bytes of kind data (its fields, the child's address as
// 0), then its own state as above.
void SaveSubApplicationKindData(PositionWriter& out, ObjectHeader& object);
bool LoadSubApplicationKindData(PositionLoad& load, ObjectHeader& object);

// Live objects with their parts and kind data.
void SaveObjects(PositionWriter& out, RunHeader& header);
bool LoadObjects(PositionLoad& load);

}  // namespace qvx::player
