// Steps of the program whose work is built later: the play window's
// largest client size. Each answers as the program does when that work has
// nothing to do; an entry leaves this file when its work lands.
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

// The largest client size of a play window, which full screen grows with
// the screen: the library keeps it but offers no call to set it yet, so
// it stays as the window was made.
void SetPlayWindowClientSize(PlayWindow* window, std::int32_t width, std::int32_t height);

}  // namespace qvx::player
