// The eleven Lumbrix plug-ins and what each tells the runtime about itself.
#pragma once

#include <cstdint>
#include <ostream>

namespace qvx::test {

// Expected values that the framework tests hold the plug-ins to, one table row per plug-in:
// plugins_test.cpp runs its tests once per row, and parameter_reads_test.cpp looks a row up by
// name to size and version its edit data.
struct LumbrixPlugin {
  const char* name;
  const char* code;  // in the export table
  std::uint32_t identifier;
  std::uint32_t objectFlags;
  std::uint16_t editDataSize;
  std::uint16_t editVersion;
  // Compared exactly where pointers take 4 bytes, and as a lower bound elsewhere.
  std::uint16_t runDataSize;  // on the release target
  std::int32_t handleResult;
  std::uint16_t actions;
  std::uint16_t conditions;
  std::uint16_t expressions;
};

// Names must stay unique and alphanumeric, because GoogleTest takes them as parameter names.
inline constexpr LumbrixPlugin kLumbrixPlugins[] = {
    {"LumbrixMA", "MA", 0x49524D41, 0x901, 1076, 2, 396, 1, 239, 19, 52},
    {"LumbrixPR", "PR", 0x49525052, 0x911, 176, 1, 1164, 2, 75, 13, 71},
    {"LumbrixCA", "CA", 0x49524341, 0x910, 136, 1, 1036, 0, 56, 12, 60},
    {"LumbrixST", "ST", 0x49525354, 0x911, 364, 1, 1088, 2, 52, 15, 48},
    {"LumbrixMO", "MO", 0x49524D4F, 0x901, 20, 1, 416, 0, 13, 4, 19},
    {"LumbrixLI", "LI", 0x49524C49, 0x901, 132, 1, 580, 1, 49, 11, 44},
    {"LumbrixBI", "BI", 0x49524249, 0x911, 116, 2, 848, 2, 42, 13, 40},
    {"LumbrixTX", "TX", 0x49525458, 0x10901, 156, 1, 556, 1, 37, 11, 35},
    {"LumbrixSK", "SK", 0x4952534B, 0x901, 84, 1, 444, 1, 43, 3, 10},
    {"LumbrixIM", "IM", 0x4952494D, 0xB11, 40, 1, 712, 2, 12, 2, 9},
    {"Lumbrix2T", "2T", 0x49523254, 0x10B11, 96, 1, 704, 1, 6, 1, 4},
};

// GoogleTest finds this when it prints a parameter, so failures show the name.
inline std::ostream& operator<<(std::ostream& out, const LumbrixPlugin& plugin) { return out << plugin.name; }

}  // namespace qvx::test
