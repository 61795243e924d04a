// Strings of applications stored with 8-bit text, made wide with the
// system's ANSI code page (or the one given). Results are heap blocks
// (FreeMemory).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx::player {

// A wide heap copy of 8-bit text in the code page (0: the system's ANSI
// one); null when memory runs out.
wchar_t* AnsiToHeapWide(std::string_view text, std::uint32_t codePage = 0);

// The wide form of 8-bit text.
std::wstring AnsiToWide(std::string_view text);

// Replaces a heap 8-bit string by its wide form; false (the string kept)
// when memory runs out. Null stays null.
bool ConvertStringToWide(void** string);

// Replaces a block {u32 count, count zero-terminated strings} of `size`
// bytes by {u32 count, count zero-terminated wide strings}; false, the
// block kept, when the count or a string reaches past the block or memory
// runs out.
bool ConvertStringListToWide(void** block, std::uint32_t size);

// True when a block {u32 count, count zero-terminated strings of
// `unitSize` bytes per unit} holds every string it counts.
bool StringListFits(const void* block, std::uint32_t size, std::size_t unitSize);

}  // namespace qvx::player
