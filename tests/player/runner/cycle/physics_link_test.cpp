/*
 * Checks how physics objects are tied to their engine object, at the first cycle and when they are
 * created later. The link finds routines, words and lists at fixed byte offsets inside an object's
 * record, so the tests write them there with PutRoutine and Put and read the lists back with
 * ListAt. The routines note their calls in two global lists, which the tests compare with the
 * objects they expect. Objects with short records show that the record size is respected before an
 * offset is used.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "events/expressions/pointer_vector.h"
#include "objects/movements/types/physics_bodies.h"
#include "player/objects/object_fixture.h"
#include "qvx/physics_engine.h"
#include "runner/cycle/physics_link.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {
namespace {

constexpr std::uint32_t kEngine = 0x42324547;
constexpr std::uint32_t kJoint = 0x42326AF3;  // links through its routine at 0x2A8
constexpr std::uint32_t kRunData = 0x400;     // reaches every routine the link calls

// Globals, because the routines are called as plain functions and have no other place to report
// to.
std::vector<const ObjectHeader*> g_linked;
std::vector<std::pair<const ObjectHeader*, const ObjectHeader*>> g_registered;

// Signature and calling convention must match the way the link calls the pointer, since nothing
// checks a pointer read from raw memory.
void __cdecl Link(ObjectHeader* object) { g_linked.push_back(object); }
void __cdecl Register(ObjectHeader* engine, ObjectHeader* object) { g_registered.emplace_back(engine, object); }

// Copies the pointer's bytes to a raw offset. The record must reach offset + sizeof routine, or
// the copy runs past its end.
void PutRoutine(ObjectHeader* object, std::size_t offset, void* routine) {
  std::memcpy(reinterpret_cast<std::byte*>(object) + offset, &routine, sizeof routine);
}

class PhysicsLinkTest : public test::ObjectFixture {
 protected:
  PhysicsLinkTest() {
    // The lists outlive a test, so calls left from an earlier one would break the comparisons.
    g_linked.clear();
    g_registered.clear();
  }
};

// The engine links itself first among the extension objects in slot
// order, the joint through its own routine, and every active object is
// registered with the engine; a routine the record is too small to hold
// is not called.
TEST_F(PhysicsLinkTest, TheFirstCycleLinksPhysicsObjectsAndRegistersActives) {
  AddDefinition({.handle = 1});
  AddDefinition({.handle = 2, .kind = test::kProbeKind, .identifier = kJoint, .runDataSize = kRunData});
  AddDefinition({.handle = 3, .kind = test::kProbeKind, .identifier = kEngine, .runDataSize = kRunData});
  AddDefinition({.handle = 4, .kind = test::kProbeKind, .identifier = kJoint, .runDataSize = 0x100});
  RunHeader& header = StartRun();
  // The order of creation matters, because the expected calls below list the joint before the
  // engine.
  const std::int32_t active = Create(1), joint = Create(2), engine = Create(3), small = Create(4);
  ASSERT_GE(small, 0);
  PutRoutine(Object(joint), 0x2A8, reinterpret_cast<void*>(&Link));
  PutRoutine(Object(engine), 0xBC, reinterpret_cast<void*>(&Link));
  PutRoutine(Object(engine), 0x12C, reinterpret_cast<void*>(&Register));
  // Confirms the premise of the case: the record of small ends before a whole pointer at 0x2A8
  // would fit, so no routine is put there.
  ASSERT_LT(Object(small)->recordSize, 0x2A8 + static_cast<std::int32_t>(sizeof(void*)));

  LinkPhysicsAtFirstCycle(header);
  // The engine is found by its identifier and kept in the run state, where later registrations
  // look for it.
  EXPECT_EQ(header.state->physicsEngine, Object(engine));
  EXPECT_EQ(header.state->physicsLinked, 1);
  EXPECT_EQ(g_linked, (std::vector<const ObjectHeader*>{Object(joint), Object(engine)}));
  // Only the active object is registered; the joints and the engine itself are not.
  EXPECT_EQ(g_registered,
            (std::vector<std::pair<const ObjectHeader*, const ObjectHeader*>>{{Object(engine), Object(active)}}));
}

// The joint has a valid routine, yet it is not called without an engine. The linked flag is set
// all the same, so the search counts as done.
TEST_F(PhysicsLinkTest, WithoutAnEngineNothingIsCalled) {
  AddDefinition({.handle = 2, .kind = test::kProbeKind, .identifier = kJoint, .runDataSize = kRunData});
  RunHeader& header = StartRun();
  const std::int32_t joint = Create(2);
  PutRoutine(Object(joint), 0x2A8, reinterpret_cast<void*>(&Link));
  LinkPhysicsAtFirstCycle(header);
  EXPECT_EQ(header.state->physicsLinked, 1);
  EXPECT_EQ(header.state->physicsEngine, nullptr);
  EXPECT_TRUE(g_linked.empty());
}

// Writes a value of the given type at a raw offset. The type decides how many bytes change, so
// callers name it where a literal would give another.
template <typename T>
void Put(ObjectHeader* object, std::size_t offset, T value) {
  std::memcpy(reinterpret_cast<std::byte*>(object) + offset, &value, sizeof value);
}
// Returns a copy of the list's header only; its elements are still the storage that the engine's
// record refers to.
PointerVector ListAt(ObjectHeader* engine, std::size_t offset) {
  PointerVector list{};
  std::memcpy(&list, reinterpret_cast<std::byte*>(engine) + offset, sizeof list);
  return list;
}

// Objects created while the frame runs join the engine's list of their
// kind when they share its word; a record too small for the word is left
// alone; created objects are registered with the engine kept in the run
// header.
TEST_F(PhysicsLinkTest, CreatedPhysicsObjectsJoinTheirEnginesList) {
  constexpr std::uint32_t kBody = 0x42324641, kChain = 0x4232EFFA;
  AddDefinition({.handle = 1});
  AddDefinition({.handle = 2, .kind = test::kProbeKind, .identifier = kEngine, .runDataSize = kRunData});
  AddDefinition({.handle = 3, .kind = test::kProbeKind, .identifier = kBody, .runDataSize = kRunData});
  AddDefinition({.handle = 4, .kind = test::kProbeKind, .identifier = kChain, .runDataSize = kRunData});
  AddDefinition({.handle = 5, .kind = test::kProbeKind, .identifier = kBody, .runDataSize = 0x200});
  RunHeader& header = StartRun();
  const std::int32_t engine = Create(2);
  // An object belongs to this engine when its own word is also 1234. The stranger's 99 keeps it
  // out of the list.
  Put<std::uint32_t>(Object(engine), PhysicsEngineOffset(kPhysicsEngineWord), 1234);
  const std::int32_t body = Create(3), stranger = Create(3), chain = Create(4), small = Create(5);
  ASSERT_GE(small, 0);
  ASSERT_LT(Object(small)->recordSize, 0x288 + 4);
  // The word's offset depends on the kind: 0x288 for a body and 0x2B0 for a chain.
  Put<std::uint32_t>(Object(body), 0x288, 1234);
  Put<std::uint32_t>(Object(stranger), 0x288, 99);
  Put<std::uint32_t>(Object(chain), 0x2B0, 1234);

  // No engine has been kept in the run header yet, so this call finds the matching engine by
  // itself.
  for (const std::int32_t n : {body, stranger, chain, small}) LinkPhysicsObject(header, *Object(n));
  PointerVector bodies = ListAt(Object(engine), 0x230);
  PointerVector chains = ListAt(Object(engine), 0x260);
  ASSERT_EQ(bodies.count, 1);
  EXPECT_EQ(PointerVectorGet(bodies, 0), Object(body));
  ASSERT_EQ(chains.count, 1);
  EXPECT_EQ(PointerVectorGet(chains, 0), Object(chain));
  // The engine's list at 0x224 stays empty, since neither kind belongs there.
  EXPECT_EQ(ListAt(Object(engine), 0x224).count, 0);
  // Freeing through the copies releases the engine's storage, so the two headers in its record are
  // cleared next and no longer refer to it.
  FreePointerVector(bodies);
  FreePointerVector(chains);
  Put(Object(engine), 0x230, PointerVector{});
  Put(Object(engine), 0x260, PointerVector{});

  // Registered with the engine kept, through its routine at 0x12C.
  StartCreatedPhysics(header, *Object(body));
  EXPECT_TRUE(g_registered.empty()) << "no engine kept yet";
  // StartCreatedPhysics registers only with the engine kept here, which is why the earlier call
  // left the list empty.
  KeepPhysicsEngine(header, Object(engine));
  PutRoutine(Object(engine), 0x12C, reinterpret_cast<void*>(&Register));
  const std::int32_t active = Create(1);
  StartCreatedPhysics(header, *Object(active));
  EXPECT_EQ(g_registered,
            (std::vector<std::pair<const ObjectHeader*, const ObjectHeader*>>{{Object(engine), Object(active)}}));
}

}  // namespace
}  // namespace qvx::player
