// Loading a frame of the current application into a FrameRecord, which is
// the application's current frame from then on, and freeing it; the frame's
// layers, initial instances, layer effects and window titles.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "qvx/application_record.h"
#include "runner/banks/bank_usage.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// Loads frame `index` of the current application with its definitions and
// bank items: the new current frame, or null after the error box (when
// errors are shown) with the previous frame current again.
FrameRecord* LoadFrame(ApplicationRecord& application, std::int32_t index);

// Reads the frame whose sub-chunks start at the file's position into a new
// record, current from then on: the record, or null after the error box.
FrameRecord* ReadFrameRecord(ApplicationRecord& application);

// Frees the frame and all it owns; the frame is current meanwhile, and the
// frame current before is again afterwards, unless it was this one.
void FreeFrame(ApplicationRecord& application, FrameRecord* frame);

// Makes the frame the application's current one (and the program's, when
// the application is current).
void SetCurrentFrame(ApplicationRecord& application, FrameRecord* frame);

// Releases the run-time state of every layer; with `releaseAll` also the
// layers' names and effect objects.
void ResetFrameLayers(ApplicationRecord& application, FrameRecord& frame, bool releaseAll);
void FreeLayerObstacleTiles(FrameLayer& layer);
// At frame entry: the layers' ink effects and effect objects, handed to
// the frame's play window.
void SetUpLayerEffects(ApplicationRecord& application, FrameRecord& frame);

// Bit 0: an initial instance of the first layer is an obstacle; bit 1: a
// platform; with the collision kinds of the frame's events.
std::uint32_t GetFrameCollisionKinds(ApplicationRecord& application, const FrameRecord& frame);

// The instance of that number, or null when it names none.
FrameInstance* FindFrameInstance(FrameRecord& frame, std::int32_t number);

// The initial instances that are objects (kind 2 and above), in order;
// null at the end.
FrameInstance* FirstFrameInstance(FrameRecord& frame);
FrameInstance* NextFrameInstance(FrameRecord& frame);

// The size of the visible part of the application's current frame; false
// when no frame is loaded.
bool FrameVirtualSize(const ApplicationRecord& application, SIZE& size);

// What the bank step reads of a loaded frame.
FrameBankView FrameBankViewOf(const FrameRecord& frame);

// The window titles of the application's current frame.
void SetFrameWindowTitle(ApplicationRecord& application);
void SetMainWindowTitle(const wchar_t* text);
// The title without the debug additions.
std::wstring FrameWindowTitle(const ApplicationRecord& application);

}  // namespace qvx::player
