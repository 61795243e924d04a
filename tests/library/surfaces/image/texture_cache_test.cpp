// The display-driver textures of bank images: made once and kept in bank 4,
// stamped on use, and given back by the timed purge and the driver's
// request, against a clock of the test's own.
#include <gtest/gtest.h>

#include "app/media_app.h"
#include "banks/resource_bank.h"
#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/surface_handle.h"
#include "services/clock.h"
#include "support/media_app_holder.h"
#include "support/recording_surface.h"
#include "surfaces/factory/surface_prototypes.h"
#include "surfaces/image/texture_cache.h"

namespace {

namespace lib = qvx::lib;
using qvx::test::CallLog;
using qvx::test::RecordingSurface;

DWORD g_now = 0;
DWORD WINAPI FakeNow() { return g_now; }
void WINAPI NoSleep(DWORD) {}
const lib::Clock kFakeClock{FakeNow, NoSleep};

// An application drawing through a Direct3D 9 driver whose image texture
// prototype records what it is asked.
class TextureCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every test starts well after the last purge of the one before.
    g_now += 100000;
    prototype_ = new RecordingSurface(log_, 0, 0, 16);
    lib::DriverPrototype(true, qvx::kTypeDriverImageTexture)->SetSurfaceImplementation(prototype_);
    SetMediaAppDisplayMode(app_, qvx::kMode16Bit);
    app_->modeWord |= qvx::kModeDisplayDriver;
    image_ = AddImage(app_, 4, 2, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
    second_ = AddImage(app_, 4, 2, 0, 0, 0, 0, 0, 0, nullptr, nullptr);
  }
  void TearDown() override {
    FreeBank(app_, qvx::kBankImages);
    lib::ForgetDriverPrototype(*lib::DriverPrototype(true, qvx::kTypeDriverImageTexture));
    prototype_->Release();
  }

  CachedTextureEntry* Entry(std::int32_t index) {
    return reinterpret_cast<CachedTextureEntry*>(GetBankEntry(app_, qvx::kBankImageSurfaces, index));
  }
  // Whether the texture was released, by its log.
  bool Released(const cSurfaceImplementation* texture) const {
    return qvx::test::LastCallOf(log_, texture).operation == "Release";
  }

  lib::ScopedClock clock_{kFakeClock};
  CallLog log_;
  RecordingSurface* prototype_ = nullptr;
  qvx::test::MediaAppHolder app_;
  std::int32_t image_ = 0;
  std::int32_t second_ = 0;
};

TEST_F(TextureCache, ATextureIsMadeOnceAndKeptWhileUsed) {
  cSurfaceImplementation* texture = GetCachedImageTexture(app_, image_, 0);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(std::tuple(texture->width, texture->height), std::tuple(4, 2));
  const qvx::test::RecordedCall upload = qvx::test::LastCallOf(log_, texture);
  EXPECT_EQ(upload.operation, "CopyFromSurface");
  // The driver was given the callback that hands textures back, with the application.
  bool registered = false;
  for (const auto& call : log_) {
    if (call.receiver == texture && call.operation == "AddReleaseCallback") {
      registered = call.arguments[0] == qvx::test::AsNumber(&lib::ReleaseCachedTexturesCallback) &&
                   call.arguments[2] == qvx::test::AsNumber(app_.get());
    }
  }
  EXPECT_TRUE(registered);
  const CachedTextureEntry* entry = Entry(image_);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->texture, texture);
  EXPECT_EQ(entry->lastUseTime, g_now);
  g_now += 50;
  app_->drawPassCount = 3;
  EXPECT_EQ(GetCachedImageTexture(app_, image_, 0), texture);
  EXPECT_EQ(std::tuple(entry->lastUseTime, entry->lastUsePass), std::tuple(g_now, 3u));
  EXPECT_EQ(GetCachedImageTexture(app_, 99, 0), nullptr);
}

TEST_F(TextureCache, ImageSurfacesOfTheTextureTypeAreMadeFromTheTexture) {
  cSurfaceHandle surface;
  ASSERT_TRUE(GetImageSurface(app_, image_, &surface, qvx::kImageSurfaceTexture));
  const CachedTextureEntry* entry = Entry(image_);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(surface.implementation, static_cast<RecordingSurface*>(entry->texture)->lastCreated);
  // The same texture serves the next request.
  ASSERT_TRUE(GetImageSurface(app_, image_, &surface, qvx::kImageSurfaceTexture));
  EXPECT_EQ(Entry(image_), entry);
  EXPECT_EQ(DropImageSurface(app_, image_), 0);
  EXPECT_EQ(Entry(image_), nullptr);
  EXPECT_EQ(DropImageSurface(app_, image_), 0);
}

TEST_F(TextureCache, ThePurgeRunsOnceASecondAndTakesTexturesUnusedForTenSeconds) {
  cSurfaceImplementation* old = GetCachedImageTexture(app_, image_, 0);
  g_now += 1;
  cSurfaceImplementation* recent = GetCachedImageTexture(app_, second_, 0);
  g_now += 10000;
  lib::PurgeImageSurfaceCache(app_);
  EXPECT_TRUE(Released(old));
  EXPECT_EQ(Entry(image_), nullptr);
  EXPECT_FALSE(Released(recent));
  // 999 ms later nothing is purged, though the texture is old enough by then.
  g_now += 999;
  lib::PurgeImageSurfaceCache(app_);
  EXPECT_FALSE(Released(recent));
  g_now += 1;
  lib::PurgeImageSurfaceCache(app_);
  EXPECT_TRUE(Released(recent));
}

TEST_F(TextureCache, TheDriversRequestTakesTexturesUnusedForMoreThanFourPasses) {
  app_->drawPassCount = 10;
  cSurfaceImplementation* older = GetCachedImageTexture(app_, image_, 0);
  app_->drawPassCount = 11;
  cSurfaceImplementation* newer = GetCachedImageTexture(app_, second_, 0);
  app_->drawPassCount = 15;
  lib::ReleaseCachedTexturesCallback(1, reinterpret_cast<qvx::Word>(app_.get()));
  EXPECT_FALSE(Released(older));
  lib::ReleaseCachedTexturesCallback(0, reinterpret_cast<qvx::Word>(app_.get()));
  EXPECT_TRUE(Released(older));
  EXPECT_FALSE(Released(newer));
  EXPECT_NE(Entry(second_), nullptr);
}

TEST_F(TextureCache, KeptTexturesAreNeverStampedNorTaken) {
  cSurfaceImplementation* kept = GetCachedImageTexture(app_, image_, qvx::kTextureKeep);
  const CachedTextureEntry* entry = Entry(image_);
  EXPECT_EQ(std::tuple(entry->lastUseTime, entry->lastUsePass), std::tuple(0u, 0u));
  // A texture made for drawing becomes kept when a caller asks to keep it.
  cSurfaceHandle surface;
  ASSERT_TRUE(GetImageSurface(app_, second_, &surface, qvx::kImageSurfaceTexture));
  cSurfaceImplementation* adopted = GetCachedImageTexture(app_, second_, qvx::kTextureKeep);
  EXPECT_TRUE(Entry(second_)->flags & qvx::kTextureKeep);
  g_now += 50000;
  app_->drawPassCount += 50;
  GetCachedImageTexture(app_, image_, 0);
  lib::PurgeImageSurfaceCache(app_);
  lib::ReleaseCachedTexturesCallback(0, reinterpret_cast<qvx::Word>(app_.get()));
  EXPECT_FALSE(Released(kept));
  EXPECT_FALSE(Released(adopted));
  EXPECT_EQ(std::tuple(entry->lastUseTime, entry->lastUsePass), std::tuple(0u, 0u));
  // Deleting the image takes its texture along.
  EXPECT_EQ(DeleteImage(app_, image_), 0);
  EXPECT_TRUE(Released(kept));
}

TEST_F(TextureCache, WithoutAPrototypeThereIsNoTexture) {
  prototype_->refuseCreation = true;
  EXPECT_EQ(GetCachedImageTexture(app_, image_, 0), nullptr);
  EXPECT_EQ(Entry(image_), nullptr);
  cSurfaceHandle surface;
  EXPECT_FALSE(GetImageSurface(app_, image_, &surface, qvx::kImageSurfaceTexture));
}

}  // namespace
