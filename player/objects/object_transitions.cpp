#include "objects/object_transitions.h"

namespace qvx::player {

bool StartObjectTransition(ObjectHeader&, std::int32_t) { return false; }

bool ObjectTransitionRunning(const void*) { return false; }

void EndObjectTransition(void*& transition) { transition = nullptr; }

Word StepObjectTransition(ObjectHeader&, std::int32_t, Word) { return 0; }

}  // namespace qvx::player
