// Registers the test program's main thread with the palette services for
// the whole run, as the library's thread attach does, so that 8-bit
// surfaces made by any test find the thread's palette.
#pragma once

#include <gtest/gtest.h>

namespace qvx::test {

::testing::Environment* NewThreadPaletteEnvironment();

}  // namespace qvx::test
