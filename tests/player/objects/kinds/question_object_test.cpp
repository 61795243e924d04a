#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "events/evaluation/deferred_events.h"
#include "objects/kinds/builtin_kind_record.h"
#include "objects/kinds/question_object.h"
#include "player/objects/object_sprite_fixture.h"
#include "qvx/memory.h"
#include "runner/data/unaligned.h"

namespace qvx::player {
namespace {

struct Entry {
  std::uint16_t flags;
  std::wstring text;
};

// A property block whose kind data is a QuestionProperties of the
// entries; `count` overrides the stored entry count.
std::vector<std::uint8_t> QuestionBlock(const std::vector<Entry>& entries, std::optional<std::uint32_t> count = {}) {
  constexpr std::size_t kKindAt = 64;
  std::vector<std::uint8_t> kind(16 + entries.size() * 4, 0);
  Store(kind.data() + 12, count.value_or(static_cast<std::uint32_t>(entries.size())));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Store(kind.data() + 16 + i * 4, static_cast<std::uint32_t>(kind.size()));
    const std::size_t at = kind.size();
    kind.resize(at + 8 + (entries[i].text.size() + 1) * 2, 0);
    Store(kind.data() + at + 2, entries[i].flags);
    Store(kind.data() + at + 4, static_cast<std::uint32_t>(RGB(0, 0, 0x80)));
    std::memcpy(kind.data() + at + 8, entries[i].text.c_str(), entries[i].text.size() * 2);
  }
  std::vector<std::uint8_t> block(kKindAt, 0);
  Store(block.data() + kPropertyKindData, static_cast<std::uint16_t>(kKindAt));
  block.insert(block.end(), kind.begin(), kind.end());
  Store(block.data(), static_cast<std::uint32_t>(block.size()));
  return block;
}

class QuestionObjectTest : public test::ObjectSpriteFixture {
 protected:
  void SetUp() override {
    ObjectSpriteFixture::SetUp();
    application.header.windowWidth = kWidth;
    application.header.windowHeight = kHeight;
  }
  void TearDown() override {
    ObjectSpriteFixture::TearDown();
    FreeBlock(properties_);
    DrainThreadMessages();
  }

  static void DrainThreadMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // A question object in slot 0 at (x, y), with no parts.
  ObjectHeader* Question(const std::vector<std::uint8_t>& block, std::int32_t x = 20, std::int32_t y = 20) {
    FreeBlock(properties_);
    EXPECT_TRUE(AllocateBlock(block.size(), properties_));
    std::memcpy(properties_, block.data(), block.size());
    const std::size_t size = BuiltinKindRecordBytes(0);
    ObjectHeader* object = nullptr;
    EXPECT_TRUE(AllocateBlock(size, object));
    object->recordSize = static_cast<std::int32_t>(size);
    object->runHeader = header;
    object->self = object;
    object->kind = kKindQuestion;
    object->creationNumber = 1;
    object->definitionHandle = 7;
    object->x = x;
    object->y = y;
    object->properties = reinterpret_cast<ObjectProperties*>(properties_);
    header->objects[0].object = object;
    header->liveObjects = 1;
    return object;
  }

  bool MarkedForDestruction() const { return (header->state->destroyLater[0] & 1u) != 0; }

  // The middle of answer i's button by the box's rules, measured here with
  // the stock font every entry falls back to (font 0 is not in a bank).
  POINT AnswerPoint(std::int32_t x, std::int32_t y, const std::vector<Entry>& entries, std::int32_t i) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE size{};
    std::int32_t row = 4;
    for (std::size_t n = 1; n < entries.size(); ++n) {
      GetTextExtentPoint32W(dc, entries[n].text.c_str(), static_cast<int>(entries[n].text.size()), &size);
      row = std::max<std::int32_t>(row, size.cy * 3 / 2);
    }
    GetTextExtentPoint32W(dc, entries[0].text.c_str(), static_cast<int>(entries[0].text.size()), &size);
    const std::int32_t questionHeight = size.cy * 3 / 2;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    const std::int32_t gap = std::max(row / 4, 2);
    const std::int32_t top = y + questionHeight + gap + 3 + (i - 1) * (row + gap);
    // Every button is at least 64 wide and starts a few pixels in.
    return {x + 40, top + row / 2};
  }

  static void Post(UINT message, POINT point) {
    PostThreadMessageW(GetCurrentThreadId(), message, 0, MAKELPARAM(point.x, point.y));
  }
  // Behind the clicks a loop that missed them would wait for ever: the
  // quit command ends it.
  static void PostQuitCommandLast() { PostThreadMessageW(GetCurrentThreadId(), WM_COMMAND, 1008, 0); }

  std::uint8_t* properties_ = nullptr;
};

const std::vector<Entry> kThree{{0, L"Which?"}, {0, L"Wrong one"}, {kParagraphRightAnswer, L"Right one"}};

// Entry counts and offsets come from the file: the whole table and every
// text must lie inside the block, and an absurd count wraps nothing.
TEST_F(QuestionObjectTest, EntriesOutsideTheBlockAreRefused) {
  struct Row {
    const char* what;
    std::vector<std::uint8_t> block;
    std::uint32_t expected;
  };
  std::vector<std::uint8_t> unterminated = QuestionBlock({{0, L"Q"}});
  unterminated.resize(unterminated.size() - 2);  // the terminator goes
  std::vector<std::uint8_t> outside = QuestionBlock({{0, L"Q"}, {0, L"A"}});
  Store(outside.data() + 64 + 20, std::uint32_t{0x7FFFFFF0});
  const std::vector<Row> rows{
      {"three entries", QuestionBlock(kThree), 3},
      {"no entry", QuestionBlock({}), 0},
      {"a text without its terminator", unterminated, 0},
      {"an offset past the block", outside, 0},
      {"a count whose n x 16 bytes would wrap", QuestionBlock(kThree, 0x10000001u), 0},
  };
  for (const Row& row : rows) {
    ObjectHeader* object = Question(row.block);
    EXPECT_EQ(QuestionEntryCount(*object), row.expected) << row.what;
  }
  EXPECT_STREQ(QuestionEntryOf(*Question(QuestionBlock(kThree)), 2).text, L"Right one");
  EXPECT_EQ(QuestionEntryOf(*Question(QuestionBlock(kThree)), 2).flags, kParagraphRightAnswer);
}

// The loop reads the messages queued before it starts: a press on one
// answer and a release on another choose nothing; a press and a release
// on the right answer choose it. Its events follow: -83 with the number,
// then -81; the object goes; the window shows again what the box covered.
TEST_F(QuestionObjectTest, PressAndReleaseOnOneAnswerChooseIt) {
  ASSERT_TRUE(surface.FillRect(0, 0, kWidth, kHeight, RGB(0x10, 0x20, 0x30)));
  ObjectHeader* object = Question(QuestionBlock(kThree));
  const POINT wrong = AnswerPoint(20, 20, kThree, 1);
  const POINT right = AnswerPoint(20, 20, kThree, 2);
  Post(WM_LBUTTONDOWN, wrong);
  Post(WM_LBUTTONUP, right);
  Post(WM_LBUTTONDOWN, right);
  Post(WM_LBUTTONUP, right);
  PostQuitCommandLast();
  EXPECT_EQ(AskQuestion(object), 0);
  EXPECT_TRUE(MarkedForDestruction());
  const DeferredEvent* first = header->state->events.deferredHead;
  const QuestionFields& box = BuiltinKindFieldsOf<QuestionFields>(*object);
  ASSERT_NE(first, nullptr) << box.displayWidth << "x" << box.displayHeight << " " << right.x << "," << right.y;
  EXPECT_EQ(first->code, 0xFFAD0004u);
  EXPECT_EQ(first->parameter, Word{2});
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->code, 0xFFAF0004u) << "answered right";
  EXPECT_EQ(first->next->next, nullptr);
  const QuestionFields& fields = BuiltinKindFieldsOf<QuestionFields>(*object);
  EXPECT_GE(fields.displayWidth, 64 + 4);
  EXPECT_GT(fields.displayHeight, 0);
  std::uint8_t r = 0, g = 0, b = 0;
  ASSERT_TRUE(surface.GetPixelRGB(right.x, right.y, &r, &g, &b));
  EXPECT_EQ(RGB(r, g, b), RGB(0x10, 0x20, 0x30)) << "the box's background came back";
}

TEST_F(QuestionObjectTest, AWrongAnswerRaisesWrong) {
  ObjectHeader* object = Question(QuestionBlock(kThree));
  const POINT wrong = AnswerPoint(20, 20, kThree, 1);
  Post(WM_LBUTTONDOWN, wrong);
  Post(WM_LBUTTONUP, wrong);
  PostQuitCommandLast();
  AskQuestion(object);
  const DeferredEvent* first = header->state->events.deferredHead;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parameter, Word{1});
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->code, 0xFFAE0004u);
}

// While the game is paused the answer raises nothing; the object still goes.
TEST_F(QuestionObjectTest, PausedAnswersRaiseNothing) {
  ObjectHeader* object = Question(QuestionBlock(kThree));
  header->state->pauseCount = 1;
  const POINT right = AnswerPoint(20, 20, kThree, 2);
  Post(WM_LBUTTONDOWN, right);
  Post(WM_LBUTTONUP, right);
  PostQuitCommandLast();
  AskQuestion(object);
  header->state->pauseCount = 0;
  EXPECT_EQ(header->state->events.deferredHead, nullptr);
  EXPECT_TRUE(MarkedForDestruction());
}

// With the question alone (n = 1) clicks choose nothing; the quit command
// ends the loop with nothing and is posted again for the main window.
TEST_F(QuestionObjectTest, AQuestionWithoutAnswersEndsOnlyByTheQuitCommand) {
  const std::vector<Entry> alone{{0, L"Nothing to choose"}};
  ObjectHeader* object = Question(QuestionBlock(alone));
  Post(WM_LBUTTONDOWN, {40, 60});
  Post(WM_LBUTTONUP, {40, 60});
  PostThreadMessageW(GetCurrentThreadId(), WM_COMMAND, 1008, 0);
  EXPECT_EQ(RunQuestionLoop(*object), 0);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(message.wParam), 1008);
}

// A question with no entry is destroyed without asking: the command queued
// for a loop that would wrongly run stays in the queue untouched.
TEST_F(QuestionObjectTest, NoEntryIsDestroyedWithoutAsking) {
  ObjectHeader* object = Question(QuestionBlock({}));
  PostThreadMessageW(GetCurrentThreadId(), WM_COMMAND, 1009, 0);
  EXPECT_EQ(AskQuestion(object), 0);
  EXPECT_TRUE(MarkedForDestruction());
  EXPECT_EQ(header->state->events.deferredHead, nullptr);
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(message.wParam), 1009);
  EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << "taken and posted again";
}

// A raised bevel is white at its top-left and grey at its bottom-right;
// pressed, the other way round.
TEST_F(QuestionObjectTest, BevelColoursSwapWhenPressed) {
  struct Row {
    bool pressed;
    COLORREF topLeft;
    COLORREF bottomRight;
  };
  for (const Row& row : {Row{false, RGB(255, 255, 255), RGB(128, 128, 128)},
                         Row{true, RGB(128, 128, 128), RGB(255, 255, 255)}}) {
    DrawBevel(Window(), RECT{10, 10, 50, 30}, row.pressed);
    std::uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(surface.GetPixelRGB(11, 11, &r, &g, &b));
    EXPECT_EQ(RGB(r, g, b), row.topLeft) << row.pressed;
    ASSERT_TRUE(surface.GetPixelRGB(48, 28, &r, &g, &b));
    EXPECT_EQ(RGB(r, g, b), row.bottomRight) << row.pressed;
  }
}

}  // namespace
}  // namespace qvx::player
