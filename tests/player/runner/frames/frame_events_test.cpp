// A frame's events through the frame loader: kept as written in either
// string width, however the blocks are cut, their file names relocated
// and their sounds brought into the library's banks; refused events fail
// the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "events/records/event_layout.h"
#include "player/runner/frames/frame_fixture.h"
#include "qvx/sound_bank.h"
#include "runner/banks/bank_items.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using tools::StringWidth;

std::wstring WideAt(const FrameRecord& frame, std::size_t offset) {
  std::wstring text;
  for (std::size_t at = offset; at + 2 <= frame.eventsSize; at += 2) {
    wchar_t unit;
    std::memcpy(&unit, frame.events + at, 2);
    if (!unit) break;
    text.push_back(unit);
  }
  return text;
}

std::vector<std::uint8_t> Prefix(const FrameRecord& frame, std::size_t size) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.events);
  return {bytes, bytes + std::min<std::size_t>(size, frame.eventsSize)};
}

constexpr std::size_t kFirstParameter = kEventGroupHeaderSize + kConditionHeaderSize;

tools::EventsHeaderSpec Events(std::vector<tools::ParameterSpec> parameters) {
  using namespace tools;
  const RecordSpec start = Record(-1, EventNumber(kGroupStartCode), {GroupDefinitionParameter(0, 1, L"G", L"", 0)});
  EventsHeaderSpec events;
  events.groups = {GroupSpec{0, {Record(-1, -1, std::move(parameters))}, {Record(-1, 3, {GroupReferenceParameter(1)})}},
                   GroupSpec{0, {start}, {}}, GroupSpec{0, {Record(-1, EventNumber(kGroupEndCode))}, {}}};
  return events;
}

TEST_F(FrameTest, WrittenEventsLoadAlikeInEitherWidthAndCut) {
  const tools::EventsHeaderSpec written =
      Events({tools::ComparisonParameter(23, 0, tools::Tokens(L"\"Level \" + \"one\"")),
              tools::TextParameter(1, L"Name"), tools::StringParameter(L"free text")});
  const std::size_t size = tools::WriteEvents(written, StringWidth::Wide).stored.size();
  std::vector<std::uint8_t> loaded[3];
  for (int form = 0; form < 3; ++form) {
    SCOPED_TRACE(form);
    spec.width = form == 0 ? StringWidth::Wide : StringWidth::Narrow;
    frame.events = written;
    if (form == 2) {
      frame.events->blockSplits = {1, 17, 40};
      frame.events->strayMarkers = {{0, 0x11111111}, {2, 0x22222222}, {4, 0x33333333}};
    }
    FrameRecord* read = LoadFirstFrame();
    ASSERT_NE(read, nullptr) << testing::PrintToString(platform.messageBoxes);
    loaded[form] = Prefix(*read, size + 2);
    EXPECT_EQ(WideAt(*read, kFirstParameter + 12), L"Level ");
    FreeFrame(*CurrentApplication(), read);
  }
  EXPECT_EQ(loaded[1], loaded[0]);
  EXPECT_EQ(loaded[2], loaded[0]);
}

// Files named in the authoring folder are looked for beside the application.
TEST_F(FrameTest, EventFileNamesAreRelocated) {
  frame.events = Events({tools::FileNameParameter(40, L"C:\\Authoring\\level.dat"),
                         tools::ProgramParameter(0, L"C:\\Authoring\\tools\\edit.exe", L"C:\\Authoring\\x"),
                         tools::FileNameParameter(63, L"D:\\Elsewhere\\save.sav")});
  FrameRecord* read = LoadFirstFrame();
  ASSERT_NE(read, nullptr);
  std::wstring folder = CurrentApplication()->filePath;
  folder.resize(folder.find_last_of(L'\\') + 1);
  EXPECT_EQ(WideAt(*read, kFirstParameter + 4), folder + L"level.dat");
  EXPECT_EQ(WideAt(*read, kFirstParameter + 524 + 6), folder + L"tools\\edit.exe");
  EXPECT_EQ(WideAt(*read, kFirstParameter + 524 + 526), L"C:\\Authoring\\x") << "a program's text is no file";
  EXPECT_EQ(WideAt(*read, kFirstParameter + 524 + 742 + 4), L"D:\\Elsewhere\\save.sav");
  FreeFrame(*CurrentApplication(), read);
}

// The sounds the events name are brought into the library's bank with the
// frame, and the events then hold their handles.
TEST_F(FrameTest, EventSoundsAreLoadedWithTheFrame) {
  tools::SoundItemSpec bell;
  bell.name = L"Bell";
  tools::SoundItemSpec horn;
  horn.name = L"Horn";
  spec.banks.sounds = {bell, horn};
  frame.events = Events({tools::SoundParameter(6, 1, 0, L"Horn")});
  FrameRecord* read = LoadFirstFrame();
  ASSERT_NE(read, nullptr);
  std::uint16_t handle;
  std::memcpy(&handle, read->events + kFirstParameter + 4, sizeof handle);
  ASSERT_NE(handle, 0);
  wchar_t name[16]{};
  ASSERT_TRUE(GetSoundNameW(app(), handle, name, 16));
  EXPECT_STREQ(name, L"Horn");
  EXPECT_EQ(GetBankItemReferenceCount(*CurrentApplication(), kSoundBank, handle), 1);
  FreeFrame(*CurrentApplication(), read);
}

// Events the validator refuses, or blocks that do not fit, fail the frame
// with the file error; a size the body cannot bring is refused before
// anything is allocated for it.
TEST_F(FrameTest, RefusedEventsFailTheFrame) {
  struct Row {
    const char* what;
    tools::EventsHeaderSpec events;
  };
  tools::EventsHeaderSpec misaimed = Events({});
  misaimed.groups[0].actions[0].parameters[0].group = 2;  // the group end
  tools::EventsHeaderSpec huge = Events({});
  huge.sizeOverride = 0xFFFFFFF0;
  tools::EventsHeaderSpec small = Events({});
  small.sizeOverride = 20;
  tools::EventsHeaderSpec unterminated = Events({tools::RawParameter(kParameterString, {'a', 'b', 'c', 'd'})});
  const Row rows[] = {{"a reference aimed at no nested group", misaimed},
                      {"a size far beyond the body", huge},
                      {"groups beyond their size", small},
                      {"a string without its end", unterminated}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    frame.events = row.events;
    ApplicationRecord* application = OpenWithFrame();
    ASSERT_NE(application, nullptr);
    platform.messageBoxes.clear();
    const int blocks = test::BusyHeapBlocks();
    EXPECT_EQ(qvx::player::LoadFrame(*application, 0), nullptr);
    EXPECT_EQ(platform.messageBoxes.size(), 1u) << "the error box";
    EXPECT_LE(test::BusyHeapBlocks(), blocks) << "nothing read stays";
  }
}

}  // namespace
}  // namespace qvx::player
