// A written application whose one frame holds backdrop items on layers,
// opened as the program opens it and entered (software display): the
// layers' routines then work on a real frame, play window and planes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "objects/display/shape_record.h"
#include "player/program_environment.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/play_windows.h"
#include "qvx/playfield_planes.h"
#include "qvx/surface_handle.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "shell/application_run.h"

namespace qvx::test {

// Builds an application description in memory, writes it to a temporary file, then opens and steps
// it so that tests can inspect a live frame. The free functions make the backdrop definitions that
// go into `spec`, and the fixture's constructor supplies a window, one frame and two layers. A
// test fills in definitions and banks, calls SetItems, then Start. Changes to `spec` after Start
// do not reach the running application. The accessors dereference that application, so they need a
// Start that succeeded.
inline constexpr COLORREF kLayerBackground = RGB(0x20, 0x40, 0x60);

// An item of the frame: a definition's instance at a place on a layer.
struct FrameItem {
  // The handle given to the definition, not its position in `spec.definitions`.
  std::uint16_t definition;
  std::int32_t x;
  std::int32_t y;
  std::uint16_t layer = 0;
};

inline ::ShapeRecord SolidRectangle(COLORREF fill, std::uint16_t border = 0, COLORREF borderColour = 0) {
  ::ShapeRecord shape{};
  shape.borderSize = border;
  shape.borderColour = borderColour;
  shape.shape = player::kShapeRectangle;
  shape.fillType = player::kFillSolid;
  shape.fill = fill;
  return shape;
}

inline tools::BackdropPropertiesSpec Head(std::int32_t width, std::int32_t height, std::uint16_t obstacle = 0,
                                          std::uint16_t box = 1) {
  tools::BackdropPropertiesSpec head;
  head.obstacleType = obstacle;
  head.boxCollision = box;
  head.width = width;
  head.height = height;
  return head;
}

// `properties` must already be encoded for `kind`. The two helpers below keep the pairs matched:
// kKindBackdrop with a shape, kKindQuickBackdrop with an image number.
inline tools::DefinitionSpec BackdropDefinition(std::uint16_t handle, std::uint16_t kind,
                                                std::vector<std::uint8_t> properties, std::uint32_t ink) {
  tools::DefinitionSpec definition;
  definition.handle = handle;
  definition.kind = kind;
  definition.inkEffect = ink;
  definition.properties = std::move(properties);
  return definition;
}
inline tools::DefinitionSpec ShapeDefinition(std::uint16_t handle, const ::ShapeRecord& shape,
                                             const tools::BackdropPropertiesSpec& head, std::uint32_t ink = 0) {
  return BackdropDefinition(handle, kKindBackdrop, tools::EncodeBackdropProperties(head, shape), ink);
}
// `image` counts from 0 in `spec.banks.images`, so 1 means the second image there.
inline tools::DefinitionSpec ImageDefinition(std::uint16_t handle, std::uint16_t image,
                                             const tools::BackdropPropertiesSpec& head, std::uint32_t ink = 0) {
  return BackdropDefinition(handle, kKindQuickBackdrop, tools::EncodeQuickBackdropProperties(head, image), ink);
}

class LayerFrameFixture : public ProgramEnvironment {
 protected:
  // The window is smaller than the 640 x 480 frame, which leaves room to scroll and to place items
  // out of view. Scrolled to (400, 250), frame point (500, 300) appears at (100, 50).
  static constexpr std::int32_t kWindowWidth = 320;
  static constexpr std::int32_t kWindowHeight = 240;

  LayerFrameFixture() {
    platform.stepPerRead = 5;
    spec.width = tools::StringWidth::Wide;
    spec.header.graphicMode = kMode32Bit;
    spec.header.windowWidth = kWindowWidth;
    spec.header.windowHeight = kWindowHeight;
    spec.header.frameRate = 50;
    tools::FrameSpec frame;
    frame.width = 640;
    frame.height = 480;
    frame.background = kLayerBackground;
    frame.virtualRect = RECT{0, 0, 640, 480};
    frame.events = tools::EventsHeaderSpec{};
    frame.layers = {tools::LayerSpec{}, tools::LayerSpec{}};
    // The frame is copied here, so later changes must go through FrameSpec().
    spec.frames = {frame};
  }
  ~LayerFrameFixture() override {
    // Objects made by hand leave the run before it ends. Each slot is cleared while the object's
    // number can still be read, and no slot is left pointing at a freed block.
    for (ObjectHeader* object : objects_) {
      Run().objects[object->number] = ObjectSlot{};
      --Run().liveObjects;
      FreeBlock(object);
    }
    // Null when Start was not called or the application failed to open.
    if (!application) return;
    player::EndApplicationRun(*application);
    player::CloseApplication(application);
  }

  tools::FrameSpec& FrameSpec() { return spec.frames.front(); }

  // The items, sorted by layer, with each layer's range.
  void SetItems(const std::vector<FrameItem>& items) {
    std::vector<FrameItem> sorted = items;
    // A layer names its items by a first index and a count, so they must lie together. The stable
    // sort keeps the given order within a layer, on which z-order depends. Indexes into the
    // frame's instances follow this sorted order, not the caller's.
    std::stable_sort(sorted.begin(), sorted.end(), [](const FrameItem& a, const FrameItem& b) { return a.layer < b.layer; });
    std::vector<tools::StoredFrameInstance> instances;
    // Starting from zero lets SetItems be called again, as when a test replaces the items its
    // constructor set.
    for (tools::LayerSpec& layer : FrameSpec().layers) layer.backdropCount = layer.firstBackdrop = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const FrameItem& item = sorted[i];
      tools::StoredFrameInstance instance{};
      // Numbers start at 1 while indexes start at 0: the item at index 1 has number 2.
      instance.number = static_cast<std::uint16_t>(i + 1);
      instance.definitionHandle = item.definition;
      instance.x = item.x;
      instance.y = item.y;
      instance.layer = item.layer;
      instances.push_back(instance);
      tools::LayerSpec& layer = FrameSpec().layers.at(item.layer);
      // Only a layer's first item sets the start. Items on layers 0, 1, 1 give layer 0 start 0 and
      // count 1, and layer 1 start 1 and count 2.
      if (layer.backdropCount++ == 0) layer.firstBackdrop = static_cast<std::uint32_t>(i);
    }
    FrameSpec().instances = instances;
  }

  // Writes, opens and enters the frame.
  void Start() {
    file = std::make_unique<TempFile>(tools::WriteApplication(spec).bytes());
    application = OpenAsTheProgram(file->path());
    // A failed ASSERT leaves only Start itself, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test too.
    ASSERT_NE(application, nullptr);
    ASSERT_EQ(player::BeginApplicationRun(*application), 1);
    ASSERT_EQ(player::StepApplication(*application, false), 1);
    ASSERT_NE(application->currentFrame, nullptr);
    ASSERT_NE(application->currentFrame->runHeader, nullptr);
  }

  RunHeader& Run() { return *application->currentFrame->runHeader; }
  FrameRecord& Frame() { return *application->currentFrame; }
  PlayWindow* Window() { return application->framePlayWindow; }
  cSurfaceHandle& Surface() { return *GetWindowSurface(Window(), 0); }

  COLORREF Pixel(std::int32_t x, std::int32_t y) {
    std::uint8_t red = 0, green = 0, blue = 0;
    // CLR_INVALID has its top byte set, which RGB never does, so a failed read cannot equal a real
    // colour.
    if (!Surface().GetPixelRGB(x, y, &red, &green, &blue)) return CLR_INVALID;
    return RGB(red, green, blue);
  }
  // The last argument picks the plane, 0 for obstacles and 1 for platforms. Coordinates are the
  // window's, even when the planes cover the whole frame.
  bool Obstacle(std::int32_t x, std::int32_t y) { return TestPlayfieldPoint(Window(), x, y, 0) != 0; }
  bool Platform(std::int32_t x, std::int32_t y) { return TestPlayfieldPoint(Window(), x, y, 1) != 0; }

  // An object of the run made by hand in the slot, without parts, or with
  // the motion and sprite parts (showing `image`) for kObjectHasSprite.
  // `display` and `firstDisplay` are its display routines.
  ObjectHeader* AddObject(std::int32_t slot, std::int32_t x, std::int32_t y, std::uint32_t flags = 0,
                          std::int32_t layer = 0, std::int32_t image = 0) {
    const bool parts = flags & kObjectHasSprite;
    // The parts share one block: header, then motion, then sprite. The sprite's byte offset is
    // stored in the motion part below.
    const std::size_t spriteAt = sizeof(ObjectHeader) + sizeof(ObjectMotion);
    const std::size_t size = parts ? spriteAt + sizeof(ObjectSprite) : sizeof(ObjectHeader);
    ObjectHeader* object = nullptr;
    if (!AllocateBlock(size, object)) return nullptr;
    object->number = static_cast<std::int16_t>(slot);
    object->recordSize = static_cast<std::int32_t>(size);
    object->runHeader = &Run();
    object->self = object;
    object->kind = kKindActive;
    object->creationNumber = 1;
    object->flags = flags;
    object->x = x;
    object->y = y;
    object->layer = layer;
    object->redrawLink = -1;
    if (parts) {
      ObjectMotion* motion = MotionOf(object);
      motion->spriteOffset = static_cast<std::int32_t>(spriteAt);
      motion->image = image;
    }
    // The slot is overwritten unchecked, so it must be free and within the run's table.
    Run().objects[slot].object = object;
    ++Run().liveObjects;
    objects_.push_back(object);
    return object;
  }

  tools::ApplicationSpec spec;
  std::unique_ptr<TempFile> file;
  ApplicationRecord* application = nullptr;

 private:
  // The fixture owns these blocks and frees them in its destructor; a test must not free one
  // itself.
  std::vector<ObjectHeader*> objects_;
};

// Colours the layer tests paint with.
inline constexpr COLORREF kRed = RGB(0xF0, 0x10, 0x10);
// None of these colours equals kLayerBackground, so a pixel read tells a painted item from bare
// background.
inline constexpr COLORREF kBlue = RGB(0x10, 0x10, 0xF0);
inline constexpr COLORREF kGreen = RGB(0x10, 0xF0, 0x10);

}  // namespace qvx::test
