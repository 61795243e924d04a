// The generic bank: indexes, growth, reference counts, the free cascade of
// bank 0, the checksum and the search for an equal entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/media_app.h"
#include "banks/resource_bank.h"
#include "support/media_app_holder.h"
#include "support/recording_surface.h"

namespace {

using qvx::test::MediaAppHolder;
namespace lib = qvx::lib;

constexpr std::int32_t kBank = qvx::kBankSounds;

// A 16-byte head and 8 data bytes, neither zeroed nor copied from a source. The result is the new
// index, counted from 1, and 0 means failure.
std::int32_t AddPlain(MediaApp* app, std::int32_t bank = kBank) { return lib::AddBankEntry(app, bank, 16, 8, 0, nullptr); }

// A bank has no table until its first entry is set, which reads here as capacity 0.
std::uint32_t Capacity(MediaApp* app, std::int32_t bank = kBank) {
  return app->banks[bank] ? app->banks[bank]->capacity : 0;
}

// The index must name an existing entry, since the lookup's result is used without a null check.
std::uint32_t References(MediaApp* app, std::int32_t index, std::int32_t bank = kBank) {
  return GetBankEntry(app, bank, index)->referenceCount;
}

TEST(ResourceBank, LookupsRefuseWhatIsNotThere) {
  MediaAppHolder app;
  EXPECT_EQ(GetBankCount(app, kBank), 0);
  EXPECT_EQ(GetBankEntry(app, kBank, 1), nullptr);  // no table yet
  ASSERT_EQ(AddPlain(app), 1);
  ASSERT_EQ(AddPlain(app), 2);
  // Releasing the last reference empties slot 2 but leaves it below the highest index, so the
  // lookup of 2 meets an empty slot and not the range check.
  ASSERT_EQ(lib::ReleaseBankEntry(app, kBank, 2), 0);
  struct {
    MediaApp* app;
    std::int32_t bank, index;
  } const refused[] = {{nullptr, kBank, 1}, {app, kBank, 0}, {app, kBank, 3}, {app, kBank, -1},
                       {app, 6, 1},         {app, -1, 1},    {app, kBank, 2} /* empty slot */};
  for (const auto& c : refused) {
    EXPECT_EQ(GetBankEntry(c.app, c.bank, c.index), nullptr) << c.bank << "/" << c.index;
  }
  EXPECT_NE(GetBankEntry(app, kBank, 1), nullptr);
  // The count is the highest index ever used, not the number of live entries: slot 2 is empty and
  // still counted.
  EXPECT_EQ(GetBankCount(app, kBank), 2);
  EXPECT_EQ(GetBankCount(app, 6), 0);
  EXPECT_EQ(GetBankCount(nullptr, kBank), 0);
}

TEST(ResourceBank, FreedIndexesAreReusedFirstAndTheHighestNeverShrinks) {
  MediaAppHolder app;
  for (std::int32_t expected = 1; expected <= 3; ++expected) EXPECT_EQ(AddPlain(app), expected);
  EXPECT_EQ(lib::ReleaseBankEntry(app, kBank, 2), 0);
  EXPECT_EQ(lib::ReleaseBankEntry(app, kBank, 3), 0);
  EXPECT_EQ(GetBankCount(app, kBank), 3);
  // The lowest empty slot is taken first, so 2 and 3 are filled again before the count rises to 4.
  EXPECT_EQ(AddPlain(app), 2);
  EXPECT_EQ(AddPlain(app), 3);
  EXPECT_EQ(AddPlain(app), 4);
  EXPECT_EQ(GetBankCount(app, kBank), 4);

  BankEntry* entry = GetBankEntry(app, kBank, 4);
  EXPECT_EQ(entry->headerSize, 16u);
  EXPECT_EQ(entry->dataSize, 8u);
  // An added entry starts with one reference, held by whoever added it. An entry put into an empty
  // slot by SetBankEntry starts with none.
  EXPECT_EQ(entry->referenceCount, 1u);
  EXPECT_EQ(entry->checksum, 0u);
}

TEST(ResourceBank, AFullTableGrowsBy256) {
  MediaAppHolder app;
  // The first 256 entries fit the first table, so entry 257 is the one that forces it to grow.
  for (std::int32_t i = 1; i <= 256; ++i) ASSERT_EQ(AddPlain(app), i);
  EXPECT_EQ(Capacity(app), 256u);
  EXPECT_EQ(AddPlain(app), 257);
  EXPECT_EQ(Capacity(app), 512u);
  EXPECT_EQ(GetBankCount(app, kBank), 257);
  // The entries moved with the table.
  EXPECT_EQ(References(app, 1), 1u);
  EXPECT_EQ(References(app, 256), 1u);
}

TEST(ResourceBank, SetBankEntryCarriesTheOldReferenceCount) {
  MediaAppHolder app;
  EXPECT_EQ(lib::SetBankEntry(app, kBank, 300, 16, 0, 0, nullptr), 300);
  EXPECT_EQ(Capacity(app), 300u);  // exactly the index, not rounded
  EXPECT_EQ(GetBankCount(app, kBank), 300);
  EXPECT_EQ(References(app, 300), 0u);  // an empty slot carries nothing over
  // The count is already 0 here. The release must free the entry and return 0, not count below
  // zero.
  EXPECT_EQ(lib::ReleaseBankEntry(app, kBank, 300), 0);
  EXPECT_EQ(GetBankEntry(app, kBank, 300), nullptr);

  ASSERT_EQ(AddPlain(app), 1);
  // One reference from the add and four more make 5, the number the replacement below has to keep.
  for (int i = 0; i < 4; ++i) lib::AddBankEntryReference(app, kBank, 1);
  std::uint8_t source[24] = {};
  // The source is a whole entry, head and data together. Its count of 99 must be ignored in favour
  // of the old 5, while its checksum 0x1234 is taken over.
  const BankEntry head{16, 8, 99, 0x1234};
  std::memcpy(source, &head, sizeof head);
  source[20] = 0xAB;
  EXPECT_EQ(lib::SetBankEntry(app, kBank, 1, 16, 8, 0, source), 1);
  const BankEntry* after = GetBankEntry(app, kBank, 1);
  EXPECT_EQ(after->referenceCount, 5u);
  EXPECT_EQ(after->checksum, 0x1234u);
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(after)[20], 0xAB);

  // Setting past the highest index of a table grows it to a multiple of 256.
  EXPECT_EQ(lib::SetBankEntry(app, kBank, 513, 16, 0, 0, nullptr), 513);
  // 513 does not fit two steps of 256, so the capacity becomes 3 * 256 = 768.
  EXPECT_EQ(Capacity(app), 768u);
  EXPECT_EQ(lib::SetBankEntry(app, kBank, 0, 16, 0, 0, nullptr), 0);
  EXPECT_EQ(lib::SetBankEntry(app, 6, 1, 16, 0, 0, nullptr), 0);
  EXPECT_EQ(lib::SetBankEntry(nullptr, kBank, 1, 16, 0, 0, nullptr), 0);
}

TEST(ResourceBank, ReferenceCountsThroughAddAndRelease) {
  MediaAppHolder app;
  ASSERT_EQ(AddPlain(app), 1);
  // Both calls return the count after the change: 2 after the add, 1 after the first release, and
  // 0 once the entry is freed.
  EXPECT_EQ(lib::AddBankEntryReference(app, kBank, 1), 2);
  EXPECT_EQ(lib::ReleaseBankEntry(app, kBank, 1), 1);
  EXPECT_EQ(lib::ReleaseBankEntry(app, kBank, 1), 0);
  EXPECT_EQ(lib::ReleaseBankEntry(app, kBank, 1), 0);  // now an empty slot
  EXPECT_EQ(lib::AddBankEntryReference(app, kBank, 1), 0);
  // Here a release returns -1, which sets a bad bank or index apart from an empty slot, where it
  // returns 0. Adding a reference returns 0 in both cases.
  const struct {
    MediaApp* app;
    std::int32_t bank, index;
  } invalid[] = {{nullptr, kBank, 1}, {app, 6, 1}, {app, kBank, 0}, {app, kBank, 2}, {app, qvx::kBankFonts, 1}};
  for (const auto& c : invalid) {
    EXPECT_EQ(lib::ReleaseBankEntry(c.app, c.bank, c.index), -1);
    EXPECT_EQ(lib::AddBankEntryReference(c.app, c.bank, c.index), 0);
  }
}

TEST(ResourceBank, EntryBlocksAreZeroedOnRequestAndSizesChecked) {
  MediaAppHolder app;
  const std::int32_t index = lib::AddBankEntry(app, kBank, 24, 100, qvx::kBankEntryZeroed, nullptr);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(GetBankEntry(app, kBank, index));
  // The block is 24 + 100 = 124 bytes. The check starts at 16, behind the BankEntry fields, so the
  // 8 extra head bytes must be zero as well as the data.
  for (std::uint32_t i = 16; i < 124; ++i) ASSERT_EQ(bytes[i], 0) << i;
  // A head shorter than 16 bytes cannot be an entry.
  EXPECT_EQ(lib::AddBankEntry(app, kBank, 8, 0, 0, nullptr), 0);
  // 16 + 0xFFFFFFF0 is exactly 2^32, which would wrap to 0 in 32 bits, so the size has to be
  // refused before a block is made.
  EXPECT_EQ(lib::AddBankEntry(app, kBank, 16, 0xFFFFFFF0u, 0, nullptr), 0);
  EXPECT_EQ(lib::SetBankEntry(app, kBank, 0x7FFFFFFF, 16, 0, 0, nullptr), 0);
  // The refused calls must not raise the highest index, not even the one that asked for
  // 0x7FFFFFFF.
  EXPECT_EQ(GetBankCount(app, kBank), 1);
}

// Bank 4 keeps a surface in each entry; the generic code releases it
// whenever it frees such an entry.
class CachedSurfaces : public ::testing::Test {
 protected:
  // Puts a recording surface into a slot and hands its ownership to the bank. If the slot already
  // holds an entry, SetBankEntry frees that one first and so releases its surface. The count is
  // set to 1 by hand because an entry set into an empty slot starts at 0.
  cSurfaceImplementation* CacheTextureAt(std::int32_t index) {
    if (lib::SetBankEntry(app, qvx::kBankImageSurfaces, index, sizeof(CachedTextureEntry), 0,
                          qvx::kBankEntryZeroed, nullptr) != index) {
      return nullptr;
    }
    auto* entry = reinterpret_cast<CachedTextureEntry*>(GetBankEntry(app, qvx::kBankImageSurfaces, index));
    entry->head.referenceCount = 1;
    entry->texture = new qvx::test::RecordingSurface(log, 2, 2);
    return entry->texture;
  }
  // Lists the receivers of Release in call order. The pointers are only compared, never followed,
  // so they may belong to surfaces that are already gone.
  std::vector<const cSurfaceImplementation*> Released() const {
    std::vector<const cSurfaceImplementation*> released;
    for (const auto& call : log) {
      if (call.operation == "Release") released.push_back(call.receiver);
    }
    return released;
  }

  // Members are destroyed in reverse order, so the log outlives the app and can still take calls
  // made while the app is torn down.
  qvx::test::CallLog log;
  MediaAppHolder app;
};

TEST_F(CachedSurfaces, FreeingBank0FreesItsCachesFirst) {
  // Each bank gets a table first, so a null table after FreeBank shows that the cascade reached
  // that bank. The texture then goes into slot 2 of bank 4.
  for (std::int32_t bank = 0; bank < qvx::kBankCount; ++bank) ASSERT_EQ(AddPlain(app, bank), 1);
  const cSurfaceImplementation* texture = CacheTextureAt(2);
  FreeBank(app, qvx::kBankImages);
  // Banks 2, 3 and 4 go together with bank 0, while 1 and 5 are independent of it and must stay.
  for (std::int32_t bank : {0, 2, 3, 4}) EXPECT_EQ(app->banks[bank], nullptr) << bank;
  for (std::int32_t bank : {1, 5}) EXPECT_NE(app->banks[bank], nullptr) << bank;
  EXPECT_EQ(Released(), std::vector<const cSurfaceImplementation*>{texture});
  FreeBank(app, qvx::kBankImages);  // twice is harmless
  FreeBank(nullptr, 0);
  FreeBank(app, 6);
  EXPECT_EQ(AddPlain(app, qvx::kBankImages), 1);  // a fresh table
}

TEST_F(CachedSurfaces, ReplacingOrReleasingAnEntryReleasesItsSurface) {
  const cSurfaceImplementation* first = CacheTextureAt(1);
  // Setting the same index again frees the old entry, so only the first surface has been released
  // at this point. The second goes with the last reference below.
  const cSurfaceImplementation* second = CacheTextureAt(1);
  EXPECT_EQ(Released(), std::vector<const cSurfaceImplementation*>{first});
  EXPECT_EQ(lib::ReleaseBankEntry(app, qvx::kBankImageSurfaces, 1), 0);
  EXPECT_EQ(Released(), (std::vector<const cSurfaceImplementation*>{first, second}));
}

TEST(ResourceBank, LockFlags) {
  MediaAppHolder app;
  EXPECT_EQ(LockBank(app, kBank), 0);  // no table: nothing to flag
  ASSERT_EQ(AddPlain(app), 1);
  EXPECT_EQ(LockBank(app, kBank), 0);
  // The calls return 0 whether or not there was a table to flag, so the flag word is what shows
  // that the lock took effect.
  EXPECT_EQ(app->banks[kBank]->flags, qvx::kBankLocked);
  EXPECT_EQ(UnlockBank(app, kBank), 0);
  EXPECT_EQ(app->banks[kBank]->flags, 0u);
  EXPECT_EQ(LockBank(app, -1), 0);
  EXPECT_EQ(UnlockBank(app, -1), 0);
  EXPECT_EQ(UnlockBank(app, kBank), 0);
  EXPECT_EQ(UnlockBank(app, kBank), 0);
  EXPECT_EQ(CompactBankHeap(nullptr, 99), 0);
}

// Each byte is added to a 16-bit sum, which is then rotated left by one. For {0xFF, 0xFF}: 0xFF
// becomes 0x1FE, adding 0xFF gives 0x2FD, and the rotation gives 0x5FA.
TEST(BankChecksum, RotatesAfterEachByte) {
  const std::pair<std::vector<std::uint8_t>, std::uint16_t> vectors[] = {
      {{}, 0x0000},
      {{0x01}, 0x0002},
      {{0x01, 0x01}, 0x0006},
      {{0xFF, 0xFF}, 0x05FA},
      {std::vector<std::uint8_t>(20, 0xFF), 0x1DD2},  // the sum wraps and the top bit comes round
      {{'Q', 'V', 'X', ' ', 'b', 'a', 'n', 'k'}, 0xA1B6},
  };
  for (const auto& [bytes, expected] : vectors) {
    EXPECT_EQ(lib::ComputeBankChecksum(bytes.data(), bytes.size()), expected) << bytes.size();
  }
}

TEST(BankChecksum, EqualEntriesAreFoundWhateverTheirReferences) {
  MediaAppHolder app;
  // The head is 20 bytes, 4 more than BankEntry, and the fill covers those 4 as well as the data.
  // Entries thus differ only in the checksum, fill or size passed in, and in their reference
  // counts.
  auto add = [&](std::uint32_t checksum, std::uint8_t fill, std::uint32_t data = 6) {
    const std::int32_t index = lib::AddBankEntry(app, kBank, 20, data, qvx::kBankEntryZeroed, nullptr);
    BankEntry* entry = GetBankEntry(app, kBank, index);
    entry->checksum = checksum;
    std::memset(reinterpret_cast<std::uint8_t*>(entry) + 16, fill, 4 + data);
    return index;
  };
  const std::int32_t original = add(7, 0x11);
  add(8, 0x11);           // another checksum
  add(7, 0x22);           // other bytes
  add(7, 0x11, 5);        // another size
  const std::int32_t copy = add(7, 0x11);
  lib::AddBankEntryReference(app, kBank, original);
  // The original now has two references and the copy one, which must not keep them from matching.
  EXPECT_EQ(lib::FindDuplicateBankEntry(app, kBank, GetBankEntry(app, kBank, copy)), original);
  // The search passes over the entry it is given, so from the original it finds the copy and not
  // itself.
  EXPECT_EQ(lib::FindDuplicateBankEntry(app, kBank, GetBankEntry(app, kBank, original)), copy);
  lib::ReleaseBankEntry(app, kBank, copy);
  lib::ReleaseBankEntry(app, kBank, original);
  // The original needs two releases because of the reference added above. With both equal entries
  // gone, the three near matches remain and the search must return 0.
  lib::ReleaseBankEntry(app, kBank, original);
  const std::int32_t alone = add(7, 0x11);
  EXPECT_EQ(lib::FindDuplicateBankEntry(app, kBank, GetBankEntry(app, kBank, alone)), 0);
  // The result is 1 for different and 0 for equal blocks. The strings differ only in their seventh
  // byte, which a length of 6 leaves out.
  EXPECT_EQ(lib::CompareBankBlocks("abcdefg", "abcdefh", 7), 1);
  EXPECT_EQ(lib::CompareBankBlocks("abcdefg", "abcdefh", 6), 0);
}

}  // namespace
