// Semi-transparency on the display driver, which blends by coefficient:
// the object's ink and its library sprite's take the coefficient, where
// the built-in display keeps the semi-transparency itself.
#include <gtest/gtest.h>

#include <array>

#include "events/object_state/ink_actions.h"
#include "player/display_driver/driver_frame_fixture.h"
#include "qvx/object_parts.h"
#include "qvx/sprites.h"

namespace qvx::test {
namespace {

qvx::Word WINAPI DrawNothing(Sprite*, std::int32_t, qvx::Word) { return 0; }

class DriverSemiTransparency : public DriverFrameFixture {
 protected:
  // A window with a sprite pool.
  DriverSemiTransparency() { windowKind = kPlayWindowPlayArea; }
  // An object with a sprite part and an owner-drawn library sprite.
  ObjectHeader& MakeObject() {
    ObjectHeader& object = *reinterpret_cast<ObjectHeader*>(record_.data());
    object.runHeader = header;
    object.flags = kObjectHasSprite;
    ObjectMotion& motion = *MotionOf(&object);
    motion.spriteOffset = static_cast<std::int32_t>(sizeof(ObjectHeader) + sizeof(ObjectMotion));
    motion.sprite = AddOwnerDrawSprite(application.framePlayWindow, 10, 10, 26, 26, 0, 0, 0, 0, 0, DrawNothing);
    return object;
  }
  alignas(8) std::array<std::uint8_t, 1024> record_{};
};

TEST_F(DriverSemiTransparency, SixtyFourBecomesACoefficientOfAlpha127) {
  ObjectHeader& object = MakeObject();
  Sprite* sprite = MotionOf(&object)->sprite;
  ASSERT_NE(sprite, nullptr);
  struct Case {
    bool driver;
    std::uint32_t ink;
    std::uint32_t parameter;
  } const cases[] = {{true, 0x1000, 0x7FFFFFFF}, {false, 1, 64}};
  for (const Case& c : cases) {
    player::Globals().displayMode = static_cast<std::uint16_t>((c.driver ? kModeDisplayDriver : 0) | kMode32Bit);
    SpriteOf(&object)->ink = 1;
    SpriteOf(&object)->inkParameter = 10;
    player::SetSemiTransparency(object, 64);
    EXPECT_EQ(SpriteOf(&object)->ink, c.ink) << c.driver;
    EXPECT_EQ(SpriteOf(&object)->inkParameter, c.parameter) << c.driver;
    EXPECT_EQ(sprite->ink, c.ink) << "handed to the library";
    EXPECT_EQ(sprite->inkParameter, c.parameter);
    EXPECT_EQ(MotionOf(&object)->changed, 1);
  }
  DeleteSprite(application.framePlayWindow, sprite);
}

}  // namespace
}  // namespace qvx::test
