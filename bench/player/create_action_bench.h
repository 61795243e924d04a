// The create object's action end to end, in qvxobjectsbench.
#pragma once

void CreateActionFigures();
