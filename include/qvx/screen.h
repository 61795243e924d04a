// The rectangle that all monitors together cover.
#pragma once

#include <windows.h>

#include "qvx/abi.h"

QVXS2_API void GetVirtualScreenRect(RECT* out);
