// 32-bit transparent-run compression: measure (op 12) and write (op 13).
// Whole 32-bit words are compared with the transparent value, so a pixel
// whose fourth byte is not 0 is stored.
#include "pixel/pixel32.h"
#include "pixel/run_form_writer.h"

namespace qvx::pixel::p32 {

std::uint32_t CompressedSize(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
                             std::int32_t rowStep, std::uint32_t transparentValue) {
  return CompressedSizeOf<Pixels32>(form, pixels, w, h, rowStep, EqualsValue{transparentValue});
}

void Compress(std::uint8_t* form, const std::uint8_t* pixels, std::int32_t w, std::int32_t h,
              std::int32_t rowStep, std::uint32_t transparentValue) {
  CompressOf<Pixels32>(form, pixels, w, h, rowStep, EqualsValue{transparentValue});
}

}  // namespace qvx::pixel::p32
