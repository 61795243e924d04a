// The physics engine object: an extension object of an outside plug-in
// (identifier 0x42324547) that takes over launched shots when the shooter
// moves with one of the physics movement plug-ins. The runtime reads words
// of its run data in place and calls three routines it keeps there; they
// use the C convention (the caller removes the arguments).
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx {

inline constexpr std::uint32_t kPhysicsEngineIdentifier = 0x42324547;

// Offsets in the engine object on the release target. Each word takes a
// pointer's size on a 64-bit target, so the offsets scale with it there.
constexpr std::size_t PhysicsEngineOffset(std::size_t releaseOffset) { return releaseOffset * (sizeof(void*) / 4); }
inline constexpr std::size_t kPhysicsEngineWord = 0xB8;  // copied into each body record
inline constexpr std::size_t kPhysicsCreateBody = 0xCC;
inline constexpr std::size_t kPhysicsBodyPosition = 0xD0;
inline constexpr std::size_t kPhysicsDestroyBody = 0xD4;

// The movement identifiers of the physics movement plug-ins.
inline constexpr std::uint32_t kPhysicsMovementIdentifiers[] = {0x42423242, 0x43523242, 0x44383242,
                                                                0x47423242, 0x4C503242, 0x50533242,
                                                                0x53533242, 0x54533242, 0x58413242};

}  // namespace qvx

// What the engine reads of a launched shot, in place, from its creation
// to the body's destruction. Words not named are left 0.
struct PhysicsBodyRecord {
  std::uint32_t engineWord;  // the engine's word at kPhysicsEngineWord
  std::uint32_t zero4;
  ObjectHeader* shot;
  std::uint32_t body;  // the handle, once made
  std::uint32_t zero16;
  std::uint8_t unset20[32 - 20];
  std::int32_t kind;  // 9
  std::uint32_t zero36[4];
  ObjectHeader* engine;
  std::uint8_t unset56[68 - 56];
  std::uint32_t zero68[4];
  std::uint8_t unset84[100 - 84];
  std::uint32_t zero100;
  std::int32_t shotIdentity;  // (creation number << 16) | object number, -1 none
};
QVX_ASSERT_SIZE_I686(PhysicsBodyRecord, 108);
QVX_ASSERT_OFFSET_I686(PhysicsBodyRecord, shot, 8);
QVX_ASSERT_OFFSET_I686(PhysicsBodyRecord, body, 12);
QVX_ASSERT_OFFSET_I686(PhysicsBodyRecord, kind, 32);
QVX_ASSERT_OFFSET_I686(PhysicsBodyRecord, engine, 52);
QVX_ASSERT_OFFSET_I686(PhysicsBodyRecord, zero68, 68);
QVX_ASSERT_OFFSET_I686(PhysicsBodyRecord, zero100, 100);
QVX_ASSERT_OFFSET_I686(PhysicsBodyRecord, shotIdentity, 104);

namespace qvx {

inline constexpr std::int32_t kPhysicsBodyKind = 9;

// The link's float (at 16 of the shooter's link record), the speed factor
// (speed / 250 x 50): the body handle, 0 on failure.
using PhysicsCreateBody = std::uint32_t(QVX_CDECL*)(ObjectHeader* engine, float link, float speedFactor,
                                                     PhysicsBodyRecord* record);
using PhysicsBodyPosition = void(QVX_CDECL*)(ObjectHeader* engine, std::uint32_t body, std::int32_t* x,
                                             std::int32_t* y, float* angle);
using PhysicsDestroyBody = void(QVX_CDECL*)(ObjectHeader* engine, std::uint32_t body);

// Where the link record keeps the float handed to the engine.
inline constexpr std::size_t kPhysicsLinkFloat = 16;

// What the link's angle query answers when it has no angle to give.
inline constexpr float kNoPhysicsAngle = 123456792.0f;

}  // namespace qvx

// The link record of a physics movement is an object of the movement
// plug-in: its first word is its table of operations (the movement
// instances' member-function convention), which turn the body and report
// its angle in degrees. A link whose table word is null has no operations.
class CPhysicsMovementLink {
 public:
  virtual void SetAngle(float degrees) = 0;  // 0
  // 1: the body's angle, or kNoPhysicsAngle; `ownAngle` is the object's.
  virtual float GetAngle(float ownAngle) = 0;
};
