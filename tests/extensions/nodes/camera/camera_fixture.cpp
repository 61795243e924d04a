/*
 * Sets up the frame the camera tests run in: the runtime's run header is pointed at the fixture's
 * play window and application record, and a real window supplies the client area. WS_POPUP gives
 * it no border or caption, so SetClientSize can ask for a client size directly.
 */
#include "extensions/nodes/camera/camera_fixture.h"

namespace qvx::test {

CameraTest::CameraTest() : harness_("LumbrixCA", kRequestAddOrUpdateCameraNode, offsetof(CameraRunData, handle)) {
  RunHeader& frame = harness_.runtime().runHeader();
  frame.framePlayWindow = reinterpret_cast<PlayWindow*>(&window_);
  frame.application = &application_;
  clientWindow_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
  frame.frameWindow = clientWindow_;
}

CameraTest::~CameraTest() {
  if (clientWindow_ != nullptr) DestroyWindow(clientWindow_);
}

void CameraTest::SetUp() {
  ASSERT_TRUE(harness_.loaded()) << "LumbrixCA.zpx";
  ASSERT_NE(clientWindow_, nullptr);
}

ObjectHeader* CameraTest::AddedCamera(FakeEngine& engine) {
  ObjectHeader* node = NewCamera();
  harness_.Act(kAddToStack, node, {engine.object()});
  // Drops the calls made while adding, so a test that checks engine.calls counts only its own.
  engine.Forget();
  return node;
}

void CameraTest::SetClientSize(int width, int height) {
  SetWindowPos(clientWindow_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  RECT client{};
  GetClientRect(clientWindow_, &client);
  ASSERT_EQ(client.right, width);
  ASSERT_EQ(client.bottom, height);
}

void CameraTest::SetStretched(bool stretched) {
  application_.header.flags1 = stretched ? kHeaderStretchedWindow : 0;
}

}  // namespace qvx::test
