// LumbrixCA loaded as the runtime loads it, in a frame whose play window has
// a display size (the stand-in library answers for it), with engines in the
// frame and an application window whose client area the tests size.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstddef>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "nodes/camera/camera_run_data.h"
#include "qvx/application_record.h"
#include "support/fake_play_window.h"

namespace qvx::test {

using nodes::camera::CameraRunData;

class CameraTest : public ::testing::Test {
 protected:
  CameraTest();
  ~CameraTest() override;
  void SetUp() override;

  static std::vector<std::byte> EditData() { return NodeHarness::EditData(136, 1); }
  ObjectHeader* NewCamera(std::int32_t x = 0, std::int32_t y = 0) { return harness_.Create(EditData(), x, y); }
  // A camera added to the engine and its stack by "Add to Lumbrix Engine
  // (%0) stack", with the engine's record of it forgotten.
  ObjectHeader* AddedCamera(FakeEngine& engine);
  static CameraRunData& Camera(ObjectHeader* node) { return nodes::camera::CameraOf(node); }

  // The application's window, its client area sized; the stretch flag.
  void SetClientSize(int width, int height);
  void SetStretched(bool stretched);

  // Actions.
  static constexpr int kAddToStack = 0;
  static constexpr int kInsertInStack = 1;
  static constexpr int kRemoveFromStackAt = 2;
  static constexpr int kRemoveAllFromStack = 3;

  FakePlayWindow window_{640, 480};
  ApplicationRecord application_{};
  HWND clientWindow_ = nullptr;
  NodeHarness harness_;
};

}  // namespace qvx::test
