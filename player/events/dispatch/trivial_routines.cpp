/*
 * Gives fixed answers without reading header or record; the type of the table's entries picks the
 * overload stored.
 */
#include "events/dispatch/trivial_routines.h"

namespace qvx::player {

bool AlwaysTrue(RunHeader&, std::byte*, Word) { return true; }
bool AlwaysTrue(RunHeader&, std::byte*) { return true; }
bool AlwaysFalse(RunHeader&, std::byte*, Word) { return false; }
bool AlwaysFalse(RunHeader&, std::byte*) { return false; }
void DoNothing(RunHeader&, std::byte*) {}

}  // namespace qvx::player
