/*
 * Turns a position block into a point, a layer and, on request, a direction. ReadPackedPosition
 * goes through ReadPositionParameterOf, which strips the parameter's head and passes the rest to
 * ReadPositionParameter, where the decoding happens. A parent of -1 makes the coordinates
 * absolute; otherwise a parent object is looked up and the point is built from its place in steps.
 */
#include "events/common/position_parameter.h"

#include <algorithm>

#include "events/common/common_records.h"
#include "events/common/directions.h"
#include "events/selection/action_iterators.h"
#include "objects/movements/movement_framework.h"
#include "objects/movements/movement_tables.h"
#include "objects/movements/types/physics_bodies.h"
#include "qvx/images.h"
#include "qvx/object_parts.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// Offsets in the block.
constexpr std::size_t kParent = 0;
constexpr std::size_t kFlags = 2;
constexpr std::size_t kX = 4;
constexpr std::size_t kY = 6;
constexpr std::size_t kDistance = 8;
constexpr std::size_t kAngle = 10;
constexpr std::size_t kMask = 12;
constexpr std::size_t kParentList = 18;
constexpr std::size_t kLayer = 20;

// Flags of the block.
constexpr std::uint16_t kPolar = 0x01;
constexpr std::uint16_t kFromActionPoint = 0x02;
constexpr std::uint16_t kParentDirection = 0x04;
constexpr std::uint16_t kNoDirection = 0x08;

// An object without motion data has no direction to read, so 0 stands in for it.
std::int32_t DirectionOf(ObjectHeader& object) {
  return (object.flags & kObjectHasMotion) ? GetObjectDirection(&object) : 0;
}

// Moves a point from the hot spot to the action point by adding their difference: an action point
// of (40, 10) and a hot spot of (16, 16) add (24, -6). When there is no image to ask, the point
// stays at the hot spot.
void AddActionPoint(RunHeader& header, ObjectHeader& parent, std::int32_t& x, std::int32_t& y) {
  if (!(parent.flags & kObjectHasAnimations) || !header.mediaApp) return;
  const ObjectMotion& motion = *MotionOf(&parent);
  if (motion.image < 0) return;
  ImageInfo info{};
  // A body of a physics movement is turned as its link says.
  const float angle = PhysicsAngleOf(&parent);
  if (!GetTransformedImageInfo(header.mediaApp, motion.image, angle, motion.scaleX, motion.scaleY, &info)) return;
  x += info.actionPointX - info.hotSpotX;
  y += info.actionPointY - info.hotSpotY;
}

// All four edges count as inside, right and bottom too, unlike the usual reading of a RECT.
bool InActivityArea(const RunHeader& header, std::int32_t x, std::int32_t y) {
  const RECT& area = header.state->activityRect;
  return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

}  // namespace

bool ReadPositionParameter(RunHeader& header, const std::byte* data, std::size_t size, std::uint32_t request,
                           PositionRead& out) {
  out = PositionRead{};
  if (!data || size < kPositionBlockSize) return false;
  const auto flags = Load<std::uint16_t>(data + kFlags);
  const auto mask = Load<std::uint32_t>(data + kMask);
  if (Load<std::int16_t>(data + kParent) == -1) {
    // Any request flag brings a direction here, while the relative branch below looks for
    // kPositionWantsDirection alone.
    if (request != 0 && !(flags & kNoDirection)) out.direction = PickDirectionFromMask(header, mask);
    out.x = Load<std::int16_t>(data + kX);
    out.y = Load<std::int16_t>(data + kY);
    const std::int32_t layers = header.frame ? header.frame->layerCount : 1;
    // Holds the layer to the frame's last one: 5 in a frame of 3 layers becomes 2. A negative
    // layer passes unchanged.
    out.layer = std::min<std::int32_t>(Load<std::int16_t>(data + kLayer), layers - 1);
  } else {
    header.state->events.emptyMeansNone = 0;
    bool more = false;
    ObjectHeader* parent = GetActionObjectOfList(header, Load<std::int16_t>(data + kParentList), more);
    out.repeat = more;
    if (!parent) return false;
    out.x = parent->x;
    out.y = parent->y;
    out.layer = parent->layer;
    // This comes before the offset or distance, so that either is measured from the action point.
    if (flags & kFromActionPoint) AddActionPoint(header, *parent, out.x, out.y);
    const std::int32_t parentDirection = DirectionOf(*parent);
    if (flags & kPolar) {
      // Wrapping keeps the sum a usable index into the two direction tables.
      const std::int32_t d = WrapDirection(parentDirection + Load<std::int16_t>(data + kAngle));
      const std::int32_t distance = Load<std::int16_t>(data + kDistance);
      // The tables hold 256 times the unit vector: distance 100 with an entry of 181 gives 18100 /
      // 256 = 70. Division truncates toward zero, so -181 gives -70.
      out.x += distance * kDirectionX[static_cast<std::size_t>(d)] / 256;
      out.y += distance * kDirectionY[static_cast<std::size_t>(d)] / 256;
    } else {
      out.x += Load<std::int16_t>(data + kX);
      out.y += Load<std::int16_t>(data + kY);
    }
    if (request & kPositionWantsDirection) {
      // kNoDirection wins over kParentDirection when both are set.
      out.direction = (flags & kNoDirection)       ? -1
                      : (flags & kParentDirection) ? parentDirection
                                                   : PickDirectionFromMask(header, mask);
    }
  }
  // On a failed area test the point is still in out; the result alone tells the caller to drop it.
  return !(request & kPositionInActivityArea) || InActivityArea(header, out.x, out.y);
}

bool ReadPositionParameterOf(RunHeader& header, const std::byte* parameter, std::uint32_t request, PositionRead& out) {
  if (!parameter) return false;
  const std::int16_t size = Load<std::int16_t>(parameter);
  // The size counts the head itself. Smaller values must stop here, or the unsigned subtraction
  // below would wrap to a huge length.
  if (size < static_cast<std::int16_t>(kParameterHeaderSize)) return false;
  return ReadPositionParameter(header, parameter + kParameterHeaderSize, static_cast<std::size_t>(size) - kParameterHeaderSize,
                               request, out);
}

std::int32_t ReadPackedPosition(RunHeader& header, const std::byte* parameter) {
  PositionRead position;
  if (!ReadPositionParameterOf(header, parameter, 0, position)) return 0;
  // Masking x keeps the sign bits of a negative x out of y's half: x = 10, y = 2 packs to
  // 0x0002000A, and x = -1 fills just the low 16 bits.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(position.y) << 16 |
                                   (static_cast<std::uint32_t>(position.x) & 0xFFFF));
}

}  // namespace qvx::player
