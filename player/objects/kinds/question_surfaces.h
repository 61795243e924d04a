// Where the question's box is drawn: window surface 0 in software display;
// with a display driver the frame's picture is its effect surface, which a
// temporary render surface of the driver carries under the box (the
// frame's ink effect applied), centred on the screen in full screen.
#pragma once

#include <windows.h>

#include "qvx/play_windows.h"
#include "qvx/run_header.h"
#include "qvx/surface_handle.h"

namespace qvx::player {

class QuestionSurfaces {
 public:
  QuestionSurfaces(RunHeader& header, PlayWindow* window);
  ~QuestionSurfaces();
  QuestionSurfaces(const QuestionSurfaces&) = delete;
  QuestionSurfaces& operator=(const QuestionSurfaces&) = delete;

  // False when a surface the display needs is missing.
  bool ready() const { return ready_; }
  // The surface to draw the box on, the frame's picture under it; null
  // when there is none.
  cSurfaceHandle* Begin();
  void End();
  // Puts the frame's picture back where the box was (display driver only:
  // software display restores the saved background).
  void Restore();

 private:
  RunHeader& header_;
  cSurfaceHandle* window_ = nullptr;
  cSurfaceHandle* effect_ = nullptr;
  cSurfaceHandle* temporary_ = nullptr;
  POINT offset_{0, 0};
  bool driver_ = false;
  bool ready_ = false;
};

}  // namespace qvx::player
