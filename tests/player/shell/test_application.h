// A fake application for the state machine: a record with a library
// application object stand-in, a frame rate and a place in the list of
// current applications, put back as it was afterwards.
#pragma once

#include <gtest/gtest.h>

#include "player/shell/test_window.h"
#include "qvx/application_record.h"
#include "shell/current_application.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "support/fake_frame_run.h"
#include "support/fake_platform.h"

namespace qvx::test {

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    application.mediaApp = reinterpret_cast<MediaApp*>(&mediaAppStandIn_);
    application.frameWindow = frameWindow_.handle;
    application.header.frameRate = 50;
    application.currentFrameIndex = -1;
    player::Options() = player::ProgramOptions{};
  }
  ~ApplicationTest() override {
    player::SetCurrentApplication(nullptr);
    player::Options() = player::ProgramOptions{};
    player::Globals().mainWindow = nullptr;
  }

  FakePlatform platform;
  FakeFrameRun run;
  TestWindow frameWindow_{L"QvxTestFrameWindow"};
  ApplicationRecord application{};

 private:
  int mediaAppStandIn_ = 0;
};

}  // namespace qvx::test
