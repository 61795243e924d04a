// What position files keep of a counter or a text object: the bytes that
// follow its parts (its kind's fields) and, for a text, its own text. The
// file is not trusted: only values that cannot lead anywhere are taken
// from it (never an address or a font of the bank).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "qvx/object_header.h"

namespace qvx::player {

// A text's own text is saved as a string of its own: the address its
// fields hold is written as 0 in the saved bytes.
void BlankSavedTextAddress(const ObjectHeader& object, std::uint8_t* bytes, std::size_t size);

// `bytes`: the saved bytes from the end of the object's parts.
void RestoreCounterState(ObjectHeader& object, const std::uint8_t* bytes, std::size_t size);
void RestoreTextState(ObjectHeader& object, const std::uint8_t* bytes, std::size_t size, std::wstring_view text);

}  // namespace qvx::player
