// Object definitions as the authoring tool stores them: the definitions
// chunk (a count, then per definition its header, name, property block and
// effect record), and the property blocks of each kind in their stored
// layout, before the runtime's swaps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"
#include "appdata/transition_records.h"
#include "objects/display/shape_record.h"

namespace qvx::tools {

// A counter's values: its block holds them at 2, 6 and 10.
struct CounterBlockSpec {
  std::int32_t initial = 0;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
};

// The parts of a property block; each is placed behind the fixed fields
// and its offset written where the stored layout keeps it.
struct PropertyBlockSpec {
  std::vector<std::uint8_t> movements;
  std::vector<std::uint8_t> animations;
  std::vector<std::uint8_t> kindData;
  std::vector<std::uint8_t> editData;
  std::uint32_t objectFlags = 0;
  std::uint16_t secondFlags = 0;  // 0x08: visible at start
  std::uint16_t storedAt14 = 0;  // the in-memory u16 at 10
  // A counter's block, placed behind the fixed fields with its offset in
  // place of storedAt14.
  std::optional<CounterBlockSpec> counter;
  // The appear and disappear transitions, placed behind the fixed fields
  // with their names in the application's width; without one, the raw
  // offset stands (a test's own record, or a damaged one).
  std::optional<TransitionSpec> appear;
  std::optional<TransitionSpec> disappear;
  StringWidth transitionNames = StringWidth::Narrow;
  std::uint32_t fadeIn = 0;
  std::uint32_t fadeOut = 0;
  // The qualifiers it belongs to (0 to 99); 0xFFFF ends the list.
  std::array<std::uint16_t, 8> qualifiers{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  // Drawn as a backdrop of its layer (object flag 0x0002), colliding as an
  // obstacle type (second flags bits 4-5: 1 obstacle, 2 platform), by its
  // rectangle with `rectangleCollision` (second flags bit 2).
  bool backdrop = false;
  std::uint16_t obstacleType = 0;
  bool rectangleCollision = false;
};

// The head of a backdrop definition's property block (kinds 0 and 1).
struct BackdropPropertiesSpec {
  std::uint16_t obstacleType = 0;  // 0 none, 1 obstacle, 2 platform, 3 zone, 4 left alone
  std::uint16_t boxCollision = 0;  // nonzero: collides by its rectangle
  std::int32_t width = 32;
  std::int32_t height = 32;
};

struct DefinitionSpec {
  std::uint16_t handle = 0;
  std::uint16_t kind = 2;
  // 0x1 loads its bank items on demand, 0x4 global (its objects keep their
  // state from frame to frame), 0x40 not needed at frame start.
  std::uint16_t flags = 0;
  std::uint32_t inkEffect = 0;
  std::wstring name = L"Object";
  // The whole stored block (its u32 size at 0 is filled in); none: no
  // property chunk.
  std::optional<std::vector<std::uint8_t>> properties;
  std::optional<std::vector<std::uint32_t>> effectRecord;  // index, count, values
};

// Kinds 2 and above.
std::vector<std::uint8_t> EncodePropertyBlock(const PropertyBlockSpec& spec);
// Backdrop kind 0 (a shape) and kind 1 (an image of the bank).
std::vector<std::uint8_t> EncodeBackdropProperties(const BackdropPropertiesSpec& head, const ::ShapeRecord& shape);
std::vector<std::uint8_t> EncodeQuickBackdropProperties(const BackdropPropertiesSpec& head, std::uint16_t image);
inline std::vector<std::uint8_t> EncodeQuickBackdropProperties(std::uint16_t image) {
  return EncodeQuickBackdropProperties(BackdropPropertiesSpec{}, image);
}

// One direction of an animation: its frames' images (none: the direction
// has no record), its frame speeds, repeats (0 for ever) and the frame it
// loops back to.
struct AnimationDirectionSpec {
  std::vector<std::uint16_t> images;
  std::uint8_t minimumSpeed = 0;
  std::uint8_t maximumSpeed = 0;
  std::int16_t repeats = 0;
  std::int16_t loopBack = 0;
};
// Per animation its directions (up to 32); an animation without any is
// absent from the block.
using AnimationSpec = std::vector<AnimationDirectionSpec>;
std::vector<std::uint8_t> EncodeAnimationBlock(const std::vector<AnimationSpec>& animations);
// Animations: per animation, per direction (up to 32), the image numbers;
// an empty direction has no record.
std::vector<std::uint8_t> EncodeAnimations(const std::vector<std::vector<std::vector<std::uint16_t>>>& animations);
struct TextEntrySpec {
  std::uint16_t font = 0;
  std::uint16_t flags = 0;
  std::uint32_t colour = 0;
  std::wstring text;
};
// Texts and questions: the paragraphs, and the display size.
std::vector<std::uint8_t> EncodeTextKindData(StringWidth width, const std::vector<TextEntrySpec>& entries,
                                             std::int32_t displayWidth = 0, std::int32_t displayHeight = 0);
// Score, lives and counter: display type 1 or 4 with images, 5 with a font.
std::vector<std::uint8_t> EncodeCounterKindData(std::uint16_t displayType, const std::vector<std::uint16_t>& images,
                                                std::uint16_t font);
// The same with every field: display size, player (score and lives), the
// display type and flags, the font (text), the images (digits 0 to 9, "-",
// "+", "." and "e"; or the image list, its count written before it), a
// bar's shape and the colours (bars and text).
struct CounterKindSpec {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t player = 0;
  std::uint16_t displayType = 1;
  std::uint16_t flags = 0;
  std::uint16_t font = 0;
  std::vector<std::uint16_t> images;
  std::optional<::ShapeRecord> shape;
  std::uint32_t colour1 = 0;
  std::uint32_t colour2 = 0;
};
std::vector<std::uint8_t> EncodeCounterKindData(const CounterKindSpec& spec);
// Rich text: definition flags (1 transparent, 2 vertical bar, 4 horizontal
// bar), background colour 0x00BBGGRR, size, and the RTF.
std::vector<std::uint8_t> EncodeRichTextKindData(std::uint32_t flags, std::uint32_t colour, std::uint16_t width,
                                                 std::uint16_t height, const std::string& rtf);
// Sub-application: the file name (260 characters of the data's width), a
// second 260-character field when `secondField`, then `tail`.
std::vector<std::uint8_t> EncodeSubApplicationKindData(StringWidth width, const std::wstring& fileName,
                                                       bool secondField, const std::vector<std::uint8_t>& tail);
// The settings a sub-application object runs its child with: size (4, 8),
// start frame (14, with flag 0x4000), flags (16) and the file (28; empty
// for frames of the application itself).
struct SubApplicationSpec {
  std::wstring fileName;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t startFrame = 0;
  std::uint32_t flags = 0;
};
std::vector<std::uint8_t> EncodeSubApplicationKindData(StringWidth width, const SubApplicationSpec& spec);
// A movement record: the 12-byte header, the type's body from byte 12,
// and for plug-in movements (type 14) their data from byte 26.
struct MovementSpec {
  std::wstring pluginName;
  std::uint32_t identifier = 0;
  std::uint16_t type = 14;
  std::vector<std::uint8_t> pluginData;
  std::uint16_t player = 0;  // 1 to 4, 0 none
  std::uint8_t movingAtStart = 1;
  std::uint8_t options = 0;  // bit 0: back off precisely
  std::uint32_t initialDirections = 0;  // bit n: direction n may be chosen at creation
  std::vector<std::uint8_t> body;
};
std::vector<std::uint8_t> EncodeMovements(StringWidth width, const std::vector<MovementSpec>& movements);
// Edit data: u32 size, u32 unread, u32 version, then the extension's data.
std::vector<std::uint8_t> EncodeEditData(std::uint32_t version, const std::vector<std::uint8_t>& data);

// One effect of the application's effect bank: its name, source and flags,
// and the types of its parameters (1 float, 3 image, others integer) with
// their names ("p0", "p1", ... when none are given).
struct EffectSpec {
  std::string name = "fx";
  std::string source;
  std::uint32_t flags = 0;
  std::vector<std::uint8_t> parameterTypes;
  std::vector<std::string> parameterNames;
};
std::vector<std::uint8_t> EncodeEffectBank(const std::vector<EffectSpec>& effects);

// The definitions chunk's body; keyed chunks in `keyedForm`.
std::vector<std::uint8_t> EncodeDefinitions(const std::vector<DefinitionSpec>& definitions, StringWidth width,
                                            std::uint16_t keyedForm, const MaskedKey& key);

}  // namespace qvx::tools
