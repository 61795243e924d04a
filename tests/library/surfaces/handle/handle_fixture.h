// Two handles holding recording surfaces, with different non-zero origins:
// `self` (40 x 30 at origin 10, 20) and `dest` (50 x 60 at origin 3, 5).
#pragma once

#include <gtest/gtest.h>

#include "qvx/surface_handle.h"
#include "support/recording_surface.h"

namespace qvx::test {

class HandlePair : public ::testing::Test {
 protected:
  HandlePair() {
    self.SetSurfaceImplementation(own);
    dest.SetSurfaceImplementation(other);
    self.SetOrigin(10, 20);
    dest.SetOrigin(3, 5);
    own->result = 5;
    other->result = 6;
    log.clear();
  }

  std::vector<std::string> OperationsOf(const cSurfaceImplementation* receiver) const {
    std::vector<std::string> names;
    for (const RecordedCall& call : log) {
      if (call.receiver == receiver) names.push_back(call.operation);
    }
    return names;
  }

  CallLog log;
  RecordingSurface* own = new RecordingSurface(log, 40, 30);
  RecordingSurface* other = new RecordingSurface(log, 50, 60);
  cSurfaceHandle self;
  cSurfaceHandle dest;
};

}  // namespace qvx::test
