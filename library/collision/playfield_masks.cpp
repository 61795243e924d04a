// Creating the play-field planes, filling and clearing them, their clip and
// origin, and the point, rectangle and object tests against them.
#include "collision/playfield_masks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "collision/mask_bits.h"
#include "collision/transform_math.h"
#include "collision/transformed_tests.h"
#include "qvx/memory.h"

namespace qvx::lib {

namespace {

// Lays out, allocates, fills and tests the two bit planes of a play window. Create and CreateRect
// free the old planes, let LayOut check the new area and pass it to Allocate, which resets clip
// and origin and assigns the plane offsets. Fills and point tests add the origin, compare with the
// clip, then subtract the area's corner to reach a bit; TestRect and TestMask instead view a plane
// as a MaskView and leave the comparison to the mask tests. Free reads area.memory, so it must be
// null or a valid block before the first call.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

bool FitsInt32(std::int64_t value) { return value >= kInt32Min && value <= kInt32Max; }

// Sizes the planes' rows and block so that every offset fits the record's
// fields and the block's size a 32-bit size.
struct PlaneLayout {
  std::int32_t left, top, right, bottom;
  std::uint16_t rowBytes;
  std::int32_t planeBytes;
};

// Takes inclusive 64-bit edges and leaves the layout untouched when it answers false. The width
// must be a multiple of 8, which both callers ensure by rounding to 16 pixels, or width / 8 would
// lose the last columns.
bool LayOut(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, PlaneLayout& layout) {
  const std::int64_t width = right - left + 1;
  const std::int64_t rows = bottom - top + 1;
  if (!FitsInt32(left) || !FitsInt32(right) || !FitsInt32(top) || !FitsInt32(bottom)) return false;
  if (width <= 0 || rows <= 0 || width / 8 > std::numeric_limits<std::uint16_t>::max()) return false;
  const std::int64_t planeBytes = width / 8 * rows;
  // Halving the limit leaves room for two planes plus the spare bytes, so the plane 1 offset and
  // the block size computed in Allocate cannot overflow.
  if (planeBytes > (kInt32Max - PlayfieldMasks::kSpareBytes) / 2) return false;
  layout = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
            static_cast<std::int32_t>(bottom), static_cast<std::uint16_t>(width / 8),
            static_cast<std::int32_t>(planeBytes)};
  return true;
}

}  // namespace

Bool32 PlayfieldMasks::Create(std::int32_t windowWidth, std::int32_t windowHeight, std::int32_t marginX,
                              std::int32_t marginY, std::uint32_t planes) {
  Free();
  PlaneLayout layout;
  // A window 640 wide with marginX 10 gives left = -16 and right = 671, so 688 pixels or 86 bytes
  // a row. The 31 adds a further 16-pixel word on the right even when the sum is already aligned:
  // 640 with no margin ends at 655.
  if (!LayOut(-((std::int64_t{marginX} + 15) & ~std::int64_t{15}), -std::int64_t{marginY},
              ((std::int64_t{windowWidth} + 31 + marginX) & ~std::int64_t{15}) - 1,
              std::int64_t{windowHeight} - 1 + marginY, layout)) {
    return 0;
  }
  return Allocate(layout.left, layout.top, layout.right, layout.bottom, layout.rowBytes, layout.planeBytes, planes);
}

Bool32 PlayfieldMasks::CreateRect(std::int32_t windowWidth, std::int32_t windowHeight, std::int32_t left,
                                  std::int32_t top, std::int32_t right, std::int32_t bottom, std::uint32_t planes) {
  Free();
  constexpr std::int64_t kWord = ~std::int64_t{15};
  const std::int64_t areaLeft = left >= 0 ? (std::int64_t{left} + 15) & kWord : (std::int64_t{left} - 15) & kWord;
  // The right edge comes in exclusive and is stored inclusive: 630 rounds up to 640 and becomes
  // 639.
  const std::int64_t areaRight = ((std::max(right, windowWidth) + std::int64_t{15}) & kWord) - 1;
  PlaneLayout layout;
  if (!LayOut(areaLeft, top, areaRight, std::int64_t{std::max(bottom, windowHeight)} - 1, layout)) return 0;
  return Allocate(layout.left, layout.top, layout.right, layout.bottom, layout.rowBytes, layout.planeBytes, planes);
}

// Expects Free to have run, since an offset is written here just for a selected plane and an
// unselected one must already be kNoPlane. With no plane selected it succeeds without memory, and
// HasPlanes stays false.
Bool32 PlayfieldMasks::Allocate(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                                std::uint16_t bytesPerRow, std::int32_t bytesPerPlane, std::uint32_t planes) {
  area.left = clip.left = left;
  area.top = clip.top = top;
  area.right = clip.right = right;
  area.bottom = clip.bottom = bottom;
  area.rowBytes = bytesPerRow;
  area.planeBytes = bytesPerPlane;
  area.originX = clip.originY = 0;
  std::int32_t count = 0;
  if (planes & kObstaclePlane) {
    area.plane0Offset = area.plane1Offset = 0;
    count = 1;
  }
  // The count before the increment places plane 1: behind plane 0 when both are selected, at
  // offset 0 when it is alone.
  if (planes & kPlatformPlane) area.plane1Offset = area.planeBytes * count++;
  if (count == 0) return 1;
  if (!AllocateBlock(static_cast<std::size_t>(area.planeBytes) * count + kSpareBytes, area.memory)) {
    area.memory = nullptr;
    area.plane0Offset = area.plane1Offset = kNoPlane;
    return 0;
  }
  return 1;
}

void PlayfieldMasks::Free() {
  if (area.memory) FreeBlock(area.memory);
  area.memory = nullptr;
  area.plane0Offset = area.plane1Offset = kNoPlane;
}

std::uint8_t* PlayfieldMasks::Plane(std::int32_t index) const {
  const std::int32_t offset = index == 0 ? area.plane0Offset : area.plane1Offset;
  return area.memory && offset != kNoPlane ? area.memory + offset : nullptr;
}

// An absent plane gives an empty view, which the mask tests answer with false, so TestRect needs
// no check of its own.
MaskView PlayfieldMasks::PlaneMask(std::int32_t index) const {
  const std::uint8_t* plane = Plane(index);
  if (!plane) return {};
  return {plane, area.rowBytes * 8, Rows(), area.rowBytes};
}

// Ignores clip and origin. When both planes share memory the second pass overwrites the first, so
// bit 1 of value decides: value 1 leaves the pixels clear.
void PlayfieldMasks::Clear(std::uint32_t value) {
  for (std::int32_t index = 0; index < 2; ++index) {
    if (std::uint8_t* plane = Plane(index)) {
      std::memset(plane, (value >> index) & 1 ? 0xFF : 0, static_cast<std::size_t>(area.planeBytes));
    }
  }
}

Bool32 PlayfieldMasks::FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                std::uint32_t value) {
  if (!HasPlanes()) return 0;
  const std::int64_t left = std::max<std::int64_t>(std::int64_t{x1} + area.originX, clip.left);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{x2} + area.originX, clip.right);
  const std::int64_t top = std::max<std::int64_t>(std::int64_t{y1} + clip.originY, clip.top);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y2} + clip.originY, clip.bottom);
  if (left > right || top > bottom) return 0;
  for (std::int32_t index = 0; index < 2; ++index) {
    std::uint8_t* plane = Plane(index);
    if (!plane) continue;
    const bool set = (value >> index) & 1;
    for (std::int64_t y = top; y <= bottom; ++y) {
      // The area's left may be negative, so it is subtracted to get a bit position: with area.left
      // = -16, window column 0 is pixel 16, the first bit of byte 2.
      FillPixels(plane + (y - area.top) * area.rowBytes, left - area.left, right - area.left, set);
    }
  }
  return 1;
}

void PlayfieldMasks::SetClip(const RECT* rect) {
  if (!HasPlanes()) return;
  if (!rect) {
    clip.left = area.left;
    clip.top = area.top;
    clip.right = area.right;
    clip.bottom = area.bottom;
    return;
  }
  // Cut to the area: fills, stamps and point tests address the planes
  // through the clip rectangle alone.
  clip.left = std::max<std::int32_t>(rect->left, area.left);
  clip.top = std::max<std::int32_t>(rect->top, area.top);
  clip.right = std::min<std::int32_t>(rect->right, area.right);
  clip.bottom = std::min<std::int32_t>(rect->bottom, area.bottom);
}

// Moves no bits and leaves the clip where it is; the origin is added to coordinates given later.
void PlayfieldMasks::SetOrigin(std::int32_t x, std::int32_t y) {
  if (!HasPlanes()) return;
  area.originX = x;
  clip.originY = y;
}

// Works without planes too. The switch is just stored here; TestMask does not read it.
std::uint16_t PlayfieldMasks::SetFineCollision(std::uint16_t value) {
  const std::uint16_t previous = area.fineCollision;
  area.fineCollision = value;
  return previous;
}

Bool32 PlayfieldMasks::TestPoint(std::int32_t x, std::int32_t y, std::int32_t plane) const {
  const std::uint8_t* bits = Plane(TestedPlane(plane));
  if (!bits) return 0;
  const std::int64_t px = std::int64_t{x} + area.originX;
  const std::int64_t py = std::int64_t{y} + clip.originY;
  if (px < clip.left || px > clip.right || py < clip.top || py > clip.bottom) return 0;
  return PixelAt(bits + (py - area.top) * area.rowBytes, px - area.left);
}

Bool32 PlayfieldMasks::TestRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                std::int32_t plane) const {
  return MaskRectHasPixel(PlaneMask(TestedPlane(plane)), std::int64_t{x} + area.originX - area.left,
                          std::int64_t{y} + clip.originY - area.top, width, height);
}

Bool32 PlayfieldMasks::TestMask(std::int32_t plane, const MaskView& mask, std::int32_t hotSpotX,
                                std::int32_t hotSpotY, std::int32_t x, std::int32_t y, float angle, float scaleX,
                                float scaleY, std::int32_t bottomRows) const {
  const MaskView field = PlaneMask(TestedPlane(plane));
  if (field.Empty() || mask.Empty()) return 0;
  const bool scaled = scaleX != 1 || scaleY != 1;
  // The object's hot spot in the plane's pixels.
  const std::int64_t hx = std::int64_t{x} + area.originX - area.left;
  const std::int64_t hy = std::int64_t{y} + clip.originY - area.top;
  if (angle != 0) {
    // bottomRows goes along unconverted, because once the mask is turned its lowest rows on the
    // screen are no longer its last rows.
    const TurnedPlacement placement{static_cast<double>(hx), static_cast<double>(hy), hotSpotX, hotSpotY,
                                    mask.width, mask.height, scaled ? double{scaleX} : 1.0,
                                    scaled ? double{scaleY} : 1.0, angle, bottomRows};
    return MaskOverlapsTurnedMask(field, mask, placement);
  }
  // Unturned: only the mask rows under the lowest bottomRows rows on the
  // screen take part, moved down by the rows left out.
  std::int32_t skipped = 0;
  if (bottomRows > 0) {
    // Screen rows are turned into mask rows, rounded up: 5 rows at scaleY 2 need ceil(2.5) = 3, so
    // a mask 40 high skips 37. The minimum is taken before the cast because a tiny or zero scaleY
    // gives a quotient no int32 can hold. A negative scaleY skips the whole mask, and the test
    // answers 0.
    const double rows = scaled ? std::ceil(bottomRows / double{scaleY}) : bottomRows;
    skipped = rows > 0 ? mask.height - static_cast<std::int32_t>(std::min<double>(rows, mask.height)) : mask.height;
  }
  const MaskView kept = mask.WithoutTopRows(skipped);
  // Adding the skipped rows keeps the rest in place: with hy = 100, hotSpotY = 30 and 35 rows
  // skipped, the kept rows start at 105, where row 35 lay before.
  if (!scaled) return MasksOverlap(field, 0, 0, kept, hx - hotSpotX, hy - hotSpotY + skipped);
  const std::int64_t left = hx - ScaledSize(hotSpotX, scaleX);
  const std::int64_t top = hy - ScaledSize(hotSpotY, scaleY) + ScaledSize(skipped, scaleY);
  return MasksOverlapScaled(field, 0, 0, kept, left, top, scaleX, scaleY);
}

}  // namespace qvx::lib
