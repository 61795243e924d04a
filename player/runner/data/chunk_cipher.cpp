/*
 * Builds, masks and uses the RC4 key of application data. Text is appended to a zero-terminated
 * buffer, SealApplicationKey then masks that buffer in place, once, and DecipherChunkBuffer
 * unmasks it into a local copy on each call, leaving the sealed buffer as it was. Sealing and
 * unmasking must step the mask and the check byte in the same order and from the same seed, or the
 * check bytes will not match.
 */
#include "runner/data/chunk_cipher.h"

#include <array>
#include <cstring>
#include <utility>

namespace qvx::player {

namespace {

// The mask repeats after eight steps, and a non-zero one never becomes 0: 0xA7 gives 0xD3, then
// 0xE9.
constexpr std::uint8_t RotateRight(std::uint8_t value) {
  return static_cast<std::uint8_t>((value >> 1) | (value << 7));
}

// The check byte's step for one stored byte under the mask that covers it.
std::uint8_t CheckStep(std::uint8_t check, std::uint8_t stored, std::uint8_t mask) {
  const std::uint8_t multiplier = (mask & 1) ? kApplicationDataSettings.checkMultiplierOdd
                                             : kApplicationDataSettings.checkMultiplierEven;
  return static_cast<std::uint8_t>(check + stored * multiplier);
}

struct PlainKey {
  std::array<std::uint8_t, kApplicationKeySize> bytes;
  std::size_t length;
};

// The key bytes in clear, or false when no terminator with a matching check
// byte behind it is found in the buffer.
bool UnmaskKey(const std::uint8_t* key, std::uint8_t seed, PlainKey& plain) {
  std::uint8_t mask = seed;
  std::uint8_t check = seed;
  // Stops one byte short of the end, so that the check byte at k + 1 is still inside the buffer.
  for (std::size_t k = 0; k + 1 < kApplicationKeySize; ++k) {
    mask = RotateRight(mask);
    check = CheckStep(check, key[k], mask);
    const std::uint8_t value = key[k] ^ mask;
    if (value == 0) {
      plain.length = k;
      return key[k + 1] == check;
    }
    plain.bytes[k] = value;
  }
  return false;
}

// RC4. An empty key schedules as a single zero byte.
void Rc4(const PlainKey& key, std::uint8_t* data, std::size_t length) {
  std::array<std::uint8_t, 256> s;
  for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  std::size_t k = 0;
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t keyByte = key.length ? key.bytes[k] : 0;
    if (++k >= key.length) k = 0;
    j = static_cast<std::uint8_t>(j + s[i] + keyByte);
    std::swap(s[i], s[j]);
  }
  std::uint8_t i = 0;
  j = 0;
  for (std::size_t n = 0; n < length; ++n) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    data[n] ^= s[static_cast<std::uint8_t>(s[i] + s[j])];
  }
}

void AppendByte(std::uint8_t* buffer, std::size_t& length, std::uint8_t value) {
  if (length < kKeyTextLimit) buffer[length++] = value;
}

}  // namespace

void AppendTextAsBytes(std::uint8_t* buffer, const char* text) {
  std::size_t length = strnlen(reinterpret_cast<const char*>(buffer), kKeyTextLimit);
  for (; text && *text && length < kKeyTextLimit; ++text) AppendByte(buffer, length, static_cast<std::uint8_t>(*text));
  buffer[length] = 0;
}

void AppendTextAsBytes(std::uint8_t* buffer, const wchar_t* text) {
  std::size_t length = strnlen(reinterpret_cast<const char*>(buffer), kKeyTextLimit);
  for (; text && *text && length < kKeyTextLimit; ++text) {
    const auto unit = static_cast<std::uint16_t>(*text);
    if (unit & 0xFF) AppendByte(buffer, length, static_cast<std::uint8_t>(unit));
    // At the limit a unit can be split: with 253 bytes in the buffer its low byte fits and
    // AppendByte drops its high byte.
    if (unit >= 0x100) AppendByte(buffer, length, static_cast<std::uint8_t>(unit >> 8));
  }
  buffer[length] = 0;
}

void SealApplicationKey(std::uint8_t* key, std::uint8_t seed) {
  // Clearing from index 128 on guarantees a terminator, so the loop ends by k = 128 and the check
  // byte lands at 129 at the latest.
  std::memset(key + kKeyLengthLimit, 0, kApplicationKeySize - kKeyLengthLimit);
  std::uint8_t mask = seed;
  std::uint8_t check = seed;
  for (std::size_t k = 0;; ++k) {
    mask = RotateRight(mask);
    // Tested before the XOR, which hides the zero. Under seed 0xA7 a key of the single byte 0x41
    // is stored as 0x92, 0xE9 and the check byte 0x18.
    const bool terminator = key[k] == 0;
    key[k] ^= mask;
    check = CheckStep(check, key[k], mask);
    if (terminator) {
      key[k + 1] = check;
      return;
    }
  }
}

int DecipherChunkBuffer(std::uint8_t* buffer, std::size_t length, const std::uint8_t* key, std::uint8_t seed) {
  PlainKey plain;
  if (!UnmaskKey(key, seed, plain)) return 0;
  Rc4(plain, buffer, length);
  return 1;
}

}  // namespace qvx::player
