// The 32-byte stamp in the program's initialised data that the authoring
// tool patches when it appends application data to a copy of the program.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

namespace qvx::player {

struct ExeStampRecord {
  std::uint16_t marker;   // kExeStampMarker
  std::uint16_t zero;
  std::uint32_t marker2;  // kExeStampMarker2
  std::uint32_t unread8;
  std::uint32_t dataOffset;  // of the appended application data; 0 when none
  std::uint32_t unread16;
  std::uint32_t flags;
  std::uint32_t unread24[2];
};
QVX_ASSERT_SIZE(ExeStampRecord, 32);
QVX_ASSERT_OFFSET(ExeStampRecord, dataOffset, 12);
QVX_ASSERT_OFFSET(ExeStampRecord, flags, 20);

inline constexpr std::uint16_t kExeStampMarker = 0x7777;
inline constexpr std::uint32_t kExeStampMarker2 = 0x12478749;
// Presenting waits for the vertical blank.
inline constexpr std::uint32_t kStampWaitForVerticalBlank = 0x1;

// The stamp is written after the program is linked: it is read through
// volatile accesses so that no value the compiler saw is taken for it.
std::uint32_t StampedDataOffset();
void SetStampedDataOffset(std::uint32_t offset);
std::uint32_t StampFlags();
void SetStampFlags(std::uint32_t flags);
// Replaces the whole stamp (a stamp read from another program file).
void OverwriteExeStamp(const ExeStampRecord& stamp);

}  // namespace qvx::player
