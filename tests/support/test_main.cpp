// Test entry shared by every test program.
#include <gtest/gtest.h>

#include "support/thread_palette_environment.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(qvx::test::NewThreadPaletteEnvironment());
  return RUN_ALL_TESTS();
}
