// A running frame with a play window over a memory surface, and objects
// made by hand with the parts the flags ask for, as creation lays them out:
// what the sprite side needs without the creation code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "player/runner/header/run_header_fixture.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "runner/header/run_header_state.h"

namespace qvx::test {

class ObjectSpriteFixture : public RunHeaderFixture {
 protected:
  static constexpr std::int32_t kWidth = 320;
  static constexpr std::int32_t kHeight = 240;

  void SetUp() override {
    MakeFramePlayWindow(kWidth, kHeight);
    ControlPlayWindow(Window(), kControlNewSpritePool, 0, 64);
    cSurfaceHandle* prototype = nullptr;
    ASSERT_TRUE(GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn));
    ASSERT_NE(surface.Create(kWidth, kHeight, prototype), nullptr);
    // A new memory surface holds whatever its block held before: an earlier
    // test's pixels would answer for what this one never drew.
    ASSERT_TRUE(surface.FillRect(0, 0, kWidth, kHeight, 0));
    ASSERT_EQ(AttachWindowSurface(Window(), &surface), 1);
    header = &MakeRunHeader();
    State(*header).lastCycleDuration = 20;
  }
  void TearDown() override {
    FreeObjects();
    if (Window()) DetachWindowSurface(Window());
  }

  // Every sprite and object goes; the redraw list is empty.
  void FreeObjects() {
    if (Window()) DeleteAllSprites(Window());
    if (!header) return;
    for (std::int32_t slot = 0; slot < header->objectCapacity; ++slot) {
      if (ObjectHeader* object = header->objects[slot].object) FreeBlock(object);
      header->objects[slot] = ObjectSlot{};
    }
    header->liveObjects = 0;
    State(*header).redrawLists[0] = State(*header).redrawLists[1] = player::kEmptyRedrawList;
  }

  PlayWindow* Window() { return application.framePlayWindow; }

  // An object in that slot at (x, y), 16 x 8 with its hot spot at its
  // top-left corner, on layer 1, with a sprite part and the motion part,
  // plus an animation part with kObjectHasAnimations.
  ObjectHeader* MakeObject(std::int32_t slot, std::uint32_t flags, std::int32_t x = 40, std::int32_t y = 30) {
    flags |= kObjectHasSprite;
    std::size_t size = sizeof(ObjectHeader) + sizeof(ObjectMotion);
    if (flags & kObjectHasAnimations) size += kObjectAnimationBytes;
    const std::size_t spriteAt = size;
    size += sizeof(ObjectSprite);
    ObjectHeader* object = nullptr;
    if (!AllocateBlock(size, object)) return nullptr;
    object->number = static_cast<std::int16_t>(slot);
    object->recordSize = static_cast<std::int32_t>(size);
    object->runHeader = header;
    object->self = object;
    object->kind = kKindActive;
    object->creationNumber = static_cast<std::uint16_t>(slot + 1);
    object->flags = flags;
    object->x = x;
    object->y = y;
    object->width = 16;
    object->height = 8;
    object->layer = 1;
    object->redrawLink = -1;
    ObjectMotion* motion = MotionOf(object);
    motion->spriteOffset = static_cast<std::int32_t>(spriteAt);
    motion->movementType = -1;
    motion->scaleX = motion->scaleY = 1.0f;
    ObjectSprite* part = SpriteOf(object);
    part->layer = 1;
    part->visibility = kVisibleFlashPhase;
    header->objects[slot].object = object;
    ++header->liveObjects;
    return object;
  }

  // One display pass of the library: deleted sprites go, changes show.
  void LibraryPass() {
    EraseSprites(Window());
    ApplySpriteChanges(Window());
    DrawSprites(Window());
  }

  bool Marked(std::int32_t number) {
    return (State(*header).destroyLater[number / 32] >> (number % 32)) & 1;
  }

  COLORREF Pixel(std::int32_t x, std::int32_t y) {
    COLORREF32 colour = 0;
    surface.GetPixel(x, y, &colour);
    return colour & 0xFFFFFF;
  }

  cSurfaceHandle surface;
  RunHeader* header = nullptr;
};

}  // namespace qvx::test
