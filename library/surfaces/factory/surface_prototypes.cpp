/*
 * Holds the prototype surfaces in fixed slots and chooses the slot that a request copies from.
 * BuildDefaultPrototypes fills the built-in slots and ReleaseAllPrototypes empties them, while
 * driver slots are only forgotten. GetSurfacePrototype tries the requested driver first, then
 * picks through DriverChoice or BuiltInChoice and tells whether the depth fits exactly. Callers
 * receive the address of a slot, which stays valid for the life of the process although its
 * surface can change.
 */
#include "surfaces/factory/surface_prototypes.h"

#include <new>

#include "pixel/formats.h"
#include "qvx/surface_library.h"
#include "surfaces/memory/alpha_buffer_surface.h"
#include "surfaces/memory/buffer_surface.h"
#include "surfaces/gdi/dib_section_surface.h"
#include "surfaces/factory/display_drivers.h"
#include "surfaces/handle/surface_handle_ownership.h"

namespace qvx::lib {

namespace {

constexpr std::int32_t kFormats = pixel::kFormatCount;

// Built-in rows are indexed by pixel format, driver rows by surface type minus kFirstDriverType.
struct PrototypeStores {
  cSurfaceHandle memory[kFormats];
  cSurfaceHandle dibSection[kFormats];
  cSurfaceHandle dibWithDC[kFormats];
  cSurfaceHandle alpha;
  cSurfaceHandle direct3D8[kDriverTypeCount];
  cSurfaceHandle direct3D9[kDriverTypeCount];
};

// Built on first use and never destroyed: the stores are emptied by
// ReleaseAllPrototypes at the last detach, and a destructor running after
// the drivers are gone must not touch their surfaces.
PrototypeStores& Stores() {
  // Raw storage with placement new registers no destructor at exit, and the static pointer makes
  // the construction happen once even when threads race to it.
  alignas(PrototypeStores) static unsigned char storage[sizeof(PrototypeStores)];
  static PrototypeStores* stores = new (storage) PrototypeStores;
  return *stores;
}

// Rounds first, so that depth 12 is looked up as 15 and the index lookup sees only the five
// supported depths.
std::int32_t FormatOf(std::int32_t depth) { return pixel::FormatIndexOfDepth(SupportedDepthOf(depth)); }

// A new prototype of `depth` into `entry` (left empty when there is none).
void Fill(cSurfaceHandle& entry, cSurfaceImplementation* made, std::int32_t depth) {
  // `made` is null when the allocation failed; the depth must be set before the surface is handed
  // out as a prototype.
  if (made) made->SetDepthAndPalette(depth);
  entry.SetSurfaceImplementation(made);
}

// The choice when no driver is consulted or the driver cannot be loaded.
cSurfaceHandle* BuiltInChoice(std::int32_t type, std::int32_t depth, bool driverUnavailable) {
  switch (type) {
    case kTypeMemory:
      return MemoryPrototype(depth);
    case kTypeDibSectionWithDC:
      return DibWithDCPrototype(depth);
    case kTypeDriverScreen:
      // A screen request that wanted a driver and did not get one receives the DIB section with
      // its own device context; without a driver request the plain DIB section does.
      return driverUnavailable ? DibWithDCPrototype(depth) : DibSectionPrototype(depth);
    default:
      return DibSectionPrototype(depth);
  }
}

// The choice when the driver is loaded.
cSurfaceHandle* DriverChoice(std::int32_t type, std::int32_t depth, bool direct3D9) {
  if (type == kTypeMemory) return MemoryPrototype(depth);
  // Only the driver types have slots, so the range test must come before DriverPrototype; a slot
  // that the driver left empty falls through to the DIB section.
  if (type >= kTypeDriverScreen && type <= kTypeDriverImageTexture) {
    cSurfaceHandle* entry = DriverPrototype(direct3D9, type);
    if (entry->IsValid()) return entry;
  }
  return DibSectionPrototype(depth);
}

}  // namespace

// Rounds up, so no requested bit is lost below 32: 12 gives 15 and 17 gives 24. Zero and negative
// depths give 8, and anything above 24 gives 32.
std::int32_t SupportedDepthOf(std::int32_t depth) {
  if (depth <= 8) return 8;
  if (depth <= 15) return 15;
  if (depth == 16) return 16;
  if (depth <= 24) return 24;
  return 32;
}

cSurfaceHandle* MemoryPrototype(std::int32_t depth) { return &Stores().memory[FormatOf(depth)]; }
cSurfaceHandle* DibSectionPrototype(std::int32_t depth) { return &Stores().dibSection[FormatOf(depth)]; }
cSurfaceHandle* DibWithDCPrototype(std::int32_t depth) { return &Stores().dibWithDC[FormatOf(depth)]; }
cSurfaceHandle* AlphaPrototype() { return &Stores().alpha; }

// `type` must be one of the four driver types, as it becomes the array index without a test: the
// first type maps to slot 0, the last to slot 3.
cSurfaceHandle* DriverPrototype(bool direct3D9, std::int32_t type) {
  cSurfaceHandle* store = direct3D9 ? Stores().direct3D9 : Stores().direct3D8;
  return &store[type - kFirstDriverType];
}

void ForgetDriverPrototype(cSurfaceHandle& entry) {
  // Writes the fields directly instead of calling EmptyHandle, so the driver's surface is not
  // touched, which matters once the driver may be gone.
  entry.implementation = SharedErrorSurface();
  entry.originX = 0;
  entry.originY = 0;
  entry.lastError = 0;
}

void BuildDefaultPrototypes() {
  PrototypeStores& stores = Stores();
  for (std::int32_t format = 0; format < kFormats; ++format) {
    Fill(stores.memory[format], new (std::nothrow) cBufferSurface, pixel::kDepthOfFormat[format]);
  }
  // The alpha buffer has a single slot, with a fixed depth of 8.
  Fill(stores.alpha, new (std::nothrow) cAlphaBufferSurface, 8);
  for (std::int32_t format = 0; format < kFormats; ++format) {
    Fill(stores.dibSection[format], new (std::nothrow) cDIBSectionSurface, pixel::kDepthOfFormat[format]);
  }
  for (std::int32_t format = 0; format < kFormats; ++format) {
    Fill(stores.dibWithDC[format], new (std::nothrow) cDIBDCSurface, pixel::kDepthOfFormat[format]);
  }
}

void ReleaseAllPrototypes() {
  PrototypeStores& stores = Stores();
  for (std::int32_t format = 0; format < kFormats; ++format) {
    EmptyHandle(stores.memory[format]);
    EmptyHandle(stores.dibSection[format]);
    EmptyHandle(stores.dibWithDC[format]);
  }
  EmptyHandle(stores.alpha);
  for (std::int32_t i = 0; i < kDriverTypeCount; ++i) {
    ForgetDriverPrototype(stores.direct3D8[i]);
    ForgetDriverPrototype(stores.direct3D9[i]);
  }
}

cSurfaceImplementation* PrototypeForTinySurface(cSurfaceImplementation* prototype) {
  const std::int32_t kind = prototype->GetKind();
  // Compares addresses, not kinds: the render surface in the driver's own slot passes, while
  // another surface of the same kind is replaced.
  const bool ownRender9 = prototype == DriverPrototype(true, kTypeDriverRender)->implementation;
  const bool ownRender8 = prototype == DriverPrototype(false, kTypeDriverRender)->implementation;
  const bool fallBack = kind == kKindDirect3D9Screen || kind == kKindDirect3D8Screen ||
                        (kind == kKindDirect3D9Render && !ownRender9) || (kind == kKindDirect3D8Render && !ownRender8);
  if (!fallBack) return prototype;
  return DibSectionPrototype(prototype->depth)->implementation;
}

}  // namespace qvx::lib

// Answers 1 only for an exact depth. A memory request for depth 12 without a driver yields the
// 15-bit prototype and the answer 0. `prototype` may be null when only the answer is wanted, but a
// driver request still loads the driver.
qvx::Bool32 GetSurfacePrototype(cSurfaceHandle** prototype, std::int32_t depth, std::int32_t type,
                                std::int32_t driver) {
  namespace lib = qvx::lib;
  if (prototype) *prototype = nullptr;
  const bool consultDriver = driver == qvx::kDriverDirect3D9 || driver == qvx::kDriverDirect3D8;
  const bool direct3D9 = driver == qvx::kDriverDirect3D9;
  cSurfaceHandle* chosen = nullptr;
  qvx::Bool32 matches = 0;
  // The short circuit keeps requests without a driver from loading one.
  if (!consultDriver || !lib::LoadDisplayDriver(direct3D9)) {
    chosen = lib::BuiltInChoice(type, depth, consultDriver);
    matches = depth == lib::SupportedDepthOf(depth) ? 1 : 0;
  } else {
    chosen = lib::DriverChoice(type, depth, direct3D9);
    // A driver slot has the depth its driver gave it, which can differ from the request, so the
    // surface itself is asked.
    const std::int32_t chosenDepth = chosen->implementation->depth;
    // `matches` stays 0 on this path, even if the replacement has exactly the requested depth.
    if (chosenDepth == 0) {
      // A driver surface whose depth is not settled yet cannot serve.
      chosen = type == qvx::kTypeDibSectionWithDC || type == qvx::kTypeDriverScreen ? lib::DibWithDCPrototype(depth)
                                                                                     : lib::DibSectionPrototype(depth);
    } else {
      matches = chosenDepth == depth ? 1 : 0;
    }
  }
  if (prototype) *prototype = chosen;
  return matches;
}
