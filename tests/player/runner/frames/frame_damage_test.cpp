/*
 * Feeds damaged and odd frame data to the frame loader and checks that it either refuses the frame
 * or brings the values into range, leaving no memory behind. Small builders put chunk bodies
 * together value by value; a test hands such a body to the fixture's frame as an extra chunk,
 * opens the written application and loads frame 0. The last test instead writes a complete
 * application and lets a mutator damage it, guided by the places FrameSubChunks finds. Error
 * reporting is switched off before heap blocks are counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appdata/data_mutators.h"
#include "library/services/temp_file.h"
#include "player/runner/frames/frame_fixture.h"
#include "runner/frames/frame_events.h"
#include "shell/program_options.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tools::AppendValue;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Appends the arguments from left to right, so an argument's type sets its width in the body: 4u
// makes four bytes, std::int16_t{4} two. A literal of the wrong type would move the fields behind
// it.
template <typename... T>
Bytes Values(const T&... values) {
  Bytes bytes;
  (AppendValue(bytes, values), ...);
  return bytes;
}

// The name goes in without its terminating zero, which strlen does not count. Callers that want a
// well-formed layer add Bytes{0} themselves.
Bytes Layer(std::uint32_t count, std::uint32_t first, const char* name) {
  Bytes bytes = Values(StoredLayer{0x10, 1.0f, 1.0f, count, first});
  bytes.insert(bytes.end(), name, name + std::strlen(name));
  return bytes;
}

// Eight 32-bit words make a head of 32 bytes, so the tail begins at offset 32. With the tail {'A',
// 0} the name is at 32 and the record ends at 34, which is why the parameter cases point there.
Bytes Transition(std::uint32_t nameAt, std::uint32_t parametersAt, std::uint32_t parametersSize, Bytes tail) {
  return Concat({Values(0u, 1u, 500u, 0u, 0u, nameAt, parametersAt, parametersSize), tail});
}

// An events header with no qualifiers, without its marker.
Bytes EventsHeader(std::int16_t maximumObjects) {
  Bytes bytes = Values(maximumObjects, std::int16_t{4}, std::int16_t{1});
  bytes.resize(bytes.size() + 2 * kConditionCountKinds + 2, 0);
  return bytes;
}

// Damaged sub-chunks are refused with the readers' error; the frame is not
// loaded, and nothing of it stays current.
TEST_F(FrameTest, DamagedSubChunksAreRefused) {
  struct Case {
    const char* what;
    std::uint16_t id;
    Bytes body;
  };
  const Bytes twoInstances = Concat({Values(Instance(1, 10)), Values(Instance(2, 10))});
  // Some cases aim at 32-bit arithmetic that wraps. 0x40000001 effect values of four bytes come to
  // 4, which would seem to fit the one word behind the record; offset 0xFFFFFFFC plus 4 comes to
  // 0; fade parameters at 34 with size 0xFFFFFFFF end at 33, inside the 34-byte record. A check
  // that adds or multiplies in 32 bits would let these through.
  const Case cases[] = {
      {"instances counted beyond the body", chunks::kFrameInstancesChunk,
       Concat({Values(std::uint16_t{3}), twoInstances, Values(0u)})},
      {"instances without their check value", chunks::kFrameInstancesChunk,
       Concat({Values(std::uint16_t{2}), twoInstances, Values(std::uint16_t{0})})},
      {"instance count alone", chunks::kFrameInstancesChunk, Values(std::uint8_t{1})},
      {"layers counted beyond the body", chunks::kFrameLayersChunk,
       Concat({Values(1000u), Layer(0, 0, "Back"), Bytes{0}})},
      {"layer count near the word's end", chunks::kFrameLayersChunk,
       Concat({Values(0xFFFFFFFFu), Layer(0, 0, "Back"), Bytes{0}})},
      {"layer name without terminator", chunks::kFrameLayersChunk, Concat({Values(1u), Layer(0, 0, "Back")})},
      {"layer effect values past the block", chunks::kLayerEffectsChunk,
       Values(StoredLayerEffect{13, 0, 0, 1, 20})},
      {"layer effect count past the block", chunks::kLayerEffectsChunk,
       Concat({Values(StoredLayerEffect{13, 0, 0, 0x40000001, 20}), Values(0u)})},
      {"layer effect offset far away", chunks::kLayerEffectsChunk,
       Concat({Values(StoredLayerEffect{13, 0, 0, 1, 0xFFFFFFFC}), Values(0u)})},
      {"fade shorter than its head", chunks::kFadeInChunk, Bytes(16, 0)},
      {"fade name past the record", chunks::kFadeInChunk, Transition(200, 32, 0, {'A', 0})},
      {"fade name without terminator", chunks::kFadeOutChunk, Transition(32, 32, 0, {'A', 'B'})},
      {"fade parameters past the record", chunks::kFadeOutChunk, Transition(32, 34, 8, {'A', 0})},
      {"fade parameter size wrapping", chunks::kFadeOutChunk, Transition(32, 34, 0xFFFFFFFF, {'A', 0})},
      {"short palette", chunks::kFramePaletteChunk, Bytes(100, 0)},
      {"events header cut short", chunks::kFrameEventsChunk, Values(kEventsHeaderMarker, std::int16_t{300})},
      {"events qualifiers missing", chunks::kFrameEventsChunk,
       Concat({Values(kEventsHeaderMarker), Bytes(6 + 2 * kConditionCountKinds, 0), Values(std::int16_t{50})})},
      {"event groups before their size", chunks::kFrameEventsChunk,
       Values(kEventsBlockMarker, 4u, 0u, kEventsEndMarker)},
      {"event groups beyond their size", chunks::kFrameEventsChunk,
       Values(kEventsSizeMarker, 4u, kEventsBlockMarker, 8u, 0u, 0u, kEventsEndMarker)},
      {"event groups past the body", chunks::kFrameEventsChunk,
       Values(kEventsSizeMarker, 64u, kEventsBlockMarker, 64u, 0u, kEventsEndMarker)},
      {"events without their end", chunks::kFrameEventsChunk, Concat({Values(kEventsHeaderMarker), EventsHeader(1)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame.instances = std::vector{Instance(1, 10)};
    frame.layers = {{L"Back", 0x10, 1, 1, 1, 0}};
    frame.extraChunks = {{c.id, c.body}};
    ApplicationRecord* application = OpenWithFrame();
    ASSERT_NE(application, nullptr);
    platform.messageBoxes.clear();
    EXPECT_EQ(qvx::player::LoadFrame(*application, 0), nullptr);
    EXPECT_EQ(application->currentFrame, nullptr);
    EXPECT_EQ(Globals().frame, nullptr);
    EXPECT_EQ(platform.messageBoxes.size(), 1u) << "the error box";
    // The second load runs without reporting and after a first one, so that neither the error box
    // nor anything set up on first use disturbs the block count.
    Options().reportFlags = 0;
    const int blocks = test::BusyHeapBlocks();
    EXPECT_EQ(qvx::player::LoadFrame(*application, 0), nullptr);
    EXPECT_LE(test::BusyHeapBlocks(), blocks) << "nothing read stays";
    // The options outlive the round; without this the next case would raise no box and fail its
    // count of one.
    Options().reportFlags = kReportErrors;
  }
}

// A palette's stored version and count are not trusted: the frame keeps all
// 256 entries it read, as a palette the display can take.
TEST_F(FrameTest, APalettesStoredCountIsNotTrusted) {
  const tools::Palette ramp = tools::RampPalette();
  const Bytes stored = Concat({Values(std::uint16_t{0x1234}, std::uint16_t{0xFFFF}), Values(ramp)});
  frame.extraChunks = {{chunks::kFramePaletteChunk, stored}};
  FrameRecord* loaded = LoadFirstFrame();
  ASSERT_NE(loaded, nullptr) << testing::PrintToString(platform.messageBoxes);
  ASSERT_NE(loaded->palette, nullptr);
  // 0x300 is the version Windows expects in a LOGPALETTE.
  EXPECT_EQ(loaded->palette->version, 0x300);
  EXPECT_EQ(loaded->palette->count, 256);
  EXPECT_EQ(loaded->palette->entries[100].peRed, ramp[100].peRed);
}

// The events chunk gives the frame its events header; unknown words between
// the blocks are stepped over, and the object table never has fewer than
// 300 slots.
TEST_F(FrameTest, EventsHeader) {
  struct Case {
    const char* what;
    Bytes body;
    std::int16_t maximumObjects;
  };
  // Counts below 300 are raised: 120 and -5 give 300, while 450 and 500 stay. In the last case the
  // announced size of 12 is the sum of the two blocks, 4 + 8, and the unknown words stand before
  // the header and between the size and the first block.
  const Case cases[] = {
      {"120 objects", Concat({Values(kEventsHeaderMarker), EventsHeader(120), Values(kEventsEndMarker)}), 300},
      {"450 objects", Concat({Values(kEventsHeaderMarker), EventsHeader(450), Values(kEventsEndMarker)}), 450},
      {"negative", Concat({Values(kEventsHeaderMarker), EventsHeader(-5), Values(kEventsEndMarker)}), 300},
      {"unknown markers and two event blocks",
       Concat({Values(0x11223344u, kEventsHeaderMarker), EventsHeader(500),
               Values(kEventsSizeMarker, 12u, 0xDEADBEEFu, kEventsBlockMarker, 4u, 0u, kEventsBlockMarker, 8u, 0u, 0u,
                      kEventsEndMarker)}),
       500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frame.extraChunks = {{chunks::kFrameEventsChunk, c.body}};
    FrameRecord* loaded = LoadFirstFrame();
    ASSERT_NE(loaded, nullptr) << testing::PrintToString(platform.messageBoxes);
    EXPECT_EQ(loaded->maximumObjects, c.maximumObjects);
    EXPECT_EQ(loaded->objectInfoCount, 4);
    EXPECT_EQ(loaded->qualifierCount, 0);
    EXPECT_EQ(loaded->qualifiers, nullptr);
    FreeFrame(*CurrentApplication(), loaded);
  }
}

// A layer's range of backdrop instances is cut to the instances the frame
// has, so that nothing walks past the array.
TEST_F(FrameTest, LayerRangesStayInsideTheInstances) {
  struct Case {
    std::uint32_t count;
    std::uint32_t first;
    std::uint32_t expectedCount;
    std::uint32_t expectedFirst;
  };
  // With three instances the start is cut to at most 3, then the count to 3 minus the start: 5
  // from 1 becomes 2 from 1, and 1 from 9 becomes 0 from 3. In the last case a 32-bit sum of start
  // and count would wrap.
  const Case cases[] = {{2, 1, 2, 1}, {5, 1, 2, 1}, {1, 3, 0, 3}, {1, 9, 0, 3}, {0xFFFFFFFF, 0xFFFFFFFF, 0, 3}};
  for (const Case& c : cases) {
    frame.instances = std::vector{Instance(1, 10), Instance(2, 10), Instance(3, 10)};
    frame.layers = {{L"Back", 0x10, 1, 1, c.count, c.first}};
    FrameRecord* loaded = LoadFirstFrame();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->layers[0].stored.backdropCount, c.expectedCount) << c.count << " from " << c.first;
    EXPECT_EQ(loaded->layers[0].stored.firstBackdrop, c.expectedFirst);
    // The copy in saved needs the same cut: a layer reset restores the stored values, and an uncut
    // copy would bring the old range back.
    EXPECT_EQ(loaded->layers[0].saved.backdropCount, c.expectedCount);
    FreeFrame(*CurrentApplication(), loaded);
  }
}

// The sub-chunks of a complete frame, as the mutator damages them.
std::vector<tools::ChunkRecord> FrameSubChunks(const tools::ApplicationDataWriter& data) {
  std::vector<tools::ChunkRecord> found;
  const std::vector<std::uint8_t>& bytes = data.bytes();
  for (const tools::ChunkRecord& chunk : data.chunks()) {
    if (chunk.id != chunks::kFrameChunk) continue;
    std::size_t at = chunk.offset + sizeof(ChunkHeader);
    // A header has to fit whole before the body's end, so a rest too short for one ends the walk
    // unread.
    while (at + sizeof(ChunkHeader) <= chunk.offset + sizeof(ChunkHeader) + chunk.size) {
      ChunkHeader header;
      std::memcpy(&header, bytes.data() + at, sizeof header);
      if (header.id == kEndChunk) break;
      // The recorded offset is that of the sub-chunk's header, as in the writer's own records,
      // whose bodies also begin sizeof(ChunkHeader) further on.
      found.push_back(tools::ChunkRecord{at, header.id, header.flags, header.size});
      at += sizeof header + header.size;
    }
  }
  return found;
}

// Damaged copies of an application with a complete frame: the frame loads
// or is refused, and whatever it read is freed again.
TEST_F(FrameTest, DamagedFramesAreRefusedCleanly) {
  Options().reportFlags = 0;
  spec.definitions.push_back(Backdrop(20, 1));
  WriteEverySubChunk();
  // Replaces what WriteEverySubChunk set, so it has to follow that call. The instances are ordered
  // by layer to match the ranges below: one from 0 for the back, two from 1 for the front.
  frame.instances = std::vector{Instance(1, 20), Instance(2, 10, 1), Instance(3, 11, 1)};
  frame.layers = {{L"Back", 0x10, 1, 1, 1, 0}, {L"Front", 0x10, 1, 1, 2, 1}};
  CloseApplication(OpenWithFrame());  // the main window stays for the run
  const int windows = test::CountThreadWindows();
  test::TempFile file;
  int loaded = 0;
  int runs = 0;
  for (std::uint16_t form : {tools::kPlainBody, tools::kCompressedEncipheredBody}) {
    spec.keyedForm = form;
    spec.frames = {frame};
    const tools::ApplicationDataWriter source = tools::WriteApplication(spec);
    tools::DataMutator mutator(source.bytes(), FrameSubChunks(source), form + 29);
    // Counted once the source and the mutator exist, as both hold heap blocks until the end of the
    // round.
    const int blocks = test::BusyHeapBlocks();
    for (int n = 0; n < (form == tools::kPlainBody ? 1500 : 700); ++n, ++runs) {
      ASSERT_TRUE(tools::WriteWholeFile(file.path(), mutator.Next()));
      ApplicationRecord* application = OpenApplication(file.path().c_str(), 0, nullptr, nullptr, kChildStyle, 4);
      // An application refused at opening still counts as a run, since continue goes on to the
      // loop's increments.
      if (!application) continue;
      if (FrameRecord* frameRead = qvx::player::LoadFrame(*application, 0)) {
        ++loaded;
        FreeFrame(*application, frameRead);
      }
      ASSERT_EQ(application->currentFrame, nullptr) << n;
      CloseApplication(application);
      ASSERT_EQ(test::CountThreadWindows(), windows) << n;
    }
    // The allowance of 8 does not grow with the 1500 or 700 runs, so a block lost on a common path
    // would soon exceed it.
    EXPECT_LE(test::BusyHeapBlocks(), blocks + 8) << "nothing accumulates";
  }
  EXPECT_GT(loaded, 0) << "some damage is harmless";
  EXPECT_LT(loaded, runs) << "the damage reaches the readers";
}

}  // namespace
}  // namespace qvx::player
