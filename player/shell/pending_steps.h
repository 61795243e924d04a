// Steps of the program whose work is built later: the host services, the
// modeless dialogs' messages, the position actions' file name, objects'
// image replacement, a text object's creation flags and the play window's
// largest client size. Each answers as
// the program does when that work has nothing to do, or refuses where it
// cannot go on; an entry leaves this file when its work lands.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/frame_instance.h"
#include "qvx/run_header.h"
#include "runner/frames/frame_record.h"

struct LayerZone;
struct PlayWindow;

namespace qvx::player {

// Start-up.
void FillHostServices();

// The message pump.
bool DispatchModelessDialogMessage(MSG& message);

// Positions: the file name that the storyboard's save and load actions
// give (null: none, so the user is asked).
const wchar_t* PositionFileOfAction(RunHeader& header);

// Objects' images: a colour of the object's definition replaced by another
// in every image, and an image of an animation replaced by one loaded from
// a file; nothing is replaced until the object state's image work lands.
void ReplaceDefinitionColor(ObjectHeader& object, COLORREF first, COLORREF second);
struct AnimationImageReplacement {
  const wchar_t* fileName;
  std::int32_t animation;
  std::int32_t direction;
  std::int32_t frame;
  std::int32_t hotSpotX;  // 100000: the image's centre, 110000: its far edge
  std::int32_t hotSpotY;
  std::int32_t actionPointX;
  std::int32_t actionPointY;
  COLORREF transparent;
};
void ReplaceAnimationImage(ObjectHeader& object, const AnimationImageReplacement& replacement);

// Objects: the creation flags a text object keeps in its own fields (no
// text object is made until the built-in kinds' record lands, so none
// keeps its own text: 0).
std::uint8_t TextObjectCreationFlags(const ObjectHeader& object);

// Score and lives objects: a player's score (kind 5) or lives (kind 6)
// shown by that player's objects of the kind. No such object exists until
// the score, lives and counter objects land, so nothing is shown.
void UpdatePlayerCounters(RunHeader& header, std::int32_t player, std::int16_t kind, std::int32_t value);

// Teardown.

// The largest client size of a play window, which full screen grows with
// the screen: the library keeps it but offers no call to set it yet, so
// it stays as the window was made.
void SetPlayWindowClientSize(PlayWindow* window, std::int32_t width, std::int32_t height);

}  // namespace qvx::player
