// Saving a surface as a still image through the filter of an identifier.
#include "filters/image_file_session.h"
#include "qvx/filter_impl.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "qvx/text.h"
#include "services/text_internal.h"

namespace lib = qvx::lib;

namespace {

// The depth to write: 32 with alpha, 8 for an 8-bit surface, else 24; when
// the filter cannot write it, the next of its fallbacks it can; 0 for none.
std::int32_t DepthToWrite(const cSurfaceHandle& surface, std::uint32_t writable) {
  const bool alpha = surface.HasAlphaChannel() != 0;
  const std::int32_t wanted = alpha ? 32 : surface.GetDepth() == 8 ? 8 : 24;
  // Each row: the wanted depth, then its fallbacks in order.
  static constexpr std::int32_t kOrders[3][3] = {{8, 24, 32}, {24, 32, 8}, {32, 24, 8}};
  for (const auto& order : kOrders) {
    if (order[0] != wanted) continue;
    for (const std::int32_t depth : order) {
      if (writable & lib::WritableDepthBit(depth)) return depth;
    }
  }
  return 0;
}

}  // namespace

qvx::Bool32 SaveImageFileW(CImageFilterMgr* manager, const wchar_t* name, cSurfaceHandle* surface,
                           std::uint32_t filterId) {
  if (!surface || !surface->IsValid() || !name || !*name) return 0;
  lib::ScopedSession session(manager);
  if (!session->ChooseFilterByID(filterId ? filterId : qvx::kBmpFilterId) || !session->CanWriteImages()) return 0;
  const std::int32_t depth = DepthToWrite(*surface, session->GetWritableDepths());
  if (depth == 0) return 0;

  // Another depth is written from a memory copy of the surface.
  cSurfaceHandle copy;
  cSurfaceHandle* source = surface;
  if (surface->GetDepth() != depth) {
    cSurfaceHandle* prototype = nullptr;
    GetSurfacePrototype(&prototype, depth, qvx::kTypeMemory, qvx::kDriverBuiltIn);
    if (!copy.Create(surface->GetWidth(), surface->GetHeight(), prototype) || !surface->CopyTo(copy)) return 0;
    source = &copy;
  }
  COLORREF32 transparent = surface->GetTransparentColor();
  const bool alpha = surface->HasAlphaChannel() != 0;
  const void* extra = alpha ? static_cast<const void*>(surface->GetAlphaBuffer()) : &transparent;
  const std::int32_t extraPitch = alpha ? surface->GetAlphaPitch() : 0;
  // A shared palette begins like a 256-entry LOGPALETTE.
  const auto* palette = reinterpret_cast<const LOGPALETTE*>(source->GetPalette());

  std::uint8_t* pixels = source->LockBuffer();
  const std::uint32_t code =
      pixels ? session->WriteImageFileW(name, pixels, source->GetWidth(), source->GetHeight(), depth,
                                        source->GetPitch(), palette, extra, extraPitch)
             : static_cast<std::uint32_t>(qvx::kImageFileBadArguments);
  source->UnlockBuffer();
  return code == 0;
}

qvx::Bool32 SaveImageFileA(CImageFilterMgr* manager, const char* name, cSurfaceHandle* surface,
                           std::uint32_t filterId) {
  const lib::WideText wide(AnsiToWide(name, kConversionCodePage));
  return SaveImageFileW(manager, wide.get(), surface, filterId);
}
