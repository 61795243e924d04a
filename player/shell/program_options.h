// The program's command line: switches introduced by "/" or "-", whose
// first letter is matched without regard to case, the second exactly and
// later ones without regard to case; and the source part, from the last
// "/SF" with a quoted argument on, that names the application file, the
// program the application comes from and where its stamp lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qvx::player {

struct ProgramOptions {
  // "/D3D", "/D3D8", "/DIB<n>": the display mode replaces the application's.
  bool displayModeForced = false;
  // Low 4 bits a DepthMode; 0x10 a display driver; 0x80 prefer Direct3D 8.
  std::uint16_t displayMode = 0;
  bool debug = false;  // "/DEBUG"
  // "/MIS0", "/MIS1": replace the application's choice of fixed-speed timing.
  bool fixedSpeedOverridden = false;
  std::uint32_t fixedSpeed = 0;
  bool keepRunningWhileMoved = false;         // "/MAC"
  bool ignoreApplicationDisplayMode = false;  // "/NOF"
  bool ignoreFullScreenResolution = false;    // "/NOK"
  bool imageBankOption = false;               // "/NOC"
  bool noHardwareSound = false;               // "/NODS"
  bool noCloseCommand = false;                // "/NOX", or the application's header
  std::uint16_t reportFlags = 1;  // kReportErrors

  // Null: the data appended to the program.
  std::optional<std::wstring> applicationFile;
  std::optional<std::wstring> sourceProgram;
  bool sourceProgramNamed = false;  // by "/SF", not defaulted to the program itself
  std::optional<std::wstring> extensionFolder;
  bool temporaryExtensionFolder = false;  // removed at teardown
  std::wstring programFolder;            // without a trailing backslash
};

// Bit 0 of the report flags: failures are shown in message boxes.
inline constexpr std::uint16_t kReportErrors = 0x1;

ProgramOptions& Options();
inline bool ReportsErrors() { return Options().reportFlags & kReportErrors; }

// What follows the program's own name on a command line: after the closing
// quote of a quoted name, else after the first blank; the whole line when
// neither is found.
const wchar_t* SkipProgramName(const wchar_t* commandLine);

void ParseCommandLine(const wchar_t* tail);

// Where the source part starts: the last "/SF \"" (without regard to
// case), or the text's length.
std::size_t FindSourceSwitch(std::wstring_view text);

void ParseSourceSwitches(const wchar_t* text);

// Copies a switch argument (quoted, or up to the next blank) into a buffer
// of `capacity` characters, always terminated, cut when too long. Returns
// the position behind the argument (behind its closing quote).
const wchar_t* ReadSwitchArgument(const wchar_t* source, wchar_t* destination, std::size_t capacity);

inline bool IsSwitchEnd(wchar_t c) { return c == 0 || c == L' '; }

// The program's module file name, and its folder (cut at the last
// backslash; empty when there is none).
std::wstring ProgramFileName();
std::wstring ProgramFolder();

}  // namespace qvx::player
