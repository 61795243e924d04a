/*
 * Carries the state of global objects from one run of a frame to the next and checks what arrives.
 * StoreGlobalObjects copies the live objects into a store on the application, which survives the
 * run header; after new objects are made, RestoreGlobalObjects copies it back. The store has one
 * entry per name and kind, and an entry holds equally sized blocks, one per instance, in the order
 * of the instance list. Values, texts and counters have different block forms, and further tests
 * work on the store alone. The last test lets a frame change do the storing and restoring.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "player/objects/object_fixture.h"
#include "player/objects/written_definitions.h"
#include "player/runner/banks/banks_fixture.h"
#include "appdata/definition_chunks.h"
#include "events/expressions/value_conversions.h"
#include "objects/kinds/counter_object.h"
#include "objects/kinds/text_object.h"
#include "objects/object_sprites.h"
#include "qvx/object_parts.h"
#include "qvx/run_value.h"
#include "runner/cycle/next_frame.h"
#include "runner/persistence/global_object_store.h"
#include "runner/persistence/global_objects.h"
#include "shell/application_run.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

// The bit in a definition's stored flags that makes its objects take part. With flags of 0, a
// definition gets no entry in the store.
constexpr std::uint16_t kGlobal = 0x4;

class GlobalObjectsTest : public test::ObjectFixture {
 protected:
  // The store hangs on the application and not on the run header, so freeing the header between
  // runs leaves it in place and it has to be released separately.
  ~GlobalObjectsTest() override { FreeGlobalObjectStore(application); }

  // A global definition of objects with values, named `name`.
  ObjectDefinition& Global(std::uint16_t handle, const wchar_t* name, std::uint16_t kind = kKindActive,
                           std::uint16_t flags = kGlobal) {
    test::DefinitionSpec spec;
    spec.handle = handle;
    spec.kind = kind;
    spec.objectFlags = kObjectHasValues;
    // The first value starts at 5. Later tests read a 5 as the sign that an object was not
    // restored.
    spec.values = {5};
    spec.runDataSize = 1200;  // room for the parts of a probe object
    ObjectDefinition& definition = AddDefinition(spec);
    definition.stored.flags = flags;
    globalNames_.emplace_back(name);
    definition.name = globalNames_.back().data();
    return definition;
  }

  // The next run of the frame: the objects go, a new run header comes.
  void NextRun() {
    // The objects are destroyed through the run header, so this must come before the header is
    // freed. The definitions and the store stay, and the caller makes the new objects.
    DestroyAllObjects(*frame.runHeader);
    FreeRunHeader(frame);
    StartRun();
  }

  // Create answers with an object number, or a negative one on failure, which becomes null here.
  // The argument is the definition's handle and not that number.
  ObjectHeader* Make(std::int16_t handle) {
    const std::int32_t number = Create(handle);
    return number >= 0 ? Object(number) : nullptr;
  }
  static ObjectValues& Values(ObjectHeader* object) { return *ValuesOf(object); }
  static void SetString(ObjectHeader* object, int n, const wchar_t* text) { SetAlterableString(object, n, text); }

  const GlobalObjectStore& Store() const { return *application.globalObjects; }
  GlobalObjectEntry* Entry(const wchar_t* key) const { return FindGlobalEntry(Store(), key); }

 private:
  // A list, because definitions keep pointers to the characters of these strings. Its elements
  // never move when more are added, while a growing vector would move short strings together with
  // their characters.
  std::list<std::wstring> globalNames_;
};

TEST_F(GlobalObjectsTest, TheNextRunsObjectsTakeTheStoredStateInInstanceOrder) {
  Global(1, L"Hero");
  StartRun();
  ObjectHeader* first = Make(1);
  ObjectHeader* second = Make(1);  // newest: first in the instance list
  Values(first).values[0].integer = 11;
  Values(second).values[0].integer = 22;
  // Value 25 and string 9 are the last of the 26 values and ten strings, so a copy that stops
  // early shows up. The double also checks that the type travels with the value.
  Values(second).values[25].type = kRunValueDouble;
  Values(second).values[25].real = 2.5;
  Values(second).alterableFlags = 0x8001;
  SetString(second, 0, L"second");
  SetString(second, 9, L"last");
  StoreGlobalObjects(application);
  ASSERT_NE(application.globalObjects, nullptr);
  EXPECT_EQ(Store().count, 1u);
  ASSERT_NE(Entry(L"Hero::2"), nullptr);
  EXPECT_EQ(Entry(L"Hero::2")->blockCount, 2u);

  NextRun();
  ObjectHeader* made[3];
  // Three objects for two stored blocks: the two newest take the blocks and the oldest, made[0],
  // is left over.
  for (ObjectHeader*& object : made) object = Make(1);
  RestoreGlobalObjects(application);
  // Newest first: made[2] is the first instance, made[1] the second.
  EXPECT_EQ(Values(made[2]).values[0].integer, 22);
  EXPECT_EQ(Values(made[2]).values[25].type, kRunValueDouble);
  EXPECT_EQ(Values(made[2]).values[25].real, 2.5);
  EXPECT_EQ(Values(made[2]).alterableFlags, 0x8001u);
  EXPECT_STREQ(Values(made[2]).strings[0], L"second");
  EXPECT_STREQ(Values(made[2]).strings[9], L"last");
  // A string that was never set comes back as null and not as an empty string.
  EXPECT_EQ(Values(made[2]).strings[1], nullptr);
  EXPECT_EQ(Values(made[1]).values[0].integer, 11);
  EXPECT_EQ(Values(made[0]).values[0].integer, 5) << "no third block: it keeps its own";

  // Stored again with three: the entry grows by a block.
  StoreGlobalObjects(application);
  EXPECT_EQ(Entry(L"Hero::2")->blockCount, 3u);
}

TEST_F(GlobalObjectsTest, KeysAreTheNameCutTo23AndTheKindAndMatchWithoutCase) {
  // The cut keeps the letters A to W, 23 of them, and then adds "::" and the kind as a signed
  // decimal number. Two longer names that agree in their first 23 characters and in kind would
  // therefore share an entry.
  EXPECT_EQ(GlobalObjectKey(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", 2), L"ABCDEFGHIJKLMNOPQRSTUVW::2");
  EXPECT_EQ(GlobalObjectKey(L"Tank", -7), L"Tank::-7");
  // A missing name counts as an empty one.
  EXPECT_EQ(GlobalObjectKey(nullptr, 9), L"::9");

  Global(1, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
  Global(2, L"Same");
  // It has the same name as definition 2 but another kind, so the two must not share an entry.
  Global(3, L"Same", test::kProbeKind);
  Global(4, L"Local", kKindActive, 0);
  StartRun();
  for (std::int16_t handle : {1, 2, 3, 4}) {
    ObjectHeader* object = Make(handle);
    ASSERT_NE(object, nullptr) << handle;
    Values(object).values[0].integer = handle * 100;
  }
  StoreGlobalObjects(application);
  EXPECT_EQ(Store().count, 3u) << "the definition that is not global keeps nothing";
  EXPECT_NE(Entry(L"ABCDEFGHIJKLMNOPQRSTUVW::2"), nullptr);
  EXPECT_NE(Entry(L"same::2"), nullptr);
  EXPECT_NE(Entry(L"SAME::32"), nullptr) << "one entry per kind";
  EXPECT_EQ(Entry(L"Local::2"), nullptr);
}

TEST_F(GlobalObjectsTest, TheValuesBlockIsTheLargestNeedOfAllOfThem) {
  Global(1, L"One");
  Global(2, L"Two");
  StartRun();
  Make(1);
  ObjectHeader* other = Make(2);
  StoreGlobalObjects(application);
  // 26 values and ten empty strings: 16 x 26 + 8 + 10 x 2.
  EXPECT_EQ(Entry(L"One::2")->blockSize, 444u);
  EXPECT_EQ(Entry(L"Two::2")->blockSize, 444u);

  // Ten characters of two bytes each add 20 to the 444. The entry of the other definition grows as
  // well, although its own strings are still empty, because one block size serves them all.
  SetString(other, 3, L"ten chars!");
  StoreGlobalObjects(application);
  EXPECT_EQ(Entry(L"One::2")->blockSize, 464u) << "grown for the longest";
  EXPECT_EQ(Entry(L"Two::2")->blockSize, 464u);
  EXPECT_EQ(Entry(L"One::2")->blockCount, 1u);
}

// Blocks can come from a position file: a count past the block or a value
// that is neither integer nor double is not taken as it stands.
TEST_F(GlobalObjectsTest, ADamagedBlockIsReadNoFurtherThanItGoes) {
  Global(1, L"Hero");
  StartRun();
  Values(Make(1)).values[0].integer = 9;
  StoreGlobalObjects(application);
  // The pointer stays usable across the next run, since the store is neither freed nor resized
  // before the block is overwritten.
  std::uint8_t* block = GlobalEntryBlock(*Entry(L"Hero::2"), 0);
  const std::uint32_t size = Entry(L"Hero::2")->blockSize;

  NextRun();
  ObjectHeader* object = Make(1);
  // With 444 bytes, 436 follow the 8-byte head and hold 27 whole values of 16 bytes. 28 is thus
  // the smallest count that no longer fits, and the block must then be refused as a whole.
  const std::uint32_t tooMany = (size - 8) / 16 + 1;
  std::memcpy(block, &tooMany, 4);
  RestoreGlobalObjects(application);
  EXPECT_EQ(Values(object).valueCount, 26);
  EXPECT_EQ(Values(object).values[0].integer, 5) << "left as it was made";

  const std::uint32_t two = 2;
  std::memcpy(block, &two, 4);
  const std::int32_t textType = kRunValueText;
  // The second value starts at offset 8 + 16 = 24 with its type. A text type in a stored block
  // must not be believed, so the value is expected back as integer 0.
  std::memcpy(block + 8 + 16, &textType, 4);
  // With two values the strings begin at offset 40. The remaining 404 bytes hold no terminator, so
  // the first string must stop after 202 characters, at the end of the block, and nothing is left
  // for the second.
  std::memset(block + 8 + 32, 'x', size - 8 - 32);  // strings without an end
  RestoreGlobalObjects(application);
  EXPECT_EQ(Values(object).valueCount, 2);
  EXPECT_EQ(Values(object).values[0].integer, 9);
  EXPECT_EQ(Values(object).values[1].type, kRunValueInteger);
  EXPECT_EQ(Values(object).values[1].integer, 0);
  ASSERT_NE(Values(object).strings[0], nullptr);
  EXPECT_EQ(std::wcslen(Values(object).strings[0]), (size - 8 - 32) / 2) << "ends with the block";
  EXPECT_EQ(Values(object).strings[1], nullptr);
}

// 600 keys of values and one of two texts: an entry of text blocks owns
// their texts.
bool FillStore(GlobalObjectStore*& store) {
  for (int i = 0; i < 600; ++i) {
    if (!AddGlobalEntry(store, L"Key" + std::to_wstring(i) + L"::2", 1, 424)) return false;
  }
  // Each text block owns a separately allocated text, which freeing the store must release along
  // with the entry.
  GlobalObjectEntry* texts = AddGlobalEntry(store, L"Text::3", 2, sizeof(GlobalTextBlock));
  if (!texts) return false;
  for (std::uint32_t i = 0; i < 2; ++i) {
    auto* block = reinterpret_cast<GlobalTextBlock*>(GlobalEntryBlock(*texts, i));
    if (!AllocateBlock(8, block->text)) return false;
  }
  // Growing may move the entry, so the old pointer is not used after this call; only the returned
  // one would be good.
  return ResizeGlobalEntry(*store, texts, 3, sizeof(GlobalTextBlock)) != nullptr;
}

TEST(GlobalObjectStore, GrowsByStepsAndFindsEveryKeyWithoutCase) {
  ApplicationRecord application{};
  // A reference to the application's own pointer, so that the store FillStore creates is the one
  // FreeGlobalObjectStore later frees and sets to null.
  GlobalObjectStore*& store = application.globalObjects;
  ASSERT_TRUE(FillStore(store));
  EXPECT_EQ(store->count, 601u);
  EXPECT_EQ(store->capacity, 768u);
  for (int i = 0; i < 600; ++i) {
    SCOPED_TRACE(i);
    const std::wstring key = L"kEY" + std::to_wstring(i) + L"::2";
    GlobalObjectEntry* entry = FindGlobalEntry(*store, key);
    ASSERT_NE(entry, nullptr);
    // Only the search ignores case. The entry keeps its key as it was first written.
    EXPECT_EQ(GlobalEntryKey(*entry), L"Key" + std::to_wstring(i) + L"::2");
  }
  EXPECT_EQ(FindGlobalEntry(*store, L"Key600::2"), nullptr);
  // A store put together without its index (a loaded position) still finds.
  std::uint32_t* index = store->index;
  store->index = nullptr;
  EXPECT_NE(FindGlobalEntry(*store, L"KEY599::2"), nullptr);
  // The index goes back before the store is freed, as otherwise its memory would no longer be
  // reachable from the store and would leak.
  store->index = index;

  GlobalObjectEntry* texts = FindGlobalEntry(*store, L"text::3");
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(texts->blockCount, 3u) << "grown by a block";
  EXPECT_NE(reinterpret_cast<GlobalTextBlock*>(GlobalEntryBlock(*texts, 1))->text, nullptr) << "moved with it";
  EXPECT_EQ(reinterpret_cast<GlobalTextBlock*>(GlobalEntryBlock(*texts, 2))->text, nullptr) << "new room is zeroed";
  FreeGlobalObjectStore(application);
  EXPECT_EQ(application.globalObjects, nullptr);
}

TEST(GlobalObjectStore, FreeingGivesBackEntriesTextsArrayAndIndex) {
  ApplicationRecord application{};
  // The first filling is not counted. It makes the one-time allocations that would otherwise look
  // like a leak in the first round.
  ASSERT_TRUE(FillStore(application.globalObjects));  // the system's own first-use allocations
  FreeGlobalObjectStore(application);
  // The count is the whole process's heap, where threads earlier tests left
  // may allocate meanwhile: a store that leaks never comes out even, so one
  // even round of three is enough.
  int blocks = 0;
  int after = 0;
  for (int round = 0; round < 3; ++round) {
    blocks = test::BusyHeapBlocks();
    ASSERT_TRUE(FillStore(application.globalObjects));
    FreeGlobalObjectStore(application);
    after = test::BusyHeapBlocks();
    if (after == blocks) break;
  }
  EXPECT_EQ(after, blocks);
}

// An entry of another kind whose blocks have a text block's size holds no
// texts of its own: freeing the store leaves what its words point at.
TEST(GlobalObjectStore, FreesTextsOnlyOfTextObjectEntries) {
  int blocks = 0;
  int after = 0;
  for (int round = 0; round < 3; ++round) {
    std::uint8_t* kept = nullptr;
    ASSERT_TRUE(AllocateBlock(8, kept));
    // The count is taken after the kept block is allocated, and the second one before it is freed.
    // If freeing the store also released that block, the second count would come out one lower.
    blocks = test::BusyHeapBlocks();
    ApplicationRecord application{};
    GlobalObjectEntry* other = AddGlobalEntry(application.globalObjects, L"Counter::7", 1, sizeof(GlobalTextBlock));
    ASSERT_NE(other, nullptr);
    // The block has the size of a text block and holds a real pointer, so only the kind in the
    // key, 7 and not 3, tells the store that it does not own the memory.
    std::memcpy(GlobalEntryBlock(*other, 0), &kept, sizeof kept);
    FreeGlobalObjectStore(application);
    after = test::BusyHeapBlocks();
    FreeBlock(kept);
    if (after == blocks) break;
  }
  EXPECT_EQ(after, blocks) << "the pointed-at block is still in use";
}

// Text and counter objects keep their own fields, not alterable values.
class GlobalKindsTest : public GlobalObjectsTest {
 protected:
  // Adds a global definition whose state lives in its kind data or counter block. Unlike Global,
  // it gives the objects no alterable values.
  void Kind(std::uint16_t handle, const wchar_t* name, std::uint16_t kind, std::vector<std::uint8_t> kindData,
            std::vector<std::uint8_t> counter = {}) {
    test::DefinitionSpec spec;
    spec.handle = handle;
    spec.kind = kind;
    spec.kindData = std::move(kindData);
    spec.counterBlock = std::move(counter);
    ObjectDefinition& definition = AddDefinition(spec);
    definition.stored.flags = kGlobal;
    names_.emplace_back(name);
    definition.name = names_.back().data();
  }
  // A list for the same reason as in the base class, whose own names are private: the definitions
  // point into these strings.
  std::list<std::wstring> names_;
};

TEST_F(GlobalKindsTest, TheFirstTextsOfTheNextRunTakeTheStoredTextsInInstanceOrder) {
  Kind(1, L"Line", kKindText,
       tools::EncodeTextKindData(tools::StringWidth::Wide, {{0, 0, 0, L"First"}, {0, 0, 0, L"Second"}}, 50, 10));
  StartRun();
  ObjectHeader* older = Make(1);
  ObjectHeader* newer = Make(1);  // first in the instance list
  SetTextObjectText(*older, L"older text");
  TextOf(*older).paragraph = kOwnTextParagraph;
  // The two objects differ in how they get their text: the older has one of its own, the newer
  // shows the definition's second paragraph. Both ways have to survive the run.
  SelectTextParagraph(*newer, 1);
  StoreGlobalObjects(application);
  ASSERT_NE(Entry(L"Line::3"), nullptr);
  EXPECT_EQ(Entry(L"Line::3")->blockCount, 2u);

  NextRun();
  ObjectHeader* made[3];
  for (ObjectHeader*& object : made) object = Make(1);
  RestoreGlobalObjects(application);
  // Newest first: made[2] takes the newer object's state, made[1] the older's.
  EXPECT_EQ(std::wstring(ShownText(*made[2])), L"Second");
  EXPECT_EQ(TextOf(*made[2]).paragraph, 1);
  EXPECT_EQ(std::wstring(ShownText(*made[1])), L"older text");
  EXPECT_EQ(TextOf(*made[1]).paragraph, kOwnTextParagraph);
  EXPECT_EQ(TextOf(*made[0]).ownText, nullptr) << "no third block: it keeps its own";
  EXPECT_EQ(std::wstring(ShownText(*made[0])), L"First");
}

TEST_F(GlobalKindsTest, AParagraphChosenWithoutAnOwnTextComesBackToo) {
  Kind(1, L"Line", kKindText,
       tools::EncodeTextKindData(tools::StringWidth::Wide, {{0, 0, 0, L"First"}, {0, 0, 0, L"Second"}}, 50, 10));
  StartRun();
  ObjectHeader* object = Make(1);
  ASSERT_EQ(TextOf(*object).ownText, nullptr);
  // The field is set directly so that the object has no text of its own. A restore that looked
  // only at the text would then find nothing and lose the paragraph.
  TextOf(*object).paragraph = 1;
  StoreGlobalObjects(application);

  NextRun();
  ObjectHeader* next = Make(1);
  RestoreGlobalObjects(application);
  EXPECT_EQ(TextOf(*next).paragraph, 1);
}

// A position file may hold a text object's key with a block of another
// form: storing leaves its bytes alone instead of freeing what they say.
TEST_F(GlobalKindsTest, AStoredEntryOfAnotherFormIsLeftAsItIs) {
  Kind(1, L"Line", kKindText, tools::EncodeTextKindData(tools::StringWidth::Wide, {{0, 0, 0, L"First"}}, 50, 10));
  // The entry is there before anything is stored, under the very key the text object will look up,
  // but with blocks of 40 bytes that are no text blocks.
  GlobalObjectEntry* foreign = AddGlobalEntry(application.globalObjects, L"Line::3", 1, 40);
  ASSERT_NE(foreign, nullptr);
  std::memset(GlobalEntryBlock(*foreign, 0), 0xAB, 40);
  StartRun();
  Make(1);
  StoreGlobalObjects(application);
  GlobalObjectEntry* entry = Entry(L"Line::3");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->blockSize, 40u);
  const std::uint8_t* bytes = GlobalEntryBlock(*entry, 0);
  // Every byte is compared, because taking any of them for a pointer to a text would mean freeing
  // an address made of 0xAB bytes.
  EXPECT_TRUE(std::all_of(bytes, bytes + 40, [](std::uint8_t b) { return b == 0xAB; }));
}

TEST_F(GlobalKindsTest, ACounterKeepsItsValueBoundsAndColoursIntoTheNextRun) {
  std::vector<std::uint8_t> counter(14, 0);
  const std::int32_t range[3] = {1, 0, 10};
  // The three numbers start at offset 2 and fill the 14 bytes exactly: 2 + 3 x 4. The first is the
  // initial value, which a newly made counter shows as 1 further down.
  std::memcpy(counter.data() + 2, range, sizeof range);
  tools::CounterKindSpec kind;
  Kind(2, L"Count", kKindCounter, tools::EncodeCounterKindData(kind), counter);
  StartRun();
  ObjectHeader* object = Make(2);
  // Only the integer maximum is changed here. The double maximum is expected to be 50.0 after the
  // restore too, so the two must be brought into line on the way.
  CounterOf(*object).maximum = 50;
  CounterOf(*object).colour1 = 0x123456;
  SetCounterValue(*object, IntegerValue(42));
  StoreGlobalObjects(application);
  ASSERT_NE(Entry(L"Count::7"), nullptr);
  EXPECT_EQ(Entry(L"Count::7")->blockSize, 40u);

  NextRun();
  ObjectHeader* next = Make(2);
  EXPECT_EQ(CounterValue(*next).integer, 1);
  RestoreGlobalObjects(application);
  EXPECT_EQ(CounterValue(*next).integer, 42);
  // The field itself holds -43 for a value of 42, so code that needs the value has to go through
  // CounterValue.
  EXPECT_EQ(CounterOf(*next).value.integer, ~42) << "held complemented";
  EXPECT_EQ(CounterOf(*next).maximum, 50);
  EXPECT_EQ(CounterOf(*next).maximumDouble, 50.0);
  EXPECT_EQ(CounterOf(*next).colour1, 0x123456u);
}

// A written application: the global object of the first frame hands its
// values to the same object of the next.
class WrittenGlobalObjectsTest : public test::ProgramEnvironment {};

TEST_F(WrittenGlobalObjectsTest, AGlobalActiveObjectKeepsItsValuesIntoTheNextFrame) {
  tools::ApplicationSpec spec;
  spec.header.graphicMode = kMode32Bit;
  spec.header.windowWidth = 64;
  spec.header.windowHeight = 48;
  spec.header.frameRate = 50;
  spec.banks.images = Images(1);
  tools::DefinitionSpec hero = test::ShownActive(10);
  hero.flags = kGlobal;
  hero.name = L"Hero";
  spec.definitions = {hero};
  tools::FrameSpec frame;
  frame.width = 64;
  frame.height = 48;
  frame.virtualRect = RECT{0, 0, 64, 48};
  frame.events = tools::EventsHeaderSpec{};
  frame.instances = std::vector<StoredFrameInstance>{{0, 10, 8, 8, 0, 0, 0, 0}};
  // Both frames are built from the same description, so each places its own instance of the one
  // global definition.
  spec.frames = {frame, frame};
  const test::TempFile file(tools::WriteApplication(spec).bytes());
  platform.stepPerRead = 5;
  ApplicationRecord* application = test::OpenAsTheProgram(file.path());
  ASSERT_NE(application, nullptr);
  ASSERT_EQ(BeginApplicationRun(*application), 1);
  ASSERT_EQ(StepApplication(*application, false), 1);
  ASSERT_EQ(application->currentFrameIndex, 0);

  RunHeader* run = application->currentFrame->runHeader;
  ASSERT_NE(run->objects[0].object, nullptr);
  ObjectValues* values = ValuesOf(run->objects[0].object);
  ASSERT_NE(values, nullptr);
  values->values[3].integer = 77;
  SetAlterableString(run->objects[0].object, 2, L"kept");
  // The request only marks the run as ending. The change of frame happens in later steps, so the
  // loop allows up to three and stops once the second frame is current.
  run->endRequest = kEndNextFrame;
  for (int step = 0; step < 3 && application->currentFrameIndex != 1; ++step) {
    ASSERT_EQ(StepApplication(*application, false), 1);
  }
  ASSERT_EQ(application->currentFrameIndex, 1);
  // The run header and the values are fetched again, because the earlier pointers belong to the
  // first frame's run. Nothing here calls the store or the restore: the 77 and the text can only
  // arrive through the frame change.
  run = application->currentFrame->runHeader;
  ASSERT_NE(run->objects[0].object, nullptr);
  values = ValuesOf(run->objects[0].object);
  EXPECT_EQ(values->values[3].integer, 77);
  EXPECT_STREQ(values->strings[2], L"kept");
  EndApplicationRun(*application);
  CloseApplication(application);
}

}  // namespace
}  // namespace qvx::player
