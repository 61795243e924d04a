// The storyboard's tests share a running frame of 640 x 480 shown through
// a 320 x 240 window, whose run header confines centring to the virtual
// area, inside an application of its own.
#pragma once

#include "player/events/system/system_fixture.h"
#include "qvx/application_record.h"
#include "qvx/memory.h"
#include "runner/frames/frame_record.h"

namespace qvx::test {

class StoryboardFixture : public SystemFixture {
 protected:
  static constexpr std::int16_t kStoryboard = -3;

  StoryboardFixture() {
    header.application = &application;
    header.frame = &frame;
    frame.width = 640;
    frame.height = 480;
    frame.displayWidth = 320;
    frame.displayHeight = 240;
    frame.virtualRect = {0, 0, 640, 480};
    State().clientWidth = 320;
    State().clientHeight = 240;
    State().flags = player::kRunCreated;
    State().destructionRect = {-480, -300, 640 + 480, 480 + 300};
  }
  ~StoryboardFixture() override {
    FreeBlock(State().positionFileName);
    header.application = nullptr;
    header.frame = nullptr;
  }

  // Storyboard action n with its parameters.
  void Perform(std::int16_t number, std::vector<tools::ParameterSpec> parameters = {}) {
    SystemFixture::Act(tools::Record(kStoryboard, number, std::move(parameters)));
  }
  static tools::ParameterSpec Number(std::int32_t value) {
    return tools::ExpressionParameter(22, tools::Tokens().Integer(value));
  }
  static tools::ParameterSpec Text(const std::wstring& text) {
    return tools::ExpressionParameter(45, tools::Tokens().String(text));
  }
  std::int32_t Integer(std::int16_t number) { return IntegerExpression(kStoryboard, number); }
  // The end request and its parameter.
  std::pair<std::int32_t, std::int32_t> Request() const { return {header.endRequest, header.state->endParameter}; }

  ApplicationRecord application{};
  FrameRecord frame{};
};

}  // namespace qvx::test
