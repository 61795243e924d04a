// The built-in palettes. The 236 colours between the static entries of the
// 256-colour palette are kept as the rows of hexadecimal colours they were
// designed as and decoded at compile time.
#include "palettes/default_palettes.h"

#include <array>
#include <cstddef>

namespace qvx::lib {

namespace {

// Red, green and blue as six hexadecimal digits, entries 10 to 245 in order.
// Spare entries hold (8,0,0), the library's stand-in for black.
constexpr char kBuiltInColorRows[] =
    "FFA700 D78700 B36B07 8B4F07 673707 432307 27002F 3B003F "  // 10-17
    "4F004F 630057 730057 83005B 970057 A7004F B70047 CB003B "  // 18-25
    "CF002F D3001F DB0013 DF0007 E30000 E71300 EF2300 F33300 "  // 26-33
    "F74300 FF5700 FF6300 FF6F00 FF7F00 FF8B00 FF9700 FFA300 "  // 34-41
    "FFAF00 FFBF00 FFCB00 FFD700 FFE300 FFEF00 FFFF01 EFFF00 "  // 42-49
    "DFFF00 CFFF00 BFFF00 AFFF00 9FFF00 8FFF00 7FFF00 6FFF00 "  // 50-57
    "5FFF00 4FFF00 3FFF00 2FFF00 1FFF00 0FFF00 01FF00 00F300 "  // 58-65
    "00E700 00DF00 00D300 00C700 00BF00 00B300 00A700 009B00 "  // 66-73
    "008F00 008300 007B00 006F00 006300 005B00 005300 005B07 "  // 74-81
    "00670B 007313 007B1F 008727 009337 009B43 00A753 00B363 "  // 82-89
    "00BB73 00C787 00D39F 00DFB3 00E7CB 00F3E3 01FFFF 00E7FB "  // 90-97
    "00D3F7 00BBF3 00A7EF 0093E7 007FE3 006FDF 005BDB 004BD7 "  // 98-105
    "0037D3 0027CF 0017CB 0007C7 0000C3 0F00BF 1B00BB 3300B3 "  // 106-113
    "4B00AB 5F00A3 6F009B 7F0093 8B0087 83006B 7B0053 8B0063 "  // 114-121
    "9B0073 AB0087 BB009B CB00B3 DB00CB EB00E3 FF01FF FF00F3 "  // 122-129
    "FF00E7 FF00DB FF00CF FF00C7 FF00BB FF00AF FF00A3 FF009B "  // 130-137
    "FF008F FF0083 FF0077 FF006B FF0063 FF0057 FF004B FF003F "  // 138-145
    "FF0037 FF002B FF001F FF0013 FF0007 FF0001 FEFEFE EFEFEF "  // 146-153
    "DFDFDF CFCFCF BFBFBF AFAFAF 9F9F9F 8F8F8F 7F7F7F 6F6F6F "  // 154-161
    "5F5F5F 4F4F4F 3F3F3F 2F2F2F 1F1F1F 0F0F0F 080000 FFF3E7 "  // 162-169
    "F7E3D3 EFD7BF E7C7AB DFBB9B D7AF8B CFA37B C7976B BF8B5F "  // 170-177
    "B77F4F AF7743 A76B37 9F632F 975723 8F4F1B 874713 080000 "  // 178-185
    "FB0000 EF0007 E3000F D70017 CF001B C30023 B70027 AB002B "  // 186-193
    "A3002F 97002F 8B0033 830033 770033 6B0033 5F002F 57002F "  // 194-201
    "0000BF 000097 000073 00005B 00003F 080000 FF003B FF1F63 "  // 202-209
    "FF438F FF639F FF87BF FFA7CF FFCBFF 874713 733B0F 63330B "  // 210-217
    "532B0B 432307 331B07 1F0F00 0F0700 080000 87C3D3 67ABBF "  // 218-225
    "4B9BAF 2F879B 1B738B 0B6377 005367 003F4F 002F3B FF01FF "  // 226-233
    "080000 080000 080000 080000 080000 080000 080000 080000 "  // 234-241
    "080000 080000 080000 080000";                              // 242-245

// The entries between the static ones: 246 - 10 = 236.
constexpr std::size_t kBuiltInColorCount = kStaticHighStart - kStaticLowEnd;

// Gives 0 to 15 for an upper-case hexadecimal digit and -1 for anything else, lower-case letters
// included, so IsColorAt rejects them.
constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The loop stops at the first character that is not a digit, the terminator included, so p[6] is
// read only after six good digits and the check never runs past the end of the string.
constexpr bool IsColorAt(const char* p) {
  for (int i = 0; i < 6; ++i) {
    if (HexValue(p[i]) < 0) return false;
  }
  return p[6] == ' ' || p[6] == '\0';
}

// Number of well-formed colours in the rows; a malformed row stops the count.
constexpr std::size_t CountRowColors() {
  std::size_t count = 0;
  for (std::size_t at = 0; kBuiltInColorRows[at] != '\0';) {
    if (!IsColorAt(kBuiltInColorRows + at)) return count;
    ++count;
    // Steps over six digits and the space, or over the digits alone after the last colour, which
    // lands on the terminator and ends the loop.
    at += kBuiltInColorRows[at + 6] == ' ' ? 7 : 6;
  }
  return count;
}
static_assert(CountRowColors() == kBuiltInColorCount, "the rows must hold 236 colours, six digits each");
// Each colour takes seven characters: 236 * 7 = 1652, made up of 1416 digits, 235 spaces and the
// terminator in place of a last space. DecodeRowColors relies on this fixed stride.
static_assert(sizeof(kBuiltInColorRows) == kBuiltInColorCount * 7, "one space between colours, none at the end");

constexpr std::array<PALETTEENTRY, kBuiltInColorCount> DecodeRowColors() {
  std::array<PALETTEENTRY, kBuiltInColorCount> colors{};
  for (std::size_t n = 0; n < kBuiltInColorCount; ++n) {
    const char* p = kBuiltInColorRows + n * 7;
    // Joins two digits into a byte: "A7" gives 10 * 16 + 7 = 167. The static_assert on
    // CountRowColors has already ruled out a -1 from HexValue.
    auto byte = [p](int i) { return static_cast<BYTE>(HexValue(p[i]) * 16 + HexValue(p[i + 1])); };
    // PC_NOCOLLAPSE asks Windows to give the colour an unused system palette entry, if one is
    // left, instead of matching it to an existing colour.
    colors[n] = PALETTEENTRY{byte(0), byte(2), byte(4), PC_NOCOLLAPSE};
  }
  return colors;
}

// Entries 0 to 9 of the 256-colour palette; their order is their index.
constexpr PALETTEENTRY kLowStatic[kStaticLowEnd] = {
    {0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0}};
// Entries 246 to 255, so the element at i - 246 belongs to palette entry i.
constexpr PALETTEENTRY kHighStatic[256 - kStaticHighStart] = {
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},   {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0}, {255, 255, 255, 0}};

// Fills all 256 entries in three runs that meet without a gap: 0 to 9, 10 to 245 and 246 to 255.
constexpr LogPaletteOf<256> BuildDefault256() {
  LogPaletteOf<256> palette{kPaletteVersion, 256, {}};
  const auto middle = DecodeRowColors();
  for (int i = 0; i < kStaticLowEnd; ++i) palette.entries[i] = kLowStatic[i];
  for (std::size_t i = 0; i < kBuiltInColorCount; ++i) palette.entries[kStaticLowEnd + i] = middle[i];
  for (int i = kStaticHighStart; i < 256; ++i) palette.entries[i] = kHighStatic[i - kStaticHighStart];
  return palette;
}

// A constant copy, kept apart from the changeable g_palette256 so that the assertions below can
// check it at compile time.
constexpr LogPaletteOf<256> kDefault256 = BuildDefault256();
// The first decoded colour, a grey from the middle and the last one: a slip in the order or the
// stride would show at one of them.
static_assert(kDefault256.entries[10].peRed == 0xFF && kDefault256.entries[10].peGreen == 0xA7);
static_assert(kDefault256.entries[152].peRed == 0xFE && kDefault256.entries[152].peBlue == 0xFE);
static_assert(kDefault256.entries[245].peRed == 8 && kDefault256.entries[245].peGreen == 0);

LogPaletteOf<2> g_palette2{kPaletteVersion, 2, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
LogPaletteOf<16> g_palette16{kPaletteVersion,
                             16,
                             {{0, 0, 0, 0},
                              {128, 0, 0, 0},
                              {0, 128, 0, 0},
                              {128, 128, 0, 0},
                              {0, 0, 128, 0},
                              {128, 0, 128, 0},
                              {0, 128, 128, 0},
                              {192, 192, 192, 0},
                              {128, 128, 128, 0},
                              {255, 0, 0, 0},
                              {0, 255, 0, 0},
                              {255, 255, 0, 0},
                              {0, 0, 255, 0},
                              {255, 0, 255, 0},
                              {0, 255, 255, 0},
                              {255, 255, 255, 0}}};
// Starts as the built-in colours but is changed in place: AdoptSystemPaletteEntries writes its
// static ends and CreateStaticPalette its middle.
LogPaletteOf<256> g_palette256 = kDefault256;

// AsLogPalette casts the struct to a LOGPALETTE, which works only while the entries start at the
// same offset in both.
static_assert(offsetof(LogPaletteOf<256>, entries) == offsetof(LOGPALETTE, palPalEntry));

}  // namespace

LogPaletteOf<256>& DefaultPalette256() { return g_palette256; }
LogPaletteOf<16>& DefaultPalette16() { return g_palette16; }

// The pointer leads to the process-wide palette itself, not to a copy, so a write through it is
// seen by every later user. Modes 2 and 5 share the 16-colour palette.
LOGPALETTE* DefaultPalette(std::int32_t mode) {
  switch (mode) {
    case 1:
      return g_palette2.AsLogPalette();
    case 2:
    case 5:
      return g_palette16.AsLogPalette();
    case 3:
      return g_palette256.AsLogPalette();
    default:
      return nullptr;
  }
}

std::uint32_t PaletteScreenColorCount(int rasterCaps, int bitsPerPixel, int planes) {
  if (!(rasterCaps & RC_PALETTE)) return 0;
  // Widened before multiplying so that the product cannot overflow an int. One plane of 8 bits
  // gives 1 << 8 = 256, and four planes of 1 bit give 16, the two counts AdoptSystemPaletteEntries
  // acts on.
  const std::int64_t bits = static_cast<std::int64_t>(bitsPerPixel) * planes;
  if (bits < 0 || bits >= 32) return 0;
  return std::uint32_t{1} << bits;
}

// Any count other than 16 or 256 changes nothing, including the 0 that PaletteScreenColorCount
// gives for a screen without a palette, and `system` is then not read.
void AdoptSystemPaletteEntries(std::uint32_t colorCount, const PALETTEENTRY* system) {
  auto take = [system](PALETTEENTRY* into, int i) { into[i] = PALETTEENTRY{system[i].peRed, system[i].peGreen, system[i].peBlue, 0}; };
  if (colorCount == 16) {
    for (int i = 0; i < 16; ++i) take(g_palette16.entries, i);
  } else if (colorCount == 256) {
    for (int i = 0; i < kStaticLowEnd; ++i) take(g_palette256.entries, i);
    // The high colours are read at their own indexes, so `system` must hold all 256 entries, not
    // just the 20 that are taken. Entries 10 to 245 keep their colours and their PC_NOCOLLAPSE
    // flag.
    for (int i = kStaticHighStart; i < 256; ++i) take(g_palette256.entries, i);
  }
}

}  // namespace qvx::lib
