/*
 * Writes the image, font, sound and music banks, each as a pair of chunks: the items one after
 * another, and a table of their offsets. AddBankChunks picks the encoder for each kind and passes
 * it to AddBank, which lays out the items and notes where each one starts. The encoders decide how
 * an item is compressed, which differs between sounds and the other kinds. The pixel functions
 * produce 24-bit pixel data for image items.
 */
#include "appdata/bank_chunks.h"

#include <algorithm>
#include <cstring>

#include "runner/data/chunk_ids.h"

namespace qvx::tools {

namespace {

using namespace player::chunks;

// u32 unpacked size, u32 packed length, the zlib stream.
std::vector<std::uint8_t> CompressedItem(const std::vector<std::uint8_t>& data) {
  // Images, fonts and music are packed whole, so the unpacked size includes the item's own header.
  const std::vector<std::uint8_t> packed = Compress(data);
  std::vector<std::uint8_t> bytes;
  Append(bytes, static_cast<std::uint32_t>(data.size()));
  Append(bytes, static_cast<std::uint32_t>(packed.size()));
  Append(bytes, packed);
  return bytes;
}

// The name without terminator in the data's width, and its characters.
std::vector<std::uint8_t> NameBytes(const std::wstring& name, StringWidth width) {
  std::vector<std::uint8_t> bytes = EncodeString(width, name);
  bytes.resize(bytes.size() - (width == StringWidth::Wide ? 2 : 1));
  return bytes;
}

// Six u32 fields, 24 bytes: the data size lies at 8, the flags at 12 and the name length at 20.
std::vector<std::uint8_t> SoundHeader(std::uint32_t dataSize, std::uint32_t flags, std::uint32_t nameLength) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t field : {0u, 0u, dataSize, flags, 0u, nameLength}) Append(bytes, field);
  return bytes;
}

template <typename Item, typename Encode>
void AddBank(ApplicationDataWriter& writer, int bank, const std::vector<std::optional<Item>>& items,
             bool shiftedOffsets, Encode&& encode) {
  // An empty list writes neither chunk; a list of missing items still writes both.
  if (items.empty()) return;
  // The body starts with the item count, so that no item lies at offset 0.
  std::vector<std::uint8_t> body;
  Append(body, static_cast<std::uint32_t>(items.size()));
  std::vector<std::uint8_t> offsets;
  for (const std::optional<Item>& item : items) {
    // A missing item keeps offset 0 and its place in the table, so the items after it keep their
    // index.
    std::uint32_t offset = 0;
    if (item) {
      // Taken before the item is appended, and counted from the start of the body. With a first
      // item of 20 bytes the offsets are 4 and 24, or 260 and 280 when shifted.
      offset = static_cast<std::uint32_t>(body.size()) + (shiftedOffsets ? 256 : 0);
      Append(body, encode(*item));
    }
    Append(offsets, offset);
  }
  // The same bank number is added to both base ids, which is what ties the two chunks together.
  // Both are written plain, whatever form the keyed chunks have.
  writer.AddChunk(static_cast<std::uint16_t>(kFirstBankChunk + bank), body);
  writer.AddChunk(static_cast<std::uint16_t>(kFirstBankOffsetsChunk + bank), offsets);
}

}  // namespace

std::vector<std::uint8_t> PatternPixels(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  // Rows are padded to an even number of bytes: 5 pixels take 15 bytes and are stored in 16, while
  // 4 pixels take 12 and need no padding.
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 1) & ~std::size_t{1};
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(height));
  // The arithmetic wraps in 32 bits, so a seed always gives the same pixels; seed 0 starts from 1.
  std::uint32_t state = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // Runs of equal bytes, as drawings have, so that the pixels compress.
    if (i % 24 == 0) state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after short periods. A
    // run of 24 bytes is 8 pixels and continues over row ends and padding.
    pixels[i] = static_cast<std::uint8_t>(state >> 24);
  }
  return pixels;
}

namespace {

// Must round as PatternPixels does, since both kinds of pixels end up in the same item format.
std::size_t RowBytes(std::int32_t width) { return (static_cast<std::size_t>(width) * 3 + 1) & ~std::size_t{1}; }

}  // namespace

std::vector<std::uint8_t> SolidPixels(std::int32_t width, std::int32_t height, COLORREF colour) {
  // The vector starts zeroed, and painting skips the padding byte of odd widths, so that byte
  // stays zero. Width and height must not be negative.
  std::vector<std::uint8_t> pixels(RowBytes(width) * static_cast<std::size_t>(height));
  PaintPixels(pixels, width, height, RECT{0, 0, width, height}, colour);
  return pixels;
}

// Rows top first, each pixel blue, green, red.
void PaintPixels(std::vector<std::uint8_t>& pixels, std::int32_t width, std::int32_t height, RECT area,
                 COLORREF colour) {
  const std::size_t rowBytes = RowBytes(width);
  // The area is clipped to the image, with right and bottom exclusive: columns -5 to 3 paint 0, 1
  // and 2. An area outside paints nothing. The vector must already hold all rows.
  for (std::int32_t y = std::max<std::int32_t>(area.top, 0); y < std::min<std::int32_t>(area.bottom, height); ++y) {
    for (std::int32_t x = std::max<std::int32_t>(area.left, 0); x < std::min<std::int32_t>(area.right, width); ++x) {
      std::uint8_t* pixel = pixels.data() + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) * 3;
      // A COLORREF keeps red in its low byte, so the channels are placed one by one: pure red is
      // stored as 0, 0, 255.
      pixel[0] = GetBValue(colour);
      pixel[1] = GetGValue(colour);
      pixel[2] = GetRValue(colour);
    }
  }
}

ImageItemSpec SolidImage(std::int16_t width, std::int16_t height, COLORREF colour, COLORREF transparent) {
  ImageItemSpec image;
  image.width = width;
  image.height = height;
  image.transparentColour = transparent;
  image.pixels = SolidPixels(width, height, colour);
  return image;
}

std::vector<std::uint8_t> EncodeImageItem(const ImageItemSpec& image, bool compressed) {
  // An item without pixels gets a pattern seeded by its transparent colour, so items of the same
  // size and colour come out identical.
  std::vector<std::uint8_t> pixels =
      image.pixels.empty() ? PatternPixels(image.width, image.height, image.transparentColour) : image.pixels;
  std::uint8_t flags = image.flags;
  // Flag 0x08 packs the pixels alone inside an otherwise plain item: a u32 unpacked size, then the
  // stream, with no packed length of its own.
  if (!compressed && (flags & 0x08)) {
    const std::vector<std::uint8_t> packed = Compress(pixels);
    std::vector<std::uint8_t> stored;
    Append(stored, static_cast<std::uint32_t>(pixels.size()));
    Append(stored, packed);
    pixels = std::move(stored);
  }
  // When the whole item is compressed its pixels stay unpacked inside, so the flag must not claim
  // otherwise.
  if (compressed) flags &= ~0x08;
  std::vector<std::uint8_t> bytes;
  Append(bytes, std::uint32_t{0});
  Append(bytes, std::uint32_t{0});
  // This is the stored size, prefix included: pixels packed to 40 bytes give 44.
  Append(bytes, static_cast<std::uint32_t>(pixels.size()));
  // Append writes as many bytes as the field's type has, so changing a type in ImageItemSpec
  // changes the format.
  Append(bytes, image.width);
  Append(bytes, image.height);
  Append(bytes, image.depthMode);
  Append(bytes, flags);
  Append(bytes, std::uint16_t{0});
  Append(bytes, image.hotSpotX);
  Append(bytes, image.hotSpotY);
  Append(bytes, image.actionPointX);
  Append(bytes, image.actionPointY);
  Append(bytes, image.transparentColour);
  Append(bytes, pixels);
  return compressed ? CompressedItem(bytes) : bytes;
}

namespace {

// A template because LOGFONTW and LOGFONTA are separate types that share these field names.
template <class Record>
void SetFontStyle(Record& record, const FontItemSpec& font) {
  record.lfWeight = font.weight;
  record.lfItalic = font.italic ? 1 : 0;
  record.lfUnderline = font.underline ? 1 : 0;
  record.lfStrikeOut = font.strikeOut ? 1 : 0;
}

}  // namespace

std::vector<std::uint8_t> EncodeFontItem(const FontItemSpec& font, StringWidth width, bool compressed) {
  // The font record starts at offset 12, after zero bytes.
  std::vector<std::uint8_t> bytes(12, 0);
  if (width == StringWidth::Wide) {
    LOGFONTW record{};
    record.lfHeight = font.height;
    SetFontStyle(record, font);
    // At most 31 characters go into the zeroed 32-character field, so a long face name is cut but
    // still terminated.
    wcsncpy(record.lfFaceName, font.face.c_str(), LF_FACESIZE - 1);
    Append(bytes, record);
  } else {
    LOGFONTA record{};
    record.lfHeight = font.height;
    SetFontStyle(record, font);
    const std::vector<std::uint8_t> face = EncodeString(StringWidth::Narrow, font.face);
    // The encoded face counts its terminator; the limit of 31 bytes leaves the last byte zero for
    // longer names.
    std::memcpy(record.lfFaceName, face.data(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    Append(bytes, record);
  }
  return compressed ? CompressedItem(bytes) : bytes;
}

// The name and the sound data form one block behind the header. A wide "hit" with 100 bytes of
// data gives a data size of 106 and a name length of 3.
std::vector<std::uint8_t> EncodeSoundItem(const SoundItemSpec& sound, StringWidth width, bool compressed) {
  std::vector<std::uint8_t> data = NameBytes(sound.name, width);
  Append(data, sound.data);
  const auto characters = static_cast<std::uint32_t>(sound.name.size());
  std::vector<std::uint8_t> bytes = SoundHeader(static_cast<std::uint32_t>(data.size()), sound.flags, characters);
  if (!compressed) {
    Append(bytes, data);
    return bytes;
  }
  // Only the block is packed; the header stays readable in front and already holds the unpacked
  // size, so just the packed length is added.
  const std::vector<std::uint8_t> packed = Compress(data);
  Append(bytes, static_cast<std::uint32_t>(packed.size()));
  Append(bytes, packed);
  return bytes;
}

// Laid out like an uncompressed sound with zero flags, but compressed together with its header:
// 106 bytes of name and data are packed as 130.
std::vector<std::uint8_t> EncodeMusicItem(const MusicItemSpec& music, StringWidth width, bool compressed) {
  std::vector<std::uint8_t> data = NameBytes(music.name, width);
  Append(data, music.data);
  std::vector<std::uint8_t> bytes =
      SoundHeader(static_cast<std::uint32_t>(data.size()), 0, static_cast<std::uint32_t>(music.name.size()));
  Append(bytes, data);
  return compressed ? CompressedItem(bytes) : bytes;
}

void AddBankChunks(ApplicationDataWriter& writer, const BankSpec& banks, bool shiftedOffsets) {
  // Taken from the writer so that names in the banks have the same width as the application's
  // other texts.
  const StringWidth width = writer.width();
  const bool compressed = banks.compressed;
  AddBank(writer, 0, banks.images, shiftedOffsets, [&](const ImageItemSpec& item) {
    return EncodeImageItem(item, compressed);
  });
  AddBank(writer, 1, banks.fonts, shiftedOffsets, [&](const FontItemSpec& item) {
    return EncodeFontItem(item, width, compressed);
  });
  AddBank(writer, 2, banks.sounds, shiftedOffsets, [&](const SoundItemSpec& item) {
    return EncodeSoundItem(item, width, compressed);
  });
  AddBank(writer, 3, banks.music, shiftedOffsets, [&](const MusicItemSpec& item) {
    return EncodeMusicItem(item, width, compressed);
  });
}

}  // namespace qvx::tools
