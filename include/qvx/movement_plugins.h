// Movement plug-ins ("*.mvx"): DLLs exporting CreateMvt, which makes one
// CMovementPlugin per movement record of type 14; each object that runs
// such a movement gets a CMovementInstance. The runtime calls the virtual
// operations by slot, so the order of the operations below is the
// contract: member functions with the usual convention of 32-bit Windows
// compilers (thiscall on i686), no C++ destructor slots, no overloads.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

class CMovementInstance;

// One per type-14 movement record, made when its definition loads.
class CMovementPlugin {
 public:
  virtual void* DeletingDestructor(std::uint32_t flags) = 0;  // 0, not called
  virtual qvx::Word PluginSlot1() = 0;
  virtual void Release() = 0;  // 2: at definition unload
  virtual qvx::Word PluginSlot3() = 0;
  virtual qvx::Word PluginSlot4() = 0;
  virtual qvx::Word PluginSlot5() = 0;
  virtual qvx::Word PluginSlot6() = 0;
  virtual qvx::Word PluginSlot7() = 0;
  virtual qvx::Word PluginSlot8() = 0;
  virtual qvx::Word PluginSlot9() = 0;
  virtual qvx::Word PluginSlot10() = 0;
  virtual qvx::Word PluginSlot11() = 0;
  virtual qvx::Word PluginSlot12() = 0;
  virtual qvx::Word PluginSlot13() = 0;
  virtual qvx::Word PluginSlot14() = 0;
  virtual qvx::Word PluginSlot15() = 0;
  virtual qvx::Word PluginSlot16() = 0;
  virtual qvx::Word PluginSlot17() = 0;
  virtual qvx::Word PluginSlot18() = 0;
  virtual qvx::Word PluginSlot19() = 0;
  virtual qvx::Word PluginSlot20() = 0;
  virtual qvx::Word PluginSlot21() = 0;
  virtual qvx::Word PluginSlot22() = 0;
  // 23: the record's bytes from 26 to its end, their count, and the
  // string kind (kMovementStringsWide or kMovementStringsNarrow).
  virtual void LoadData(const void* data, std::uint32_t size, std::uint32_t stringKind) = 0;
  virtual qvx::Word PluginSlot24() = 0;
  virtual CMovementInstance* NewInstance() = 0;  // 25: null gives the static movement
};

// One per object running a plug-in movement, kept in its motion part.
// Slots 6, 7, 15-17, 19, 27 and 28 are this program's choice for the
// operations that have no slot of their own elsewhere.
class CMovementInstance {
 public:
  virtual void* DeletingDestructor(std::uint32_t flags) = 0;  // 0, not called
  virtual void Init(CMovementPlugin* plugin, ObjectHeader* object) = 0;  // 1
  virtual void Release() = 0;                                            // 2: the movement is freed
  virtual qvx::Word DirectionMode() = 0;  // 3: 2 or more, the instance keeps the direction itself
  virtual qvx::Word Move(ObjectHeader* object) = 0;  // 4: nonzero when the object changed
  virtual void SetPosition(ObjectHeader* object, std::int32_t x, std::int32_t y) = 0;  // 5
  virtual void SetX(ObjectHeader* object, std::int32_t x) = 0;                        // 6
  virtual void SetY(ObjectHeader* object, std::int32_t y) = 0;                        // 7
  virtual void Stop(ObjectHeader* object, qvx::Bool32 collided) = 0;                  // 8
  virtual void Bounce(ObjectHeader* object, qvx::Bool32 collided) = 0;                // 9
  virtual void Reverse(ObjectHeader* object) = 0;                                     // 10
  virtual void Start(ObjectHeader* object) = 0;                                       // 11
  virtual void SetSpeed(ObjectHeader* object, std::int32_t speed) = 0;                // 12
  virtual void SetMaxSpeed(ObjectHeader* object, std::int32_t speed) = 0;             // 13
  virtual void SetDirection(ObjectHeader* object, std::int32_t direction) = 0;        // 14
  virtual void SetAcceleration(ObjectHeader* object, std::int32_t acceleration) = 0;  // 15
  virtual void SetDeceleration(ObjectHeader* object, std::int32_t deceleration) = 0;  // 16
  virtual void SetRotationSpeed(ObjectHeader* object, std::int32_t speed) = 0;        // 17
  virtual void SetDirections(ObjectHeader* object, std::uint32_t mask) = 0;           // 18
  virtual void SetGravity(ObjectHeader* object, std::int32_t gravity) = 0;            // 19
  virtual qvx::Word InstanceSlot20() = 0;
  virtual qvx::Word Command(ObjectHeader* object, qvx::Word code, qvx::Word argument) = 0;  // 21
  virtual qvx::Word GetSpeed(ObjectHeader* object) = 0;                                    // 22
  virtual qvx::Word GetAcceleration(ObjectHeader* object) = 0;                             // 23
  virtual qvx::Word GetDeceleration(ObjectHeader* object) = 0;                             // 24
  virtual qvx::Word GetGravity(ObjectHeader* object) = 0;                                  // 25
  virtual qvx::Word GetDirection(ObjectHeader* object) = 0;                                // 26
  // 27 and 28: the first cycle's physics link, before and after the
  // engine registers the other objects.
  virtual void LinkToPhysics(ObjectHeader* object) = 0;
  virtual void FinishPhysicsLink(ObjectHeader* object) = 0;
  virtual qvx::Word InstanceSlot29() = 0;
  virtual qvx::Word InstanceSlot30() = 0;
  virtual void StartPhysics(ObjectHeader* object) = 0;  // 31: a physics movement was selected
};

namespace qvx {

// The export; it removes its argument itself.
using CreateMvtRoutine = CMovementPlugin*(QVX_STDCALL*)(std::uint32_t identifier);

inline constexpr std::uint32_t kMovementStringsNarrow = 1;
inline constexpr std::uint32_t kMovementStringsWide = 3;

// DirectionMode answers from this on: GetDirection gives the direction.
inline constexpr Word kInstanceKeepsDirection = 2;

}  // namespace qvx

// One per plug-in the application lists, in the application record.
struct MovementPluginSlot {
  HMODULE module;  // null: empty
  wchar_t* name;   // heap string
  qvx::CreateMvtRoutine createMvt;
  qvx::CreateMvtRoutine createMvtAgain;  // the same export bound twice
};
QVX_ASSERT_SIZE_I686(MovementPluginSlot, 16);
QVX_ASSERT_OFFSET_I686(MovementPluginSlot, createMvt, 8);
QVX_ASSERT_OFFSET_I686(MovementPluginSlot, createMvtAgain, 12);
