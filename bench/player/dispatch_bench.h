// The selection and dispatch suites of qvxeventsbench.
#pragma once

void SelectionAndDispatch();
