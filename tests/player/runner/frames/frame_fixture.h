// Applications whose frames the tests write in full, opened through the
// program's loader, with their frames loaded by the frame loader.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "player/runner/banks/banks_fixture.h"
#include "runner/frames/frame_loader.h"
#include "shell/current_application.h"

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
    // Only those a test has not closed itself are still records.
    for (std::int32_t i = 0; i < OpenApplicationCount(); ++i) {
      ApplicationRecord* application = OpenApplicationAt(i);
      if (std::find(opened_.begin(), opened_.end(), application) == opened_.end()) continue;
      if (application->currentFrame) FreeFrame(*application, application->currentFrame);
    }
  }

  // A frame with every sub-chunk the loader reads.
  void WriteEverySubChunk() {
    frame.background = RGB(1, 2, 3);
    frame.flags = kFrameTitleShowsName;
    frame.name = L"Hall";
    frame.text = L"Some text";
    frame.palette = tools::RampPalette();
    frame.virtualRect = RECT{0, 0, 1600, 1200};
    frame.instances = std::vector{Instance(7, 10), Instance(3, 11, 1)};
    frame.layers = {{L"Back", 0x11, 0.5f, 1.0f, 1, 0}, {L"Front", 0x10, 1.0f, 1.0f, 1, 1}};
    frame.fadeIn = tools::TransitionSpec{};
    frame.fadeOut = tools::TransitionSpec{2, 250, RGB(9, 9, 9), L"Wipes", {1, 2, 3}};
    tools::EventsHeaderSpec events;
    events.maximumObjects = 450;
    events.objectInfoCount = 12;
    events.players = 2;
    events.conditionCounts = {};
    events.qualifiers = {{0x8001, 2}, {0x8003, 7}};
    frame.events = events;
    frame.seed = 77;
    frame.movementTimeMultiplier = 3;
    frame.layerEffects =
        tools::EncodeLayerEffects({{1, 64, 0, 0, 0}, {kInkEffectFromBank, 0, 0, 0, 0}}, {{}, {5}});
    frame.frameEffect = std::vector<std::uint8_t>(8, 0);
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
