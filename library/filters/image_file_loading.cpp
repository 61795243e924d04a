// Loading image files into surfaces, and the questions asked of a file
// without reading its pixels.
#include <cstring>

#include "filters/image_file_session.h"
#include "filters/surface_reading.h"
#include "qvx/errors.h"
#include "qvx/streams.h"
#include "qvx/surface_library.h"
#include "qvx/text.h"
#include "services/text_internal.h"

namespace lib = qvx::lib;

namespace {

constexpr std::int32_t kIndexedDepth = 8;

// Surfaces of these three types are filled through a memory surface in LoadImageFromStream.
bool IsDriverSurface(const cSurfaceHandle& surface) {
  const std::int32_t type = surface.GetType();
  return type == qvx::kTypeDriverRender || type == qvx::kTypeDriverTexture || type == qvx::kTypeDriverImageTexture;
}

// The 8-bit form of a file name converted to wide, kept for the call.
struct WideName {
  explicit WideName(const char* name) : text(AnsiToWide(name, kConversionCodePage)) {}
  lib::WideText text;
};

// Runs `use` on a session that opened the named file; 0 when it could not.
template <typename Use>
qvx::Bool32 WithOpenFile(CImageFilterMgr* manager, const wchar_t* name, Use use) {
  // The session lives only for this call, so the callable must copy out whatever it wants to keep.
  if (!name || !*name) return 0;
  lib::ScopedSession session(manager);
  if (session->OpenFileW(name) != 0) return 0;
  return use(*session);
}

}  // namespace

qvx::Bool32 LoadImageFromStream(CImageFilterMgr* manager, CInputFile* stream, cSurfaceHandle* surface,
                                std::uint32_t* filterId, std::uint32_t flags) {
  if (!surface) return 0;
  lib::ScopedSession session(manager);
  if (session->OpenStream(stream) != 0) return 0;
  // Checked before the surface is touched, so a file without a usable size leaves the caller's
  // surface as it was.
  if (session->GetWidth() <= 0 || session->GetHeight() <= 0) return 0;

  // Taken before the surface is fitted, because the fitting and the last step both need the colour
  // it had on entry.
  const COLORREF32 remembered = surface->GetTransparentColor();
  if (!lib::FitSurfaceToFile(*session, *surface, remembered, flags)) {
    surface->lastError = qvx::LibErrorNoMemory;
    return 0;
  }
  // A display driver's surface is not written directly: the image goes
  // through a memory surface of its depth.
  cSurfaceHandle standIn;
  cSurfaceHandle* target = surface;
  if (IsDriverSurface(*surface)) {
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, surface->GetDepth(), qvx::kTypeMemory, qvx::kDriverBuiltIn);
    if (!standIn.Create(surface->GetWidth(), surface->GetHeight(), prototype)) {
      surface->lastError = qvx::LibErrorNoMemory;
      return 0;
    }
    target = &standIn;
  }
  const LOGPALETTE* palette = lib::MatchPalette(*session, *surface, flags);
  if (target != surface && target->GetDepth() <= kIndexedDepth) {
    if (const SharedPalette* shared = surface->GetPalette()) standIn.SetPalette(const_cast<SharedPalette*>(shared), 0);
  }
  // By now the surface has been through the fitting, so after a failure here a caller cannot count
  // on its earlier contents.
  if (lib::ReadIntoSurface(*session, *target, palette) != 0) return 0;
  if (target != surface && !standIn.CopyTo(*surface)) return 0;

  lib::TakeTransparentColor(*session, *surface, remembered, flags);
  if (filterId) *filterId = session->GetFilterID();
  return 1;
}

qvx::Bool32 LoadImageFileW(CImageFilterMgr* manager, const wchar_t* name, cSurfaceHandle* surface,
                           std::uint32_t* filterId, std::uint32_t flags) {
  if (!name || !*name) return 0;
  CInputBufFile* file = NewInputBufFile();
  if (!file) return 0;
  qvx::Bool32 loaded = 0;
  // Zero from OpenW is success. Either way control reaches the release below, so the file object
  // is not leaked.
  if (file->OpenW(name) == 0) loaded = LoadImageFromStream(manager, file, surface, filterId, flags);
  file->ReleaseObject();
  return loaded;
}

qvx::Bool32 LoadImageFileA(CImageFilterMgr* manager, const char* name, cSurfaceHandle* surface,
                           std::uint32_t* filterId, std::uint32_t flags) {
  // The temporary lives until the end of this full expression, which keeps the wide name valid
  // throughout the call.
  return LoadImageFileW(manager, WideName(name).text.get(), surface, filterId, flags);
}

qvx::Bool32 CanReadImageFileW(CImageFilterMgr* manager, const wchar_t* name) {
  // Opening is the whole test: it succeeds once the session accepts the file, and no pixels are
  // read.
  return WithOpenFile(manager, name, [](ImageFileSession&) { return 1; });
}

qvx::Bool32 CanReadImageFileA(CImageFilterMgr* manager, const char* name) {
  return CanReadImageFileW(manager, WideName(name).text.get());
}

// The answer is written only when the file opens; otherwise the caller's variable keeps its value.
// A null pointer is accepted and just tests the file.
qvx::Bool32 ProbeImageFileW(CImageFilterMgr* manager, const wchar_t* name, qvx::Bool32* still) {
  return WithOpenFile(manager, name, [still](ImageFileSession& session) {
    if (still) *still = session.HasFrames() ? 0 : 1;
    return 1;
  });
}

qvx::Bool32 ProbeImageFileA(CImageFilterMgr* manager, const char* name, qvx::Bool32* still) {
  return ProbeImageFileW(manager, WideName(name).text.get(), still);
}

qvx::Bool32 ReadImageFilePaletteW(CImageFilterMgr* manager, const wchar_t* name, LOGPALETTE* palette) {
  return WithOpenFile(manager, name, [palette](ImageFileSession& session) -> qvx::Bool32 {
    const LOGPALETTE* filePalette = session.GetPalette();
    // Images deeper than 8 bits are refused even if the session offers a palette for them.
    if (!palette || session.GetDepth() > kIndexedDepth || !filePalette) return 0;
    // The caller's record has room for 256 entries.
    const std::size_t entries = filePalette->palNumEntries > 256 ? 256 : filePalette->palNumEntries;
    // Four bytes of version and count, then four per entry: 16 entries copy 68 bytes, and the
    // limit of 256 copies 1028.
    std::memcpy(palette, filePalette, 4 + 4 * entries);
    // The copied header carries the file's own count, so it is replaced by the limited one: 300
    // becomes 256.
    palette->palNumEntries = static_cast<WORD>(entries);
    return 1;
  });
}

qvx::Bool32 ReadImageFilePaletteA(CImageFilterMgr* manager, const char* name, LOGPALETTE* palette) {
  return ReadImageFilePaletteW(manager, WideName(name).text.get(), palette);
}
