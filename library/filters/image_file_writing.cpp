// The image file session's writing side: frame sequences on a stream or a
// new file, with a copy of each frame kept for the next one, and whole
// images written in one call.
#include <cstdlib>
#include <cstring>
#include <new>

#include "filters/image_file_session.h"
#include "qvx/filter_impl.h"
#include "qvx/memory.h"
#include "qvx/streams.h"
#include "qvx/text.h"
#include "services/text_internal.h"

namespace lib = qvx::lib;

namespace {

// The buffer size given to CreateW, for frame sequences and for single images alike.
constexpr std::uint32_t kFrameFileBuffer = 4096;

// What the previous-frame copy holds: its shape, then its rows.
struct FrameCopyHeader {
  std::int32_t width;
  std::int32_t height;
  std::int32_t rowBytes;  // |pitch| of the rows copied
  // Written as 0. The four 32-bit fields make a header of 16 bytes, so the rows begin at offset 16
  // of the block.
  std::int32_t reserved;
};

// A filter that writes only still images passes here, and its BeginFrames then decides; CheckFrame
// is stricter and insists on animations for each frame.
bool FilterWrites(CFilterImpl& filter) { return filter.CanWriteImages() || filter.CanWriteAnimations(); }

// The copy of the last frame, laid out for `pitch`; null when it has
// another shape (or there is none).
const std::uint8_t* PreviousRows(const ImageFileSession& session, std::int32_t width, std::int32_t height,
                                 std::int32_t pitch) {
  if (!session.previousFrame) return nullptr;
  FrameCopyHeader header;
  // The block is plain bytes, so the header is copied out rather than read through a cast pointer.
  std::memcpy(&header, session.previousFrame, sizeof header);
  if (header.width != width || header.height != height || header.rowBytes != std::abs(pitch)) return nullptr;
  const std::uint8_t* lowest = session.previousFrame + sizeof header;
  // Callers pass the address of the first row, and with a negative pitch that row is the highest
  // in memory. For height 3 and pitch -8 the result is lowest + 16, and the rows are found at
  // offsets 16, 8 and 0.
  return pitch < 0 ? lowest + static_cast<std::ptrdiff_t>(height - 1) * header.rowBytes : lowest;
}

// Replaces the copy of the last frame by the rows of `pixels`.
bool KeepFrame(ImageFileSession& session, const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
               std::int32_t pitch) {
  // The whole stride is kept, padding included, so the caller's buffer must hold |pitch| bytes for
  // every row, the last one too.
  const std::int32_t rowBytes = std::abs(pitch);
  // Multiplied as size_t, not as signed 32-bit values. Three rows of 8 bytes need 16 + 24 = 40.
  const std::size_t bytes = sizeof(FrameCopyHeader) + static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height);
  // The old copy goes before the new block is asked for, so a failed allocation leaves the session
  // with no copy of either frame.
  qvx::FreeBlock(session.previousFrame);
  if (!qvx::AllocateBlock(bytes, session.previousFrame, false)) return false;
  const FrameCopyHeader header{width, height, rowBytes, 0};
  std::memcpy(session.previousFrame, &header, sizeof header);
  // Lowest address first, whichever way the rows run.
  const std::uint8_t* lowest = pitch < 0 ? pixels - static_cast<std::ptrdiff_t>(height - 1) * rowBytes : pixels;
  std::memcpy(session.previousFrame + sizeof header, lowest, bytes - sizeof header);
  return true;
}

// A new buffered file on the library heap; null with the reason in `code`.
COutputBufFile* CreateOutputFile(const wchar_t* name, std::uint32_t bufferSize, std::uint32_t& code) {
  // The object is built in library memory, so its owner gives it up through DeletingDestructor(1)
  // and not through delete.
  void* memory = nullptr;
  if (!AllocMemory(sizeof(COutputBufFile), &memory)) {
    code = qvx::kImageFileNoMemory;
    return nullptr;
  }
  auto* file = new (memory) COutputBufFile;
  if (file->CreateW(name, bufferSize) != 0) {
    // The file object is already built when CreateW fails, so it has to be destroyed here; the
    // caller gets only null and the code.
    file->DeletingDestructor(1);
    code = qvx::kImageFileCannotCreate;
    return nullptr;
  }
  code = 0;
  return file;
}

// The checks of a frame against the writer: 9, 8, 13, then 10.
std::uint32_t CheckFrame(ImageFileSession& session, const std::uint8_t* pixels, std::int32_t width,
                         std::int32_t height, std::int32_t depth) {
  // Changes nothing, so a refused frame leaves the output and the previous-frame copy as they
  // were.
  CFilterImpl* filter = session.filter;
  if (!filter || !session.output) return qvx::kImageFileNotReady;
  if (!filter->CanWriteAnimations()) return qvx::kImageFileUnsupported;
  if (width != filter->GetWidth() || height != filter->GetHeight()) return qvx::kImageFileSizeMismatch;
  // A depth without a bit, such as 12, gives 0 from WritableDepthBit and so fails whatever the
  // filter offers.
  if (!(filter->GetWritableDepths() & lib::WritableDepthBit(depth))) return qvx::kImageFileBadDepth;
  if (!pixels) return qvx::kImageFileBadArguments;
  return 0;
}

// Bundles the five values WriteFrame and WriteFrameAfter pass on; their order here is the order
// the filter receives them in.
struct FrameValues {
  qvx::Word values[5];
};

// Hands the frame to the filter, then keeps its rows for the next one.
std::uint32_t WriteCheckedFrame(ImageFileSession& session, const std::uint8_t* previous, const std::uint8_t* pixels,
                                std::int32_t width, std::int32_t height, std::int32_t pitch, std::int32_t depth,
                                const FrameValues& more) {
  const qvx::Word* v = more.values;
  // `previous` may point into session.previousFrame, which KeepFrame frees, so the filter must be
  // done with it before the new copy is made.
  const std::uint32_t code = session.filter->WriteFrame(session.output, previous, pixels, width, height, pitch,
                                                        depth, v[0], v[1], v[2], v[3], v[4]);
  // A frame the filter refused is not kept: the copy still shows the last frame that was written.
  if (code != 0) return code;
  // The filter has already taken the frame when kImageFileNoMemory comes from here; only the copy
  // for the next one failed.
  return KeepFrame(session, pixels, width, height, pitch) ? 0u : static_cast<std::uint32_t>(qvx::kImageFileNoMemory);
}

}  // namespace

namespace qvx::lib {

// Depths 15 and 16 have bits of their own, so a filter may write one and not the other. Callers
// mask the result with GetWritableDepths, where 0 can never match.
std::uint32_t WritableDepthBit(std::int32_t depth) {
  switch (depth) {
    case 8: return kWritable8;
    case 15: return kWritable15;
    case 16: return kWritable16;
    case 24: return kWritable24;
    case 32: return kWritable32;
    default: return 0;
  }
}

}  // namespace qvx::lib

// The stream is borrowed and must outlive the writing, until Close or another output replaces it.
// If BeginFrames fails, it stays attached.
std::uint32_t ImageFileSession::BeginWriteStream(COutputFile* stream, std::int32_t width, std::int32_t height,
                                                 std::int32_t depth, qvx::Word value1, qvx::Word value2,
                                                 qvx::Word value3, qvx::Word value4, qvx::Word value5,
                                                 qvx::Word value6) {
  if (!filter) return qvx::kImageFileNoFilter;
  if (!FilterWrites(*filter)) return qvx::kImageFileUnsupported;
  if (!stream) return qvx::kImageFileNoName;
  // BeginWriteFileW passes the current output back in when it has no name; dropping it then would
  // delete a file the session owns just before it is used. A different stream comes in with
  // ownsOutput cleared.
  if (stream != output) lib::DropOutput(*this);
  output = stream;
  return filter->BeginFrames(output, width, height, depth, value1, value2, value3, value4, value5, value6);
}

std::uint32_t ImageFileSession::BeginWriteFileW(const wchar_t* name, std::int32_t width, std::int32_t height,
                                                std::int32_t depth, qvx::Word value1, qvx::Word value2,
                                                qvx::Word value3, qvx::Word value4, qvx::Word value5,
                                                qvx::Word value6) {
  if (!filter) return qvx::kImageFileNoFilter;
  // No name means starting again on the output that is already open.
  if (!name || !*name) {
    if (!output) return qvx::kImageFileNoName;
    return BeginWriteStream(output, width, height, depth, value1, value2, value3, value4, value5, value6);
  }
  if (!FilterWrites(*filter)) return qvx::kImageFileUnsupported;
  std::uint32_t code = 0;
  // The new file is created before the old output is dropped, so a name that cannot be created
  // leaves the current output in place.
  COutputBufFile* file = CreateOutputFile(name, kFrameFileBuffer, code);
  if (!file) return code;
  lib::DropOutput(*this);
  output = file;
  // Set only after DropOutput, which clears it. From here on the session deletes the file object.
  ownsOutput = 1;
  code = filter->BeginFrames(output, width, height, depth, value1, value2, value3, value4, value5, value6);
  // A file made here does not stay attached when the filter cannot start, so callers need not
  // close the session after a failure.
  if (code != 0) lib::DropOutput(*this);
  return code;
}

std::uint32_t ImageFileSession::BeginWriteFileA(const char* name, std::int32_t width, std::int32_t height,
                                                std::int32_t depth, qvx::Word value1, qvx::Word value2,
                                                qvx::Word value3, qvx::Word value4, qvx::Word value5,
                                                qvx::Word value6) {
  const lib::WideText wide(AnsiToWide(name, kConversionCodePage));
  // Without this check a failed conversion would look like a missing name and restart the current
  // output.
  if (name && *name && !wide) return qvx::kImageFileNoMemory;
  return BeginWriteFileW(wide.get(), width, height, depth, value1, value2, value3, value4, value5, value6);
}

// The filter gets the session's copy of the last frame to compare with, or null when no copy fits
// this size and pitch.
std::uint32_t ImageFileSession::WriteFrame(const std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                                           std::int32_t pitch, std::int32_t depth, qvx::Word value1,
                                           qvx::Word value2, qvx::Word value3, qvx::Word value4,
                                           qvx::Word value5) {
  if (const std::uint32_t code = CheckFrame(*this, pixels, width, height, depth)) return code;
  return WriteCheckedFrame(*this, PreviousRows(*this, width, height, pitch), pixels, width, height, pitch, depth,
                           {value1, value2, value3, value4, value5});
}

// The caller supplies the earlier frame instead of the session. The session's copy is still
// replaced by `pixels`, so a later WriteFrame carries on from this one.
std::uint32_t ImageFileSession::WriteFrameAfter(const std::uint8_t* previous, const std::uint8_t* pixels,
                                                std::int32_t width, std::int32_t height, std::int32_t pitch,
                                                std::int32_t depth, qvx::Word value1, qvx::Word value2,
                                                qvx::Word value3, qvx::Word value4, qvx::Word value5) {
  if (const std::uint32_t code = CheckFrame(*this, pixels, width, height, depth)) return code;
  return WriteCheckedFrame(*this, previous, pixels, width, height, pitch, depth,
                           {value1, value2, value3, value4, value5});
}

// Works on a file of its own and leaves the session's output and previous-frame copy alone. Depth
// comes before pitch here, while WriteFrame takes pitch first; both are 32-bit integers, so a swap
// would compile.
std::uint32_t ImageFileSession::WriteImageFileW(const wchar_t* name, const std::uint8_t* pixels, std::int32_t width,
                                                std::int32_t height, std::int32_t depth, std::int32_t pitch,
                                                const LOGPALETTE* palette, const void* alphaOrTransparent,
                                                std::int32_t alphaPitch) {
  if (!filter) return qvx::kImageFileNoFilter;
  if (!name || !*name || !pixels || width < 1 || height < 1) return qvx::kImageFileBadArguments;
  const std::uint32_t bit = lib::WritableDepthBit(depth);
  // Tested before the file is created, so a depth the filter cannot write touches nothing on disk.
  if (!bit || !(filter->GetWritableDepths() & bit)) return qvx::kImageFileBadDepth;
  std::uint32_t code = 0;
  COutputBufFile* file = CreateOutputFile(name, kFrameFileBuffer, code);
  if (!file) return code;
  code = filter->WriteImage(file, pixels, width, height, depth, pitch, palette, alphaOrTransparent, alphaPitch);
  // The file is buffered, so a write error may show only at the flush. It runs only after success,
  // which keeps the filter's own error code.
  if (code == 0) code = file->Flush();
  // Deleted on success and failure alike, as no session field holds it.
  file->DeletingDestructor(1);
  return code;
}

std::uint32_t ImageFileSession::WriteImageFileA(const char* name, const std::uint8_t* pixels, std::int32_t width,
                                                std::int32_t height, std::int32_t depth, std::int32_t pitch,
                                                const LOGPALETTE* palette, const void* alphaOrTransparent,
                                                std::int32_t alphaPitch) {
  const lib::WideText wide(AnsiToWide(name, kConversionCodePage));
  // Tells a failed conversion from a missing name, which WriteImageFileW reports as bad arguments.
  if (name && *name && !wide) return qvx::kImageFileNoMemory;
  return WriteImageFileW(wide.get(), pixels, width, height, depth, pitch, palette, alphaOrTransparent, alphaPitch);
}

// Without an output the result is the code kImageFileNotReady, not a length.
std::uint32_t ImageFileSession::GetOutputSize() { return output ? output->GetLength() : qvx::kImageFileNotReady; }
