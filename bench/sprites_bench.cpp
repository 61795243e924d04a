// Whole sprite frames (erase, apply, draw, update) on a 640x480 play area
// of 16 and 32 bits with 100, 400, 1000 and 2000 sprites of 32x32: a mix of
// moving, retained, scaled and rotated sprites, and 1000 plain moving ones
// (the goal: under 2 ms a frame). Each figure is microseconds per frame;
// the share of overlap maintenance is the part of the frame spent in the
// moves (which keep the overlap lists and mark the retained sprites a move
// meets; the moves do nothing else of weight).
#include <string>
#include <vector>

#include "harness.h"
#include "palettes/shared_palette.h"
#include "play_area.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/sprites.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "surfaces/factory/surface_prototypes.h"

namespace {

constexpr std::int32_t kWidth = bench::kPlayAreaWidth;
constexpr std::int32_t kHeight = bench::kPlayAreaHeight;
constexpr std::int32_t kSide = 32;
constexpr COLORREF kHole = RGB(0, 0, 248);

struct Mover {
  Sprite* sprite;
  std::int32_t x, y, dx, dy;
  std::int32_t kind;  // what Kinds() says
};

// Per sprite of the mix, by index modulo 8: plain movers (0-3), a retained
// mover (4), a retained one at rest (5), a scaled mover (6), a turned mover (7).
enum Kind { kPlain, kRetainedMover, kAtRest, kScaled, kTurned };
Kind KindOf(std::int32_t index, bool mix) {
  if (!mix) return kPlain;
  switch (index % 8) {
    case 4: return kRetainedMover;
    case 5: return kAtRest;
    case 6: return kScaled;
    case 7: return kTurned;
    default: return kPlain;
  }
}

std::int32_t MakeImage(MediaApp* app, COLORREF colour) {
  const std::int32_t image = AddImage(app, kSide, kSide, kSide / 2, kSide / 2, 0, 0, kHole, 0, nullptr, nullptr);
  cSurfaceHandle pixels;
  if (image <= 0 || !GetImageSurface(app, image, &pixels, qvx::kImageSurfaceAsStored)) return 0;
  pixels.FillRect(0, 0, kSide, kSide, colour);
  pixels.FillRect(0, 0, 4, 4, kHole);  // a transparent corner
  ReleaseImageSurface(&pixels);
  return image;
}

std::vector<Mover> AddMovers(PlayWindow* window, const std::vector<std::int32_t>& images, std::int32_t count,
                             bool mix) {
  std::vector<Mover> movers;
  std::uint32_t seed = 2024;
  auto next = [&seed] { return seed = seed * 1664525 + 1013904223, seed >> 8; };
  for (std::int32_t i = 0; i < count; ++i) {
    const Kind kind = KindOf(i, mix);
    const std::int32_t x = static_cast<std::int32_t>(next() % kWidth);
    const std::int32_t y = static_cast<std::int32_t>(next() % kHeight);
    const std::uint32_t flags = kind == kPlain ? 0 : qvx::kSpriteRetained;
    const std::int32_t image = images[static_cast<std::size_t>(i) % images.size()];
    Sprite* s = AddSprite(window, x, y, image, 1 + i % 3, 0, 0, flags, 0);
    if (!s) break;
    if (kind == kScaled) SetSpriteScale(window, s, 1.5f, 1.5f, 0);
    if (kind == kTurned) SetSpriteAngle(window, s, 30.0f, 0);
    const auto dx = static_cast<std::int32_t>(next() % 7) - 3;
    const auto dy = static_cast<std::int32_t>(next() % 7) - 3;
    movers.push_back({s, x, y, dx == 0 ? 1 : dx, dy, kind});
  }
  return movers;
}

void MoveAll(PlayWindow* window, std::vector<Mover>& movers) {
  for (Mover& m : movers) {
    if (m.kind == kAtRest) continue;
    m.x += m.dx;
    m.y += m.dy;
    if (m.x < -kSide || m.x > kWidth + kSide) m.dx = -m.dx;
    if (m.y < -kSide || m.y > kHeight + kSide) m.dy = -m.dy;
    MoveSprite(window, m.sprite, m.x, m.y, static_cast<std::int32_t>(m.sprite->pendingImage));
  }
}

// One frame; the seconds its moves took.
double Frame(PlayWindow* window, std::vector<Mover>& movers) {
  const double start = bench::Seconds();
  MoveAll(window, movers);
  const double moved = bench::Seconds();
  EraseSprites(window);
  ApplySpriteChanges(window);
  DrawSprites(window);
  UpdatePlayWindow(window);
  return moved - start;
}

void Measure(PlayWindow* window, const std::vector<std::int32_t>& images, std::int32_t depth, std::int32_t count,
             bool mix) {
  ControlPlayWindow(window, qvx::kControlNewSpritePool, 0, count);
  std::vector<Mover> movers = AddMovers(window, images, count, mix);
  const double frame = bench::FastestSeconds([&] { Frame(window, movers); }, 15);
  // The moves' share over a run of frames.
  constexpr int kFrames = 60;
  double moves = 0;
  const double start = bench::Seconds();
  for (int i = 0; i < kFrames; ++i) moves += Frame(window, movers);
  const double total = bench::Seconds() - start;
  const std::string name = std::to_string(count) + (mix ? " mixed" : " moving") + " 32x32 sprites, " +
                           std::to_string(depth) + " bits";
  bench::Report("sprite frame, " + name, frame * 1e6, "us");
  bench::Report("overlap maintenance share, " + name, 100.0 * moves / total, "%");
}

void Suite() {
  AttachSurfaceLibrary();
  CaptureSystemPalette();
  for (const std::int32_t depth : {16, 32}) {
    MediaApp* app = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
    if (app) SetMediaAppDisplayMode(app, depth == 16 ? qvx::kMode16Bit : qvx::kMode32Bit);
    PlayWindow* window = app ? bench::MakePlayArea(app) : nullptr;
    cSurfaceHandle surface;
    if (window && surface.Create(kWidth, kHeight, qvx::lib::DibSectionPrototype(depth)) &&
        AttachWindowSurface(window, &surface)) {
      surface.FillRect(0, 0, kWidth, kHeight, 0x00336699);
      std::vector<std::int32_t> images;
      for (const COLORREF colour : {RGB(248, 0, 0), RGB(0, 248, 0), RGB(248, 248, 0), RGB(0, 248, 248)}) {
        images.push_back(MakeImage(app, colour));
      }
      for (const std::int32_t count : {100, 400, 2000}) Measure(window, images, depth, count, true);
      Measure(window, images, depth, 1000, false);
      DetachWindowSurface(window);
    } else {
      bench::Report("sprite frame (no window)", 0, "us");
    }
    DestroyMediaApp(app);
  }
  DetachPaletteThread();
  DetachSurfaceLibraryThread();
}

const bench::Register kRegister("sprites", Suite);

}  // namespace
