// Sprite searches over a window's display list: one moving sprite against
// 100 or 1000 owner-drawn sprites on a grid, its box over four of them
// whose pixels it never touches, so that every candidate is walked and four
// mask tests run to the end. Figures are microseconds per call.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "harness.h"
#include "qvx/collision_mask.h"
#include "qvx/sprite_collisions.h"
#include "qvx/sprites.h"
#include "sprites/sprite_pool.h"
#include "support/media_app_holder.h"
#include "windows/play_window.h"

namespace {

// A mask record and its rows in one block, every pixel set or none. The
// candidates are solid and the moving sprite empty: each mask test walks
// every candidate pixel it covers and finds nothing.
std::vector<std::uint8_t> MaskBlock(std::int32_t size, bool solid) {
  const std::int32_t rowBytes = qvx::MaskRowBytes(size);
  std::vector<std::uint8_t> block(qvx::kCollisionMaskHeaderSize + static_cast<std::size_t>(rowBytes) * size);
  auto* mask = reinterpret_cast<CollisionMask*>(block.data());
  *mask = CollisionMask{qvx::kCollisionMaskHeaderSize, size, size, rowBytes, size / 2, size / 2, {}};
  if (solid)
    for (std::int32_t y = 0; y < size; ++y)
      for (std::int32_t x = 0; x < size; ++x) mask->Bits()[y * rowBytes + x / 8] |= 1 << (x % 8);
  return block;
}

qvx::Word WINAPI AnswerMask(Sprite* s, std::int32_t code, qvx::Word) {
  return code == qvx::kOwnerMask ? s->userData : 0;
}

void Searches(std::int32_t count, std::int32_t size) {
  qvx::test::MediaAppHolder app;
  PlayWindow* pw = qvx::lib::NewPlayWindowRecord(app);
  if (!pw) return;
  pw->spritePool = qvx::lib::NewSpritePool(count + 1);
  pw->planeArea.fineCollision = 1;
  std::vector<std::uint8_t> solid = MaskBlock(size, true);
  std::vector<std::uint8_t> empty = MaskBlock(size, false);
  const std::int32_t spacing = size + size / 4;
  const std::int32_t columns = 32;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t x = (i % columns) * spacing;
    const std::int32_t y = (i / columns) * spacing;
    AddOwnerDrawSprite(pw, x, y, x + size, y + size, 1, 0, 0, qvx::kSpriteCollidable,
                       reinterpret_cast<qvx::Word>(solid.data()), AnswerMask);
  }
  Sprite* mover = AddOwnerDrawSprite(pw, 0, 0, size, size, 1, 0, 0, qvx::kSpriteCollidable,
                                     reinterpret_cast<qvx::Word>(empty.data()), AnswerMask);
  for (Sprite* s = pw->spritePool->firstSprite; s; s = s->next) s->current = s->pending;
  // Hot spot in the middle of the gap between four sprites.
  const std::int32_t at = (size + spacing) / 2;
  const std::string name = "sprite " + std::to_string(size) + "x" + std::to_string(size) + " among " +
                           std::to_string(count) + ", ";
  struct Form {
    const char* name;
    float angle, scale;
  };
  for (const Form form : {Form{"angle 0", 0, 1}, Form{"turned 30, scaled 1.5", 30, 1.5f}}) {
    bench::Report(name + "FindSpriteCollision, " + form.name + " (us/call)",
                  1e6 * bench::FastestSeconds([&] {
                    bench::Keep(FindSpriteCollision(pw, mover, 0, at, at, form.angle, form.scale, form.scale, 0, 0));
                  }),
                  "us");
    bench::Report(name + "CollectSpriteCollisions, " + form.name + " (us/call)",
                  1e6 * bench::FastestSeconds([&] {
                    bench::Keep(CollectSpriteCollisions(pw, mover, nullptr, 0, at, at, form.angle, form.scale,
                                                        form.scale, 0));
                  }),
                  "us");
  }
  qvx::lib::FreePlayWindowRecord(pw);
}

void Suite() {
  for (const std::int32_t count : {100, 1000})
    for (const std::int32_t size : {32, 128}) Searches(count, size);
}

const bench::Register kRegister("sprite collisions", Suite);

}  // namespace
