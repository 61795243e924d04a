#include "events/collisions/object_collisions.h"

#include <cstddef>
#include <cstring>

#include "events/collisions/collision_events.h"
#include "events/collisions/object_box.h"
#include "events/object_info.h"
#include "events/selection/scratch_pool.h"
#include "objects/object_walk.h"
#include "qvx/object_parts.h"
#include "qvx/sprite_collisions.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

// Set on the moving object while it looks for others, so that it never
// finds itself; its state word is restored afterwards.
constexpr std::uint16_t kStateExcludedFromScan = 0x2000;
constexpr std::uint16_t kEndOfPartners = 0xFFFF;
constexpr Word kFoundByBox = 1;

// The library writes its hits where the collision list goes; both are
// {word, pointer} records of one size, converted entry by entry.
static_assert(sizeof(SpriteHit) == sizeof(CollisionEntry));
static_assert(offsetof(SpriteHit, sprite) == offsetof(CollisionEntry, word));
static_assert(offsetof(SpriteHit, userData) == offsetof(CollisionEntry, object));

// Where the list goes and how many entries it may hold.
class ListWriter {
 public:
  ListWriter(std::uint8_t* at, std::size_t room) : at_(at), room_(room) {}

  bool Full() const { return count_ + 1 >= room_; }
  void Add(Word word, ObjectHeader* object) {
    if (Full()) return;
    const CollisionEntry entry{word, object};
    std::memcpy(at_ + count_ * sizeof entry, &entry, sizeof entry);
    ++count_;
  }
  SpriteHit* Hits() const { return reinterpret_cast<SpriteHit*>(at_ + count_ * sizeof(CollisionEntry)); }
  // The library's hits written at Hits(), made list entries.
  void TakeHits(std::int32_t found) {
    for (std::int32_t i = 0; i < found && !Full(); ++i) {
      SpriteHit hit;
      std::memcpy(&hit, at_ + count_ * sizeof hit, sizeof hit);
      const CollisionEntry entry{reinterpret_cast<Word>(hit.sprite), reinterpret_cast<ObjectHeader*>(hit.userData)};
      std::memcpy(at_ + count_ * sizeof entry, &entry, sizeof entry);
      ++count_;
    }
  }
  std::int32_t Finish(CollisionEntry*& end) {
    const CollisionEntry last{0, nullptr};
    std::memcpy(at_ + count_ * sizeof last, &last, sizeof last);
    end = reinterpret_cast<CollisionEntry*>(at_ + (count_ + 1) * sizeof last);
    return static_cast<std::int32_t>(count_);
  }

 private:
  std::uint8_t* at_;
  std::size_t room_;
  std::size_t count_ = 0;
};

// Every instance of the partner list's ObjectInfo entries, or with no
// list every object of the table. Indexes outside the array are passed
// over, and a chain is followed no further than the table is long.
template <typename Visit>
void ForEachCandidate(RunHeader& header, const std::uint16_t* partners, Visit visit) {
  if (!partners) {
    ForEachObject(header, visit);
    return;
  }
  const RunHeaderState& state = *header.state;
  for (; partners[0] != kEndOfPartners; partners += 2) {
    const std::uint16_t index = partners[1];
    if (index >= static_cast<std::uint32_t>(state.objectInfoCount)) continue;
    std::int16_t number = state.objectInfos[index].firstInstance;
    for (std::int32_t steps = 0; number >= 0 && steps < header.objectCapacity; ++steps) {
      ObjectHeader* other = ObjectInSlot(header, number);
      if (!other) break;
      number = other->nextInstance;
      visit(*other);
    }
  }
}

// Touching edges count.
bool BoxesMeet(const ObjectBox& a, const ObjectBox& b) {
  return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

template <typename Candidate>
void AddBoxCollisions(RunHeader& header, ObjectHeader& object, const ObjectBox& box, const std::uint16_t* partners,
                      ListWriter& list, Candidate candidate) {
  const std::uint16_t saved = object.state;
  object.state |= kStateExcludedFromScan;
  ForEachCandidate(header, partners, [&](ObjectHeader& other) {
    if ((other.state & kStateExcludedFromScan) || !candidate(other)) return;
    if (BoxesMeet(box, CurrentBox(other))) list.Add(kFoundByBox, &other);
  });
  object.state = saved;
}

bool IsSpriteCandidate(ObjectHeader& other, const ObjectHeader& object) {
  return (other.flags & kObjectHasMotion) && !(other.state & kStateDestroying) && other.layer == object.layer &&
         MotionOf(&other)->sprite;
}

}  // namespace

std::int32_t CollectObjectCollisions(ObjectHeader& object, std::int32_t image, float angle, float scaleX,
                                     float scaleY, std::int32_t x, std::int32_t y, CollisionEntry*& end,
                                     const std::uint16_t* partners) {
  RunHeader& header = *object.runHeader;
  RunHeaderState& state = *header.state;
  const bool drawnAsSprite = object.state & kDrawnAsSprite;
  Sprite* sprite = drawnAsSprite && (object.flags & kObjectHasMotion) ? MotionOf(&object)->sprite : nullptr;
  const std::int32_t windowX = x - header.displayOriginX;
  const std::int32_t windowY = y - header.displayOriginY;

  // Each object is listed once at most, and the end word after them; a
  // search of every sprite may find sprites besides the objects'.
  std::size_t room = static_cast<std::size_t>(header.liveObjects > 0 ? header.liveObjects : 0) + 1;
  if (sprite && !partners) {
    room += static_cast<std::size_t>(CollectSpriteCollisions(header.framePlayWindow, sprite, nullptr, image, windowX,
                                                             windowY, angle, scaleX, scaleY, 0));
  }
  std::uint8_t* at = MakeScratchRoom(state, room * sizeof(CollisionEntry));
  if (!at) {
    end = reinterpret_cast<CollisionEntry*>(state.scratchPosition);
    return 0;
  }
  ListWriter list(at, room);
  const ObjectBox box = BoxAt(object, x, y);

  if (drawnAsSprite) {
    if (sprite) {
      std::int32_t found = 0;
      if (partners) {
        // The candidates, which the library rewrites with those it touches.
        ListWriter candidates(reinterpret_cast<std::uint8_t*>(list.Hits()), room);
        ForEachCandidate(header, partners, [&](ObjectHeader& other) {
          if (IsSpriteCandidate(other, object)) candidates.Add(reinterpret_cast<Word>(MotionOf(&other)->sprite), &other);
        });
        CollisionEntry* candidatesEnd = nullptr;
        if (candidates.Finish(candidatesEnd) > 0) {
          found = CollectSpriteCollisions(header.framePlayWindow, sprite, list.Hits(), image, windowX, windowY, angle,
                                          scaleX, scaleY, kSearchRefine);
        }
      } else {
        found = CollectSpriteCollisions(header.framePlayWindow, sprite, list.Hits(), image, windowX, windowY, angle,
                                        scaleX, scaleY, 0);
      }
      list.TakeHits(found);
    }
    if (object.infoFlags & kTestsByBox) {
      AddBoxCollisions(header, object, box, partners, list,
                       [](const ObjectHeader& other) { return !(other.state & kDrawnAsSprite); });
    }
  } else if (!(object.state & kStateExcludedFromScan)) {
    AddBoxCollisions(header, object, box, partners, list,
                     [](const ObjectHeader& other) { return (other.infoFlags & kTakesPartInSpriteTests) != 0; });
  }
  return list.Finish(end);
}

}  // namespace qvx::player
