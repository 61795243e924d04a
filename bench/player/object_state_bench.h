// The object state suite of qvxeventsbench.
#pragma once

void ObjectStateActions();
