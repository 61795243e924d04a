// The application's four banks as the authoring tool stores them: each
// bank chunk holding its items, then the offset table that points into it,
// in the plain or the compressed item layout.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"

namespace qvx::tools {

struct ImageItemSpec {
  std::int16_t width = 32;
  std::int16_t height = 32;
  std::uint8_t depthMode = 4;  // 24 bits
  std::uint8_t flags = 0;      // 0x08: the pixels are stored compressed (plain layout)
  std::int16_t hotSpotX = 0;
  std::int16_t hotSpotY = 0;
  std::int16_t actionPointX = 0;
  std::int16_t actionPointY = 0;
  std::uint32_t transparentColour = 0;
  std::vector<std::uint8_t> pixels;  // filled with a pattern of the right size when empty
};

struct FontItemSpec {
  std::wstring face = L"Arial";
  std::int32_t height = -12;
  std::int32_t weight = FW_NORMAL;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

struct SoundItemSpec {
  std::wstring name = L"sound";
  std::vector<std::uint8_t> data = std::vector<std::uint8_t>(64, 0x80);
  std::uint32_t flags = 0;  // 0x10 load at play, 0x20 stream from the file
};

// Music items use the same record as sounds: the name and the MIDI data.
using MusicItemSpec = SoundItemSpec;

// Absent items (nullopt) get offset 0.
struct BankSpec {
  std::vector<std::optional<ImageItemSpec>> images;
  std::vector<std::optional<FontItemSpec>> fonts;
  std::vector<std::optional<SoundItemSpec>> sounds;
  std::vector<std::optional<MusicItemSpec>> music;
  bool compressed = false;  // the layout the header's compressed-items flag selects
};

// The 32 x 32 24-bit pixels of a test image, different per seed.
std::vector<std::uint8_t> PatternPixels(std::int32_t width, std::int32_t height, std::uint32_t seed);
// 24-bit pixels of one colour, and a rectangle of them painted another
// (right and bottom exclusive, cut to the image).
std::vector<std::uint8_t> SolidPixels(std::int32_t width, std::int32_t height, COLORREF colour);
void PaintPixels(std::vector<std::uint8_t>& pixels, std::int32_t width, std::int32_t height, RECT area,
                 COLORREF colour);
// An image of one colour; its transparent colour is black unless given.
ImageItemSpec SolidImage(std::int16_t width, std::int16_t height, COLORREF colour, COLORREF transparent = 0);

// One item in its bank's layout.
std::vector<std::uint8_t> EncodeImageItem(const ImageItemSpec& image, bool compressed);
std::vector<std::uint8_t> EncodeFontItem(const FontItemSpec& font, StringWidth width, bool compressed);
std::vector<std::uint8_t> EncodeSoundItem(const SoundItemSpec& sound, StringWidth width, bool compressed);
std::vector<std::uint8_t> EncodeMusicItem(const MusicItemSpec& music, StringWidth width, bool compressed);

// Writes each bank that has items: its bank chunk, then its offsets chunk.
// `shiftedOffsets`: the stored offsets count 256 bytes on (builds above
// 283 with compressed items).
void AddBankChunks(ApplicationDataWriter& writer, const BankSpec& banks, bool shiftedOffsets);

}  // namespace qvx::tools
