// The special object's suites of qvxeventsbench.
#pragma once

void SpecialObject();
