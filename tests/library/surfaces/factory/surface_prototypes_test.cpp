// The prototype lookup by depth, type and driver, and what Create makes
// from the prototypes: built-in classes, a driver's surfaces, and DIB
// sections in place of tiny driver screens and foreign render targets.
#include <gtest/gtest.h>

#include <string>

#include "library/surfaces/factory/attached_library.h"
#include "qvx/errors.h"
#include "qvx/surface_handle.h"
#include "support/recording_surface.h"
#include "surfaces/factory/display_drivers.h"
#include "surfaces/factory/surface_prototypes.h"

namespace qvx::test {
namespace {

// Names the family of built-in prototypes a lookup is expected to land in. BuiltIn turns the value
// into the handle itself.
enum class Store { kMemory, kDib, kDibWithDC, kDriver };

// Returns the library's own handle for an expected store and depth, so that a test can compare
// addresses: the lookup has to hand out that very prototype, not merely one of the same class. The
// plain DIB section is the default branch.
cSurfaceHandle* BuiltIn(Store store, std::int32_t depth) {
  switch (store) {
    case Store::kMemory:
      return lib::MemoryPrototype(depth);
    case Store::kDibWithDC:
      return lib::DibWithDCPrototype(depth);
    default:
      return lib::DibSectionPrototype(depth);
  }
}

// One row of the lookup table. The first three fields are the request, the last three the expected
// answer.
struct LookupCase {
  std::int32_t depth;
  std::int32_t type;
  std::int32_t driver;
  Store store;
  // The depth after rounding, one of 8, 15, 16, 24 and 32. A request for 12 expects 15, one for 20
  // expects 24, and one for 33 is held at 32.
  std::int32_t storeDepth;
  // The expected truth of the lookup's result. In the rows below it is true exactly when the
  // requested depth equals storeDepth. An unknown type or driver does not make it false.
  bool matches;
};

// Labels a failure with the request, because the rows share one loop and the expectation alone
// would not tell which of them failed.
std::string Describe(const LookupCase& c) {
  return "depth " + std::to_string(c.depth) + ", type " + std::to_string(c.type) + ", driver " +
         std::to_string(c.driver);
}

using Prototypes = AttachedLibrary;

// Depths round up to the next supported one (17 gives 24), with 8 as the floor for zero and
// negative values and 32 as the ceiling. A driver screen depends on the driver asked for: with
// driver 0 it becomes a plain DIB section, but with a Direct3D 9 driver that failed to load it
// becomes a DIB section with a device context. A render target becomes a plain one in that case.
TEST_F(Prototypes, BuiltInLookupRoundsTheDepthAndPicksTheStoreOfTheType) {
  // Drivers 5 and 6 are absent here: they cannot be loaded.
  const LookupCase cases[] = {
      {12, kTypeMemory, 0, Store::kMemory, 15, false},
      {15, kTypeMemory, 0, Store::kMemory, 15, true},
      {33, kTypeMemory, 0, Store::kMemory, 32, false},
      {0, kTypeMemory, 0, Store::kMemory, 8, false},
      {-4, kTypeMemory, 0, Store::kMemory, 8, false},
      {8, kTypeDibSection, 0, Store::kDib, 8, true},
      {24, kTypeDibSectionWithDC, 0, Store::kDibWithDC, 24, true},
      {16, kTypeDibSectionPlain, 0, Store::kDib, 16, true},
      {32, kTypeDriverScreen, 0, Store::kDib, 32, true},
      {20, kTypeDriverTexture, 0, Store::kDib, 24, false},
      {24, 9, 0, Store::kDib, 24, true},
      {24, -1, 0, Store::kDib, 24, true},
      {24, kTypeDriverScreen, 7, Store::kDib, 24, true},  // an unknown driver is none
      {24, kTypeDriverScreen, kDriverDirect3D9, Store::kDibWithDC, 24, true},
      {24, kTypeDibSectionWithDC, kDriverDirect3D8, Store::kDibWithDC, 24, true},
      {17, kTypeDriverRender, kDriverDirect3D9, Store::kDib, 24, false},
      {32, kTypeMemory, kDriverDirect3D8, Store::kMemory, 32, true},
  };
  for (const LookupCase& c : cases) {
    // Starts as a junk address that is neither null nor a real prototype, so the comparison below
    // also proves that the lookup wrote its output, even when it reports no match.
    cSurfaceHandle* prototype = reinterpret_cast<cSurfaceHandle*>(1);
    EXPECT_EQ(GetSurfacePrototype(&prototype, c.depth, c.type, c.driver) != 0, c.matches) << Describe(c);
    EXPECT_EQ(prototype, BuiltIn(c.store, c.storeDepth)) << Describe(c);
  }
  // Both drivers are recorded as failed, so the rows that named them were answered by the built-in
  // fallback. The flag picks the driver; true is the Direct3D 9 one.
  EXPECT_EQ(lib::DisplayDriverStateOf(true), lib::DisplayDriverState::kFailed);
  EXPECT_EQ(lib::DisplayDriverStateOf(false), lib::DisplayDriverState::kFailed);
}

// The failed state has to survive both a second load and an unload. If either cleared it, a later
// lookup could try the absent driver again.
TEST_F(Prototypes, AMissingDriverIsNotLookedForAgain) {
  EXPECT_FALSE(lib::LoadDisplayDriver(true));
  ASSERT_EQ(lib::DisplayDriverStateOf(true), lib::DisplayDriverState::kFailed);
  EXPECT_FALSE(lib::LoadDisplayDriver(true));
  UnloadDisplayDrivers();
  EXPECT_EQ(lib::DisplayDriverStateOf(true), lib::DisplayDriverState::kFailed);
}

// Goes through five depths in three stores, and then the alpha prototype, which is reached by its
// own function and has no depth to choose.
TEST_F(Prototypes, TheBuiltInPrototypesHaveTheirClassAndDepth) {
  for (std::int32_t depth : {8, 15, 16, 24, 32}) {
    const struct {
      cSurfaceHandle* prototype;
      std::int32_t kind;
    } stores[] = {{lib::MemoryPrototype(depth), kKindMemory},
                  {lib::DibSectionPrototype(depth), kKindDibSection},
                  {lib::DibWithDCPrototype(depth), kKindDibSectionWithDC}};
    for (const auto& store : stores) {
      cSurfaceImplementation* prototype = store.prototype->implementation;
      EXPECT_EQ(prototype->GetKind(), store.kind) << depth;
      EXPECT_EQ(prototype->depth, depth);
      // A prototype is a template: it carries class, depth and palette for Create but has no size
      // and no pixel memory of its own.
      EXPECT_EQ(prototype->width, 0);
      EXPECT_EQ(prototype->allocation, nullptr);
      // Only 8-bit prototypes hold the thread's palette.
      EXPECT_EQ(prototype->palette != nullptr, depth == 8) << depth << ", kind " << store.kind;
    }
  }
  const cSurfaceImplementation* alpha = lib::AlphaPrototype()->implementation;
  EXPECT_EQ(alpha->depth, 8);
  EXPECT_NE(alpha->palette, nullptr);
  cSurfaceHandle plane;
  // Creating from the alpha prototype shows that it serves as a template like the others and
  // passes its 8 bits on.
  ASSERT_NE(plane.Create(5, 3, lib::AlphaPrototype()), nullptr);
  EXPECT_EQ(plane.GetDepth(), 8);
}

// One handle is used for all three creations, so each Create also has to replace the surface made
// before it.
TEST_F(Prototypes, CreateMakesASurfaceOfThePrototypesClassAndDepth) {
  cSurfaceHandle made;
  cSurfaceHandle* memory = nullptr;
  EXPECT_TRUE(GetSurfacePrototype(&memory, 15, kTypeMemory, kDriverBuiltIn));
  // A width of 0 and a height of -5 are both raised to 1, so a degenerate size yields a 1 x 1
  // surface instead of a failure. The DIB section with a device context below follows the same
  // rule.
  ASSERT_NE(made.Create(0, -5, memory), nullptr);
  EXPECT_EQ(made.GetSurfaceImplementation()->GetKind(), kKindMemory);
  EXPECT_EQ(made.GetDepth(), 15);
  EXPECT_EQ(made.GetWidth(), 1);
  EXPECT_EQ(made.GetHeight(), 1);
  ASSERT_NE(made.Create(10, 7, lib::DibSectionPrototype(16)), nullptr);
  EXPECT_EQ(made.GetType(), kTypeDibSection);
  EXPECT_EQ(made.GetDepth(), 16);
  EXPECT_EQ(made.GetWidth(), 10);
  EXPECT_EQ(made.GetHeight(), 7);
  ASSERT_NE(made.Create(0, -5, lib::DibWithDCPrototype(24)), nullptr);
  EXPECT_EQ(made.GetType(), kTypeDibSectionWithDC);
  EXPECT_EQ(made.GetWidth(), 1);
  EXPECT_EQ(made.GetHeight(), 1);
  // Raising the sizes to 1 is not reported as an error.
  EXPECT_EQ(made.GetLastError(), 0u);
}

// The library as it is after a driver has loaded: its prototypes (recording
// surfaces of the driver's kinds, depth 32) are in the store.
class LoadedDriver : public AttachedLibrary {
 protected:
  // Puts recording surfaces into the Direct3D 9 entries of the store, as a loaded driver would
  // have done, so lookups can be tested without the driver.
  LoadedDriver() {
    for (std::int32_t type = kTypeDriverScreen; type <= kTypeDriverImageTexture; ++type) {
      auto* prototype = new RecordingSurface(log, 0, 0, 32);
      // The kind is derived by offset, which relies on the four kinds following each other in the
      // order of the types. The render type, at offset 1, gets the render kind.
      prototype->kind = kKindDirect3D9Screen + type - kTypeDriverScreen;
      driverPrototypes[type - kTypeDriverScreen] = prototype;
      // Written straight into the field, so the store gets no reference of its own. The fixture
      // keeps the pointer and releases it in its destructor.
      lib::DriverPrototype(true, type)->implementation = prototype;
    }
  }
  ~LoadedDriver() override {
    UnloadDisplayDrivers();  // forgets the entries without releasing them
    // Comes after the unload, since the store's entries would otherwise still point at released
    // surfaces when the base class is torn down.
    for (RecordingSurface* prototype : driverPrototypes) prototype->Release();
  }

  // Looks a prototype up with the Direct3D 9 driver. The result starts as null, so an output left
  // unwritten does not pass for a prototype, and matches may be omitted where the depth is not of
  // interest.
  cSurfaceHandle* Lookup(std::int32_t depth, std::int32_t type, bool* matches = nullptr) {
    cSurfaceHandle* prototype = nullptr;
    const Bool32 result = GetSurfacePrototype(&prototype, depth, type, kDriverDirect3D9);
    if (matches) *matches = result != 0;
    return prototype;
  }

  // Shared by the recording surfaces. As a member it outlives the releases in the destructor body,
  // which may still write to it.
  CallLog log;
  // Indexed by type minus kTypeDriverScreen: 0 is the screen, 1 the render target and 3 the image
  // texture.
  RecordingSurface* driverPrototypes[4];
};

TEST_F(LoadedDriver, DriverTypesComeFromTheDriverAndBuiltInTypesStayBuiltIn) {
  bool matches = false;
  EXPECT_EQ(Lookup(32, kTypeDriverScreen, &matches)->implementation, driverPrototypes[0]);
  EXPECT_TRUE(matches);
  // The driver has one prototype per type, with its own depth of 32. A request for 16 still gets
  // that one, and the mismatch shows in the result alone.
  EXPECT_EQ(Lookup(16, kTypeDriverScreen, &matches)->implementation, driverPrototypes[0]);
  EXPECT_FALSE(matches);
  EXPECT_EQ(Lookup(32, kTypeDriverImageTexture)->implementation, driverPrototypes[3]);
  EXPECT_EQ(Lookup(24, kTypeMemory, &matches), lib::MemoryPrototype(24));
  EXPECT_TRUE(matches);
  EXPECT_EQ(Lookup(20, kTypeMemory, &matches), lib::MemoryPrototype(24));
  EXPECT_FALSE(matches);
  // With the driver loaded this type gives the plain DIB section, unlike the fallback after a
  // failed load, which gives the one with a device context.
  EXPECT_EQ(Lookup(24, kTypeDibSectionWithDC, &matches), lib::DibSectionPrototype(24));
  EXPECT_TRUE(matches);
  EXPECT_EQ(Lookup(24, 12), lib::DibSectionPrototype(24));
}

TEST_F(LoadedDriver, ATypeTheDriverDoesNotSupplyIsADibSection) {
  // Empties the store's entry alone. The fixture still holds the surface and releases it at the
  // end.
  lib::ForgetDriverPrototype(*lib::DriverPrototype(true, kTypeDriverTexture));
  bool matches = false;
  // The fallback follows the requested depth, not the driver's 32, so 16 counts as an exact match.
  EXPECT_EQ(Lookup(16, kTypeDriverTexture, &matches), lib::DibSectionPrototype(16));
  EXPECT_TRUE(matches);
}

// A depth of 0 marks a driver prototype that is present but not ready. The lookup then falls back
// to a built-in one and reports no match although the depth of 24 is exact, which sets this case
// apart from an empty entry.
TEST_F(LoadedDriver, APrototypeWithoutDepthYetIsNotUsed) {
  driverPrototypes[0]->depth = 0;
  driverPrototypes[1]->depth = 0;
  // Starts as true so that the false expected below has to come from the lookup.
  bool matches = true;
  EXPECT_EQ(Lookup(24, kTypeDriverScreen, &matches), lib::DibWithDCPrototype(24));
  EXPECT_FALSE(matches);
  EXPECT_EQ(Lookup(24, kTypeDriverRender, &matches), lib::DibSectionPrototype(24));
  EXPECT_FALSE(matches);
}

TEST_F(LoadedDriver, TinyScreensAndForeignRenderTargetsBecomeDibSections) {
  cSurfaceHandle made;
  // At 8 x 8 the driver's screen is replaced by a DIB section, which keeps the prototype's depth
  // of 32.
  made.Create(8, 8, lib::DriverPrototype(true, kTypeDriverScreen));
  EXPECT_EQ(made.GetType(), kTypeDibSection);
  EXPECT_EQ(made.GetDepth(), 32);
  // One side above 8 is enough to stay with the driver: 9 x 1 has fewer pixels than 8 x 8 but is
  // not replaced.
  made.Create(9, 1, lib::DriverPrototype(true, kTypeDriverScreen));
  EXPECT_EQ(made.GetSurfaceImplementation(), driverPrototypes[0]->lastCreated);

  // The store's own render prototype makes even tiny render targets...
  made.Create(2, 2, lib::DriverPrototype(true, kTypeDriverRender));
  EXPECT_EQ(made.GetSurfaceImplementation(), driverPrototypes[1]->lastCreated);
  // ...another render surface of the driver does not.
  auto* foreign = new RecordingSurface(log, 0, 0, 16);
  // Has the same kind as the store's render prototype but is a different object. Its depth of 16
  // differs from the driver's 32, so the replacement shows whose depth it took.
  foreign->kind = kKindDirect3D9Render;
  cSurfaceHandle foreignPrototype;
  foreignPrototype.SetSurfaceImplementation(foreign);
  made.Create(8, 8, &foreignPrototype);
  EXPECT_EQ(made.GetType(), kTypeDibSection);
  EXPECT_EQ(made.GetDepth(), 16);
  // The size limit is the same as for screens: with a width of 9 the foreign prototype makes the
  // surface itself.
  made.Create(9, 8, &foreignPrototype);
  EXPECT_EQ(made.GetSurfaceImplementation(), foreign->lastCreated);
  // The same for the Direct3D 8 driver's render kind, whose store is empty.
  foreign->kind = kKindDirect3D8Render;
  made.Create(3, 3, &foreignPrototype);
  EXPECT_EQ(made.GetType(), kTypeDibSection);
  // Textures are never replaced.
  foreign->kind = kKindDirect3D9Texture;
  made.Create(3, 3, &foreignPrototype);
  EXPECT_EQ(made.GetSurfaceImplementation(), foreign->lastCreated);
}

// The release empties the driver's entries as well, but without calling Release on the surfaces in
// them, which the fixture still has to release.
TEST_F(LoadedDriver, ReleasingThePrototypesLeavesTheDriversSurfacesAlone) {
  lib::ReleaseAllPrototypes();
  EXPECT_FALSE(lib::DibSectionPrototype(24)->IsValid());
  EXPECT_FALSE(lib::DibWithDCPrototype(8)->IsValid());
  EXPECT_FALSE(lib::MemoryPrototype(32)->IsValid());
  EXPECT_FALSE(lib::AlphaPrototype()->IsValid());
  EXPECT_FALSE(lib::DriverPrototype(true, kTypeDriverScreen)->IsValid());
  // The log is shared by the four driver prototypes, so a single Release on one of them would show
  // up here.
  for (const RecordedCall& call : log) EXPECT_NE(call.operation, "Release");
  // Releasing is not final: the built-in prototypes can be built again afterwards.
  lib::BuildDefaultPrototypes();
  EXPECT_TRUE(lib::DibSectionPrototype(24)->IsValid());
}

}  // namespace
}  // namespace qvx::test
