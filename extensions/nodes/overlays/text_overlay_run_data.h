// The run data of a text overlay, which the engine reads in place: the
// text, its font, colour and transparency, and the engine the overlay was
// added to.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "framework/run_data.h"
#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::nodes::text_overlay {

inline constexpr std::uint32_t kObjectFlags = 0x10B11;

struct TextOverlayRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  std::uint32_t colour;  // a COLORREF
  HFONT font;            // owned; null when it could not be created
  char* text;            // owned; null when there is none
  std::uint8_t transparency;
  std::uint8_t unused689[3];
  ObjectHeader* engine;  // the engine the overlay was added to, null for none
  std::uint8_t autoAdd;
  std::uint8_t unused697[7];
};

QVX_ASSERT_SIZE_I686(TextOverlayRunData, 704);
QVX_ASSERT_OFFSET_I686(TextOverlayRunData, reader, 672);
QVX_ASSERT_OFFSET_I686(TextOverlayRunData, colour, 676);
QVX_ASSERT_OFFSET_I686(TextOverlayRunData, font, 680);
QVX_ASSERT_OFFSET_I686(TextOverlayRunData, text, 684);
QVX_ASSERT_OFFSET_I686(TextOverlayRunData, transparency, 688);
QVX_ASSERT_OFFSET_I686(TextOverlayRunData, engine, 692);
QVX_ASSERT_OFFSET_I686(TextOverlayRunData, autoAdd, 696);

// The edit data: the header, the object's size, the auto-add flag, the
// colour, the font, the transparency, then the text to its end.
namespace edit {
inline constexpr std::uint16_t kSize = 96;
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::uint16_t kWidth = 20;
inline constexpr std::uint16_t kHeight = 22;
inline constexpr std::uint16_t kAutoAdd = 24;
inline constexpr std::uint16_t kColour = 28;
inline constexpr std::uint16_t kFont = 32;
inline constexpr std::uint16_t kTransparency = 92;
inline constexpr std::uint16_t kText = 93;
}  // namespace edit

}  // namespace qvx::nodes::text_overlay
