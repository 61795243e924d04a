// Frame sequences read into and written from surfaces through the caller's
// session, which stays open between the calls.
#include "filters/image_file_session.h"
#include "filters/surface_reading.h"
#include "qvx/surface_handle.h"
#include "qvx/text.h"
#include "services/text_internal.h"

namespace lib = qvx::lib;

namespace {

// Writes the surface as the next frame (its palette first of the frame's values).
std::uint32_t WriteSurfaceFrame(ImageFileSession& session, cSurfaceHandle& surface, qvx::Word frameValue,
                                bool* locked) {
  // `locked` lets the caller tell a surface without reachable pixels from a frame the session
  // refused, since both return a nonzero code.
  std::uint8_t* pixels = surface.LockBuffer();
  *locked = pixels != nullptr;
  const std::uint32_t code =
      pixels ? session.WriteFrame(pixels, surface.GetWidth(), surface.GetHeight(), surface.GetPitch(),
                                  surface.GetDepth(), reinterpret_cast<qvx::Word>(surface.GetPalette()), frameValue,
                                  0, 0, 0)
             : static_cast<std::uint32_t>(qvx::kImageFileBadArguments);
  surface.UnlockBuffer();
  return code;
}

}  // namespace

// On success the surface holds the first frame and the session stays open for ReadNextImageFrame.
// On any failure the session is closed, even if it was already open with another input.
qvx::Bool32 OpenImageFramesW(qvx::Word, const wchar_t* name, cSurfaceHandle* surface, ImageFileSession* session,
                             std::uint32_t flags) {
  if (!session) return 0;
  if (!surface || session->OpenFileW(name) != 0 || session->GetWidth() <= 0 || session->GetHeight() <= 0) {
    session->Close();
    return 0;
  }
  // Taken before the surface is fitted to the file, then used both for the fitting and for
  // settling the colour after the read.
  const COLORREF32 remembered = surface->GetTransparentColor();
  const std::uint32_t fitFlags = flags & (qvx::kLoadKeepDepth | qvx::kLoadKeepPalette);
  // The order matters: the surface is fitted first, the palette is matched to the fitted surface,
  // and only then are rows read into it.
  if (!lib::FitSurfaceToFile(*session, *surface, remembered, fitFlags) ||
      lib::ReadIntoSurface(*session, *surface, lib::MatchPalette(*session, *surface, fitFlags)) != 0) {
    session->Close();
    return 0;
  }
  lib::TakeTransparentColor(*session, *surface, remembered, 0);
  return 1;
}

qvx::Bool32 OpenImageFramesA(qvx::Word unused, const char* name, cSurfaceHandle* surface,
                             ImageFileSession* session, std::uint32_t flags) {
  const lib::WideText wide(AnsiToWide(name, kConversionCodePage));
  return OpenImageFramesW(unused, wide.get(), surface, session, flags);
}

// Unlike the opening call, a failure here leaves the session open; the caller still ends it with
// CloseImageFrames.
qvx::Bool32 ReadNextImageFrame(qvx::Word, qvx::Word, cSurfaceHandle* surface, ImageFileSession* session) {
  if (!surface || !session) return 0;
  if (lib::ReadIntoSurface(*session, *surface, nullptr) != 0) return 0;
  lib::TakeTransparentColor(*session, *surface, surface->GetTransparentColor(), 0);
  return 1;
}

// Ends reading and writing alike, so it also finishes a sequence begun by CreateImageFramesW. The
// session object itself stays with the caller.
void CloseImageFrames(qvx::Word, ImageFileSession* session) {
  if (session) session->Close();
}

// The session needs a filter chosen beforehand, or BeginWriteFileW refuses.
qvx::Bool32 CreateImageFramesW(qvx::Word, const wchar_t* name, cSurfaceHandle* surface, ImageFileSession* session,
                               qvx::Word value1, qvx::Word value2, qvx::Word value3, qvx::Word value4) {
  if (!session || !surface || !surface->IsValid() || !name || !*name) return 0;
  if (session->BeginWriteFileW(name, surface->GetWidth(), surface->GetHeight(), surface->GetDepth(), value1, value2,
                               value3, value4, 0, 0) != 0) {
    // No Close is needed, as BeginWriteFileW drops the file it made when the filter cannot start.
    return 0;
  }
  bool locked = false;
  // A surface that cannot be locked still gives 1 and leaves the sequence open without a first
  // frame. Only a frame that was locked and then refused closes the session and gives 0.
  if (WriteSurfaceFrame(*session, *surface, 0, &locked) == 0 || !locked) return 1;
  session->Close();
  return 0;
}

qvx::Bool32 CreateImageFramesA(qvx::Word unused, const char* name, cSurfaceHandle* surface,
                               ImageFileSession* session, qvx::Word value1, qvx::Word value2, qvx::Word value3,
                               qvx::Word value4) {
  const lib::WideText wide(AnsiToWide(name, kConversionCodePage));
  return CreateImageFramesW(unused, wide.get(), surface, session, value1, value2, value3, value4);
}

// The surface must keep the size the filter was started with, or CheckFrame refuses it. A failure
// leaves the session open.
qvx::Bool32 WriteImageFrame(qvx::Word, cSurfaceHandle* surface, ImageFileSession* session, qvx::Word frameValue) {
  if (!surface || !session) return 0;
  bool locked = false;
  return WriteSurfaceFrame(*session, *surface, frameValue, &locked) == 0;
}
