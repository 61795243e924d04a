// The image file session's life and its reading side: opening an input,
// choosing the filter that reads it, setting the output format, reading
// the image or seeking through frames.
#include <new>

#include "filters/image_file_session.h"
#include "qvx/filter_impl.h"
#include "qvx/filters.h"
#include "qvx/memory.h"
#include "qvx/streams.h"
#include "qvx/text.h"
#include "services/text_internal.h"

namespace lib = qvx::lib;

namespace {

// The output format was set on the filter object and goes with it, so formatSet is cleared too;
// the next Read then sets the format again on the new filter.
void ReleaseFilter(ImageFileSession& session) {
  if (session.filter) session.filter->Release();
  session.filter = nullptr;
  session.formatSet = 0;
}

// Only an input that OpenFileW made is released; a stream given to OpenStream stays with its
// caller. Clearing formatSet with the input keeps the rule ReadFrame relies on: formatSet is 1
// only while an input is open.
void DropInput(ImageFileSession& session) {
  if (!session.input) return;
  // The filter must end its reading while the input still exists, so this comes before the
  // release.
  if (session.filter) session.filter->EndRead();
  if (session.ownsInput) session.input->ReleaseObject();
  session.input = nullptr;
  session.ownsInput = 0;
  session.formatSet = 0;
}

// Whether the chosen filter reads the input, which it leaves where it was.
bool FilterStillReads(ImageFileSession& session) {
  CInputFile* input = session.input;
  const std::uint32_t position = input->GetPosition();
  const bool reads = session.filter->CanReadStream(input) != 0;
  // ReadInfo reads from the same stream next, so the probe must leave no trace in the position.
  if (input->GetPosition() != position) input->Seek(static_cast<std::int32_t>(position), qvx::kSeekFromStart);
  return reads;
}

}  // namespace

namespace qvx::lib {

void DropOutput(ImageFileSession& session) {
  if (session.output) {
    // Must come before the stream is deleted, since the filter may still write to it here.
    if (session.filter) session.filter->EndWrite();
    if (session.ownsOutput) session.output->DeletingDestructor(1);
  }
  session.output = nullptr;
  session.ownsOutput = 0;
  FreeBlock(session.previousFrame);
}

}  // namespace qvx::lib

// Overwrites every field without closing or releasing anything, so it suits raw memory or a
// session already destructed, not a live one.
ImageFileSession* ImageFileSession_Construct(ImageFileSession* self, CImageFilterMgr* manager) {
  *self = ImageFileSession{};
  self->manager = manager;
  return self;
}

// The filter goes last because Close still calls its EndRead and EndWrite.
void ImageFileSession_Destruct(ImageFileSession* self) {
  // Ending the filter's reading or writing first lets a writer finish its file.
  self->Close();
  ReleaseFilter(*self);
}

// Keeps the chosen filter, so the session can open another input or output with it.
void ImageFileSession::Close() {
  DropInput(*this);
  lib::DropOutput(*this);
}

std::uint32_t ImageFileSession::OpenStream(CInputFile* stream) {
  // The session must be closed before it takes another input.
  if (input) return qvx::kImageFileAlreadyOpen;
  if (!stream) return qvx::kImageFileNoName;
  input = stream;
  ownsInput = 0;
  return ChooseInputFilter();
}

std::uint32_t ImageFileSession::OpenFileW(const wchar_t* name) {
  // Without a name, an input that is already open has its filter chosen afresh.
  if (!name || !*name) return input ? ChooseInputFilter() : qvx::kImageFileNoName;
  if (input) return qvx::kImageFileAlreadyOpen;
  CInputBufFile* file = NewInputBufFile();
  if (!file) return qvx::kImageFileNoMemory;
  if (file->OpenW(name) != 0) {
    file->ReleaseObject();
    return qvx::kImageFileCannotOpen;
  }
  input = file;
  ownsInput = 1;
  return ChooseInputFilter();
}

std::uint32_t ImageFileSession::OpenFileA(const char* name) {
  if (!name || !*name) return OpenFileW(nullptr);
  const lib::WideText wide(AnsiToWide(name, kConversionCodePage));
  // A failed conversion must not reach OpenFileW as null, which would mean "no name" there.
  return wide ? OpenFileW(wide.get()) : qvx::kImageFileNoMemory;
}

// Prefers a filter chosen earlier, such as by ChooseFilterByID, if it can read the input, and
// otherwise asks the manager for one. On failure both filter and input are dropped, so the session
// can open something else at once.
std::uint32_t ImageFileSession::ChooseInputFilter() {
  if (!input) return qvx::kImageFileNotReady;
  formatSet = 0;
  if (filter && !FilterStillReads(*this)) ReleaseFilter(*this);
  if (!filter && manager) filter = static_cast<CFilterImpl*>(manager->CreateForStream(input));

  std::uint32_t code = qvx::kImageFileUnknownFormat;
  if (filter) {
    code = filter->ReadInfo(input);
    if (code == 0 && filter->GetDepth() < 8) code = qvx::kImageFileBelowEightBits;
  }
  if (code != 0) {
    ReleaseFilter(*this);
    DropInput(*this);
  }
  return code;
}

// Size must equal the file's, as nothing is scaled; depth 0 means the file's own depth. For 8
// bits, SetOutputFormat drops its conversion tables when the palette is null or the filter's own.
std::uint32_t ImageFileSession::SetReadFormat(std::int32_t width, std::int32_t height, std::int32_t depth,
                                              const LOGPALETTE* palette) {
  if (!filter || !input) return qvx::kImageFileNotReady;
  if (width != filter->GetWidth() || height != filter->GetHeight()) return qvx::kImageFileSizeMismatch;
  if (depth == 0) depth = filter->GetDepth();
  if (depth == 8 && !palette) palette = filter->GetPalette();
  const std::uint32_t code = filter->SetOutputFormat(depth, palette);
  if (code == 0) formatSet = 1;
  return code;
}

std::uint32_t ImageFileSession::Read(std::uint8_t* pixels, std::int32_t width, std::int32_t height,
                                     std::int32_t pitch, std::int32_t depth, const LOGPALETTE* palette,
                                     std::uint8_t* alpha, std::int32_t alphaPitch) {
  if (!filter || !input) return qvx::kImageFileNotReady;
  if (!pixels) return qvx::kImageFileBadArguments;
  // Once a format is set, the width, height, depth and palette given here are ignored.
  if (!formatSet) {
    if (const std::uint32_t code = SetReadFormat(width, height, depth, palette)) return code;
  }
  return filter->ReadRows(input, pixels, pitch, alpha, alphaPitch);
}

// Needs a format set earlier by SetReadFormat or Read. Out-of-range frames are clamped: of 10
// frames, 12 gives 9 and -1 gives 0.
std::uint32_t ImageFileSession::ReadFrame(std::uint8_t* pixels, std::int32_t pitch, std::int32_t frame) {
  if (!formatSet || !filter) return qvx::kImageFileNoFilter;
  if (!filter->HasFrames()) return qvx::kImageFileUnsupported;
  if (!pixels) return qvx::kImageFileBadArguments;
  const std::int32_t last = filter->GetFrameCount() - 1;
  if (frame > last) frame = last;
  if (frame < 0) frame = 0;
  std::int32_t next = filter->GetCurrentFrame();
  // Frames are decoded in order into the same pixels. With frame 2 next, asking for 5 reads 2, 3,
  // 4 and 5; asking for 1 rewinds and reads 0 and 1. The frame just read also lies behind, so it
  // takes a rewind.
  if (frame < next) {
    filter->Rewind();
    next = 0;
  }
  std::uint32_t code = 0;
  for (; next <= frame && code == 0; ++next) code = filter->ReadRows(input, pixels, pitch, nullptr, 0);
  return code;
}

void ImageFileSession::Rewind() {
  if (filter && filter->HasFrames()) filter->Rewind();
}

// The old filter is gone even when no new one can be made; the session then has none.
qvx::Bool32 ImageFileSession::ChooseFilterByID(std::uint32_t id) {
  ReleaseFilter(*this);
  if (manager) filter = static_cast<CFilterImpl*>(manager->CreateByID(id));
  return filter != nullptr;
}

qvx::Bool32 ImageFileSession::ChooseFilterAt(std::int32_t index) {
  ReleaseFilter(*this);
  if (manager) filter = static_cast<CFilterImpl*>(manager->CreateAt(index));
  return filter != nullptr;
}
