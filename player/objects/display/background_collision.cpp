/*
 * Routes point, rectangle and mask tests to the play-field planes, to a walk over the backdrops or
 * to the library's sprite search. The choice depends on the layer and on whether the planes span
 * the whole frame. Layer 0 is answered by the planes unless FirstLayerWalks says it must be
 * walked; later layers go through OtherLayers, which runs one of the two callables it is given.
 * TestRectangleFree and TestPointFree sit on top, shifting the coordinates and turning the answer
 * round, so that a hit gives 0.
 */
#include "objects/display/background_collision.h"

#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_geometry.h"
#include "qvx/playfield_planes.h"
#include "qvx/sprite_collisions.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kAll = -1;
constexpr std::uint32_t kBackdropObstacles = kSearchBackground | kSearchSkipPlatforms;  // 9
constexpr std::uint32_t kBackdropObstaclesAndPlatforms = kSearchBackground | 0x02;    // 10

std::uint32_t SearchFlags(bool platforms) { return platforms ? kBackdropObstaclesAndPlatforms : kBackdropObstacles; }
// Plane 1 is read when platforms count, plane 0 when they do not.
std::int32_t Plane(bool platforms) { return platforms ? 1 : 0; }

bool WholeFramePlanes(const FrameRecord& frame) { return frame.flags & kFrameWholeFramePlanes; }

// The planes cover the whole frame but cannot repeat a wrapping layer 0.
bool FirstLayerWalks(const FrameRecord& frame) {
  return WholeFramePlanes(frame) && frame.layerCount > 0 && frame.layers && LayerWraps(frame.layers[0]);
}

// The layers after the first, or one of them; `walk` tests items, `search`
// the library's backdrop sprites.
template <typename Walk, typename Search>
bool OtherLayers(const FrameRecord& frame, std::int32_t layer, Walk walk, Search search) {
  // With a single layer there is nothing beyond layer 0, so neither callable runs.
  if (frame.layerCount <= 1) return false;
  if (WholeFramePlanes(frame)) return walk(layer);
  return search();
}

// A caller without an object gets the run header of the program's globals, which may be null as
// well.
RunHeader* HeaderOf(ObjectHeader* object) { return object ? object->runHeader : Globals().runHeader; }

}  // namespace

bool TestPointAgainstBackground(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t layer, bool platforms) {
  if (!header.frame) return false;
  const FrameRecord& frame = *header.frame;
  PlayWindow* window = header.framePlayWindow;
  if (layer == kAll || layer == 0) {
    if (FirstLayerWalks(frame)) return IsPointOnBackdropObstacle(header, x, y, 0, platforms);
    if (TestPlayfieldPoint(window, x, y, Plane(platforms))) return true;
    // A miss in the planes is final for layer 0, while -1 goes on to the later layers.
    if (layer == 0) return false;
  }
  return OtherLayers(
      frame, layer, [&](std::int32_t which) { return IsPointOnBackdropObstacle(header, x, y, which, platforms); },
      [&]() { return FindSpriteAtPoint(window, nullptr, kAll, x, y, SearchFlags(platforms)) != nullptr; });
}

bool TestRectangleAgainstBackground(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height, std::int32_t layer, bool platforms) {
  if (!header.frame) return false;
  const FrameRecord& frame = *header.frame;
  PlayWindow* window = header.framePlayWindow;
  if (layer == kAll || layer == 0) {
    if (FirstLayerWalks(frame)) return IsRectOnBackdropObstacle(header, x, y, width, height, 0, platforms);
    // Same order as for a point: the planes come first, and a hit there saves the search of the
    // other layers.
    if (TestPlayfieldRect(window, x, y, width, height, Plane(platforms))) return true;
    if (layer == 0) return false;
  }
  return OtherLayers(
      frame, layer,
      [&](std::int32_t which) { return IsRectOnBackdropObstacle(header, x, y, width, height, which, platforms); },
      [&]() {
        return FindSpriteInRect(window, nullptr, kAll, x, y, width, height, SearchFlags(platforms)) != nullptr;
      });
}

bool TestMaskAgainstBackground(RunHeader& header, const MaskProbe& probe, bool platforms) {
  if (!header.frame || !probe.sprite) return false;
  const FrameRecord& frame = *header.frame;
  PlayWindow* window = header.framePlayWindow;
  // The layer comes from the sprite, not from the caller, so just one of the two branches applies
  // to a probe.
  if (GetSpriteLayer(window, probe.sprite) == 0) {
    if (FirstLayerWalks(frame)) return IsMaskOnBackdropObstacle(header, probe, platforms);
    return TestSpriteAgainstPlayfield(window, probe.sprite, probe.image, probe.x, probe.y, probe.angle, probe.scaleX,
                                      probe.scaleY, probe.bottomRows, Plane(platforms)) != 0;
  }
  return OtherLayers(
      frame, 0, [&](std::int32_t) { return IsMaskOnBackdropObstacle(header, probe, platforms); },
      [&]() {
        return FindSpriteCollision(window, probe.sprite, probe.image, probe.x, probe.y, probe.angle, probe.scaleX,
                                   probe.scaleY, probe.bottomRows, SearchFlags(platforms)) != nullptr;
      });
}

Word QVX_CDECL TestRectangleFree(ObjectHeader* object, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, std::int32_t layer, std::int32_t platforms) {
  RunHeader* header = HeaderOf(object);
  // Without a run header there is no background to hit, so the place is reported as free.
  if (!header) return 1;
  // Taking off the display origin gives window coordinates: frame x 500 with an origin of 320 is
  // tested at 180.
  return !TestRectangleAgainstBackground(*header, x - header->displayOriginX, y - header->displayOriginY, width,
                                         height, layer, platforms != 0);
}

Word QVX_CDECL TestPointFree(ObjectHeader* object, std::int32_t x, std::int32_t y, std::int32_t layer,
                             std::int32_t platforms) {
  RunHeader* header = HeaderOf(object);
  if (!header) return 1;
  // The same shift and reversal as for a rectangle; a frame that is not set also ends up as free,
  // because the test answers false.
  return !TestPointAgainstBackground(*header, x - header->displayOriginX, y - header->displayOriginY, layer,
                                     platforms != 0);
}

}  // namespace qvx::player
