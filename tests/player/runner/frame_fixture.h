// Applications whose frames the tests write in full, opened through the
// program's loader, with their frames loaded by the frame loader.
#pragma once

#include <cstdint>
#include <vector>

#include "player/runner/banks_fixture.h"
#include "runner/frame_loader.h"

namespace qvx::player {

inline tools::StoredFrameInstance Instance(std::uint16_t number, std::uint16_t handle, std::uint16_t layer = 0,
                                           std::uint16_t parentType = 0) {
  return tools::StoredFrameInstance{number, handle, number * 10, number * 20, parentType, 0, layer, 0};
}

// A backdrop definition whose items are obstacles of the given type.
inline tools::DefinitionSpec Backdrop(std::uint16_t handle, std::uint16_t obstacleType) {
  std::vector<std::uint8_t> block(32, 0);
  block[4] = static_cast<std::uint8_t>(obstacleType);
  tools::DefinitionSpec definition;
  definition.handle = handle;
  definition.kind = kKindBackdrop;
  definition.properties = block;
  return definition;
}

class FrameTest : public BanksTest {
 protected:
  FrameTest() {
    spec.definitions = {Active(10, {}), Active(11, {})};
    frame.width = 800;
    frame.height = 600;
  }
  ~FrameTest() override {
    for (ApplicationRecord* application : opened_) {
      if (application->currentFrame) FreeFrame(*application, application->currentFrame);
    }
  }

  // Writes `spec` with `frame` as its first frame and opens it.
  ApplicationRecord* OpenWithFrame() {
    spec.frames = {frame};
    ApplicationRecord* application = Open(spec);
    if (application) opened_.push_back(application);
    return application;
  }

  // Opens the application and loads its first frame.
  FrameRecord* LoadFirstFrame() {
    ApplicationRecord* application = OpenWithFrame();
    return application ? qvx::player::LoadFrame(*application, 0) : nullptr;
  }

  tools::ApplicationSpec spec;
  tools::FrameSpec frame;

 private:
  std::vector<ApplicationRecord*> opened_;
};

}  // namespace qvx::player
