// The special object's global-value suite of qvxeventsbench.
#pragma once

void GlobalValueForms();
