// Images for the image bank's tests: an application object in a chosen
// depth mode and images added from byte vectors.
#pragma once

#include <cstdint>
#include <vector>

#include "app/media_app.h"
#include "qvx/banks.h"
#include "qvx/images.h"
#include "support/media_app_holder.h"

namespace qvx::test {

using Bytes = std::vector<std::uint8_t>;

class ImageApp : public MediaAppHolder {
 public:
  explicit ImageApp(std::uint32_t mode) { SetMediaAppDisplayMode(get(), mode); }

  std::int32_t Add(std::int32_t w, std::int32_t h, std::uint32_t flags, const Bytes& pixels, COLORREF32 transparent = 0,
                   const void* colours = nullptr) const {
    return AddImage(get(), w, h, 0, 0, 0, 0, transparent, flags, pixels.empty() ? nullptr : pixels.data(), colours);
  }
  ImageHeader* Image(std::int32_t index) const {
    return reinterpret_cast<ImageHeader*>(GetBankEntry(get(), kBankImages, index));
  }
  Bytes Data(std::int32_t index) const {
    const ImageHeader* image = Image(index);
    return Bytes(image->Data(), image->Data() + image->head.dataSize);
  }
  std::uint32_t References(std::int32_t index) const { return Image(index)->head.referenceCount; }
};

}  // namespace qvx::test
