// The display mode and the surface prototype chosen when an application
// opens: the command line's forced mode, else the application's, asked of
// the library with a display driver first when wanted, then without.
#pragma once

#include <cstdint>
#include <functional>

#include "qvx/application_record.h"

namespace qvx::player {

// The mode word the application asks for.
std::uint32_t ComputeDisplayModeFlags(const ApplicationRecord& application);

// How the library answers a mode request: the mode word now in force.
using ModeRequest = std::function<std::uint32_t(std::uint32_t mode)>;

struct DisplayModeChoice {
  std::uint32_t mode;  // the word in force
  std::uint16_t depthMode;  // in use: never 0, 2 or 5
};

// Asks for the application's mode through `request`, falling back from a
// display driver to the plain surfaces, and from a screen that is not 8-bit
// to the 8-bit mode an application asks for.
DisplayModeChoice ChooseDisplayMode(const ApplicationRecord& application, const ModeRequest& request);

// At the opening of an application, once per process: chooses the mode
// through the library's application object and sets the vertical-blank
// option. Returns 0.
std::int32_t SetDisplayMode(const ApplicationRecord& application);

// The application's display depth in bits and its surface prototype; true
// when the library has that prototype.
bool PrepareSurfacePrototype(ApplicationRecord& application);

}  // namespace qvx::player
