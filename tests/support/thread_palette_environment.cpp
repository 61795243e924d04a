#include "support/thread_palette_environment.h"

// Declared here without the library's headers: this support code serves
// programs that link the library's objects and programs that import the
// DLL, and a plain reference resolves against both.
struct SharedPalette;
extern "C" SharedPalette* CaptureSystemPalette();
extern "C" void DetachPaletteThread();

namespace qvx::test {

namespace {

class ThreadPaletteEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { CaptureSystemPalette(); }
  void TearDown() override { DetachPaletteThread(); }
};

}  // namespace

::testing::Environment* NewThreadPaletteEnvironment() { return new ThreadPaletteEnvironment; }

}  // namespace qvx::test
