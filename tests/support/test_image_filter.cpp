// An image filter plug-in as an outside party would build one: a DLL with
// the named stdcall exports whose filter objects derive from the library's
// filter base, reaching its constructor, destructor and helpers through the
// library's ordinals. It reads and writes the tests' own format
// (test_image_format.h).
//
// Built in several variants, one DLL each:
//   TEST_FILTER_QVT       "QVTI" files: wide name, extensions and
//                         dependencies, default priority, still images and
//                         frame sequences read and written
//   TEST_FILTER_BMP       "QVTB" files with the identifier "BMP ": 8-bit
//                         name and extensions, priority 100, still images
//   TEST_FILTER_BROKEN    "QVTX" files: the description fails after the size
//   TEST_FILTER_NAME_ONLY only "GetFilterName": no "CanReadFile", no extensions
//   TEST_FILTER_NO_CREATE no "CreateFilter": never loaded
// The writable depths come from the environment variable
// QVX_TEST_FILTER_DEPTHS (a number) when it is set, else every depth.
#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "imported_base_table.h"
#include "qvx/filter_impl.h"
#include "qvx/streams.h"
#include "test_image_format.h"

// Handles the tests' image format through one filter class, whose magic, identifier and frame
// support are fixed by macros at build time and whose objects CreateFilter hands out. Reading goes
// through ReadInfo, which takes in the header and palette and notes where the frames begin, then
// ReadRows once for each frame, with currentFrame picking the frame. A sequence is written by
// BeginFrames, WriteFrame for each frame and EndWrite, which fills in the count; WriteImage does a
// still image alone. Process attach fills the base class's table before the exports are used.
#define TEST_FILTER_EXPORT extern "C" __declspec(dllexport)

#if defined(TEST_FILTER_QVT)
#define TEST_FILTER_MAGIC "QVTI"
// The identifier holds its letters low byte first: 0x51 'Q', 0x56 'V', 0x54 'T', 0x20 space.
#define TEST_FILTER_ID 0x20545651u  // "QVT "
#define TEST_FILTER_ANIMATIONS 1
#elif defined(TEST_FILTER_BMP)
#define TEST_FILTER_MAGIC "QVTB"
#define TEST_FILTER_ID 0x20504D42u  // "BMP "
// Zero changes only the answers of CanReadAnimations and CanWriteAnimations; the frame methods are
// compiled into this variant too.
#define TEST_FILTER_ANIMATIONS 0
#elif defined(TEST_FILTER_BROKEN)
#define TEST_FILTER_MAGIC "QVTX"
#define TEST_FILTER_ID 0x4E4B5242u  // "BRKN"
#define TEST_FILTER_ANIMATIONS 0
#elif defined(TEST_FILTER_NAME_ONLY)
#define TEST_FILTER_MAGIC "QVTN"
#define TEST_FILTER_ID 0x454D414Eu  // "NAME"
#define TEST_FILTER_ANIMATIONS 0
#elif defined(TEST_FILTER_NO_CREATE)
#define TEST_FILTER_MAGIC "QVTC"
#define TEST_FILTER_ID 0x524F4E43u  // "CNOR"
#define TEST_FILTER_ANIMATIONS 0
#else
#error a TEST_FILTER_ variant must be defined
#endif

extern "C" __declspec(dllimport) const void* const CFilterImpl_vtable[];

namespace {

// Sets the length of g_baseTableHead by hand. Nothing here ties it to the imported array, which is
// declared without a bound, so the two must be kept in step.
constexpr std::size_t kBaseTableSlots = 41;
// A distinct code for a frame whose previous frame was not the last one written.
constexpr std::uint32_t kWrongPreviousFrame = 0x7E57;

}  // namespace

// The head of the base's table (see imported_base_table.h).
const void* g_baseTableHead[qvx::test::kTableHeadWords + kBaseTableSlots] QVX_SYMBOL("_ZTV11CFilterImpl");

namespace {

using qvx::test::TestImageHeader;

// Looks the variable up on every call, so a change made while the DLL is loaded takes effect.
// Unset or empty, it yields a length of 0 and every depth is allowed. Base 0 accepts "24" and
// "0x18" alike, but a leading zero means octal: "030" is also 24.
std::uint32_t WritableDepths() {
  char value[32] = "";
  if (!GetEnvironmentVariableA("QVX_TEST_FILTER_DEPTHS", value, sizeof value)) return qvx::kWritableAll;
  return static_cast<std::uint32_t>(std::strtoul(value, nullptr, 0));
}

std::uint32_t Write(COutputFile* stream, const void* data, std::size_t n) {
  return stream->Write(data, static_cast<std::uint32_t>(n));
}

// Reads ahead: the library puts the stream back.
qvx::Bool32 StartsWithMagic(CInputFile* stream) {
  // Four bytes with no terminator. They are compared only after the read has succeeded, so a
  // failed read never has its unset bytes looked at.
  char magic[4];
  return stream->Read(magic, 4) == 0 && std::memcmp(magic, TEST_FILTER_MAGIC, 4) == 0;
}

// Reading and writing share the base's width, height, depth and bytesPerRow: BeginFrames
// overwrites what ReadInfo stored and ReadRows depends on, so one object should not mix the two.
class TestFilter final : public CFilterImpl {
 public:
  // Bit 0 of the flags decides whether the memory goes too: 1 destroys and frees, 0 only destroys
  // and leaves the storage to the caller. After freeing, the returned pointer is no more than an
  // address.
  void* DeletingDestructor(std::uint32_t flags) override {
    this->~TestFilter();
    if (flags & 1) ::operator delete(this);
    return this;
  }
  void Release() override { DeletingDestructor(1); }
  std::uint32_t GetFilterID() override { return TEST_FILTER_ID; }
  qvx::Word Reserved4() override { return 0; }
  std::uint32_t GetWritableDepths() override { return WritableDepths(); }

  qvx::Bool32 CanReadStream(CInputFile* stream) override { return StartsWithMagic(stream); }
  qvx::Bool32 CanReadImages() override { return 1; }
  qvx::Bool32 CanReadAnimations() override { return TEST_FILTER_ANIMATIONS; }
  qvx::Bool32 CanWriteImages() override { return 1; }
  qvx::Bool32 CanWriteAnimations() override { return TEST_FILTER_ANIMATIONS; }

  // Expects the stream at the start of the header. Returns 0, the stream's own code, 5 for another
  // magic, or 1 for a palette that is too large or cannot be set up.
  std::uint32_t ReadInfo(CInputFile* stream) override {
    TestImageHeader header;
    if (const std::uint32_t code = stream->Read(&header, sizeof header)) return code;
    if (std::memcmp(header.magic, TEST_FILTER_MAGIC, 4) != 0) return 5;
    // Stored ahead of the variant branch, so the broken variant fails with a size already in
    // place.
    width = header.width;
    height = header.height;
#if defined(TEST_FILTER_BROKEN)
    return 0x40000002;  // the end of the file, right after the size
#endif
    depth = header.depth;
    // Needs width and depth set first; ReadRows takes its row size and frame offsets from
    // bytesPerRow.
    ComputeRowBytes();
    frameCount = header.frames;
    currentFrame = 0;
    hasAlpha = (header.flags & qvx::test::kTestImageAlpha) != 0;
    transparent_ = header.transparent;
    named_ = (header.flags & qvx::test::kTestImageTransparent) != 0;
    if (header.flags & qvx::test::kTestImagePalette) {
      std::uint16_t count = 0;
      if (const std::uint32_t code = stream->Read(&count, 2)) return code;
      // The count is checked and the palette sized before any entry is read into it. 256 entries
      // take 1024 bytes.
      if (count > 256 || !SetPaletteSize(count)) return 1;
      if (const std::uint32_t code = stream->Read(palette->palPalEntry, 4u * count)) return code;
    }
    stream_ = stream;
    // Taken after the optional palette, since every frame offset is counted from here: 16 bytes
    // past the header's start without a palette, 16 + 2 + 1024 = 1042 with 256 entries.
    firstFrame_ = stream->GetPosition();
    return 0;
  }

  // Reads the frame at currentFrame, pixels first and then alpha, and answers 0x40000002 when no
  // frame is left. A read that fails part way leaves currentFrame alone, so the next call starts
  // the same frame again.
  std::uint32_t ReadRows(CInputFile* stream, std::uint8_t* pixels, std::int32_t pitch, std::uint8_t* alpha,
                         std::int32_t alphaPitch) override {
    if (currentFrame >= frameCount) return 0x40000002;
    const std::uint32_t alphaBytes = hasAlpha ? static_cast<std::uint32_t>(width * height) : 0;
    // Alpha counts towards the frame size even if the caller passes no alpha buffer. With 8-bit
    // pixels, 4 by 3, a frame is 12 + 12 = 24 bytes, so frame 2 starts 48 bytes after firstFrame_.
    const std::uint32_t frameBytes = static_cast<std::uint32_t>(bytesPerRow * height) + alphaBytes;
    stream->Seek(static_cast<std::int32_t>(firstFrame_ + frameBytes * currentFrame), 0);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bytesPerRow));
    for (std::int32_t y = 0; y < height; ++y) {
      if (const std::uint32_t code = stream->Read(row.data(), static_cast<std::uint32_t>(row.size()))) return code;
      // The offset is signed, so a negative pitch walks up through a bottom-up image.
      ConvertScanline(pixels + static_cast<std::ptrdiff_t>(y) * pitch, row.data(), width);
    }
    // Alpha rows are read even when alpha is null and only the copy is left out, so a file cut
    // short there still reports the stream's code.
    for (std::int32_t y = 0; alphaBytes && y < height; ++y) {
      row.resize(static_cast<std::size_t>(width));
      if (const std::uint32_t code = stream->Read(row.data(), static_cast<std::uint32_t>(width))) return code;
      if (alpha) std::memcpy(alpha + static_cast<std::ptrdiff_t>(y) * alphaPitch, row.data(), row.size());
    }
    ++currentFrame;
    return 0;
  }

  // A null colour only asks whether there is one; without one, *colour is left as it was.
  qvx::Bool32 GetTransparentColor(COLORREF* colour) override {
    if (named_ && colour) *colour = transparent_;
    return named_;
  }
  qvx::Bool32 HasFrames() override { return frameCount > 1; }
  // Resetting the index is enough, because ReadRows seeks from firstFrame_ on each call.
  void Rewind() override { currentFrame = 0; }

  // alphaPitch decides what alphaOrTransparent means: nonzero, it points to alpha rows; zero, it
  // points to a 4-byte transparent colour, or is null for neither.
  std::uint32_t WriteImage(COutputFile* stream, const std::uint8_t* pixels, std::int32_t imageWidth,
                           std::int32_t imageHeight, std::int32_t imageDepth, std::int32_t pitch,
                           const LOGPALETTE* imagePalette, const void* alphaOrTransparent,
                           std::int32_t alphaPitch) override {
    TestImageHeader header = MakeHeader(imageWidth, imageHeight, imageDepth, 1);
    const auto* alpha = alphaPitch ? static_cast<const std::uint8_t*>(alphaOrTransparent) : nullptr;
    if (alpha) header.flags |= qvx::test::kTestImageAlpha;
    if (!alphaPitch && alphaOrTransparent) {
      header.flags |= qvx::test::kTestImageTransparent;
      std::memcpy(&header.transparent, alphaOrTransparent, 4);
    }
    // Other depths are written without a palette even if one is passed. All flags must be set by
    // now, because the header goes out next and is not revisited.
    if (imageDepth == 8 && imagePalette) header.flags |= qvx::test::kTestImagePalette;
    std::uint32_t code = Write(stream, &header, sizeof header);
    if (code == 0 && (header.flags & qvx::test::kTestImagePalette)) {
      const std::uint16_t count = imagePalette->palNumEntries;
      code = Write(stream, &count, 2);
      if (code == 0) code = Write(stream, imagePalette->palPalEntry, 4u * count);
    }
    if (code == 0) code = WriteRows(stream, pixels, imageWidth, imageHeight, imageDepth, pitch);
    for (std::int32_t y = 0; code == 0 && alpha && y < imageHeight; ++y) {
      code = Write(stream, alpha + static_cast<std::ptrdiff_t>(y) * alphaPitch, static_cast<std::size_t>(imageWidth));
    }
    return code;
  }

  std::uint32_t BeginFrames(COutputFile* stream, std::int32_t frameWidth, std::int32_t frameHeight,
                            std::int32_t frameDepth, qvx::Word, qvx::Word, qvx::Word, qvx::Word, qvx::Word,
                            qvx::Word) override {
    width = frameWidth;
    height = frameHeight;
    depth = frameDepth;
    ComputeRowBytes();
    // last_ needs no clearing here: the first WriteFrame must come without a previous frame and
    // replaces it.
    written_ = 0;
    out_ = stream;
    // Noted before the header is written, so EndWrite can find it again even if the stream did not
    // start at 0. The count goes out as 0 until then.
    headerAt_ = stream->GetPosition();
    const TestImageHeader header = MakeHeader(frameWidth, frameHeight, frameDepth, 0);
    return Write(stream, &header, sizeof header);
  }

  // Checks that the caller's previous frame matches the one written last, keeps a copy of the new
  // one, then writes it. On a mismatch nothing is written and the kept copy and count stay as they
  // were.
  std::uint32_t WriteFrame(COutputFile* stream, const std::uint8_t* previous, const std::uint8_t* pixels,
                           std::int32_t frameWidth, std::int32_t frameHeight, std::int32_t pitch,
                           std::int32_t frameDepth, qvx::Word, qvx::Word, qvx::Word, qvx::Word,
                           qvx::Word) override {
    const std::size_t rowBytes = static_cast<std::size_t>(bytesPerRow);
    // The first frame must have no previous one and each later frame must have one; either mix-up
    // is refused.
    if ((written_ == 0) != (previous == nullptr)) return kWrongPreviousFrame;
    for (std::int32_t y = 0; previous && y < frameHeight; ++y) {
      // last_ is packed without padding while previous steps by pitch. With rowBytes 6 and pitch
      // 8, row 2 is at 12 in one and at 16 in the other.
      if (std::memcmp(previous + static_cast<std::ptrdiff_t>(y) * pitch, &last_[y * rowBytes], rowBytes) != 0) {
        return kWrongPreviousFrame;
      }
    }
    last_.clear();
    for (std::int32_t y = 0; y < frameHeight; ++y) {
      const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      last_.insert(last_.end(), row, row + rowBytes);
    }
    ++written_;
    return WriteRows(stream, pixels, frameWidth, frameHeight, frameDepth, pitch);
  }

  void EndWrite() override {
    // The frame count goes into the header written at the start.
    if (!out_) return;
    const auto frames = static_cast<std::uint16_t>(written_);
    // The frames field lies 10 bytes into the packed header, after the magic, width, height, depth
    // and flags.
    out_->Seek(static_cast<std::int32_t>(headerAt_ + offsetof(TestImageHeader, frames)), 0);
    Write(out_, &frames, sizeof frames);
    out_->Seek(0, 2);
    // Makes a second EndWrite, or one with no BeginFrames before it, do nothing.
    out_ = nullptr;
  }

 private:
  // Zeroes the whole header first, so flags and transparent start at 0 and callers only add to
  // them. Width and height are stored in 16 bits.
  static TestImageHeader MakeHeader(std::int32_t w, std::int32_t h, std::int32_t d, std::uint16_t frames) {
    TestImageHeader header{};
    std::memcpy(header.magic, TEST_FILTER_MAGIC, 4);
    header.width = static_cast<std::uint16_t>(w);
    header.height = static_cast<std::uint16_t>(h);
    header.depth = static_cast<std::uint8_t>(d);
    header.frames = frames;
    return header;
  }

  // Writes the format's row size rather than the pitch, which drops padding: 5 pixels of 24 bits
  // give 15 bytes even with a pitch of 16. Stops at the first nonzero code.
  static std::uint32_t WriteRows(COutputFile* stream, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
                                 std::int32_t d, std::int32_t pitch) {
    const auto rowBytes = static_cast<std::size_t>(qvx::test::TestImageRowBytes(w, d));
    for (std::int32_t y = 0; y < h; ++y) {
      if (const std::uint32_t code = Write(stream, pixels + static_cast<std::ptrdiff_t>(y) * pitch, rowBytes)) {
        return code;
      }
    }
    return 0;
  }

  CInputFile* stream_ = nullptr;
  COutputFile* out_ = nullptr;
  std::uint32_t firstFrame_ = 0;
  std::uint32_t headerAt_ = 0;
  std::int32_t written_ = 0;
  std::vector<std::uint8_t> last_;
  COLORREF transparent_ = 0;
  qvx::Bool32 named_ = 0;
};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) qvx::test::CopyImportedTable(g_baseTableHead, CFilterImpl_vtable);
  return TRUE;
}

#if !defined(TEST_FILTER_NO_CREATE)
// A failed allocation returns null instead of throwing an exception out of the DLL.
TEST_FILTER_EXPORT void* WINAPI CreateFilter(qvx::Word) { return new (std::nothrow) TestFilter; }
#endif

TEST_FILTER_EXPORT std::uint32_t WINAPI GetFilterID() { return TEST_FILTER_ID; }

#if !defined(TEST_FILTER_NAME_ONLY)
TEST_FILTER_EXPORT qvx::Bool32 WINAPI CanReadFile(CInputFile* stream) { return StartsWithMagic(stream); }
#endif

#if defined(TEST_FILTER_QVT)
TEST_FILTER_EXPORT const wchar_t* WINAPI GetFilterNameW() { return L"QVT test"; }
TEST_FILTER_EXPORT const wchar_t* const* WINAPI GetFilterExtsW() {
  // Static, so the pointer stays valid after the return; the null entry ends the list.
  static const wchar_t* const extensions[] = {L"qvt", L"qvti", nullptr};
  return extensions;
}
TEST_FILTER_EXPORT const wchar_t* const* WINAPI GetDependenciesW() {
  static const wchar_t* const dependencies[] = {L"qvtcodec.dll", nullptr};
  return dependencies;
}
#elif defined(TEST_FILTER_BMP)
TEST_FILTER_EXPORT const char* WINAPI GetFilterName() { return "BMP test"; }
TEST_FILTER_EXPORT const char* const* WINAPI GetFilterExts() {
  static const char* const extensions[] = {"bmp", "dib", nullptr};
  return extensions;
}
TEST_FILTER_EXPORT std::int32_t WINAPI GetPriority() { return 100; }
#elif defined(TEST_FILTER_BROKEN)
TEST_FILTER_EXPORT const wchar_t* WINAPI GetFilterNameW() { return L"Broken"; }
TEST_FILTER_EXPORT const wchar_t* const* WINAPI GetFilterExtsW() {
  static const wchar_t* const extensions[] = {L"brk", nullptr};
  return extensions;
}
#elif defined(TEST_FILTER_NAME_ONLY)
TEST_FILTER_EXPORT const char* WINAPI GetFilterName() { return "Name only"; }
#else
TEST_FILTER_EXPORT const wchar_t* WINAPI GetFilterNameW() { return L"No create"; }
#endif
