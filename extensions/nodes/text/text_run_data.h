// The run data of a 3D text node, which the engine reads in place: the node
// base's fields, then the text, its font, colour and transparency.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "framework/run_data.h"
#include "nodes/node_definition.h"

namespace qvx::nodes::text {

inline constexpr std::uint32_t kObjectFlags = 0x10901;

struct TextRunData {
  extension::RuntimeObjectParts<kObjectFlags> runtime;
  extension::ExpressionParameterReader* reader;
  NodeFields node;
  std::uint32_t colour;  // a COLORREF
  HFONT font;            // owned; null when it could not be created
  char* text;            // owned; null when there is none
  std::uint8_t transparency;
  std::uint8_t unused541[3];
  ObjectHeader* engine;
  std::uint32_t handle;
  std::uint8_t unused552[4];
};

QVX_ASSERT_SIZE_I686(TextRunData, 556);
QVX_ASSERT_OFFSET_I686(TextRunData, reader, 360);
QVX_ASSERT_OFFSET_I686(TextRunData, node, 364);
QVX_ASSERT_OFFSET_I686(TextRunData, node.visible, 400);
QVX_ASSERT_OFFSET_I686(TextRunData, node.useCollisions, 405);
QVX_ASSERT_OFFSET_I686(TextRunData, node.firstResult, 432);
QVX_ASSERT_OFFSET_I686(TextRunData, node.firstResult.resultIndex, 512);
QVX_ASSERT_OFFSET_I686(TextRunData, node.autoAdd, 520);
QVX_ASSERT_OFFSET_I686(TextRunData, node.parent, 524);
QVX_ASSERT_OFFSET_I686(TextRunData, colour, 528);
QVX_ASSERT_OFFSET_I686(TextRunData, font, 532);
QVX_ASSERT_OFFSET_I686(TextRunData, text, 536);
QVX_ASSERT_OFFSET_I686(TextRunData, transparency, 540);
QVX_ASSERT_OFFSET_I686(TextRunData, engine, 544);
QVX_ASSERT_OFFSET_I686(TextRunData, handle, 548);

// The edit data: the header, the node base's settings, the colour, the
// font, the transparency, the auto-add flag, then the text to its end.
namespace edit {
inline constexpr std::uint16_t kSize = 156;
inline constexpr std::uint16_t kVersion = 1;
inline constexpr NodeEditLayout kNodeSettings{.transposition = 0, .transform = 20, .autoAdd = 153};
inline constexpr std::uint16_t kColour = 88;
inline constexpr std::uint16_t kFont = 92;
inline constexpr std::uint16_t kTransparency = 152;
inline constexpr std::uint16_t kText = 154;
}  // namespace edit

inline TextRunData& TextOf(ObjectHeader* node) { return *reinterpret_cast<TextRunData*>(node); }

}  // namespace qvx::nodes::text
