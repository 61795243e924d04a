// The cipher of application data chunks: RC4 keyed with bytes taken from
// the application's name, about line and authoring file path. The key is
// kept in memory in a masked form with a check byte, so that a key that was
// never built (all zero) deciphers nothing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvx::player {

// The ApplicationKey buffer of an application record.
inline constexpr std::size_t kApplicationKeySize = 256;
// Text stops going into the key at this many bytes; fewer are kept.
inline constexpr std::size_t kKeyTextLimit = 254;
inline constexpr std::size_t kKeyLengthLimit = 128;

// Values that the reader and the writers of application data must share.
// The seed and the multipliers shape only the masked key held in memory and
// its check byte, never the RC4 key itself.
struct ApplicationDataSettings {
  std::uint8_t cipherSeed;           // must not be 0
  std::uint8_t checkMultiplierOdd;   // while the mask's low bit is set
  std::uint8_t checkMultiplierEven;  // while it is clear
  std::uint8_t dataChecksumMask;     // XORed into the low byte of the data checksum
};
inline constexpr ApplicationDataSettings kApplicationDataSettings{0xA7, 3, 5, 0x5C};

// Appends text to a zero-terminated byte buffer of at least 255 bytes,
// never beyond kKeyTextLimit bytes: 8-bit text as it is; UTF-16 text as the
// low byte of each unit when not 0, then its high byte when the unit is 256
// or more. Null text appends nothing.
void AppendTextAsBytes(std::uint8_t* buffer, const char* text);
void AppendTextAsBytes(std::uint8_t* buffer, const wchar_t* text);

// Turns a kApplicationKeySize buffer filled by AppendTextAsBytes into the
// masked key: keeps kKeyLengthLimit bytes, masks them and their terminator
// and stores the check byte behind it.
void SealApplicationKey(std::uint8_t* key, std::uint8_t seed = kApplicationDataSettings.cipherSeed);

// Deciphers (and, the cipher being symmetric, enciphers) `length` bytes in
// place with a fresh cipher state. Returns 0 and leaves the buffer alone when
// the key's check byte does not match.
int DecipherChunkBuffer(std::uint8_t* buffer, std::size_t length, const std::uint8_t* key,
                        std::uint8_t seed = kApplicationDataSettings.cipherSeed);

// The XOR that an odd chunk id applies to the first enciphered byte.
inline std::uint8_t OddIdMask(std::uint16_t id) {
  return (id & 1) ? static_cast<std::uint8_t>((id >> 8) ^ (id & 0xFF)) : 0;
}

}  // namespace qvx::player
