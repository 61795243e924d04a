/*
 * Checks how an application's image, font, sound and music banks and its object definitions are
 * loaded, counted, converted and released. The tests build an application in memory, open it
 * through the fixture, and then either call single steps or take a frame through marking, loading
 * definitions and loading banks. Bank items are named by index in the file and by handle once
 * loaded, and much of the checking follows the change from one to the other and the reference
 * counts that go with it. Several tests close the application and then require the library's banks
 * to be empty, which shows that nothing was left behind. Later tests feed in damaged data and
 * replace an extension with a probe that records its calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/data_mutators.h"
#include "library/services/temp_file.h"
#include "player/program_environment.h"
#include "qvx/banks.h"
#include "qvx/fonts.h"
#include "qvx/images.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/sound_bank.h"
#include "objects/extension_slots.h"
#include "runner/banks/bank_items.h"
#include "runner/banks/bank_usage.h"
#include "runner/frames/frame_record.h"
#include "runner/data/load_errors.h"
#include "runner/definitions/object_definitions.h"
#include "runner/data/paths.h"
#include "player/runner/banks/banks_fixture.h"

namespace qvx::player {
namespace {

using tools::ApplicationSpec;
using tools::DefinitionSpec;
using tools::ImageItemSpec;
using tools::StringWidth;

// The references EnumDefinitionResources reports: bank * 0x10000 + value.
std::vector<std::uint32_t> references;
// Returning 0 lets the enumeration go on to the next reference, which is why one call can collect
// several. Image references appear as plain values because the image bank is number 0; font 1 is
// recorded as 0x10001.
Word QVX_STDCALL Record(std::uint16_t* reference, std::int32_t bank, Word, Word) {
  references.push_back(static_cast<std::uint32_t>(bank) << 16 | *reference);
  return 0;
}

// The shared list is emptied first and returned as a copy, so each call yields the references of
// one definition and a later call does not change an earlier result. The values are bank indexes
// before the definition is converted and library handles afterwards.
std::vector<std::uint32_t> ReferencesOf(ApplicationRecord& application, ObjectDefinition& definition) {
  references.clear();
  EnumDefinitionResources(application, definition, Record, 0, 0);
  return references;
}

// Offsets count from the bank chunk's body; with compressed items in a
// build above 283 they are stored 256 bytes on.
TEST_F(BanksTest, ItemOffsetsBecomeFilePositionsForEveryBuildAndLayout) {
  struct Case {
    std::uint32_t build;
    bool compressed;
  };
  // The four cases stand on both sides of the build limit, with and without compression; only
  // build 284 with compression stores the shifted offsets.
  for (const Case& c : {Case{283, false}, Case{283, true}, Case{284, false}, Case{284, true}}) {
    ApplicationSpec spec;
    spec.authoringBuild = c.build;
    spec.banks.compressed = c.compressed;
    spec.banks.images = Images(2);
    const tools::ApplicationDataWriter data = tools::WriteApplication(spec);
    std::size_t body = 0;
    for (const tools::ChunkRecord& chunk : data.chunks()) {
      // A chunk record gives the position of the chunk's header, so the header's size is added to
      // reach the body from which the offsets count.
      if (chunk.id == chunks::kFirstBankChunk) body = chunk.offset + sizeof(ChunkHeader);
    }
    ApplicationRecord* application = Open(data.bytes());
    ASSERT_NE(application, nullptr);
    const ApplicationBank& bank = application->banks[kImageBank];
    ASSERT_EQ(bank.entryCount, 2);
    // The first item lies 4 bytes into the body in all four cases. The loader therefore has to
    // take the extra 256 off again for build 284 with compression, or this position would be too
    // large by that amount.
    EXPECT_EQ(bank.offsets[0], body + 4) << c.build << " " << c.compressed;
    EXPECT_EQ(bank.handleMapSize, kInitialHandleMapSize);
    // Loading the second item rather than the first shows that a later offset was turned into a
    // usable file position as well.
    const std::uint16_t handle = LoadBankItem(*application, kImageBank, 1);
    ASSERT_NE(handle, 0) << c.build << " " << c.compressed;
    ImageInfo info{};
    ASSERT_TRUE(GetImageInfo(app(), handle, &info));
    EXPECT_EQ(info.width, 32);
    CloseApplication(application);
    EXPECT_TRUE(LibraryBanksEmpty(app()));
  }
}

TEST_F(BanksTest, ItemsOfEveryBankLoadInBothLayoutsAndWidths) {
  for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    for (bool compressed : {false, true}) {
      ApplicationSpec spec;
      spec.width = width;
      spec.banks.compressed = compressed;
      ImageItemSpec packedPixels;
      packedPixels.flags = 0x08;
      // The missing third image still takes up an entry, so the bank has three entries but two
      // items. Index 2 and index 3 below fail for different reasons.
      spec.banks.images = {ImageItemSpec{}, packedPixels, std::nullopt};
      spec.banks.fonts = {tools::FontItemSpec{L"Courier", -20}};
      tools::SoundItemSpec sound;
      sound.name = L"Bell";
      spec.banks.sounds = {sound};
      tools::MusicItemSpec music;
      music.name = L"Tune";
      // These eight bytes are the start of a standard MIDI file: the tag MThd and a big-endian
      // length of 6. The test compares them byte for byte and does not play them.
      music.data = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
      spec.banks.music = {music};
      ApplicationRecord* application = Open(spec);
      ASSERT_NE(application, nullptr);
      SCOPED_TRACE(testing::Message() << (width == StringWidth::Wide ? "wide" : "narrow") << compressed);
      EXPECT_NE(LoadBankItem(*application, kImageBank, 0), 0);
      EXPECT_NE(LoadBankItem(*application, kImageBank, 1), 0);
      EXPECT_EQ(LoadBankItem(*application, kImageBank, 2), 0) << "offset 0 is no item";
      EXPECT_EQ(LoadBankItem(*application, kImageBank, 3), 0) << "beyond the entry count";
      EXPECT_EQ(LoadBankItem(*application, kImageBank, kNoBankIndex), 0);
      const std::uint16_t font = LoadBankItem(*application, kFontBank, 0);
      FontInfoW fontInfo{};
      ASSERT_TRUE(GetFontInfoW(app(), font, &fontInfo, 0));
      EXPECT_STREQ(fontInfo.font.lfFaceName, L"Courier");
      EXPECT_EQ(fontInfo.font.lfHeight, -20);
      const std::uint16_t bell = LoadBankItem(*application, kSoundBank, 0);
      wchar_t name[16]{};
      ASSERT_TRUE(GetSoundNameW(app(), bell, name, 16));
      EXPECT_STREQ(name, L"Bell");
      // With no destination buffer the call reports the size of the sound's data, here the 64
      // bytes that the sound item holds by default.
      EXPECT_EQ(CopySoundData(app(), bell, nullptr), 64u);
      const std::uint16_t tune = LoadBankItem(*application, kMusicBank, 0);
      ASSERT_NE(tune, 0);
      // For music the library's data is the path of a temporary file and not the music itself. The
      // path is copied into a string here so that it can still be looked up after the application
      // has been closed.
      const std::wstring path = static_cast<const wchar_t*>(GetSoundData(app(), tune));
      EXPECT_EQ(tools::ReadWholeFile(path), music.data);
      // A second load of a loaded item adds a reference.
      EXPECT_EQ(LoadBankItem(*application, kMusicBank, 0), tune);
      // Two loads of one item give one handle with a count of 2. Closing the application must drop
      // both references, or the bank check at the end of this pass would find the tune.
      EXPECT_EQ(GetBankItemReferenceCount(*application, kMusicBank, tune), 2);
      CloseApplication(application);
      EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the temporary file goes";
      EXPECT_TRUE(LibraryBanksEmpty(app()));
    }
  }
}

TEST_F(BanksTest, MusicFilesAreNumberedAcrossApplications) {
  ApplicationSpec spec;
  spec.banks.music = {tools::MusicItemSpec{}, tools::MusicItemSpec{}};
  ApplicationRecord* first = Open(spec);
  ApplicationRecord* second = Open(spec);
  ASSERT_TRUE(first && second);
  // Asking for the next number uses that number up. If the call returns 4, the three files loaded
  // below are expected to be Mid5.mid, Mid6.mid and Mid7.mid.
  const std::int32_t next = NextMusicFileNumber() + 1;
  auto fileOf = [&](ApplicationRecord& application, std::uint16_t index) {
    const std::uint16_t handle = LoadBankItem(application, kMusicBank, index);
    const std::wstring path = static_cast<const wchar_t*>(GetSoundData(app(), handle));
    // The folder is cut off at the last backslash, so the comparison does not depend on where
    // temporary files are placed.
    return path.substr(path.find_last_of(L'\\') + 1);
  };
  EXPECT_EQ(fileOf(*first, 0), L"Mid" + std::to_wstring(next) + L".mid");
  // The second application continues the numbering of the first, and the first then continues
  // after the second. With a counter for each application, both would ask for the same file name.
  EXPECT_EQ(fileOf(*second, 0), L"Mid" + std::to_wstring(next + 1) + L".mid");
  EXPECT_EQ(fileOf(*first, 1), L"Mid" + std::to_wstring(next + 2) + L".mid");
}

// Damaged items give handle 0: the image's pixels do not fill it, a
// compressed item unpacks to another size, a sound's name is longer than
// its data.
TEST_F(BanksTest, ItemsWhoseBodiesDoNotHoldTheirClaimsAreNotLoaded) {
  ImageItemSpec shortPixels;
  // A 32 x 32 image with three bytes for a pixel needs 3072 bytes, so 100 bytes cannot fill it.
  shortPixels.pixels.assign(100, 7);
  ImageItemSpec zeroWidth;
  zeroWidth.width = 0;
  zeroWidth.pixels.assign(10, 7);
  ApplicationSpec spec;
  spec.banks.images = {shortPixels, zeroWidth};
  spec.banks.sounds = {tools::SoundItemSpec{}};
  ApplicationRecord* application = Open(spec);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(LoadBankItem(*application, kImageBank, 0), 0);
  const std::uint16_t substitute = LoadBankItem(*application, kImageBank, 1);
  ImageInfo info{};
  // A width of zero is not refused like the short image above. The item loads as a small
  // substitute, even though it was given just ten bytes of pixels.
  ASSERT_TRUE(GetImageInfo(app(), substitute, &info)) << "a zero width is an 8 x 8 image";
  EXPECT_EQ(info.width, 8);
  EXPECT_EQ(info.height, 8);
  EXPECT_NE(LoadBankItem(*application, kSoundBank, 0), 0);
  // The sound header's name length beyond its data size.
  const std::uint32_t position = application->banks[kSoundBank].offsets[0];
  CloseApplication(application);

  std::vector<std::uint8_t> bytes = tools::WriteApplication(spec).bytes();
  // The word 20 bytes into the sound item is its name length. A length of 0x1000, or 4096, reaches
  // far past the item's 64 bytes of data.
  bytes = tools::WithWord32(bytes, position + 20, 0x1000);
  application = Open(bytes);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(LoadBankItem(*application, kSoundBank, 0), 0);
  CloseApplication(application);

  spec.banks.compressed = true;
  spec.banks.images = Images(1);
  const tools::ApplicationDataWriter packed = tools::WriteApplication(spec);
  application = Open(packed.bytes());
  ASSERT_NE(application, nullptr);
  const std::uint32_t image = application->banks[kImageBank].offsets[0];
  CloseApplication(application);
  // The first word of a packed item claims its unpacked size. The true size is 3072 bytes of
  // pixels plus 32 more, or 3104, so the claims tried are one too few, one too many and the
  // largest 32-bit value. The last would also expose a size calculation that overflows.
  for (std::uint32_t claimed : {32u * 32 * 3 + 32 - 1, 32u * 32 * 3 + 32 + 1, 0xFFFFFFFFu}) {
    application = Open(tools::WithWord32(packed.bytes(), image, claimed));
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(LoadBankItem(*application, kImageBank, 0), 0) << claimed;
    CloseApplication(application);
  }
  EXPECT_TRUE(LibraryBanksEmpty(app()));
}

TEST_F(BanksTest, AHandleBeyondTheMapGrowsItBy256) {
  ApplicationSpec spec;
  spec.banks.images = Images(2);
  ApplicationRecord* application = Open(spec);
  ASSERT_NE(application, nullptr);
  // No image is loaded here; 300 is just a number entered for index 1, which is enough to exercise
  // the map in both directions.
  ASSERT_TRUE(SetBankItemHandle(*application, kImageBank, 1, 300));
  const ApplicationBank& bank = application->banks[kImageBank];
  // The map grows to the handle plus 256, so 300 gives 556 entries. The last valid handle is then
  // 555, and the lookup of it below must find an entry that is marked as unused and not whatever
  // the new memory held.
  EXPECT_EQ(bank.handleMapSize, 556);
  EXPECT_EQ(BankItemIndex(*application, kImageBank, 300), 1);
  EXPECT_EQ(BankItemIndex(*application, kImageBank, 555), kNoBankIndex);
  EXPECT_EQ(BankItemHandle(*application, kImageBank, 1), 300);
  // Setting handle 0 removes the pairing. The old handle's entry in the map has to be cleared
  // along with the item's own handle, or 300 would still lead to index 1.
  ASSERT_TRUE(SetBankItemHandle(*application, kImageBank, 1, 0));
  EXPECT_EQ(BankItemIndex(*application, kImageBank, 300), kNoBankIndex) << "forgotten both ways";
  CloseApplication(application);
}

// Two frames sharing image 1: it is loaded once and its count follows the
// second frame; images only the first frame used are released.
TEST_F(BanksTest, FramesCountTheirReferencesIntoTheLibrary) {
  ApplicationSpec spec;
  spec.banks.images = Images(3);
  // Definition 11 names image 1 twice on purpose, because references are counted for each mention
  // and not for each definition.
  spec.definitions = {Active(10, {0, 1}), Active(11, {1, 2, 1})};
  ApplicationRecord* application = Open(spec);
  ASSERT_NE(application, nullptr);
  ASSERT_EQ(application->definitionCount, 2);
  ObjectDefinition* first = FindDefinitionByHandle(*application, 10);
  ObjectDefinition* second = FindDefinitionByHandle(*application, 11);

  ASSERT_EQ(LoadFrame(*application, {{10, 0}, {11, 0}}), 0);
  const std::uint16_t image0 = BankItemHandle(*application, kImageBank, 0);
  const std::uint16_t image1 = BankItemHandle(*application, kImageBank, 1);
  const std::uint16_t image2 = BankItemHandle(*application, kImageBank, 2);
  ASSERT_TRUE(image0 && image1 && image2);
  // Definition 10 contributes one reference to image 1 and definition 11 two, which makes 3.
  EXPECT_EQ(GetBankItemReferenceCount(*application, kImageBank, image1), 3);
  EXPECT_EQ(ReferencesOf(*application, *first), (std::vector<std::uint32_t>{image0, image1}));
  EXPECT_TRUE(first->runFlags & kDefinitionConverted);

  // The second frame keeps definition 11 loaded and converted: its
  // references are counted by handle.
  ASSERT_EQ(LoadFrame(*application, {{11, 0}, {11, 0}}), 0);
  EXPECT_EQ(first->properties, nullptr);
  EXPECT_FALSE(first->runFlags & kDefinitionLoaded);
  EXPECT_EQ(BankItemHandle(*application, kImageBank, 1), image1) << "loaded once";
  EXPECT_EQ(GetBankItemReferenceCount(*application, kImageBank, image1), 2);
  // Image 0 was named by definition 10 alone. With that definition unloaded its count is 0 and its
  // index has no handle any more, so a later frame that needs it has to load it again.
  EXPECT_EQ(GetBankItemReferenceCount(*application, kImageBank, image0), 0);
  EXPECT_EQ(BankItemHandle(*application, kImageBank, 0), 0);
  EXPECT_EQ(second->instanceCount, 2);
  // The order and the repeated entry are kept, and the values are still the handles from the first
  // frame. A second conversion would have treated those handles as indexes.
  EXPECT_EQ(ReferencesOf(*application, *second), (std::vector<std::uint32_t>{image1, image2, image1}));
  CloseApplication(application);
  EXPECT_TRUE(LibraryBanksEmpty(app()));
}

// Images made while a frame ran (replaced and backdrop images) go at the
// next frame's bank step, whatever references they gathered.
TEST_F(BanksTest, RunTimeImagesAreReleasedAtTheNextBankStep) {
  ApplicationRecord* application = Open(ApplicationSpec{});
  ASSERT_NE(application, nullptr);
  const std::vector<std::uint8_t> pixels = tools::PatternPixels(32, 32, 9);
  const std::int32_t made = AddImage(app(), 32, 32, 0, 0, 0, 0, 0, kMode24Bit, pixels.data(), nullptr);
  ASSERT_GT(made, 0);
  // The additional reference makes sure that a release which merely lowers the count by one would
  // leave the image in the library and fail the test.
  AddImageReference(app(), made);
  // Both tables mark the same image, so the bank step also has to cope with a handle that is
  // listed twice.
  for (auto table : {&ApplicationRecord::replacedImages, &ApplicationRecord::backdropImages}) {
    std::uint8_t*& images = application->*table;
    // The tables hold one byte for each handle and are indexed by the handle itself. The size must
    // therefore be one more than the highest handle: handle 1 needs two bytes.
    ASSERT_TRUE(AllocateBlock(static_cast<std::size_t>(made) + 1, images));
    images[made] = 1;
  }
  application->replacedImageCount = application->backdropImageCount = static_cast<std::uint32_t>(made) + 1;
  // A frame without instances still runs the bank step, which here has nothing to load and just
  // the run-time images to release.
  ASSERT_EQ(LoadFrame(*application, {}), 0);
  EXPECT_EQ(GetBankEntry(app(), kBankImages, made), nullptr);
  EXPECT_EQ(application->replacedImages, nullptr);
  EXPECT_EQ(application->backdropImageCount, 0u);
  CloseApplication(application);
}

TEST_F(BanksTest, PropertyBlocksAreRearrangedAtLoad) {
  tools::PropertyBlockSpec block;
  tools::MovementSpec bounce;
  bounce.pluginName = L"Bounce";
  bounce.identifier = 7;
  bounce.type = 3;
  block.movements = tools::EncodeMovements(StringWidth::Narrow, {bounce});
  block.animations = tools::EncodeAnimations({{{0}}});
  block.kindData = tools::EncodeCounterKindData(1, {0}, 0);
  block.editData = tools::EncodeEditData(1, {1, 2, 3});
  block.storedAt14 = 0x1234;
  block.objectFlags = 0x1001;
  const std::vector<std::uint8_t> stored = tools::EncodePropertyBlock(block);
  DefinitionSpec definition;
  definition.handle = 3;
  definition.kind = kKindActive;
  definition.properties = stored;
  ApplicationSpec spec;
  spec.definitions = {definition};
  ApplicationRecord* application = Open(spec);
  ASSERT_NE(application, nullptr);
  ObjectDefinition* loaded = FindDefinitionByHandle(*application, 3);
  // The definition is loaded directly, without the marking and bank steps of a frame. That is why
  // the flags checked below show it as loaded but not converted.
  ASSERT_EQ(LoadObjectDefinition(*application, *loaded), 0);
  // The bytes are copied out instead of being read through a cast pointer, because an odd position
  // would not be aligned for a 16-bit read.
  auto u16 = [](const std::uint8_t* bytes, std::size_t at) {
    std::uint16_t value;
    std::memcpy(&value, bytes + at, 2);
    return value;
  };
  const std::uint8_t* properties = loaded->properties;
  // The stored block and the loaded one keep the same offsets in different places: the movements'
  // offset is stored at byte 6 and the animations' at byte 4. The expected values are read from
  // the stored bytes, so the test does not depend on the sizes of the encoded parts.
  EXPECT_EQ(u16(properties, kPropertyMovements), u16(stored.data(), 6));
  EXPECT_EQ(u16(properties, kPropertyAnimations), u16(stored.data(), 4));
  // The word stored at byte 14 moves to another field, and its old place must then read as zero.
  EXPECT_EQ(u16(properties, kPropertyCleared10), 0x1234);
  EXPECT_EQ(u16(properties, kPropertyStored14), 0);
  EXPECT_EQ(u16(properties, kPropertyKindData), u16(stored.data(), 36));
  EXPECT_EQ(u16(properties, kPropertyEditData), u16(stored.data(), 12));
  EXPECT_EQ(loaded->runFlags & (kDefinitionLoaded | kDefinitionConverted), kDefinitionLoaded);
  UnloadObjectDefinition(*application, *loaded);
  EXPECT_EQ(loaded->properties, nullptr);
  CloseApplication(application);
}

TEST_F(BanksTest, FrameStepsMarkLoadAndReloadDefinitions) {
  ApplicationSpec spec;
  spec.banks.images = Images(1);
  DefinitionSpec backdrop;
  backdrop.handle = 1;
  backdrop.kind = kKindQuickBackdrop;
  backdrop.properties = tools::EncodeQuickBackdropProperties(0);
  DefinitionSpec later = Active(2, {0});
  later.flags = kDefinitionNotNeededAtStart;
  // The handles 1, 2 and 4 leave a gap at 3. The map covers 0 up to the highest handle, which
  // gives the size of 5 checked below.
  spec.definitions = {backdrop, later, Active(4, {0})};
  ApplicationRecord* application = Open(spec);
  ASSERT_NE(application, nullptr);
  ASSERT_EQ(application->definitionHandleMapSize, 5);
  ObjectDefinition* quick = FindDefinitionByHandle(*application, 1);
  ObjectDefinition* onDemand = FindDefinitionByHandle(*application, 2);
  ObjectDefinition* active = FindDefinitionByHandle(*application, 4);

  MarkDefinitionsForUnload(*application);
  // Handle 4 appears twice to show that instances are counted, and 999 lies beyond the map to show
  // that an unknown handle is passed over without an error.
  MarkFrameDefinitionsUsed(*application, std::vector<FrameInstanceUse>{{1, 0}, {2, 0}, {4, 0}, {4, 1}, {999, 0}},
                           kFrameBackdropsUsedAtStart | kFrameLoadsOnDemand);
  EXPECT_EQ(quick->runFlags, kDefinitionToLoad | kDefinitionNeededAtStart);
  EXPECT_EQ(onDemand->runFlags, kDefinitionToLoad) << "its instances are not needed at start";
  EXPECT_EQ(active->runFlags, kDefinitionToLoad | kDefinitionNeededAtStart);
  EXPECT_EQ(active->instanceCount, 2);
  EXPECT_EQ(FindDefinitionByHandle(*application, 999), nullptr);
  bool transitions = false;
  ASSERT_EQ(LoadFrameDefinitions(*application, transitions), 0);
  FrameBankView view;
  view.flags = kFrameLoadsOnDemand;
  ASSERT_EQ(LoadFrameBanks(*application, view), 0);
  EXPECT_TRUE(active->runFlags & kDefinitionConverted);
  EXPECT_FALSE(onDemand->runFlags & kDefinitionConverted) << "loads its items on demand";
  const std::uint16_t image = BankItemHandle(*application, kImageBank, 0);
  // The backdrop and the active object each hold one reference to image 0. The on-demand
  // definition names the same image but has not been converted, so it adds nothing yet.
  EXPECT_EQ(GetBankItemReferenceCount(*application, kImageBank, image), 2);

  FrameRecord current{};
  current.flags = kFrameLoadsOnDemand;
  // The record is a local variable, so the application may point to it just for this call. The
  // pointer is cleared again before any later step could use it.
  application->currentFrame = &current;
  EXPECT_EQ(EnsureDefinitionResources(*application, *onDemand), 0);
  application->currentFrame = nullptr;
  EXPECT_TRUE(onDemand->runFlags & kDefinitionConverted);
  // Fetching the resources on demand adds the third reference. The image was loaded already, so
  // its handle is unchanged.
  EXPECT_EQ(GetBankItemReferenceCount(*application, kImageBank, image), 3);

  // The iterators visit kinds 2 and above of the frame's instances.
  const std::vector<FrameInstanceUse> instances{{4, 0}, {1, 0}, {999, 0}};
  EXPECT_EQ(FirstFrameDefinition(*application, instances), active);
  // This call is given the application alone, so the place reached by the first call has to be
  // kept between the two. Starting another walk in between would move that place.
  EXPECT_EQ(NextFrameDefinition(*application), nullptr);

  // Flag 0x20 reloads a definition that stays in use: its block is read
  // and converted again.
  active->runFlags |= kDefinitionReload;
  active->properties[20] ^= 0xFF;  // damage that only a new read repairs
  // Flipping the same bits twice restores the original: 0x12 becomes 0xED and then 0x12 again.
  // This is the value that reading the block anew must bring back.
  const std::uint8_t stored = active->properties[20] ^ 0xFF;
  ASSERT_EQ(LoadFrame(*application, {{4, 0}}), 0);
  EXPECT_EQ(active->properties[20], stored);
  // The reload flag has to be gone after the reload, or the definition would be read again at each
  // later frame.
  EXPECT_EQ(active->runFlags & (kDefinitionLoaded | kDefinitionConverted | kDefinitionReload),
            kDefinitionLoaded | kDefinitionConverted);
  EXPECT_EQ(ReferencesOf(*application, *active), (std::vector<std::uint32_t>{image}));
  // The backdrop and the on-demand definition are not part of this frame, so their references are
  // dropped. The reloaded definition counts its image once, not once for the old block and once
  // for the new.
  EXPECT_EQ(GetBankItemReferenceCount(*application, kImageBank, image), 1);
  CloseApplication(application);
  EXPECT_TRUE(LibraryBanksEmpty(app()));
}

// Image parameters hold the current image (low half) and the stored one
// (high half): the current one is taken from the stored one, then counted
// and converted like every other reference, in definitions and in the
// frame's own effects.
TEST_F(BanksTest, EffectImageParametersAreCountedAndConverted) {
  ApplicationSpec spec;
  spec.banks.images = Images(4);
  // The four numbers are the types of the effect's parameters, and type 3 marks an image. The
  // second and fourth parameters are therefore images, while the first and third are plain values.
  spec.effectBank = tools::EncodeEffectBank({{0, 3, 1, 3}});
  DefinitionSpec definition = Active(0, {});
  definition.inkEffect = kInkEffectFromBank;
  // The four parameters start at word 2, after the effect number and the parameter count. Word 3
  // stores image 2 with a leftover 0xAAAA in its low half, and word 5 stores image 1 with 0 there.
  // Opening the application copies the high half down, giving 0x00020002 and 0x00010001.
  definition.effectRecord = std::vector<std::uint32_t>{0, 4, 5, 0x0002AAAA, 0x3F800000, 0x00010000};
  spec.definitions = {definition};
  ApplicationRecord* application = Open(spec);
  ASSERT_NE(application, nullptr);
  ObjectDefinition* loaded = FindDefinitionByHandle(*application, 0);
  EXPECT_EQ(loaded->effectRecord[3], 0x00020002u);
  EXPECT_EQ(loaded->effectRecord[5], 0x00010001u);

  // The frame effect (ink 13) and a layer effect use image 3.
  std::vector<std::uint32_t> frameEffect{kInkEffectFromBank, 0, 0, 4, 0, 0x00030003, 0, 0xFFFF};
  // The layer's record has one more word before its parameters, which begin at byte 20, or word 5.
  // Its first image parameter is therefore word 6.
  std::vector<std::uint32_t> layerEffects{kInkEffectFromBank, 0, 0, 4, 20, 0, 0x00030003, 0, 0xFFFF};
  FrameBankView view;
  // The view refers to the vectors' own memory, and its sizes are in bytes: 32 for the frame and
  // 36 for the layer. The handles are written back into the vectors, so these must outlive the
  // bank step and must not be resized before it.
  view.frameEffect = {reinterpret_cast<std::uint8_t*>(frameEffect.data()), frameEffect.size() * 4};
  view.layerEffects = {reinterpret_cast<std::uint8_t*>(layerEffects.data()), layerEffects.size() * 4};
  // The steps of a frame load are called one by one here, because the fixture's helper builds a
  // view without effects.
  MarkDefinitionsForUnload(*application);
  MarkFrameDefinitionsUsed(*application, std::vector<FrameInstanceUse>{{0, 0}}, 0);
  bool transitions = false;
  ASSERT_EQ(LoadFrameDefinitions(*application, transitions), 0);
  ASSERT_EQ(LoadFrameBanks(*application, view), 0);
  const std::uint16_t image1 = BankItemHandle(*application, kImageBank, 1);
  const std::uint16_t image2 = BankItemHandle(*application, kImageBank, 2);
  const std::uint16_t image3 = BankItemHandle(*application, kImageBank, 3);
  ASSERT_TRUE(image1 && image2 && image3);
  // The float value 0x3F800000 has a low half of 0, so treating it as an image would have loaded
  // image 0. The unused image parameters of the frame and the layer, whose high half is 0, must
  // not load it either.
  EXPECT_EQ(BankItemHandle(*application, kImageBank, 0), 0) << "integer and float values are no images";
  // Conversion replaces the current image in the low half with the library handle, which is why
  // the high half is masked out.
  EXPECT_EQ(loaded->effectRecord[3] & 0xFFFF, image2);
  EXPECT_EQ(loaded->effectRecord[5] & 0xFFFF, image1);
  EXPECT_EQ(frameEffect[5] & 0xFFFF, image3);
  EXPECT_EQ(layerEffects[6] & 0xFFFF, image3);
  // The frame effect and the layer effect each hold one reference. The definition uses images 1
  // and 2 and adds nothing here.
  EXPECT_EQ(GetBankItemReferenceCount(*application, kImageBank, image3), 2);
  CloseApplication(application);
  EXPECT_TRUE(LibraryBanksEmpty(app()));
}

TEST_F(BanksTest, TextsOfAnEightBitApplicationBecomeWide) {
  tools::PropertyBlockSpec block;
  // The first text uses font 1 and the second font 0, in this order, so the references checked
  // further down also show that the texts were kept in order.
  block.kindData = tools::EncodeTextKindData(StringWidth::Narrow, {{1, 2, 0x123456, L"Hello"}, {0, 0, 0, L"Yes"}});
  DefinitionSpec question;
  question.handle = 0;
  question.kind = kKindQuestion;
  question.properties = tools::EncodePropertyBlock(block);
  tools::PropertyBlockSpec sub;
  sub.kindData = tools::EncodeSubApplicationKindData(StringWidth::Narrow, L"child.dat", false, {9, 8, 7, 6});
  DefinitionSpec child;
  child.handle = 1;
  child.kind = kKindSubApplication;
  child.properties = tools::EncodePropertyBlock(sub);
  // With a second 260-byte field, what follows it moves by 520.
  DefinitionSpec second = child;
  second.handle = 2;
  sub.kindData = tools::EncodeSubApplicationKindData(StringWidth::Narrow, L"child.dat", true, {9, 8, 7, 6});
  second.properties = tools::EncodePropertyBlock(sub);
  ApplicationSpec spec;
  spec.banks.fonts = {tools::FontItemSpec{}, tools::FontItemSpec{L"Courier"}};
  spec.definitions = {question, child, second};
  ApplicationRecord* application = Open(spec);
  ASSERT_NE(application, nullptr);
  bool transitions = false;
  MarkDefinitionsForUnload(*application);
  MarkFrameDefinitionsUsed(*application, std::vector<FrameInstanceUse>{{0, 0}, {1, 0}, {2, 0}}, 0);
  ASSERT_EQ(LoadFrameDefinitions(*application, transitions), 0);
  EXPECT_TRUE(transitions) << "a question object";

  ObjectDefinition* text = FindDefinitionByHandle(*application, 0);
  const std::uint8_t* properties = text->properties;
  std::uint16_t kind;
  std::memcpy(&kind, properties + kPropertyKindData, 2);
  std::uint32_t size, entry;
  std::memcpy(&size, properties, 4);
  // Widening the texts makes the block longer. The size in its first word must follow, because it
  // has to agree with the memory really allocated.
  EXPECT_EQ(size, GetMemorySize(properties));
  // The offsets of the two texts are at 16 and 20 in the kind data and count from its start. In
  // each entry the characters begin 8 bytes in.
  std::memcpy(&entry, properties + kind + 16, 4);
  EXPECT_STREQ(reinterpret_cast<const wchar_t*>(properties + kind + entry + 8), L"Hello");
  std::memcpy(&entry, properties + kind + 20, 4);
  EXPECT_STREQ(reinterpret_cast<const wchar_t*>(properties + kind + entry + 8), L"Yes");
  // The bank step has not been run here, so the font references are still indexes into the
  // application's bank and not handles.
  EXPECT_EQ(ReferencesOf(*application, *text), (std::vector<std::uint32_t>{0x10001, 0x10000}));

  // The name field starts at byte 28 of the kind data and takes 520 bytes once it is wide. The
  // data after it is therefore expected at 28 + 520 = 548 with one such field and at 28 + 1040 =
  // 1068 with two.
  for (auto [handle, tailAt] : {std::pair{1u, 548u}, std::pair{2u, 1068u}}) {
    ObjectDefinition* subApplication = FindDefinitionByHandle(*application, handle);
    const std::uint8_t* rebuilt = subApplication->properties;
    std::memcpy(&kind, rebuilt + kPropertyKindData, 2);
    const std::wstring name = reinterpret_cast<const wchar_t*>(rebuilt + kind + 28);
    // The name may have a folder in front of it after loading, so just its last nine characters
    // are compared. The length check comes first because the subtraction would wrap around for a
    // shorter name.
    ASSERT_GE(name.size(), 9u);
    EXPECT_EQ(name.substr(name.size() - 9), L"child.dat");
    std::uint32_t tail;
    std::memcpy(&tail, rebuilt + kind + 20, 4);
    // The word at 20 is the narrow offset plus 520 in both cases. For handle 1 that is 548 - 260 +
    // 520 = 808, and for handle 2 it is 1068 - 520 + 520 = 1068.
    EXPECT_EQ(tail, tailAt - 260 * handle + 520);
    EXPECT_EQ(rebuilt[kind + tailAt], 9) << handle;
    EXPECT_EQ(rebuilt[kind + tailAt + 3], 6) << handle;
  }
  CloseApplication(application);
}

TEST_F(BanksTest, DefinitionListsThatClaimMoreThanTheyHoldAreRefused) {
  ApplicationSpec spec;
  spec.definitions = {Active(0, {}), Active(1, {})};
  const tools::ApplicationDataWriter data = tools::WriteApplication(spec);
  std::size_t list = 0;
  for (const tools::ChunkRecord& chunk : data.chunks()) {
    // The first word of this chunk's body is the number of definitions, so its position is all
    // that is needed to change the claim.
    if (chunk.id == chunks::kObjectDefinitionsChunk) list = chunk.offset + sizeof(ChunkHeader);
  }
  Options().reportFlags = 0;
  // One more than the two definitions present runs off the end of the list. The very large count
  // must be refused as well, before it leads to a huge allocation or an overflowing size.
  for (std::uint32_t count : {3u, 0x10000000u}) {
    EXPECT_EQ(Open(tools::WithWord32(data.bytes(), list, count)), nullptr) << count;
  }
  // Claims below the real number are accepted. The list is read up to the claimed count and the
  // definitions after it are ignored, which includes an application with none.
  for (std::uint32_t count : {0u, 1u}) {
    ApplicationRecord* application = Open(tools::WithWord32(data.bytes(), list, count));
    ASSERT_NE(application, nullptr) << count;
    EXPECT_EQ(application->definitionCount, static_cast<std::int32_t>(count));
    CloseApplication(application);
  }
}

// Handles below the map's size that no definition has name none, so a frame
// instance naming one marks nothing; more definitions than 16-bit list
// positions can name are refused as damaged data.
TEST_F(BanksTest, UnusedHandlesNameNoDefinitionAndOverlongListsAreRefused) {
  ApplicationSpec spec;
  // The handles are given in falling order, so that a handle and a position in the list cannot be
  // confused. Handle 4 is at position 0 and handle 2 at position 1.
  spec.definitions = {Active(4, {}), Active(2, {})};
  ApplicationRecord* application = Open(spec);
  ASSERT_NE(application, nullptr);
  ASSERT_EQ(application->definitionHandleMapSize, 5);
  for (std::uint32_t handle : {0u, 1u, 3u}) {
    // The value 0xFFFF marks a handle that has no definition. A zero would not do, because
    // position 0 is a real definition, here the one with handle 4.
    EXPECT_EQ(application->definitionHandleMap[handle], 0xFFFF) << handle;
    EXPECT_EQ(FindDefinitionByHandle(*application, handle), nullptr) << handle;
    EXPECT_EQ(SelectDefinitionByHandle(*application, handle), nullptr) << handle;
  }
  EXPECT_EQ(FindDefinitionByHandle(*application, 4), application->definitions[0]);
  EXPECT_EQ(FindDefinitionByHandle(*application, 2), application->definitions[1]);
  MarkDefinitionsForUnload(*application);
  MarkFrameDefinitionsUsed(*application, std::vector<FrameInstanceUse>{{0, 0}, {3, 0}}, 0);
  // If the unused entries had led to position 0, the two instances would have marked this
  // definition and raised its count to 2.
  EXPECT_EQ(application->definitions[0]->runFlags, 0u);
  EXPECT_EQ(application->definitions[0]->instanceCount, 0);
  CloseApplication(application);

  ApplicationSpec many;
  many.keyedForm = tools::kPlainBody;
  // There are 65536 definitions, and each handle from 0 to 0xFFFF still fits in 16 bits. The last
  // position in the list would be 0xFFFF, however, which the map uses to mark a handle without a
  // definition.
  for (std::uint32_t i = 0; i < 0x10000; ++i) {
    DefinitionSpec definition;
    definition.handle = static_cast<std::uint16_t>(i);
    definition.name.clear();
    many.definitions.push_back(definition);
  }
  EXPECT_EQ(Open(many), nullptr);
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes.back(), L"File error!");
}

// Damaged copies of an application with banks and definitions open and run
// two frames or are refused, and leave nothing in the library's banks.
TEST_F(BanksTest, DamagedBanksAndDefinitionsAreRefusedCleanly) {
  Options().reportFlags = 0;
  // One temporary file serves for all damaged copies and is written over in each round, so an
  // application has to be closed before the next copy is written.
  test::TempFile file;
  int opened = 0;
  for (bool compressed : {false, true}) {
    ApplicationSpec spec;
    spec.width = compressed ? StringWidth::Wide : StringWidth::Narrow;
    spec.banks.compressed = compressed;
    spec.banks.images = Images(4);
    spec.banks.fonts = {tools::FontItemSpec{}};
    spec.banks.sounds = {tools::SoundItemSpec{}};
    spec.banks.music = {tools::MusicItemSpec{}};
    tools::PropertyBlockSpec text;
    text.kindData = tools::EncodeTextKindData(spec.width, {{0, 0, 0, L"Score"}});
    DefinitionSpec textDefinition{2, kKindText, 0, 0, L"Text", tools::EncodePropertyBlock(text), std::nullopt};
    spec.definitions = {Active(0, {0, 1, 2}), Active(1, {3, 0}), textDefinition};
    const tools::ApplicationDataWriter source = tools::WriteApplication(spec);
    tools::DataMutator mutator(source.bytes(), source.chunks(), compressed ? 11 : 5);
    for (int n = 0; n < 600; ++n) {
      ASSERT_TRUE(tools::WriteWholeFile(file.path(), mutator.Next()));
      ApplicationRecord* application = OpenApplication(file.path().c_str(), 0, nullptr, nullptr, kChildStyle, 4);
      // A refused copy is a valid outcome and is not counted. What matters is that those which do
      // open can be used and closed.
      if (!application) continue;
      ++opened;
      // The load may fail halfway through, and the application is then closed with part of its
      // definitions and items loaded. The bank check below covers that case too.
      if (LoadFrame(*application, {{0, 0}, {1, 0}, {2, 0}}) == 0) {
        // No definition here names the sound or the music, so the first item of each bank is
        // loaded directly. Results are ignored, because a damaged item may rightly give handle 0.
        for (int bank = 0; bank < kApplicationBankCount; ++bank) LoadBankItem(*application, bank, 0);
        // The second frame keeps definition 1 and drops the other two, so releasing and keeping
        // are both tried on the damaged data.
        LoadFrame(*application, {{1, 0}});
      }
      CloseApplication(application);
      ASSERT_TRUE(LibraryBanksEmpty(app())) << n;
    }
  }
  // If all copies had been refused, the checks in the loop would have proved nothing, so at least
  // one must have opened.
  EXPECT_GT(opened, 0);
}

// An extension kind whose exports are the test's own: they record their
// calls; UpdateEditStructure hands back edit data of `updatedSize` bytes
// (none for 0), its image number in the u16 at 12.
struct ProbeExtension {
  // The recorded data is static because the exports are plain functions that receive no pointer to
  // the probe. It is shared by all tests that use the probe, so each of them has to set or clear
  // what it depends on.
  static inline std::vector<std::string> calls;
  static inline std::uint32_t updatedSize = 0;
  static inline std::vector<std::uint8_t> loadedEditData;
  static inline std::uint32_t claimedExtra = 0;  // the result's size field claims more than its handle

  // The edit data handed back starts with its size, has its version at byte 8 and keeps the image
  // number at byte 12. A null result means that the old edit data stays in use. The handle is
  // passed on to the caller and not freed here.
  static HGLOBAL QVX_STDCALL UpdateEditStructure(RuntimeGlobals*, void* editData) {
    calls.push_back("UpdateEditStructure");
    if (!updatedSize) return nullptr;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, updatedSize);
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(handle));
    // The false claim is based on the real size of the handle, since GlobalAlloc may give more
    // than was asked for. Adding one to the requested size might still fit inside the block and
    // would then be no false claim.
    const std::uint32_t claimed =
        claimedExtra ? static_cast<std::uint32_t>(GlobalSize(handle)) + claimedExtra : updatedSize;
    std::memcpy(bytes, &claimed, 4);
    const std::uint32_t version = 2;
    std::memcpy(bytes + 8, &version, 4);
    std::memcpy(bytes + 12, static_cast<std::uint8_t*>(editData) + 12, 2);
    // The marker goes into the last byte. In the smallest result used, 16 bytes, that is byte 15,
    // so it does not touch the image number at bytes 12 and 13.
    bytes[updatedSize - 1] = 0xEE;
    GlobalUnlock(handle);
    return handle;
  }
  // As many bytes are copied as the data's own size field states, so the tests can tell from the
  // length whether the old or the new edit data was passed.
  static void QVX_STDCALL LoadObject(RuntimeGlobals*, ObjectDefinition*, void* editData, Word one) {
    calls.push_back("LoadObject " + std::to_string(one));
    const auto* bytes = static_cast<const std::uint8_t*>(editData);
    std::uint32_t size;
    std::memcpy(&size, bytes, 4);
    loadedEditData.assign(bytes, bytes + size);
  }
  static void QVX_STDCALL UnloadObject(RuntimeGlobals*, void*, Word) { calls.push_back("UnloadObject"); }
  static void QVX_STDCALL UpdateFileNames(RuntimeGlobals*, Word, void*, exports::PathRelocator relocator) {
    // The routine handed over shows which string width the caller chose, so comparing its address
    // is enough and nothing has to be relocated.
    calls.push_back(relocator.narrow == RelocateStoredPathA ? "UpdateFileNames A" : "UpdateFileNames W");
  }
  // The routine receives the address of the number inside the edit data and not a copy. That
  // allows a conversion to put the handle in place of the index, and a later enumeration then
  // reports the handle.
  static Word QVX_STDCALL EnumElts(RuntimeGlobals*, void* editData, BankItemRoutine item, BankItemRoutine undo,
                                   Word counts, Word arrays) {
    return item(reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(editData) + 12), kImageBank, counts,
                arrays);
  }

  // One extension slot is filled by hand, so no extension file is needed. The calls left from an
  // earlier probe are cleared first. The edit version given here is the one that stored edit data
  // is compared with.
  explicit ProbeExtension(ApplicationRecord& application, std::uint16_t editVersion) : application_(application) {
    calls.clear();
    AllocateBlock(1, application.extensions);
    AllocateBlock(1, application.extensionRoutines);
    application.extensionCount = 1;
    ExtensionSlot& slot = application.extensions[0];
    // The slot needs a module that is really loaded, and the test program itself serves for that.
    slot.module = GetModuleHandleW(nullptr);
    slot.updateEditStructure = UpdateEditStructure;
    slot.loadObject = LoadObject;
    slot.unloadObject = UnloadObject;
    slot.updateFileNames = UpdateFileNames;
    slot.enumElts = EnumElts;
    application.extensionRoutines[0].infos.editVersion = editVersion;
  }
  // The tables are taken down and the count set to 0 before the application is closed, which is
  // why the tests keep the probe in an inner block. Definitions of this kind should be unloaded
  // before that, while their routines can still be found.
  ~ProbeExtension() {
    FreeBlock(application_.extensions);
    FreeBlock(application_.extensionRoutines);
    application_.extensionCount = 0;
  }

  // The application must outlive the probe, whose destructor still writes to it.
  ApplicationRecord& application_;
};

// UpdateEditStructure runs in an 8-bit application always, in a wide one
// for edit data older than the extension's; its larger result grows the
// block, a smaller one is copied in place.
TEST_F(BanksTest, ExtensionDefinitionsAreLoadedThroughTheirExtension) {
  struct Case {
    StringWidth width;
    std::uint32_t storedVersion;
    std::uint32_t updatedSize;
    bool updated;
  };
  const std::vector<std::uint8_t> ownData{3, 0, 0, 0, 0x55, 0x55, 0x55, 0x55};  // image 3, then data
  // The probe's version is 2, so a wide application is updated for stored version 1 but not for 2,
  // while a narrow one is updated even at version 2. New sizes of 64, 16 and 0 stand for a larger
  // result, a smaller one and none.
  for (const Case& c : {Case{StringWidth::Wide, 2, 64, false}, Case{StringWidth::Wide, 1, 64, true},
                        Case{StringWidth::Narrow, 2, 64, true}, Case{StringWidth::Narrow, 2, 16, true},
                        Case{StringWidth::Wide, 1, 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.storedVersion << " " << c.updatedSize);
    tools::PropertyBlockSpec block;
    block.editData = tools::EncodeEditData(c.storedVersion, ownData);
    DefinitionSpec definition;
    definition.handle = 0;
    // Kind 32 is served by the first extension slot, the one that the probe fills.
    definition.kind = 32;
    definition.properties = tools::EncodePropertyBlock(block);
    ApplicationSpec spec;
    spec.width = c.width;
    spec.banks.images = Images(4);
    spec.definitions = {definition};
    ApplicationRecord* application = Open(spec);
    ASSERT_NE(application, nullptr);
    {
      ProbeExtension extension(*application, 2);
      extension.application_.extensions[0].wideStrings = c.width == StringWidth::Wide;
      ProbeExtension::updatedSize = c.updatedSize;
      ObjectDefinition* loaded = FindDefinitionByHandle(*application, 0);
      const std::size_t before = tools::EncodePropertyBlock(block).size();
      ASSERT_EQ(LoadFrame(*application, {{0, 0}}), 0);
      std::vector<std::string> expected;
      if (c.updated) expected.push_back("UpdateEditStructure");
      expected.push_back("LoadObject 1");
      expected.push_back(c.width == StringWidth::Wide ? "UpdateFileNames W" : "UpdateFileNames A");
      EXPECT_EQ(ProbeExtension::calls, expected);
      // Without an update, or when the update gives nothing, the edit data keeps its 12 leading
      // bytes and the 8 of its own, or 20 in all.
      const std::uint32_t newSize = c.updated && c.updatedSize ? c.updatedSize : 12 + 8;
      ASSERT_EQ(ProbeExtension::loadedEditData.size(), newSize);
      const bool grown = c.updated && c.updatedSize > 20;
      // A result of 64 bytes replaces 20 and makes the block 44 bytes longer. A result of 16 fits
      // in the old place, and the block is not made shorter.
      EXPECT_EQ(GetMemorySize(loaded->properties), grown ? before + c.updatedSize - 20 : before);
      // EnumElts names image 3, converted to its handle.
      const std::uint16_t image = BankItemHandle(*application, kImageBank, 3);
      EXPECT_NE(image, 0);
      EXPECT_EQ(ReferencesOf(*application, *loaded), (std::vector<std::uint32_t>{image}));
      ProbeExtension::calls.clear();
      // A frame without instances unloads the definition while the probe is still installed, so
      // its unload routine is reached exactly once.
      ASSERT_EQ(LoadFrame(*application, {}), 0);
      EXPECT_EQ(ProbeExtension::calls, (std::vector<std::string>{"UnloadObject"}));
    }
    CloseApplication(application);
    EXPECT_TRUE(LibraryBanksEmpty(app()));
  }
}

// Edit data that the block does not hold refuses the definition before
// the extension sees it; new edit data claiming more than its handle holds
// is not taken.
TEST_F(BanksTest, EditDataOutsideItsBlockOrHandleIsNotTrusted) {
  tools::PropertyBlockSpec block;
  block.editData = tools::EncodeEditData(1, {1, 2, 3, 4});
  const std::vector<std::uint8_t> properties = tools::EncodePropertyBlock(block);
  // The word at byte 12 of a stored block is the offset of its edit data, so writing a word there
  // changes the size that the edit data claims.
  std::uint16_t edit;
  std::memcpy(&edit, properties.data() + 12, 2);
  for (const bool beyondBlock : {true, false}) {
    std::vector<std::uint8_t> stored = properties;
    // A claim of 0x7FFF, or 32767 bytes, runs far past the end of this small block.
    if (beyondBlock) tools::WithWord32(stored, edit, 0x7FFF).swap(stored);
    DefinitionSpec definition;
    definition.kind = 32;
    definition.properties = stored;
    ApplicationSpec spec;
    spec.definitions = {definition};
    ApplicationRecord* application = Open(spec);
    ASSERT_NE(application, nullptr);
    {
      ProbeExtension extension(*application, 2);
      ProbeExtension::updatedSize = 16;
      // The result then claims one byte more than its handle really holds. This matters in the
      // second pass alone, since the first is refused before the extension is called.
      ProbeExtension::claimedExtra = 1;
      ObjectDefinition* loaded = FindDefinitionByHandle(*application, 0);
      if (beyondBlock) {
        EXPECT_EQ(LoadObjectDefinition(*application, *loaded), kErrorFile);
        EXPECT_EQ(loaded->properties, nullptr);
        EXPECT_TRUE(ProbeExtension::calls.empty());
      } else {
        EXPECT_EQ(LoadObjectDefinition(*application, *loaded), 0);
        // The stored edit data is 12 + 4 = 16 bytes long. The new data would have claimed at least
        // 17, so a length of 16 shows that the old data was passed on.
        EXPECT_EQ(ProbeExtension::loadedEditData.size(), 16u) << "the old edit data stays";
        UnloadObjectDefinition(*application, *loaded);
      }
      // The value is static and would otherwise carry over to the next test that uses the probe.
      ProbeExtension::claimedExtra = 0;
    }
    CloseApplication(application);
  }
}

}  // namespace
}  // namespace qvx::player
