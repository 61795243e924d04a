// The comparison suite of qvxeventsbench.
#pragma once

void CommonComparisons();
