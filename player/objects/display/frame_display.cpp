#include "objects/display/frame_display.h"

#include "objects/object_sprites.h"
#include "qvx/play_windows.h"
#include "qvx/sprites.h"
#include "runner/header/run_header_state.h"
#include "shell/pending_steps.h"

namespace qvx::player {

// Software display: the sprites are drawn into the window surface and the
// library copies what changed to the window. A display driver renders into
// the frame surface between the driver's rendering brackets instead.
void UpdateFrameDisplay(RunHeader& header) {
  RunHeaderState& state = *header.state;
  if (state.redrawFlags) {
    state.windowUpdated = 0;
    return;
  }
  PlayWindow* window = header.framePlayWindow;
  EraseSprites(window);
  RestoreRedrawListBackgrounds(header);
  SaveRedrawListBackgrounds(header);
  ApplySpriteChanges(window);
  DrawRedrawList(header);
  DrawSprites(window);
  // The frame's first picture stays off the screen until it is complete.
  if (state.windowUpdated) {
    UpdatePlayWindow(window);
  } else {
    state.windowUpdated = 1;
  }
}

}  // namespace qvx::player
