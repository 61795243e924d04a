// Bank 1: adding, finding and describing sounds, and the sounds left in the
// application file that are loaded at their first play or streamed.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/sound/sound_fixture.h"
#include "qvx/banks.h"

namespace {

using qvx::test::BufferOf;
using qvx::test::SoundTest;
using qvx::test::TempFile;
using qvx::test::TestSound;

using Bytes = std::vector<std::uint8_t>;

// Makes a repeatable pattern that climbs by 3 and wraps at 256. Another seed gives other bytes at
// the same length: 1, 4, 7 against 2, 5, 8. Tests use this to get sounds that differ in content
// only.
Bytes Data(std::size_t n, std::uint8_t seed = 1) {
  Bytes data(n);
  for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(seed + i * 3);
  return data;
}

class SoundBank : public SoundTest {
 protected:
  // Goes through the wide entry point and returns the new sound's number. Without the sharing
  // flag, equal sounds get entries of their own.
  std::int32_t Add(const wchar_t* name, const Bytes& data, std::uint32_t flags = qvx::kSoundKindSample) {
    return AddSoundW(app_, flags, name, data.data(), static_cast<std::uint32_t>(data.size()));
  }
};

TEST_F(SoundBank, StoredSizesCountTheNameAreaInTheFormAsked) {
  const std::int32_t number = Add(L"abc", Data(100));
  ASSERT_NE(number, 0);
  SoundInfo wide{};
  SoundInfo ansi{};
  ASSERT_EQ(GetSoundInfoW(app_, number, &wide), 1);
  ASSERT_EQ(GetSoundInfoA(app_, number, &ansi), 1);
  // The name and its terminator fill 4 characters, which is 8 bytes wide or 4 bytes narrow, and
  // the 100 bytes of data follow.
  EXPECT_EQ(wide.storedSize, 108u);
  EXPECT_EQ(ansi.storedSize, 104u);
  EXPECT_EQ(wide.nameLength, 4u);
  EXPECT_EQ(wide.kindAndFlags, qvx::kSoundKindSample);
  EXPECT_EQ(wide.referenceCount, 1u);
  EXPECT_EQ(wide.checksum, ansi.checksum);
  // The entry itself holds the wide form, so its header counts 8 bytes of name whichever form a
  // caller asks for.
  EXPECT_EQ(GetBankEntry(app_, qvx::kBankSounds, number)->headerSize, 28u + 8u);
  EXPECT_EQ(GetSoundInfoW(app_, number + 1, &wide), 0);
  EXPECT_EQ(GetSoundInfoW(app_, 0, &wide), 0);
}

// The area has to hold the name and a terminator, rounded up to a multiple of four characters.
// Three letters fit in 4, but four letters need 5 and so take 8.
TEST_F(SoundBank, NameAreasRoundToFourCharacters) {
  struct Case {
    const wchar_t* name;
    std::uint32_t area;
  };
  const Case cases[] = {{L"", 4}, {L"a", 4}, {L"abc", 4}, {L"abcd", 8}, {L"abcdefg", 8}, {L"abcdefgh", 12}};
  for (const Case& c : cases) {
    SoundInfo info{};
    GetSoundInfoW(app_, Add(c.name, Data(1)), &info);
    EXPECT_EQ(info.nameLength, c.area) << std::wstring(c.name).size();
  }
}

// The first sound is added wide without the sharing flag, and the second narrow with it. The flag
// on the newcomer is enough: the call returns the older number and adds a reference to that entry.
TEST_F(SoundBank, TheSameSoundNamedInEitherWidthHasOneChecksumAndIsShared) {
  const Bytes data = Data(50);
  const std::int32_t wide = Add(L"Boom", data);
  const std::int32_t ansi =
      AddSoundA(app_, qvx::kSoundKindSample | qvx::kSoundShareEqual, "Boom", data.data(), 50);
  EXPECT_EQ(ansi, wide);
  SoundInfo info{};
  GetSoundInfoW(app_, wide, &info);
  EXPECT_EQ(info.referenceCount, 2u);
  EXPECT_EQ(GetBankEntry(app_, qvx::kBankSounds, 2), nullptr) << "the new entry went again";
  // Another name, or another sound, is an entry of its own.
  EXPECT_NE(Add(L"Bang", data, qvx::kSoundKindSample | qvx::kSoundShareEqual), wide);
  EXPECT_NE(Add(L"Boom", Data(50, 2), qvx::kSoundKindSample | qvx::kSoundShareEqual), wide);
}

TEST_F(SoundBank, TheChecksumRunsOverTheEightBitHeaderThenTheData) {
  // kind 1, the reserved fields, name length 4, "ab" padded, then 0x05.
  const Bytes data = {5};
  // The sound is added with a wide name, while the image below spells it in single bytes. The sums
  // agree only if the name is narrowed before it is summed.
  const std::int32_t number = Add(L"ab", data);
  const std::uint8_t image[] = {1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 0, 0, 5};
  std::uint16_t sum = 0;
  for (const std::uint8_t byte : image) {
    sum = static_cast<std::uint16_t>(sum + byte);
    // Rotates the 16-bit sum left by one after each byte, so the position of a byte counts as well
    // as its value. The leading 1 has become 256 after the first eight bytes, and adding the 4
    // then gives 260, rotated to 520.
    sum = static_cast<std::uint16_t>((sum << 1) | (sum >> 15));
  }
  EXPECT_EQ(GetBankEntry(app_, qvx::kBankSounds, number)->checksum, sum);
}

TEST_F(SoundBank, FindingMatchesKindAndNameWithoutRegardToCase) {
  // The MIDI sound goes in first under the same name, so a search that ignored the kind would
  // return it instead of the sample.
  Add(L"Music", Data(4), qvx::kSoundKindMidi);
  const std::int32_t sample = Add(L"Music", Data(4));
  const std::int32_t later = Add(L"MUSIC", Data(5));
  // Two samples match here, and the one with the lower number is returned. The shorter "musi"
  // below finds nothing, as the whole name has to match.
  EXPECT_EQ(FindSoundW(app_, qvx::kSoundKindSample, L"music"), sample);
  EXPECT_LT(sample, later);
  EXPECT_EQ(FindSoundA(app_, qvx::kSoundKindMidi, "MuSiC"), 1);
  EXPECT_EQ(FindSoundW(app_, qvx::kSoundKindSample, L"musi"), 0);
  EXPECT_EQ(FindSoundW(app_, 3, L"music"), 0);
}

TEST_F(SoundBank, NamesAreAlwaysTerminated) {
  const std::int32_t number = Add(L"Explosion", Data(4));
  wchar_t wide[5];
  // The filler makes a missing terminator visible. The size passed includes the terminator, so 5
  // characters leave room for four letters.
  std::wmemset(wide, L'#', 5);
  ASSERT_EQ(GetSoundNameW(app_, number, wide, 5), 1);
  EXPECT_STREQ(wide, L"Expl");
  char ansi[4];
  std::memset(ansi, '#', 4);
  ASSERT_EQ(GetSoundNameA(app_, number, ansi, 4), 1);
  EXPECT_STREQ(ansi, "Exp");
  wchar_t whole[32];
  GetSoundNameW(app_, number, whole, 32);
  EXPECT_STREQ(whole, L"Explosion");
  EXPECT_EQ(GetSoundNameW(app_, 99, whole, 32), 0);
}

TEST_F(SoundBank, DataFlagsReplacementAndDeletion) {
  const Bytes data = Data(10);
  const std::int32_t number = Add(L"s", data);
  Bytes copy(10);
  // A null destination copies nothing and returns the size, which lets a caller allocate before
  // the real copy.
  EXPECT_EQ(CopySoundData(app_, number, nullptr), 10u);
  EXPECT_EQ(CopySoundData(app_, number, copy.data()), 10u);
  EXPECT_EQ(copy, data);
  EXPECT_EQ(std::memcmp(GetSoundData(app_, number), data.data(), 10), 0);

  // Every bit of the word but the kind.
  ASSERT_EQ(SetSoundFlags(app_, number, 0xABCD0032), 1);
  SoundInfo info{};
  GetSoundInfoW(app_, number, &info);
  EXPECT_EQ(info.kindAndFlags, 0xABCD0031u);
  EXPECT_EQ(SetSoundFlags(app_, 42, 0), 0);

  // Together with the reference from adding the sound this makes three, and all three have to
  // survive the replacement.
  AddSoundReference(app_, number);
  AddSoundReference(app_, number);
  // Replacing keeps the number and the references but takes its kind and flags from the call, so
  // the bits set above are gone. The 9 bytes of data are the file name with its terminator.
  EXPECT_EQ(ReplaceSoundA(app_, qvx::kSoundKindMidi, number, "tune.mid", "tune.mid", 9), number);
  GetSoundInfoA(app_, number, &info);
  EXPECT_EQ(info.referenceCount, 3u);
  EXPECT_EQ(info.kindAndFlags, qvx::kSoundKindMidi);
  EXPECT_EQ(FindSoundW(app_, qvx::kSoundKindMidi, L"TUNE.MID"), number);

  // The result is the number of references left. The data stays until that reaches 0.
  EXPECT_EQ(DeleteSound(app_, number), 2);
  EXPECT_EQ(DeleteSound(app_, number), 1);
  EXPECT_EQ(DeleteSound(app_, number), 0);
  EXPECT_EQ(GetSoundData(app_, number), nullptr);
}

// A sound item as the runtime program leaves it in the application file:
// its name, then its data; compressed, a size and a zlib stream of that.
struct StoredItem {
  Bytes file;
  // Store leaves the file handle and the file name unset. Each test fills in the one it needs
  // before adding the reference.
  SoundFileReference reference{};
};

// Builds a whole file image with the item at the given offset, and a reference that describes it.
// The type of Char decides whether the name is stored in wide or single-byte characters, and no
// terminator is written after it. The default offset is not 0, so a reader that ignored it would
// start in the filler.
template <typename Char>
StoredItem Store(const std::basic_string<Char>& name, const Bytes& sound, bool compressed, std::uint32_t offset = 37) {
  const auto* nameBytes = reinterpret_cast<const std::uint8_t*>(name.data());
  Bytes item(nameBytes, nameBytes + name.size() * sizeof(Char));
  item.insert(item.end(), sound.begin(), sound.end());
  Bytes body = item;
  if (compressed) {
    // compressBound gives the largest size the stream can take. compress then replaces packedSize
    // with the real one, and the body is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(item.size()));
    body.assign(4 + packedSize, 0);
    compress(body.data() + 4, &packedSize, item.data(), static_cast<uLong>(item.size()));
    body.resize(4 + packedSize);
    // The stored size field is 4 bytes wide and counts the zlib stream alone, without the field
    // itself.
    const auto size = static_cast<std::uint32_t>(packedSize);
    std::memcpy(body.data(), &size, 4);
  }
  StoredItem stored;
  // Other data before the item, and after it.
  stored.file.assign(offset + body.size() + 100, 0x77);
  const Bytes before = Data(offset, 9);
  std::memcpy(stored.file.data(), before.data(), before.size());
  std::memcpy(stored.file.data() + offset, body.data(), body.size());
  stored.reference.offset = offset;
  // This is the length of name and data before packing, in the compressed case too. It is what the
  // unpacked result is checked against.
  stored.reference.length = static_cast<std::uint32_t>(item.size());
  // Counted in characters, not bytes: "Laser" is 5 here although it takes 10 bytes in wide form.
  stored.reference.nameCharacters = static_cast<std::uint32_t>(name.size());
  stored.reference.compressed = compressed ? 1 : 0;
  return stored;
}

class StoredSounds : public SoundBank {
 protected:
  // The reference structure itself is stored as the sound's data, and the flag tells the player to
  // read it as such. The name is empty because the real one lies in the file.
  std::int32_t AddReference(const SoundFileReference& reference, std::uint32_t flags) {
    return AddSoundW(app_, qvx::kSoundKindSample | flags, L"", &reference, sizeof reference);
  }
};

TEST_F(StoredSounds, ALoadOnPlaySoundBecomesAnOrdinarySample) {
  const Bytes sound = TestSound::Counting(300).Bytes();
  for (const bool compressed : {false, true}) {
    StoredItem stored = Store<wchar_t>(L"Laser", sound, compressed);
    TempFile file(stored.file);
    HANDLE handle = CreateFileW(file.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    stored.reference.file = handle;
    const std::int32_t number = AddReference(stored.reference, qvx::kSoundLoadOnPlay);
    // A second reference shows that the load replaces the contents of the entry and leaves its
    // count alone. It is also why two deletions are needed at the end.
    AddSoundReference(app_, number);

    // Without a sound manager the play only makes the sound ready.
    EXPECT_EQ(qvx::PlaySoundW(nullptr, app_, number, nullptr, 0, 0, 0), 0);
    SoundInfo info{};
    ASSERT_EQ(GetSoundInfoW(app_, number, &info), 1);
    EXPECT_EQ(info.kindAndFlags, qvx::kSoundKindSample) << "compressed " << compressed;
    EXPECT_EQ(info.referenceCount, 2u);
    EXPECT_EQ(CopySoundData(app_, number, nullptr), sound.size());
    EXPECT_EQ(std::memcmp(GetSoundData(app_, number), sound.data(), sound.size()), 0);
    // The entry was added without a name, so this match proves that the name came out of the file.
    EXPECT_EQ(FindSoundW(app_, qvx::kSoundKindSample, L"laser"), number);
    // And now it plays as any sample.
    EXPECT_EQ(qvx::PlaySoundW(manager_, app_, number, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(IsSoundPlaying(app_, number), 1);
    DeleteSound(app_, number);
    // The last reference goes while the sound plays, and the check after it expects the channel to
    // have been stopped as well.
    EXPECT_EQ(DeleteSound(app_, number), 0);
    EXPECT_EQ(IsSoundPlaying(app_, number), 0);
    CloseHandle(handle);
  }
}

TEST_F(StoredSounds, AnEightBitPlayReadsAnEightBitNameAndANamedFile) {
  const Bytes sound = TestSound::Counting(80).Bytes();
  // Offset 0 covers an item at the very start of the file, and the single-byte name goes with the
  // PlaySoundA call below.
  StoredItem stored = Store<char>("Zap", sound, false, 0);
  TempFile file(stored.file);
  const std::string path = file.ansiPath();
  // With no usable handle, the file has to be opened by its name. The reference only points at
  // that name, so path has to outlive the play.
  stored.reference.file = INVALID_HANDLE_VALUE;
  stored.reference.fileName = path.c_str();
  const std::int32_t number = AddReference(stored.reference, qvx::kSoundLoadOnPlay);
  EXPECT_EQ(qvx::PlaySoundA(manager_, app_, number, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(FindSoundA(app_, qvx::kSoundKindSample, "ZAP"), number);
  EXPECT_EQ(CopySoundData(app_, number, nullptr), sound.size());
}

TEST_F(StoredSounds, DamagedItemsAreRefused) {
  const Bytes sound = TestSound::Counting(300).Bytes();
  struct Case {
    const char* what;
    bool compressed;
    void (*damage)(SoundFileReference&);
  };
  // Each entry breaks one field of an otherwise good reference, so a refusal can be traced to that
  // field. The name case halves the length because a wide character takes two bytes: one more than
  // half of them cannot fit.
  const Case cases[] = {
      // The unpacked item would run past the length it claims.
      {"inflates past its length", true, [](SoundFileReference& r) { r.length -= 10; }},
      {"inflates short of its length", true, [](SoundFileReference& r) { r.length += 10; }},
      {"a name longer than the item", false, [](SoundFileReference& r) { r.nameCharacters = r.length / 2 + 1; }},
      {"an item beyond the file", false, [](SoundFileReference& r) { r.offset = 1 << 20; }},
      {"no file at all", false, [](SoundFileReference& r) { r.file = INVALID_HANDLE_VALUE; }},
  };
  for (const Case& c : cases) {
    StoredItem stored = Store<wchar_t>(L"Laser", sound, c.compressed);
    TempFile file(stored.file);
    HANDLE handle = CreateFileW(file.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // The handle goes in before the damage, since the last case overwrites it.
    stored.reference.file = handle;
    c.damage(stored.reference);
    const std::int32_t number = AddReference(stored.reference, qvx::kSoundLoadOnPlay);
    EXPECT_EQ(qvx::PlaySoundW(manager_, app_, number, nullptr, 0, 0, 0), -1) << c.what;
    SoundInfo info{};
    GetSoundInfoW(app_, number, &info);
    // A failed load leaves the kind and the load flag as they were, so the entry is still a
    // reference and not a half-loaded sample.
    EXPECT_EQ(info.kindAndFlags, qvx::kSoundKindSample | qvx::kSoundLoadOnPlay) << c.what;
    CloseHandle(handle);
  }
  // A reference too short to be one.
  const std::int32_t stub = AddSoundW(app_, qvx::kSoundKindSample | qvx::kSoundLoadOnPlay, L"", "x", 1);
  EXPECT_EQ(qvx::PlaySoundW(manager_, app_, stub, nullptr, 0, 0, 0), -1);
}

// The program reads its file on the main thread while a sound streams from
// it on the timer's: every tick finds the file pointer where the program
// left it, and the sound's bytes come out whole.
void ExpectStreamedWithoutMovingThePointer(qvx::test::FakeSoundSystem& system, CSound* sound, HANDLE handle,
                                           const TestSound& source) {
  qvx::test::FakeSoundBuffer* buffer = BufferOf(sound);
  ASSERT_NE(buffer, nullptr);
  for (int i = 0; i < 10; ++i) {
    // The pointer is set to a new place each time, from 3 to 12, so a tick that put back an old
    // position would be noticed.
    SetFilePointer(handle, 3 + i, nullptr, FILE_BEGIN);
    buffer->Advance(7000);
    system.Tick();
    // A move of 0 from the current position changes nothing and returns where the pointer stands.
    EXPECT_EQ(SetFilePointer(handle, 0, nullptr, FILE_CURRENT), static_cast<DWORD>(3 + i));
  }
  const Bytes& written = buffer->writes;
  // 26460 bytes go in before the first tick, and ten ticks each refill the 7000 bytes just played.
  // The 120000 samples of the source are more than this total of 96460, so the stream does not
  // reach its end here.
  ASSERT_EQ(written.size(), 26460u + 70000u);
  EXPECT_TRUE(std::equal(written.begin(), written.end(), source.samples.begin()));
}

TEST_F(StoredSounds, AStreamedSoundReadsTheSharedFileWithoutMovingItsPointer) {
  const TestSound source = TestSound::Counting(120000);
  StoredItem stored = Store<wchar_t>(L"Theme", source.Bytes(), false);
  TempFile file(stored.file);
  HANDLE handle = CreateFileW(file.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  stored.reference.file = handle;
  const std::int32_t number = AddReference(stored.reference, qvx::kSoundStreamFromFile);

  SetFilePointer(handle, 5, nullptr, FILE_BEGIN);
  ASSERT_EQ(qvx::PlaySoundW(manager_, app_, number, nullptr, 0, 0, 0), 0);
  // The play names no channel and nothing else is playing, so the search takes channel 1, which is
  // index 0.
  ExpectStreamedWithoutMovingThePointer(system_, app_->channels[0].soundObject, handle, source);
  // The entry stays a reference: every play streams again.
  SoundInfo info{};
  GetSoundInfoW(app_, number, &info);
  EXPECT_EQ(info.kindAndFlags, qvx::kSoundKindSample | qvx::kSoundStreamFromFile);
  StopSound(app_, qvx::kSoundKindSample, number);
  CloseHandle(handle);
}

// Where the system cannot reopen the program's handle, the sound opens the
// file by the name the reference gives, so that the program's handle is
// never read from the timer's thread.
TEST_F(StoredSounds, WithoutReopeningAStreamedSoundOpensItsFileByName) {
  // Makes the fake system refuse to reopen the handle. The handle in the reference is still good,
  // so only the name can account for the stream.
  system_.withoutReopen = true;
  const TestSound source = TestSound::Counting(120000);
  StoredItem stored = Store<wchar_t>(L"Theme", source.Bytes(), false);
  TempFile file(stored.file);
  HANDLE handle = CreateFileW(file.path().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  stored.reference.file = handle;
  stored.reference.fileName = file.path().c_str();
  const std::int32_t number = AddReference(stored.reference, qvx::kSoundStreamFromFile);

  SetFilePointer(handle, 5, nullptr, FILE_BEGIN);
  ASSERT_EQ(qvx::PlaySoundW(manager_, app_, number, nullptr, 0, 0, 0), 0);
  ExpectStreamedWithoutMovingThePointer(system_, app_->channels[0].soundObject, handle, source);
  StopSound(app_, qvx::kSoundKindSample, number);

  // Without a name either, the sound does not play; a sound loaded at its
  // first play is read on the program's own thread, through its handle.
  stored.reference.fileName = nullptr;
  const std::int32_t nameless = AddReference(stored.reference, qvx::kSoundStreamFromFile);
  EXPECT_EQ(qvx::PlaySoundW(manager_, app_, nameless, nullptr, 0, 0, 0), -1);
  // 12 is where the last pass of the helper put the pointer, 3 + 9, so the refused play did not
  // touch the handle.
  EXPECT_EQ(SetFilePointer(handle, 0, nullptr, FILE_CURRENT), 12u) << "where the program left it";
  const std::int32_t loaded = AddReference(stored.reference, qvx::kSoundLoadOnPlay);
  EXPECT_EQ(qvx::PlaySoundW(manager_, app_, loaded, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(CopySoundData(app_, loaded, nullptr), source.Bytes().size());
  CloseHandle(handle);
}

}  // namespace
