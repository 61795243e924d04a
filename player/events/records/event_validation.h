// The check a frame's events pass before anything walks them: sizes,
// counts and offsets are the file's, so the buffer as it will be kept
// (strings already UTF-16) is accepted only when every walker and every
// reader of the layouts below stays inside it. On top of the chain's
// structure (events/records/checked_walk.h):
// - parameters are as long as the layouts the engine reads in place
//   (samples and musics 136 bytes, programs 742, group definitions 204,
//   file names 524, texts of code 57 70, counters 12, comparisons of code
//   42 14, positions 26, group references 8, heads included); readers of
//   longer layouts check their own;
// - the strings of those layouts end inside their field, the strings of
//   codes 10 and 64 inside their parameter;
// - token streams end with the end token inside their parameter, every
//   token is at least its 6-byte head (an object's 10 bytes) and lies
//   inside the parameter, string constants end inside their token, and
//   parentheses nest less than kTokenNestingLimit deep (openings not yet
//   closed by a closing parenthesis);
// - a group reference (code 39) aims at the header of a group whose first
//   condition starts a nested group (special condition -10).
#pragma once

#include <cstddef>
#include <span>

namespace qvx::player {

bool ValidateEvents(std::span<const std::byte> buffer);

// Whether the token stream from `tokens` to `end` passes the rules above.
bool ValidateTokenStream(const std::byte* tokens, const std::byte* end);

}  // namespace qvx::player
