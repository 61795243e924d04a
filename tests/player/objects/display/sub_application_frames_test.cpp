/*
 * Checks how a child application that renders into a surface appears inside the parent's frame:
 * clicks are routed to it by window position, and its surface is copied into the window at its
 * object. SubApplication makes an object and records in g_views a view of the one child the
 * fixture owns; ReadView hands that view to the code under test. Clicks are observed through a
 * substitute event engine, drawing through the window's pixels. The map is global, so it has to be
 * emptied between tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "events/event_engine.h"
#include "objects/display/sub_application_frames.h"
#include "player/objects/object_sprite_fixture.h"
#include "qvx/play_windows.h"
#include "qvx/surface_library.h"
#include "shell/current_application.h"
#include "shell/window_classes.h"

namespace qvx::player {
namespace {

constexpr COLORREF kChildColour = RGB(0x30, 0xC0, 0x50);

// Hand-made objects of kind 9 and what each tells of its child.
std::map<ObjectHeader*, SubApplicationView> g_views;
// Looks the object up by address. An object without a recorded view gives false and leaves view
// untouched.
bool ReadView(ObjectHeader& object, SubApplicationView& view) {
  const auto found = g_views.find(&object);
  if (found == g_views.end()) return false;
  view = found->second;
  return true;
}

class SubApplicationFramesTest : public test::ObjectSpriteFixture {
 protected:
  void SetUp() override {
    ObjectSpriteFixture::SetUp();
    child.subApplicationFlags = kSubApplicationRenderSurface;
    child.currentFrame = &childFrame;
    child.framePlayWindow = test::MakePlayWindowOfSize(40, 30);
    ASSERT_NE(child.framePlayWindow, nullptr);
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn);
    // 40 x 30 equals the rectangle SubApplication gives its objects, so an unscaled copy at (100,
    // 50) ends at pixel (139, 79).
    ASSERT_NE(childSurface.Create(40, 30, prototype), nullptr);
    childSurface.Fill(kChildColour);
    // The window is given the address of a fixture member, which is why TearDown detaches it
    // before the window and the fixture go.
    ASSERT_EQ(AttachWindowSurface(child.framePlayWindow, &childSurface), 1);
  }
  void TearDown() override {
    // The views are keyed by object address and point at this fixture's child, so none may survive
    // into the next test.
    g_views.clear();
    DetachWindowSurface(child.framePlayWindow);
    DestroyPlayWindow(child.framePlayWindow);
    FreeBlock(frame.subApplications);
    ObjectSpriteFixture::TearDown();
  }

  // An object of kind 9 in the slot, over (x, y, 40 x 30) of the window.
  ObjectHeader* SubApplication(std::int32_t slot, std::int32_t x, std::int32_t y, bool running = true) {
    ObjectHeader* object = MakeObject(slot, 0, x, y);
    object->kind = kSubApplicationKind;
    object->width = 40;
    object->height = 30;
    object->displayLeft = x;
    object->displayTop = y;
    object->displayRight = x + 40;
    object->displayBottom = y + 30;
    // The view's size of 20 x 10 differs from the object's 40 x 30, which lets pixel checks tell a
    // kept size from the full surface.
    g_views[object] = SubApplicationView{&child, SIZE{20, 10}, running};
    return object;
  }

  ScopedSubApplicationReader reader{ReadView};
  ApplicationRecord child{};
  FrameRecord childFrame{};
  cSurfaceHandle childSurface;
};

// A click goes to the first running child drawn into the frame whose
// window rectangle holds the point (right and bottom edges outside).
TEST_F(SubApplicationFramesTest, AClickGoesToTheChildUnderThePoint) {
  // The engine sees each forwarded click with the child current.
  struct ClickLog : EventsWithoutLists {
    // The current application is noted during the call, because forwarding restores the previous
    // one before it returns.
    void RaiseMouseClickEvents(UINT message) override { clicks.push_back({message, CurrentApplication()}); }
    std::vector<std::pair<UINT, ApplicationRecord*>> clicks;
  } engine;
  ScopedEventEngine engineInForce(engine);
  SubApplication(0, 100, 50);
  auto click = [&](std::int16_t x, std::int16_t y) {
    // The WORD casts keep the low 16 bits: -5 is packed as 0xFFFB, as Windows packs a negative
    // client coordinate.
    return ForwardClickToSubApplication(*header, WM_RBUTTONDOWN, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  };
  ApplicationRecord* current = CurrentApplication();
  EXPECT_EQ(click(100, 50), 1);
  ASSERT_EQ(engine.clicks.size(), 1u);
  EXPECT_EQ(engine.clicks[0].first, static_cast<UINT>(WM_RBUTTONDOWN));
  EXPECT_EQ(engine.clicks[0].second, &child);
  EXPECT_EQ(click(139, 79), 1);
  EXPECT_EQ(click(140, 60), 0);
  EXPECT_EQ(click(120, 80), 0);
  EXPECT_EQ(click(-5, -5), 0) << "signed coordinates";
  EXPECT_EQ(CurrentApplication(), current) << "the current application is restored";
  EXPECT_EQ(engine.clicks.size(), 2u) << "clicks beside the child are not forwarded";

  // One object was made in this test, so the first entry is its view.
  g_views.begin()->second.running = false;
  EXPECT_EQ(click(110, 60), 0) << "a child that does not run";
  g_views.begin()->second.running = true;
  child.subApplicationFlags = 0;
  EXPECT_EQ(click(110, 60), 0) << "a child in a window of its own";
}

// The listed children are drawn at their objects, then the list is empty.
TEST_F(SubApplicationFramesTest, ListedChildrenAreDrawnIntoTheFrame) {
  ObjectHeader* first = SubApplication(0, 100, 50);
  ObjectHeader* second = SubApplication(1, 10, 150);
  AddSubApplicationToDrawList(frame, first);
  AddSubApplicationToDrawList(frame, second);
  AddSubApplicationToDrawList(frame, first);
  EXPECT_EQ(frame.subApplicationCount, 2) << "listed once";
  RemoveSubApplicationFromDrawList(frame, second);
  DrawSubApplicationFrames(application, frame);
  EXPECT_EQ(frame.subApplicationCount, 0);
  EXPECT_EQ(Pixel(100, 50), kChildColour);
  EXPECT_EQ(Pixel(139, 79), kChildColour);
  EXPECT_NE(Pixel(140, 79), kChildColour);
  EXPECT_NE(Pixel(15, 155), kChildColour) << "taken off the list";

  // A fixed display size draws only that much of the child's surface.
  child.subApplicationFlags |= kSubApplicationKeepSize;
  // Blanks the earlier drawing, so the child's colour found below comes from the second pass.
  surface.Fill(0);
  // Drawing emptied the list, so the object has to be listed again.
  AddSubApplicationToDrawList(frame, second);
  DrawSubApplicationFrames(application, frame);
  EXPECT_EQ(Pixel(10, 150), kChildColour);
  // The last pixel of the 20 x 10 area: 10 + 20 - 1 = 29 and 150 + 10 - 1 = 159.
  EXPECT_EQ(Pixel(29, 159), kChildColour);
  EXPECT_NE(Pixel(30, 150), kChildColour);
  EXPECT_NE(Pixel(10, 160), kChildColour);
}

}  // namespace
}  // namespace qvx::player
