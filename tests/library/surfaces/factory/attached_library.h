// A test that runs with the surface library attached to its thread, as the
// library's entry point attaches it, and detached again afterwards. The
// feature word that attach detects is put back.
#pragma once

#include <gtest/gtest.h>

#include "qvx/surface_library.h"
#include "surfaces/factory/processor_features.h"

namespace qvx::test {

class AttachedLibrary : public ::testing::Test {
 protected:
  AttachedLibrary() : savedFeatures_(lib::ProcessorFeatureWord()) { AttachSurfaceLibrary(); }
  ~AttachedLibrary() override {
    DetachSurfaceLibraryThread();
    lib::SetProcessorFeatureWord(savedFeatures_);
  }

 private:
  std::uint32_t savedFeatures_;
};

}  // namespace qvx::test
