// A handle owns one implementation: replacing or destroying it releases that
// implementation once, the shared empty surface is never released, callbacks
// registered by a handle go with it, and a new surface is made before the old
// one is released (so a handle can be made from itself).
#include <algorithm>

#include "library/surfaces/handle/handle_fixture.h"
#include "qvx/errors.h"
#include "surfaces/error_surface.h"

namespace qvx::test {
namespace {

// Checks who releases a surface and when, by searching the shared call log for Release and for the
// calls that must come before it. Handles are filled, emptied, copied, created from each other and
// destroyed, while the recording surfaces note what they are told. When a test passes a surface on
// to a second handle, it first points the old handle at the shared empty surface by writing
// `implementation` directly, which releases nothing. Without that step two handles would own the
// same surface. The callback here does nothing; its address is what gets registered.
void WINAPI ReleaseCallback(std::int32_t, Word) {}

class Ownership : public HandlePair {
 protected:
  // Matches by address, so a new surface placed where a freed one lay would inherit its count.
  // Clear the log before counting when that can happen.
  int ReleasesOf(const cSurfaceImplementation* surface) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const RecordedCall& call) {
      return call.receiver == surface && call.operation == "Release";
    }));
  }
  // Position of a call in the log, to tell the order of two calls.
  std::ptrdiff_t IndexOf(const cSurfaceImplementation* surface, const std::string& operation) const {
    // Finds the first match only. The -1 for a missing call also sorts before every real position,
    // so an order check means something only when the earlier call is known to exist.
    auto it = std::find_if(log.begin(), log.end(), [&](const RecordedCall& call) {
      return call.receiver == surface && call.operation == operation;
    });
    return it == log.end() ? -1 : it - log.begin();
  }
};

TEST_F(Ownership, ReplacingAndDestroyingReleaseExactlyOnce) {
  auto* replacement = new RecordingSurface(log, 5, 5);
  {
    cSurfaceHandle handle;
    handle.SetSurfaceImplementation(own);
    self.implementation = qvx::lib::SharedErrorSurface();  // `handle` owns it now
    // Setting the surface already held must do nothing. Releasing it first would leave the handle
    // with a surface that is gone.
    handle.SetSurfaceImplementation(own);                  // the same one: nothing
    EXPECT_EQ(ReleasesOf(own), 0);
    handle.SetSurfaceImplementation(replacement);
    EXPECT_EQ(ReleasesOf(own), 1);
    EXPECT_EQ(ReleasesOf(replacement), 0);
  }
  // The end of the block destroyed the handle, and its destructor released the surface it held
  // last.
  EXPECT_EQ(ReleasesOf(replacement), 1);
  EXPECT_EQ(LastCallOf(log, replacement).arguments, std::vector<double>{1});  // deleting form
}

TEST_F(Ownership, EmptyingOperationsReleaseOnceAndClearOrKeepTheError) {
  self.lastError = 7;
  // Delete answers 1 when it had a surface to release and 0 when the handle was already empty, and
  // it leaves the error at 7. Clear answers 0 both times and resets the error.
  EXPECT_EQ(self.Delete(), 1);
  EXPECT_EQ(ReleasesOf(own), 1);
  EXPECT_EQ(self.Delete(), 0);
  EXPECT_EQ(self.GetLastError(), 7u);

  dest.lastError = 7;
  EXPECT_EQ(dest.Clear(), 0);
  EXPECT_EQ(dest.Clear(), 0);
  EXPECT_EQ(ReleasesOf(other), 1);
  EXPECT_EQ(dest.GetLastError(), 0u);
  EXPECT_FALSE(dest.IsValid());

  cSurfaceHandle handle;
  handle.SetSurfaceImplementation(new RecordingSurface(log, 1, 1));
  // Null is accepted and leaves the handle empty.
  handle.SetSurfaceImplementation(nullptr);
  EXPECT_FALSE(handle.IsValid());
}

TEST_F(Ownership, TheSharedEmptySurfaceIsNeverReleased) {
  cSurfaceImplementation* shared = qvx::lib::SharedErrorSurface();
  {
    cSurfaceHandle handle;
    handle.SetSurfaceImplementation(shared);
    handle.Delete();
    handle.Clear();
    handle.SetSurfaceImplementation(own);
    // `self` gives up `own`, which `handle` now holds. Setting the shared surface next releases
    // `own` and tests the shared one as a replacement, not just as the starting state.
    self.implementation = shared;
    handle.SetSurfaceImplementation(shared);
    cSurfaceHandle* heap = NewSurfaceHandle();
    ASSERT_NE(heap, nullptr);
    DeleteSurfaceHandle(heap);
  }
  // Still the live empty surface: its table answers.
  EXPECT_EQ(shared->GetKind(), 1);
  EXPECT_EQ(shared->CreateSimilar(1, 1), nullptr);
}

TEST_F(Ownership, TheDestructorRemovesTheHandlesCallbacksBeforeReleasing) {
  auto* surface = new RecordingSurface(log, 5, 5);
  auto* handle = new cSurfaceHandle;
  handle->SetSurfaceImplementation(surface);
  handle->AddReleaseCallback(&ReleaseCallback, 42);
  EXPECT_EQ(LastCallOf(log, surface).arguments,
            (std::vector<double>{AsNumber(&ReleaseCallback), AsNumber(handle), 42}));
  // Taken as a number before the delete, because the log is searched for this address once the
  // handle is gone.
  const double owner = AsNumber(handle);
  delete handle;
  const std::ptrdiff_t removed = IndexOf(surface, "RemoveReleaseCallback");
  // Stops the test before a missing call would index the log with -1.
  ASSERT_GE(removed, 0);
  // The removal names just the owner, with a null callback and 0, although the registration
  // carried a callback and 42. The handle needs no list of what it registered.
  EXPECT_EQ(log[removed].arguments, (std::vector<double>{0, owner, 0}));
  EXPECT_LT(removed, IndexOf(surface, "Release"));
}

TEST_F(Ownership, HeapHandles) {
  cSurfaceHandle* heap = NewSurfaceHandle();
  ASSERT_NE(heap, nullptr);
  EXPECT_FALSE(heap->IsValid());
  heap->SetSurfaceImplementation(other);
  // `heap` owns `other` from here on, so `dest` must let go of it.
  dest.implementation = qvx::lib::SharedErrorSurface();
  heap->DeleteOther(heap);  // itself: nothing
  EXPECT_EQ(ReleasesOf(other), 0);
  self.DeleteOther(nullptr);
  // Destroys the heap handle together with its surface, so `heap` must not be used after this.
  // Null is ignored here and in DeleteSurfaceHandle.
  self.DeleteOther(heap);
  EXPECT_EQ(ReleasesOf(other), 1);
  DeleteSurfaceHandle(nullptr);
}

TEST_F(Ownership, CreateFromItselfMakesTheNewSurfaceBeforeReleasingTheOld) {
  EXPECT_EQ(self.Create(20, 10, &self), own->lastCreated);
  ASSERT_NE(own->lastCreated, nullptr);
  EXPECT_EQ(self.implementation, own->lastCreated);
  EXPECT_EQ(LastCallOf(log, own).operation, "Release");
  // The model and the target are the same handle. Releasing first would leave no surface to ask
  // for a similar one.
  EXPECT_LT(IndexOf(own, "CreateSimilar"), IndexOf(own, "Release"));
  EXPECT_EQ(log[IndexOf(own, "CreateSimilar")].arguments, (std::vector<double>{20, 10}));
  EXPECT_EQ(self.GetLastError(), 0u);
}

TEST_F(Ownership, CreateClampsSizesAndReportsFailure) {
  self.lastError = 9;
  dest.Create(0, -5, &self);
  // Sizes below 1 are raised to 1, so 0 by -5 becomes 1 by 1. The request goes to the model's
  // surface, and the one released is the target's.
  EXPECT_EQ(log[IndexOf(own, "CreateSimilar")].arguments, (std::vector<double>{1, 1}));
  EXPECT_EQ(ReleasesOf(other), 1);
  EXPECT_EQ(dest.GetLastError(), 0u);

  own->refuseCreation = true;
  EXPECT_EQ(dest.Create(4, 4, &self), nullptr);
  // After a refusal the target is empty. It does not keep the surface it had before, and the error
  // tells the caller why.
  EXPECT_FALSE(dest.IsValid());
  EXPECT_EQ(dest.GetLastError(), qvx::LibErrorNoMemory);

  cSurfaceHandle handle;
  // With neither a model nor a surface of its own, the handle has nothing to create from and
  // reports the same error.
  EXPECT_EQ(handle.Create(4, 4, nullptr), nullptr);
  EXPECT_EQ(handle.GetLastError(), qvx::LibErrorNoMemory);
}

TEST_F(Ownership, CloneCopiesOrStretchesBeforeReleasing) {
  self.Clone(self, -1, -1);
  RecordingSurface* copy = own->lastCreated;
  ASSERT_NE(copy, nullptr);
  // -1 by -1 takes the size of the source, 40 by 30. Equal sizes lead to a Blit, while 20 by 10
  // below leads to a stretch with both sizes in its arguments.
  EXPECT_EQ(log[IndexOf(own, "CreateSimilar")].arguments, (std::vector<double>{40, 30}));
  EXPECT_EQ(log[IndexOf(own, "Blit")].arguments,
            (std::vector<double>{AsNumber(copy), 0, 0, 0, 0, 40, 30, 0, 0, 0, 2}));
  EXPECT_LT(IndexOf(own, "Blit"), IndexOf(own, "Release"));
  EXPECT_EQ(self.implementation, copy);

  dest.Clone(self, 20, -1);  // -1 in either: the source's size
  EXPECT_EQ(LastCallOf(log, copy).operation, "Blit");

  dest.Clone(self, 20, 10);
  // `self` holds `copy` since the first clone, so later creations are recorded there and no longer
  // on `own`.
  RecordingSurface* stretched = copy->lastCreated;
  EXPECT_EQ(LastCallOf(log, copy).arguments,
            (std::vector<double>{AsNumber(stretched), 0, 0, 20, 10, 0, 0, 40, 30, 0, 0, 0, 4}));
  EXPECT_EQ(dest.implementation, stretched);

  cSurfaceHandle empty;
  log.clear();  // freed surfaces' addresses come back: count from here
  dest.Clone(empty, -1, -1);
  // Cloning an empty handle empties the target too, and the surface it held is still released
  // once.
  EXPECT_FALSE(dest.IsValid());
  EXPECT_EQ(ReleasesOf(stretched), 1);

  copy->refuseCreation = true;
  dest.Clone(self, -1, -1);
  EXPECT_FALSE(dest.IsValid());
  EXPECT_EQ(dest.GetLastError(), qvx::LibErrorNoMemory);
}

TEST_F(Ownership, CopyConstructionClonesAtTheSourceSize) {
  cSurfaceHandle copy(self);
  ASSERT_NE(own->lastCreated, nullptr);
  EXPECT_EQ(copy.implementation, own->lastCreated);
  EXPECT_EQ(copy.originX, 0);
  EXPECT_EQ(log[IndexOf(own, "CreateSimilar")].arguments, (std::vector<double>{40, 30}));
}

TEST_F(Ownership, RenderSurfaceOfAnotherImplementationComesInANewHeapHandle) {
  // Without a separate render surface the handle returns itself. A caller must compare the result
  // with the handle it asked before deleting it.
  EXPECT_EQ(self.GetRenderSurface(), &self);

  auto* render = new RecordingSurface(log, 8, 8);
  own->renderSurface = render;
  cSurfaceHandle* handle = self.GetRenderSurface();
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(handle, &self);
  EXPECT_EQ(handle->implementation, render);
  DeleteSurfaceHandle(handle);
  // The new handle owns the render surface and releases it when deleted, while the surface that
  // supplied it stays with `self`.
  EXPECT_EQ(ReleasesOf(render), 1);
  EXPECT_EQ(ReleasesOf(own), 0);
}

}  // namespace
}  // namespace qvx::test
