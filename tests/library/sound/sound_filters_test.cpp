// Sound filter plug-ins ("*.sft") in a folder, the sound filter managers
// whose life keeps the sound API, and opening a stream through them.
#include <gtest/gtest.h>

#include <memory>

#include "sound/sound_api.h"
#include "support/filter_folder.h"
#include "library/sound/sound_fixture.h"

namespace {

using qvx::test::FilterFolder;
using qvx::test::TestSound;

constexpr qvx::Word kPcmFilterId = 0x50535651;
constexpr qvx::Word kPeekFilterId = 0x4B535651;

// A sound manager is given back through ReleaseObject, not by delete, so the smart pointer needs
// this deleter. It also releases the manager when a failed ASSERT leaves the test early.
struct ReleaseManager {
  void operator()(CSoundManager* manager) const {
    if (manager) manager->ReleaseObject();
  }
};
using ManagerPtr = std::unique_ptr<CSoundManager, ReleaseManager>;

class SoundFilters : public ::testing::Test {
 protected:
  // A sound of the tests' container behind three bytes of something else,
  // the stream standing at the sound.
  static CInputFile* PrefixedStream() {
    std::vector<std::uint8_t> bytes = {1, 2, 3};
    const std::vector<std::uint8_t> sound = TestSound::Counting(64).Bytes();
    bytes.insert(bytes.end(), sound.begin(), sound.end());
    CInputFile* stream = qvx::test::StreamOf(bytes);
    // Leaves the position at offset 3, where the sound starts. A filter or opener that went back
    // to offset 0 would meet the bytes 1, 2, 3 instead of the sound's header.
    stream->Seek(3, qvx::kSeekFromStart);
    return stream;
  }

  // Uses the desktop window so that no hidden window has to be made. The result is null when no
  // sound API exists.
  static ManagerPtr NewManager() {
    return ManagerPtr(NewSoundManager(GetDesktopWindow()));
  }

  // As a fixture member it outlives every local manager of a test body, so their teardown still
  // finds the fake system.
  qvx::test::FakeSoundSystem system_;
};

TEST_F(SoundFilters, AFolderWithoutSoundFiltersOpensNothingButTheApiExists) {
  FilterFolder folder({L"qvt"});  // an image filter only
  CSoundFilterMgr filters;
  // Initialising succeeds with 1 even though no sound filter is found. The count tells an empty
  // folder apart, and the API exists all the same.
  EXPECT_EQ(filters.InitializeW(folder.path().c_str(), 3), 1);
  EXPECT_EQ(filters.GetCount(), 0);
  ManagerPtr manager = NewManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetFilterMgr(), &filters);

  CInputFile* stream = PrefixedStream();
  EXPECT_EQ(OpenSoundThroughFilters(&filters, stream), nullptr);
  EXPECT_EQ(manager->CreateSound(stream, 0, qvx::kSoundStreamAlways), nullptr);
  // Neither failed open takes the stream over, so the test still owns it and releases it once.
  stream->ReleaseObject();
  // The sound manager goes before Free, because freeing the last filter manager ends the API it
  // works on.
  manager.reset();
  filters.Free();
}

TEST_F(SoundFilters, TheApiLivesUntilTheLastManagerIsFreed) {
  EXPECT_EQ(qvx::lib::CurrentSoundApi(), nullptr);
  // Without an API a sound manager cannot be made, so the answer is null rather than a manager
  // that fails later.
  EXPECT_EQ(NewSoundManager(nullptr), nullptr);
  CSoundFilterMgr first;
  CSoundFilterMgr second;
  first.InitializeW(L"", 3);
  CSoundAPI* api = qvx::lib::CurrentSoundApi();
  ASSERT_NE(api, nullptr);
  second.InitializeW(L"", 3);
  EXPECT_EQ(qvx::lib::CurrentSoundApi(), api);

  first.Free();
  EXPECT_EQ(qvx::lib::CurrentSoundApi(), api);
  // The temporary manager is released at the end of this statement, so none is left when the API
  // ends below.
  EXPECT_NE(NewManager(), nullptr);
  second.Free();
  EXPECT_EQ(qvx::lib::CurrentSoundApi(), nullptr);
  EXPECT_EQ(NewSoundManager(nullptr), nullptr);
  // Freeing again, or a manager never initialised, changes nothing.
  second.Free();
  CSoundFilterMgr idle;
  idle.Free();
  EXPECT_EQ(qvx::lib::CurrentSoundApi(), nullptr);
}

TEST_F(SoundFilters, AProbeThatReadsAheadLeavesTheStreamForTheNextFilter) {
  FilterFolder folder({L"pcm", L"peek", L"blind"}, L".sft");
  CSoundFilterMgr filters;
  filters.InitializeW(folder.path().c_str(), 3);
  ASSERT_EQ(filters.GetCount(), 3);
  // By priority: the filter without "CanReadFile" first, which is never asked.
  EXPECT_STREQ(filters.GetNameW(0), L"Blind");
  EXPECT_STREQ(filters.GetNameW(1), L"QVSK test");
  EXPECT_STREQ(filters.GetNameW(2), L"QVSP test");

  CInputFile* stream = PrefixedStream();
  // The order matters here: the filter at index 1 reads ahead, declines, and must leave the stream
  // back at offset 3. Otherwise the filter at index 2 would not recognise the sound.
  CSoundFilter* sound = OpenSoundThroughFilters(&filters, stream);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->Reserved5(), kPcmFilterId);
  EXPECT_EQ(sound->GetSourceFormat()->nSamplesPerSec, 22050u);
  // Opened with its own format as the output: nothing to convert.
  EXPECT_EQ(std::memcmp(sound->GetOutputFormat(), sound->GetSourceFormat(), sizeof(WAVEFORMATEX)), 0);
  EXPECT_EQ(sound->conversion.active, 0);
  EXPECT_EQ(sound->GetLength(), 64u);
  sound->Close();
  sound->Release();

  // A sound the reading-ahead filter itself decodes.
  TestSound peeked = TestSound::Counting(32);
  // Only the magic differs from the first sound, so the choice of filter rests on the probe alone.
  peeked.magic = "QVSK";
  CInputFile* own = qvx::test::StreamOf(peeked.Bytes());
  sound = OpenSoundThroughFilters(&filters, own);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->Reserved5(), kPeekFilterId);
  sound->Close();
  sound->Release();
  own->ReleaseObject();
  stream->ReleaseObject();
  filters.Free();
}

TEST_F(SoundFilters, LoadingTheFiltersAgainKeepsTheApiAndItsManagers) {
  FilterFolder folder({L"pcm"}, L".sft");
  CSoundFilterMgr filters;
  filters.InitializeW(L"", 3);
  CSoundAPI* api = qvx::lib::CurrentSoundApi();
  ManagerPtr manager = NewManager();
  ASSERT_NE(manager, nullptr);

  // Initialises the same manager a second time. If this ended the API and built a new one, the
  // live sound manager's api pointer would be left dangling.
  filters.InitializeW(folder.path().c_str(), 3);
  EXPECT_EQ(qvx::lib::CurrentSoundApi(), api);
  EXPECT_EQ(manager->api, api);
  EXPECT_EQ(filters.GetCount(), 1);
  manager.reset();
  filters.Free();
  EXPECT_EQ(qvx::lib::CurrentSoundApi(), nullptr);
}

TEST_F(SoundFilters, SoundsGoOnDecodingWithAManagerThatIsStillThere) {
  FilterFolder folder({L"pcm"}, L".sft");
  // Held by pointer so that it can be destroyed in the middle of the test, while the second
  // manager and the sound manager live on.
  auto first = std::make_unique<CSoundFilterMgr>();
  CSoundFilterMgr second;
  first->InitializeW(L"", 3);  // no filters
  second.InitializeW(folder.path().c_str(), 3);
  ManagerPtr manager = NewManager();
  EXPECT_EQ(manager->GetFilterMgr(), first.get());

  // Deleted without Free, the first manager still gives way to the second.
  first.reset();
  EXPECT_EQ(manager->GetFilterMgr(), &second);
  CInputFile* stream = PrefixedStream();
  // The first manager had no filters, so a sound opened here can only come from the second one's
  // folder.
  CSoundFilter* sound = OpenSoundThroughFilters(manager->GetFilterMgr(), stream);
  ASSERT_NE(sound, nullptr);
  sound->Close();
  sound->Release();
  stream->ReleaseObject();
  manager.reset();
  second.Free();
}

TEST_F(SoundFilters, ExportedConstructionLeavesTheConversionOff) {
  alignas(CSoundFilter) unsigned char storage[sizeof(CSoundFilter)];
  // Fills the raw storage with a nonzero pattern, so a field the constructor forgets shows up as
  // garbage instead of passing as zero.
  std::memset(storage, 0xAB, sizeof storage);
  auto* filter = reinterpret_cast<CSoundFilter*>(storage);
  CSoundFilter_Construct(filter);
  EXPECT_EQ(filter->conversion.active, 0);
  EXPECT_FLOAT_EQ(filter->conversion.ratio, 1.0f);
  EXPECT_EQ(filter->conversion.buffer, nullptr);
  EXPECT_EQ(filter->GetOutputFormat(), &filter->outputFormat);
  EXPECT_EQ(filter->GetSourceFormat(), &filter->sourceFormat);
  // The object lives in a plain array, so it is destructed explicitly and never deleted.
  CSoundFilter_Destruct(filter);
}

}  // namespace
