// Selections set as a whole: emptied, reduced to one object, and the OR
// groups' bookkeeping, which marks what each alternative selected and makes
// the marked objects the selection of the actions.
#pragma once

#include <cstdint>

#include "qvx/run_header.h"

namespace qvx::player {

// Every member of the qualifier list not yet touched in this event selects
// nothing.
void ResetUntouchedMembers(RunHeader& header, std::int16_t reference);
// The list's ObjectInfo, or every member of its qualifier, selects nothing;
// then the object becomes the only selected object of its own ObjectInfo.
void SelectOnlyObject(RunHeader& header, std::int16_t reference, ObjectHeader& object);
// Every ObjectInfo of the active kind (2) selects nothing, and the kind
// counts as reset.
void ClearActiveSelections(RunHeader& header);
// Every ObjectInfo selects nothing, and every kind counts as reset.
void ClearAllSelections(RunHeader& header);

// After an alternative of an OR group: the OR mark of every object selected
// in this event is set (the marks of an ObjectInfo are cleared the first
// time it is met in the group, whose OR counter it then keeps).
void MarkSelectedObjects(RunHeader& header);
// The objects marked in the group become the selection, in instance order,
// of their ObjectInfo, stamped for this event. The selected counts stay
// as the last alternative left them.
void SelectMarkedObjects(RunHeader& header);

}  // namespace qvx::player
