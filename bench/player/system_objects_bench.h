// The system objects' suites of qvxeventsbench.
#pragma once

void SystemObjects();
