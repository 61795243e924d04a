// Whole text files as extensions load and save them (host functions 117
// and 118): one wide string in, one file out, in one of seven encodings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvx::player {

// The byte-order mark that starts UTF-8 text.
inline constexpr std::uint8_t kUtf8Mark[] = {0xEF, 0xBB, 0xBF};

// Encoding codes as extensions pass them.
enum TextEncoding : std::int32_t {
  kTextEncodingDefault = -1,  // the application's: 0 for loading, its text-file default for saving
  kTextAnsi = 0,              // the system's ANSI code page
  kTextUtf8WithBom = 1,
  kTextUtf8 = 2,
  kTextUtf16WithBom = 3,  // little-endian
  kTextUtf16 = 4,
  kTextUtf16BigEndianWithBom = 5,
  kTextUtf16BigEndian = 6,
};

// The encoding a file's bytes are read in: a byte-order mark at the start
// decides whatever was asked for; without one, the codes that write a mark
// read as their unmarked forms.
std::int32_t EncodingOfBytes(const std::uint8_t* bytes, std::size_t size, std::int32_t asked);

// The bytes of a file holding `text` in an encoding of 0 to 6: the mark of
// the code, then the text without a terminator. False for another code or
// when the text cannot be converted.
bool EncodeText(const wchar_t* text, std::int32_t encoding, std::vector<std::uint8_t>& bytes);

// The file's bytes with three zero bytes behind them (FreeMemory), or null
// when it cannot be opened or read; `size` is the file's. `embedded` as below.
std::uint8_t* ReadWholeTextFile(const wchar_t* name, bool embedded, std::uint32_t& size);

// The file as one wide string (FreeMemory), or null. `embedded`: the file
// may be one embedded in the application (opened through the host's
// embedded-file routine).
wchar_t* LoadTextFile(const wchar_t* name, std::int32_t encoding, bool embedded);

// Writes the text as the whole file. A failed save leaves any file of that
// name as it was: the text is converted first, written beside it under a
// temporary name and then put in its place. 1 when written, else 0.
std::int32_t SaveTextFile(const wchar_t* name, const wchar_t* text, std::int32_t encoding);

}  // namespace qvx::player
