// What a running application keeps from its start to its end besides its
// frames: the players' controls and names, their lives and scores, and the
// global values and strings. A sub-application may share each with its
// parent; a shared table is the parent's own.
#pragma once

#include "qvx/application_record.h"

namespace qvx::player {

// Sets up the application's tables afresh from its header and its global
// values and strings chunks (at its start and restart, and when a
// sub-application's frame is read).
void InitApplicationRunState(ApplicationRecord& application);

// The application stops sharing lives, scores and global values and
// strings with its parent; true when it shared any.
bool StopSharingRunState(ApplicationRecord& application);

// Frees the run-state tables the application does not share with its
// parent, and with `all` the global values' and strings' chunk blocks too.
void FreeRunStateTables(ApplicationRecord& application, bool all);

}  // namespace qvx::player
