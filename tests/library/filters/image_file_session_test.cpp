// The image file session over the test filter plug-ins: opening and its
// refusals, reading in the asked depth, seeking through frames, and
// writing whole images and frame sequences.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/filters/filter_fixture.h"
#include "qvx/filter_impl.h"
#include "qvx/image_files.h"
#include "qvx/streams.h"

namespace qvx::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit image whose frame f has every byte of row y equal to 16 * f + y + 1.
TestImageFile Frames24(std::int32_t width, std::int32_t height, std::int32_t frames) {
  TestImageFile image("QVTI", width, height, 24);
  for (std::int32_t f = 0; f < frames; ++f) {
    // Row 1 of frame 2 is filled with 16 * 2 + 1 + 1 = 34. Frames of up to 16 rows share no
    // values, so a single byte tells which frame and row was read.
    image.AddFrame([&](std::int32_t y) { return Bytes(3 * width, static_cast<std::uint8_t>(16 * f + y + 1)); });
  }
  return image;
}

// Gives each test a session bound to the plug-in manager of the base fixture. The session is ended
// in this destructor, which runs before the base class is torn down, so the manager still exists
// at that point.
class SessionTest : public FilterTest {
 protected:
  SessionTest() { ImageFileSession_Construct(&session_, &manager_); }
  ~SessionTest() override { ImageFileSession_Destruct(&session_); }

  ImageFileSession session_;
};

TEST_F(SessionTest, RefusesToOpenWithTheSpecifiedCodes) {
  TestImageFile fourBits("QVTI", 4, 1, 4);
  // Two bytes hold the four pixels of the row at 4 bits each. The file has the usual signature, so
  // the code 12 below answers to its depth, whereas 5 answers to a signature no filter knows.
  fourBits.AddFrame(RowsOf({0x12, 0x34}));
  TestImageFile broken("QVTX", 4, 1, 24);
  broken.AddFrame(RowsOf(Bytes(12, 0)));
  TestImageFile unknown("ABCD", 4, 1, 24);
  unknown.AddFrame(RowsOf(Bytes(12, 0)));
  struct Case {
    std::wstring file;
    std::uint32_t code;
  };
  const Case cases[] = {
      {L"", 7},
      {folder_.File(L"absent.qvt"), 2},
      {WriteImage(L"unknown.bin", unknown), 5},
      {WriteImage(L"four.qvt", fourBits), 12},
      {WriteImage(L"broken.brk", broken), 0x40000002},
  };
  // One session goes through all the cases. An input left behind by a failed open would make the
  // next one answer 17, as the test after this one shows.
  for (const Case& c : cases) {
    EXPECT_EQ(session_.OpenFileW(c.file.c_str()), c.code) << c.file;
    EXPECT_EQ(session_.input, nullptr) << "a failed open leaves no input";
    EXPECT_EQ(session_.filter, nullptr);
  }
  EXPECT_EQ(session_.OpenFileW(nullptr), 7u);
  EXPECT_EQ(session_.OpenStream(nullptr), 7u);
}

TEST_F(SessionTest, ASecondInputNeedsTheFirstClosed) {
  const std::wstring file = WriteImage(L"a.qvt", Frames24(2, 2, 1));
  ASSERT_EQ(session_.OpenFileW(file.c_str()), 0u);
  // The session owns an input it opened from a file name; for a stream handed in by the caller the
  // field is 0.
  EXPECT_EQ(session_.ownsInput, 1);
  EXPECT_EQ(session_.OpenFileW(file.c_str()), 17u);
  // Nothing is attached to the stream: the refusal rests on the input that is already open.
  CInputMemFile stream;
  EXPECT_EQ(session_.OpenStream(&stream), 17u);
  session_.Close();
  EXPECT_EQ(session_.input, nullptr);
  EXPECT_EQ(session_.OpenFileW(file.c_str()), 0u);
}

TEST_F(SessionTest, ReadsInTheAskedDepthAndChecksTheSize) {
  TestImageFile image("QVTI", 3, 2, 8);
  image.AddPaletteEntry(0, 0, 0);
  image.AddPaletteEntry(0x10, 0x20, 0x30);
  image.AddPaletteEntry(0xFF, 0xFF, 0xFF);
  image.AddFrame([](std::int32_t y) { return y == 0 ? Bytes{0, 1, 2} : Bytes{2, 1, 0}; });
  const Bytes bytes = image.Bytes();
  CInputMemFile stream;
  stream.Attach(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // Two rows of 3 pixels at 3 bytes each. The filler 0xEE does not occur in the expected result,
  // so a byte that was not written shows up.
  Bytes pixels(9 * 2, 0xEE);
  EXPECT_EQ(session_.Read(pixels.data(), 3, 2, 9, 24, nullptr, nullptr, 0), 9u) << "nothing is open";

  ASSERT_EQ(session_.OpenStream(&stream), 0u);
  EXPECT_EQ(session_.ownsInput, 0);
  EXPECT_EQ(session_.GetDepth(), 8);
  // The file is 3 x 2, so a height of 3 is refused. The session stays without a format, and the
  // read that follows still succeeds.
  EXPECT_EQ(session_.SetReadFormat(3, 3, 24, nullptr), 13u);
  EXPECT_EQ(session_.formatSet, 0);
  ASSERT_EQ(session_.Read(pixels.data(), 3, 2, 9, 24, nullptr, nullptr, 0), 0u);
  // Pixels of 24 bits are stored blue first, so palette entry 1, red 0x10, green 0x20 and blue
  // 0x30, appears as 0x30, 0x20, 0x10. The second row uses the entries in reverse.
  EXPECT_EQ(pixels, (Bytes{0, 0, 0, 0x30, 0x20, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x30, 0x20, 0x10, 0, 0, 0}));
  EXPECT_EQ(session_.GetFilterID(), kQvtId);
  EXPECT_EQ(session_.GetFilterIndex(), manager_.FindID(kQvtId));
  EXPECT_STREQ(session_.GetFilterNameW(), L"QVT test");
  EXPECT_STREQ(session_.GetFilterNameA(), "QVT test");
}

TEST_F(SessionTest, SeeksThroughFramesAndRewindsForAnEarlierOne) {
  const std::wstring file = WriteImage(L"frames.qvt", Frames24(2, 2, 3));
  Bytes pixels(6 * 2);
  EXPECT_EQ(session_.ReadFrame(pixels.data(), 6, 0), 15u) << "nothing is open";
  ASSERT_EQ(session_.OpenFileW(file.c_str()), 0u);
  // Opening alone is not enough: ReadFrame gives the same code 15 until SetReadFormat has
  // succeeded.
  EXPECT_EQ(session_.ReadFrame(pixels.data(), 6, 0), 15u) << "no format is set";
  ASSERT_EQ(session_.SetReadFormat(2, 2, 24, nullptr), 0u);
  ASSERT_EQ(session_.HasFrames(), 1);

  struct Step {
    std::int32_t frame, read, next;
  };
  // Frame 10 of a file with three ends at the last one, index 2, and leaves 3 as the next. Asking
  // for 0 then has to go back, and so does the second request for frame 1, because the next frame
  // is 2 by then.
  for (const Step& s : {Step{10, 2, 3}, Step{0, 0, 1}, Step{1, 1, 2}, Step{1, 1, 2}}) {
    ASSERT_EQ(session_.ReadFrame(pixels.data(), 6, s.frame), 0u) << "frame " << s.frame;
    EXPECT_EQ(pixels[0], 16 * s.read + 1) << "asked for frame " << s.frame;
    EXPECT_EQ(pixels[6], 16 * s.read + 2);
    EXPECT_EQ(session_.GetCurrentFrame(), s.next);
  }
  session_.Close();

  ASSERT_EQ(session_.OpenFileW(WriteImage(L"still.qvt", Frames24(2, 2, 1)).c_str()), 0u);
  ASSERT_EQ(session_.SetReadFormat(2, 2, 0, nullptr), 0u);
  EXPECT_EQ(session_.ReadFrame(pixels.data(), 6, 0), 8u) << "a still image has no frame sequence";
}

TEST_F(SessionTest, WritesAWholeImageOnlyInADepthTheFilterWrites) {
  WritableDepths depths(kWritable24 | kWritable32);
  // Two rows of 6 bytes, matching the pitch of 6 passed below.
  const Bytes pixels{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::wstring file = folder_.File(L"out.qvt");
  const std::wstring inMissingFolder = folder_.File(L"absent\\out.qvt");
  EXPECT_EQ(session_.WriteImageFileW(file.c_str(), pixels.data(), 2, 2, 24, 6, nullptr, nullptr, 0), 15u);
  ASSERT_TRUE(session_.ChooseFilterByID(kQvtId));
  struct Case {
    const wchar_t* name;
    const std::uint8_t* pixels;
    std::int32_t width, depth;
    std::uint32_t code;
  };
  // Code 14 is for a missing name, missing pixels or a zero width. Code 10 covers both 12, which
  // no flag above allows, and 16, which this filter could be allowed to write but is not here.
  // Code 3 is for a folder that does not exist.
  for (const Case& c : {Case{nullptr, pixels.data(), 2, 24, 14}, Case{file.c_str(), nullptr, 2, 24, 14},
                        Case{file.c_str(), pixels.data(), 0, 24, 14}, Case{file.c_str(), pixels.data(), 2, 12, 10},
                        Case{file.c_str(), pixels.data(), 2, 16, 10}, Case{inMissingFolder.c_str(), pixels.data(), 2, 24, 3}}) {
    EXPECT_EQ(session_.WriteImageFileW(c.name, c.pixels, c.width, 2, c.depth, 6, nullptr, nullptr, 0), c.code);
  }
  const COLORREF transparent = RGB(1, 2, 3);
  ASSERT_EQ(session_.WriteImageFileW(file.c_str(), pixels.data(), 2, 2, 24, 6, nullptr, &transparent, 0), 0u);
  TestImageFile expected("QVTI", 2, 2, 24);
  expected.header.flags = kTestImageTransparent;
  expected.header.transparent = transparent;
  expected.AddFrame([&](std::int32_t y) { return Bytes(pixels.begin() + 6 * y, pixels.begin() + 6 * y + 6); });
  EXPECT_EQ(folder_.Read(file), expected.Bytes());
}

TEST_F(SessionTest, WritesFrameSequencesGivingEachFrameThePreviousOne) {
  WritableDepths depths(kWritable24);
  const std::wstring file = folder_.File(L"anim.qvt");
  // Two 2 x 2 frames kept bottom-up: row 0 is the last row in memory.
  const Bytes first{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  const Bytes second{5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8};
  // Row 0 starts at byte 6 and the pitch of -6 leads back to byte 0 for row 1, so the first frame
  // begins with 3, 3, 3, 4, 4, 4 in the file.
  const auto rowZero = [](const Bytes& frame) { return frame.data() + 6; };

  EXPECT_EQ(session_.BeginWriteFileW(file.c_str(), 2, 2, 24, 0, 0, 0, 0, 0, 0), 15u);
  ASSERT_TRUE(session_.ChooseFilterByID(kBmpId));
  // The still-image filter lets the file be begun; it is the first frame that is refused.
  ASSERT_EQ(session_.BeginWriteFileW(file.c_str(), 2, 2, 24, 0, 0, 0, 0, 0, 0), 0u);
  EXPECT_EQ(session_.WriteFrame(rowZero(first), 2, 2, -6, 24, 0, 0, 0, 0, 0), 8u) << "a still-image writer";
  session_.Close();

  ASSERT_TRUE(session_.ChooseFilterByID(kQvtId));
  EXPECT_EQ(session_.WriteFrame(rowZero(first), 2, 2, -6, 24, 0, 0, 0, 0, 0), 9u) << "no output";
  // Without an output this returns the same 9 as WriteFrame, so here the value is an error code
  // and not a size.
  EXPECT_EQ(session_.GetOutputSize(), 9u);
  ASSERT_EQ(session_.BeginWriteFileW(file.c_str(), 2, 2, 24, 0, 0, 0, 0, 0, 0), 0u);
  // A frame must have the size and depth the file was begun with. The refused ones leave no trace:
  // the size checked further down counts two frames of 12 bytes.
  EXPECT_EQ(session_.WriteFrame(rowZero(first), 2, 3, -6, 24, 0, 0, 0, 0, 0), 13u);
  EXPECT_EQ(session_.WriteFrame(rowZero(first), 2, 2, -6, 32, 0, 0, 0, 0, 0), 10u);
  ASSERT_EQ(session_.WriteFrame(rowZero(first), 2, 2, -6, 24, 0, 0, 0, 0, 0), 0u);
  ASSERT_EQ(session_.WriteFrame(rowZero(second), 2, 2, -6, 24, 0, 0, 0, 0, 0), 0u)
      << "the filter checks that it was given the first frame as the previous one";
  EXPECT_EQ(session_.GetOutputSize(), sizeof(TestImageHeader) + 2 * 12);
  session_.Close();

  TestImageFile expected("QVTI", 2, 2, 24);
  // The expected file lists its rows from the top: y = 0 takes bytes 6 to 11 and y = 1 takes bytes
  // 0 to 5.
  expected.AddFrame([&](std::int32_t y) { return Bytes(first.begin() + 6 - 6 * y, first.begin() + 12 - 6 * y); });
  expected.AddFrame([&](std::int32_t y) { return Bytes(second.begin() + 6 - 6 * y, second.begin() + 12 - 6 * y); });
  EXPECT_EQ(folder_.Read(file), expected.Bytes());
}

TEST_F(SessionTest, AnswersAsNoFilterWithoutOne) {
  EXPECT_EQ(session_.GetWidth(), 0);
  EXPECT_EQ(session_.GetPalette(), nullptr);
  EXPECT_EQ(session_.GetFilterIndex(), -1);
  EXPECT_STREQ(session_.GetFilterNameW(), L"");
  // Indices run from 0, so the count itself is the first one out of range.
  EXPECT_EQ(session_.ChooseFilterAt(manager_.GetCount()), 0);
  ASSERT_EQ(session_.ChooseFilterAt(manager_.FindID(kBmpId)), 1);
  EXPECT_EQ(session_.CanWriteImages(), 1);
  EXPECT_EQ(session_.CanWriteAnimations(), 0);
  EXPECT_STREQ(session_.GetFilterNameW(), L"BMP test");
}

}  // namespace
}  // namespace qvx::test
