// The image bank's run coding of pixel blocks: one stream of control bytes
// over a whole block (runs cross row ends) in units of 1, 2 or 3 bytes.
//
//   0            end of the stream
//   0x01..0x7F   repeat: one unit follows, standing for that many copies
//   0x81..0xFF   literal: (c & 0x7F) units follow as they are
//   0x80         a literal of no units (never written; read as nothing)
//
// Callers hand images over and take them out in this form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace qvx::lib {

// Coding flags: the unit is 3 bytes with 4, else 2 bytes with 2, else 1
// byte with 1; 0 without any of them.
std::uint32_t RunCodingUnit(std::uint32_t codingFlags);

// Codes `count` bytes (a remainder short of a whole unit is not coded);
// returns the bytes written, the end byte included. With no coding flag
// only the end byte is written.
std::size_t EncodeImageRuns(std::uint8_t* out, const std::uint8_t* block, std::size_t count,
                            std::uint32_t codingFlags);
// What EncodeImageRuns would write, the end byte included.
std::size_t MeasureImageRuns(const std::uint8_t* block, std::size_t count, std::uint32_t codingFlags);

// Expands a stream into `out` until its end byte; the bytes written. A
// stream that runs past `streamSize` bytes before its end, or would write
// past `outSize` bytes, is refused whole (nothing said about what was
// written). With no coding flag nothing is read or written: 0.
std::optional<std::size_t> DecodeImageRuns(std::uint8_t* out, std::size_t outSize, const std::uint8_t* stream,
                                           std::size_t streamSize, std::uint32_t codingFlags);

// The longest stream a coder may write for `count` bytes: every unit its
// own control byte, and the end byte. Callers that cannot tell how long a
// stream is read no further than this.
std::size_t LongestImageRuns(std::size_t count, std::uint32_t codingFlags);

}  // namespace qvx::lib
