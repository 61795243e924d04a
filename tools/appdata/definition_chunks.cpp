/*
 * Encodes object definitions, the blocks they carry and the effect bank into byte vectors. Most
 * builders reserve a zeroed head or offset table, append the variable parts behind it, and patch
 * each part's offset into its slot from the vector's size at that moment, so the order of
 * appending decides the layout. The results nest: movements, animations, kind data and edit data
 * go into a property block, and that block goes into a definition, which EncodeDefinitions wraps
 * in chunks. Nothing is kept between calls.
 */
#include "appdata/definition_chunks.h"

#include <algorithm>
#include <cstring>

#include "runner/data/chunk_ids.h"
#include "runner/data/chunk_reader.h"

namespace qvx::tools {

namespace {

using namespace player::chunks;
// The last fixed field is the 32-bit offset at 58, which ends at 62; parts start at 64 or later.
constexpr std::size_t kFixedFields = 64;
// Characters, not bytes: the field takes 520 bytes in wide data and 260 in narrow.
constexpr std::size_t kSubAppNameUnits = 260;

// Overwrites bytes that must already exist; it neither grows the vector nor checks the range. The
// type of the value decides how many bytes are written, which is why callers cast.
template <typename T>
void Put(std::vector<std::uint8_t>& out, std::size_t offset, T value) {
  std::memcpy(out.data() + offset, &value, sizeof value);
}

// A part behind the block's end; its offset, or 0 for an empty part.
std::uint16_t Place(std::vector<std::uint8_t>& block, const std::vector<std::uint8_t>& part) {
  if (part.empty()) return 0;
  // Rounds the start up to an even offset, 65 to 66. The offset is kept in 16 bits, so a part has
  // to start below 65536.
  block.resize((block.size() + 1) & ~std::size_t{1});
  const auto offset = static_cast<std::uint16_t>(block.size());
  Append(block, part);
  return offset;
}

// Records are read as 32-bit words: they start on a 4-byte boundary.
std::uint32_t PlaceTransition(std::vector<std::uint8_t>& block, StringWidth width, const TransitionSpec& transition) {
  // Rounds up to a multiple of four, 66 to 68, with zeros in the gap.
  block.resize((block.size() + 3) & ~std::size_t{3});
  const auto offset = static_cast<std::uint32_t>(block.size());
  Append(block, EncodeTransition(width, transition));
  return offset;
}

// Has to be the last step on a block: bytes appended afterwards would not be counted in the size
// at 0.
void SealSize(std::vector<std::uint8_t>& block) { Put(block, 0, static_cast<std::uint32_t>(block.size())); }

// Objects drawn as backdrops.
constexpr std::uint32_t kObjectIsBackdrop = 0x2;
constexpr std::uint16_t kObstacleTypeShift = 4;
constexpr std::uint16_t kRectangleCollision = 0x4;
// A backdrop block: its u32 (the size here), obstacle type, box flag,
// width and height; then the shape or the image.
constexpr std::size_t kBackdropBlockSize = 32;
// Makes 16 bytes, 4 + 2 + 2 + 4 + 4, so the shape or image lands at 16. The first four stay zero
// until SealSize fills them.
std::vector<std::uint8_t> BackdropHead(const BackdropPropertiesSpec& head) {
  std::vector<std::uint8_t> block(4, 0);
  Append(block, head.obstacleType);
  Append(block, head.boxCollision);
  Append(block, head.width);
  Append(block, head.height);
  return block;
}

void AppendChunk(std::vector<std::uint8_t>& out, std::uint16_t id, const std::vector<std::uint8_t>& data,
                 std::uint16_t form, const MaskedKey& key) {
  // Encoded before the header is written, because the header holds the size of the encoded body
  // and not that of the data.
  const std::vector<std::uint8_t> body = EncodeChunkBody(id, data, form, key);
  Append(out, player::ChunkHeader{id, form, static_cast<std::uint32_t>(body.size())});
  Append(out, body);
}

// A fixed-size field of `units` characters in the data's width.
std::vector<std::uint8_t> FixedText(StringWidth width, const std::wstring& text, std::size_t units) {
  std::vector<std::uint8_t> bytes = EncodeString(width, text);
  // Pads with zeros or cuts: a text that fills the field or exceeds it is left without a
  // terminator inside it.
  bytes.resize(units * (width == StringWidth::Wide ? 2 : 1), 0);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodePropertyBlock(const PropertyBlockSpec& spec) {
  std::vector<std::uint8_t> block(kFixedFields, 0);
  std::uint32_t objectFlags = spec.objectFlags;
  std::uint16_t secondFlags = spec.secondFlags;
  // The switches of the spec only add bits; one already set in objectFlags or secondFlags stays
  // set when its switch is off.
  if (spec.backdrop) objectFlags |= kObjectIsBackdrop;
  // Two bits hold the type: 2 becomes 0x20, and a value of 4 would be masked to 0.
  secondFlags |= static_cast<std::uint16_t>((spec.obstacleType & 3) << kObstacleTypeShift);
  if (spec.rectangleCollision) secondFlags |= kRectangleCollision;
  Put(block, 16, objectFlags);
  // Eight 16-bit entries fill 20 to 35, right up to the kind data's offset at 36.
  for (std::size_t i = 0; i < spec.qualifiers.size(); ++i) Put(block, 20 + 2 * i, spec.qualifiers[i]);
  Put(block, 42, secondFlags);
  // Written before the counter, whose offset replaces it in the same slot.
  Put(block, 14, spec.storedAt14);
  if (spec.counter) {
    std::vector<std::uint8_t> counter(14, 0);
    Put(counter, 2, spec.counter->initial);
    Put(counter, 6, spec.counter->minimum);
    Put(counter, 10, spec.counter->maximum);
    // Place may reallocate the block, but Put takes the data pointer after its arguments are
    // evaluated, so it writes to the grown block.
    Put(block, 14, Place(block, counter));
  }
  // The stored layout before the runtime's swaps.
  Put(block, 6, Place(block, spec.movements));
  Put(block, 4, Place(block, spec.animations));
  Put(block, 36, Place(block, spec.kindData));
  Put(block, 12, Place(block, spec.editData));
  // These two slots hold 32-bit offsets, unlike the 16-bit ones above. Without a transition the
  // caller's raw value is stored as it is.
  Put(block, 54, spec.appear ? PlaceTransition(block, spec.transitionNames, *spec.appear) : spec.fadeIn);
  Put(block, 58, spec.disappear ? PlaceTransition(block, spec.transitionNames, *spec.disappear) : spec.fadeOut);
  SealSize(block);
  return block;
}

std::vector<std::uint8_t> EncodeBackdropProperties(const BackdropPropertiesSpec& head,
                                               const ::ShapeRecord& shape) {
  std::vector<std::uint8_t> block = BackdropHead(head);
  Append(block, shape);
  SealSize(block);
  return block;
}

std::vector<std::uint8_t> EncodeQuickBackdropProperties(const BackdropPropertiesSpec& head, std::uint16_t image) {
  std::vector<std::uint8_t> block = BackdropHead(head);
  Append(block, image);
  // The head and image take 18 bytes; the other 14 are zeros, and the sealed size counts them.
  block.resize(kBackdropBlockSize, 0);
  SealSize(block);
  return block;
}

// Offsets have two bases: an animation's counts from the block, a direction's from its animation.
// One animation with one direction of two images has its table at 6, its direction record at 70
// (stored as 64), the images at 78, and ends at 82.
std::vector<std::uint8_t> EncodeAnimationBlock(const std::vector<AnimationSpec>& animations) {
  std::vector<std::uint8_t> block(4 + animations.size() * 2, 0);
  Put(block, 2, static_cast<std::uint16_t>(animations.size()));
  for (std::size_t a = 0; a < animations.size(); ++a) {
    // The slot stays 0 while the count still includes the animation, so later ones keep their
    // numbers.
    if (animations[a].empty()) continue;
    const std::size_t animation = block.size();
    Put(block, 4 + a * 2, static_cast<std::int16_t>(animation));
    block.resize(animation + 64, 0);
    // The animation's table has 64 bytes for 32 offsets; further directions are dropped, as their
    // slots would run into the records.
    for (std::size_t d = 0; d < animations[a].size() && d < 32; ++d) {
      const AnimationDirectionSpec& spec = animations[a][d];
      if (spec.images.empty()) continue;
      const std::size_t direction = block.size();
      Put(block, animation + d * 2, static_cast<std::int16_t>(direction - animation));
      block.resize(direction + 8, 0);
      block[direction] = spec.minimumSpeed;
      block[direction + 1] = spec.maximumSpeed;
      Put(block, direction + 2, spec.repeats);
      Put(block, direction + 4, spec.loopBack);
      Put(block, direction + 6, static_cast<std::uint16_t>(spec.images.size()));
      for (std::uint16_t image : spec.images) Append(block, image);
    }
  }
  return block;
}

// Fills in the images alone; speeds, repeats and loop frame keep their zero defaults.
std::vector<std::uint8_t> EncodeAnimations(const std::vector<std::vector<std::vector<std::uint16_t>>>& animations) {
  std::vector<AnimationSpec> specs;
  for (const auto& directions : animations) {
    AnimationSpec& spec = specs.emplace_back();
    for (const auto& images : directions) spec.push_back({images});
    // An animation stays present even when none of its directions has a record.
    if (spec.empty()) spec.push_back({});
  }
  return EncodeAnimationBlock(specs);
}

std::vector<std::uint8_t> EncodeTextKindData(StringWidth width, const std::vector<TextEntrySpec>& entries,
                                             std::int32_t displayWidth, std::int32_t displayHeight) {
  std::vector<std::uint8_t> block(16 + entries.size() * 4, 0);
  Put(block, 4, displayWidth);
  Put(block, 8, displayHeight);
  Put(block, 12, static_cast<std::uint32_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Taken before the entry is appended, so the size is the entry's own start. With two entries
    // the table ends at 24, the first entry starts there and its text at 32. Entries follow each
    // other without padding.
    Put(block, 16 + i * 4, static_cast<std::uint32_t>(block.size()));
    Append(block, entries[i].font);
    Append(block, entries[i].flags);
    Append(block, entries[i].colour);
    Append(block, EncodeString(width, entries[i].text));
  }
  return block;
}

std::vector<std::uint8_t> EncodeCounterKindData(std::uint16_t displayType, const std::vector<std::uint16_t>& images,
                                                std::uint16_t font) {
  // The same places as in the overload below, in decimal: type at 14, font at 18, image count at
  // 20, images from 22. The block ends with the last image.
  std::vector<std::uint8_t> block(22, 0);
  Put(block, 14, displayType);
  Put(block, 18, font);
  Put(block, 20, static_cast<std::uint16_t>(images.size()));
  for (std::uint16_t image : images) Append(block, image);
  return block;
}

std::vector<std::uint8_t> EncodeCounterKindData(const CounterKindSpec& spec) {
  constexpr std::size_t kImagesAt = 0x16;
  constexpr std::size_t kColour1 = 0x1E;
  constexpr std::size_t kColour2 = 0x22;
  constexpr std::uint16_t kVerticalBar = 2;
  constexpr std::uint16_t kHorizontalBar = 3;
  constexpr std::uint16_t kText = 5;
  constexpr std::size_t kShapeAt = 0x14;
  // Sized for the furthest field before anything is written, since Put does not grow the block: 38
  // bytes for the colours, or 50 for 14 images if the shape needs no more.
  std::vector<std::uint8_t> block(
      std::max({kColour2 + 4, kShapeAt + sizeof(::ShapeRecord), kImagesAt + 2 * spec.images.size()}), 0);
  Put(block, 0x04, spec.width);
  Put(block, 0x08, spec.height);
  Put(block, 0x0C, spec.player);
  Put(block, 0x0E, spec.displayType);
  Put(block, 0x10, spec.flags);
  Put(block, 0x12, spec.font);
  Put(block, 0x14, static_cast<std::uint16_t>(spec.images.size()));
  for (std::size_t i = 0; i < spec.images.size(); ++i) Put(block, kImagesAt + 2 * i, spec.images[i]);
  // The shape shares 0x14 with the image count and overwrites it, along with any images it covers,
  // so it has to come after them.
  if (spec.shape) Put(block, kShapeAt, *spec.shape);
  // The colours lie where a digit list would: only bars and text have them.
  const bool bar = spec.displayType == kVerticalBar || spec.displayType == kHorizontalBar;
  // The first colour covers the images with index 4 and 5 (0x16 + 8 = 0x1E), the second those with
  // index 6 and 7. Writing them for a digit display would destroy those digits.
  if (bar || spec.displayType == kText) Put(block, kColour1, spec.colour1);
  if (bar) Put(block, kColour2, spec.colour2);
  return block;
}

std::vector<std::uint8_t> EncodeRichTextKindData(std::uint32_t flags, std::uint32_t colour, std::uint16_t width,
                                                 std::uint16_t height, const std::string& rtf) {
  constexpr std::size_t kRtfAt = 32;
  std::vector<std::uint8_t> block(kRtfAt + rtf.size(), 0);
  Put(block, 8, flags);
  Put(block, 12, colour);
  Put(block, 16, width);
  Put(block, 20, height);
  // The length counts the RTF bytes alone; no terminator is appended.
  Put(block, 28, static_cast<std::uint32_t>(rtf.size()));
  std::copy(rtf.begin(), rtf.end(), block.begin() + kRtfAt);
  return block;
}

std::vector<std::uint8_t> EncodeSubApplicationKindData(StringWidth width, const std::wstring& fileName,
                                                       bool secondField, const std::vector<std::uint8_t>& tail) {
  std::vector<std::uint8_t> block(28, 0);
  Put(block, 12, static_cast<std::uint16_t>(secondField ? 1 : 0));
  Append(block, FixedText(width, fileName, kSubAppNameUnits));
  if (secondField) Append(block, FixedText(width, L"", kSubAppNameUnits));
  // Has to come before the tail is appended, so that the size is the tail's start: 548 for wide
  // data with one name field, 1068 with two. Without a tail the slot stays 0.
  if (!tail.empty()) Put(block, 20, static_cast<std::uint32_t>(block.size()));
  Append(block, tail);
  return block;
}

// Patches fields of the 28-byte head that the other overload left zero, so the length does not
// change. Flag 0x4000, which goes with the start frame, is not added here; the caller sets it in
// the flags.
std::vector<std::uint8_t> EncodeSubApplicationKindData(StringWidth width, const SubApplicationSpec& spec) {
  std::vector<std::uint8_t> block = EncodeSubApplicationKindData(width, spec.fileName, false, {});
  Put(block, 4, spec.width);
  Put(block, 8, spec.height);
  Put(block, 14, spec.startFrame);
  Put(block, 16, spec.flags);
  return block;
}

std::vector<std::uint8_t> EncodeMovements(StringWidth width, const std::vector<MovementSpec>& movements) {
  std::vector<std::uint8_t> block(4 + movements.size() * 16, 0);
  Put(block, 0, static_cast<std::uint32_t>(movements.size()));
  for (std::size_t i = 0; i < movements.size(); ++i) {
    const MovementSpec& movement = movements[i];
    const std::size_t entry = 4 + i * 16;
    // Each 16-byte entry holds the name's offset, the identifier, the record's offset and the
    // record's length; both offsets count from the block's start. With one movement the name
    // starts at 20.
    Put(block, entry, static_cast<std::uint32_t>(block.size()));
    Append(block, EncodeString(width, movement.pluginName));
    // The name can end anywhere, so the record behind it is moved to a 4-byte boundary.
    block.resize((block.size() + 3) & ~std::size_t{3}, 0);
    const std::size_t data = block.size();
    block.resize(data + 12, 0);
    Put(block, data, movement.player);
    Put(block, data + 2, movement.type);
    block[data + 4] = movement.movingAtStart;
    block[data + 5] = movement.options;
    Put(block, data + 8, movement.initialDirections);
    Append(block, movement.body);
    // Plug-in data starts at 26 whatever the body.
    if (block.size() < data + 26) block.resize(data + 26, 0);
    // Lands at 26 for bodies of up to 14 bytes, the room left after the 12-byte header; a 4-byte
    // body gets 10 zeros. The padding is added for every movement type.
    Append(block, movement.pluginData);
    Put(block, entry + 4, movement.identifier);
    Put(block, entry + 8, static_cast<std::uint32_t>(data));
    // Covers the header, body, padding and plug-in data, but not the name, which lies before the
    // record.
    Put(block, entry + 12, static_cast<std::uint32_t>(block.size() - data));
  }
  return block;
}

std::vector<std::uint8_t> EncodeEditData(std::uint32_t version, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> block;
  // The size includes the 12 bytes of the head: 5 bytes of data give 17.
  Append(block, static_cast<std::uint32_t>(12 + data.size()));
  Append(block, std::uint32_t{0});
  Append(block, version);
  Append(block, data);
  return block;
}

// Offsets have three bases: the table at 4 counts from the bank, an effect's three offsets from
// its entry, and those of a parameter block from that block. Mixing them up would point readers
// into another effect.
std::vector<std::uint8_t> EncodeEffectBank(const std::vector<EffectSpec>& effects) {
  std::vector<std::uint8_t> bank(4 + effects.size() * 4, 0);
  Put(bank, 0, static_cast<std::uint32_t>(effects.size()));
  auto text = [](std::vector<std::uint8_t>& out, const std::string& value) {
    // One byte more than the length, to copy the terminating zero.
    AppendBytes(out, value.c_str(), value.size() + 1);
  };
  for (std::size_t i = 0; i < effects.size(); ++i) {
    const EffectSpec& effect = effects[i];
    const std::size_t entry = bank.size();
    Put(bank, 4 + i * 4, static_cast<std::uint32_t>(entry));
    // Name, source, parameter block, flags; then the texts and the block.
    bank.resize(entry + 16, 0);
    Put(bank, entry + 12, effect.flags);
    Put(bank, entry, static_cast<std::uint32_t>(bank.size() - entry));
    text(bank, effect.name);
    Put(bank, entry + 4, static_cast<std::uint32_t>(bank.size() - entry));
    text(bank, effect.source);
    const std::vector<std::uint8_t>& types = effect.parameterTypes;
    // The offset at entry + 8 stays 0 for an effect without parameters.
    if (types.empty()) continue;
    const std::size_t block = bank.size();
    Put(bank, entry + 8, static_cast<std::uint32_t>(block - entry));
    bank.resize(block + 12, 0);
    Put(bank, block, static_cast<std::uint32_t>(types.size()));
    Put(bank, block + 4, std::uint32_t{12});
    Append(bank, types);
    // The names start right after the types, without padding: three types put them at 15.
    Put(bank, block + 8, static_cast<std::uint32_t>(bank.size() - block));
    for (std::size_t p = 0; p < types.size(); ++p) {
      // Each type gets a name: three types with the one name "speed" give "speed", "p1" and "p2".
      // Names beyond the types are not written.
      if (p < effect.parameterNames.size()) {
        text(bank, effect.parameterNames[p]);
      } else {
        std::string name(1, 'p');
        name.append(std::to_string(p));
        text(bank, name);
      }
    }
  }
  return bank;
}

std::vector<std::uint8_t> EncodeDefinitions(const std::vector<DefinitionSpec>& definitions, StringWidth width,
                                            std::uint16_t keyedForm, const MaskedKey& key) {
  std::vector<std::uint8_t> bytes;
  Append(bytes, static_cast<std::uint32_t>(definitions.size()));
  for (const DefinitionSpec& definition : definitions) {
    // The header comes to 16 bytes, 2 + 2 + 2 + 2 + 4 + 4, with zeros in the fourth and last
    // fields.
    std::vector<std::uint8_t> header;
    Append(header, definition.handle);
    Append(header, definition.kind);
    Append(header, definition.flags);
    Append(header, std::uint16_t{0});
    Append(header, definition.inkEffect);
    Append(header, std::uint32_t{0});
    AppendChunk(bytes, kObjectHeaderChunk, header, keyedForm, key);
    AppendChunk(bytes, kObjectNameChunk, EncodeString(width, definition.name), keyedForm, key);
    if (definition.properties) AppendChunk(bytes, kObjectPropertiesChunk, *definition.properties, keyedForm, key);
    if (definition.effectRecord) {
      std::vector<std::uint8_t> record;
      for (std::uint32_t value : *definition.effectRecord) Append(record, value);
      // Stored in the plain form whatever keyedForm says, unlike the other chunks of the
      // definition.
      AppendChunk(bytes, kObjectEffectChunk, record, kPlainBody, key);
    }
    // Closes each definition with a bare header of size 0. The property and effect chunks are
    // optional, so the number of chunks before it varies.
    Append(bytes, player::ChunkHeader{player::kEndChunk, 0, 0});
  }
  return bytes;
}

}  // namespace qvx::tools
