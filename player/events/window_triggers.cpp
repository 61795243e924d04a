#include "events/window_triggers.h"

namespace qvx::player {

// No frame prepares event lists until the event engine reads them, so
// there is no list to raise and nothing can cancel.

bool RaiseMenuCommandEvent(std::uint16_t, std::uint16_t) { return false; }

bool RaiseCloseRequestEvent() { return false; }

}  // namespace qvx::player
