#include "events/event_state.h"

#include "events/expressions/temporary_strings.h"

namespace qvx::player {

void FreeEventState(EventState& state) { FreeTemporaryPool(state); }

}  // namespace qvx::player
