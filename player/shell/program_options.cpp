/*
 * Fills the one shared set of options from the command line. The line is split at its last source
 * switch: the part from there on names files and may replace the program's stamp, and the part
 * before it holds the runtime switches. Both parts are walked alike, each parser returning a
 * position from which the next switch is sought, and a walk ends at the first text that does not
 * begin with a switch character. Helpers also find the program's own path and folder.
 */
#include "shell/program_options.h"

#include <windows.h>

#include "qvx/files.h"
#include "shell/exe_stamp.h"

namespace qvx::player {

namespace {

// Room for the arguments of the source part.
constexpr std::size_t kApplicationFileCapacity = 520;
constexpr std::size_t kSourceProgramCapacity = MAX_PATH;

bool IsSwitchStart(wchar_t c) { return c == L'-' || c == L'/'; }

// Only a to z are changed; accented letters stay as they are.
wchar_t Upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// Compares the characters after a switch's second one without regard to case.
bool LaterLettersAre(const wchar_t* p, std::wstring_view letters) {
  for (wchar_t letter : letters) {
    // The letters given must be capitals. A NUL in the text matches none of them, so the
    // comparison never reads past the end.
    if (Upper(*p++) != letter) return false;
  }
  return true;
}

const wchar_t* SkipBlanks(const wchar_t* p) {
  while (*p == L' ') ++p;
  return p;
}

// An argument the parser does not use: blanks, then a quoted text if one follows.
const wchar_t* SkipUnusedArgument(const wchar_t* p) {
  p = SkipBlanks(p);
  if (*p != L'"') return p;
  for (++p; *p && *p != L'"'; ++p) {
  }
  // Steps over the closing quote, or stays on the NUL when the quote is never closed.
  return *p ? p + 1 : p;
}

// From inside a switch to the next one: up to a blank, NUL or switch
// character, then past the blanks.
const wchar_t* NextSwitch(const wchar_t* p) {
  while (*p && *p != L' ' && !IsSwitchStart(*p)) ++p;
  // Stopping at a switch character lets switches follow each other without a blank: /DIB8/MAC is
  // read as two.
  return SkipBlanks(p);
}

std::uint16_t DepthModeDigit(wchar_t c) {
  switch (c) {
    case L'3':
    case L'4':
    case L'6':
    case L'7':
    case L'8':
      return static_cast<std::uint16_t>(c - L'0');
    default:
      return 0;
  }
}

// One runtime switch at p (p[1] is its letter). Returns where the search
// for the next switch starts.
const wchar_t* ParseRuntimeSwitch(const wchar_t* p, ProgramOptions& options) {
  // The caller has checked that p[1] is not NUL, so p[2] is at worst the terminator. It is
  // compared as typed, while the letters around it are compared without regard to case.
  const wchar_t second = p[2];
  switch (Upper(p[1])) {
    case L'D':
      if (second == L'3' && LaterLettersAre(p + 3, L"D")) {
        options.displayModeForced = true;
        // /D3D8 gives 0x90; /D3D followed by anything else gives 0x10.
        options.displayMode = p[4] == L'8' ? 0x90 : 0x10;
      } else if (second == L'I' && LaterLettersAre(p + 3, L"B")) {
        options.displayModeForced = true;
        // /DIB8 gives mode 8; a character that is not among the accepted digits gives 0.
        options.displayMode = DepthModeDigit(p[4]);
      } else if (second == L'E' && LaterLettersAre(p + 3, L"BUG")) {
        options.debug = true;
      }
      return p + 1;
    case L'M':
      if (second == L'I' && LaterLettersAre(p + 3, L"S")) {
        // Without a 0 or 1 the speed setting stays untouched.
        if (p[4] == L'0' || p[4] == L'1') {
          options.fixedSpeedOverridden = true;
          options.fixedSpeed = p[4] == L'1';
        }
      } else if (second == L'A' && LaterLettersAre(p + 3, L"C")) {
        options.keepRunningWhileMoved = true;
      }
      return p + 1;
    case L'N':
      if (second == L'O') {
        // A NUL here is ruled out before p[4] is read, which would lie beyond the text.
        const wchar_t third = Upper(p[3]);
        if (third == L'D') {
          if (LaterLettersAre(p + 4, L"S") && IsSwitchEnd(p[5])) options.noHardwareSound = true;
        } else if (third && IsSwitchEnd(p[4])) {
          if (third == L'F') options.ignoreApplicationDisplayMode = true;
          if (third == L'K') options.ignoreFullScreenResolution = true;
          if (third == L'C') options.imageBankOption = true;
          if (third == L'X') options.noCloseCommand = true;
        }
      }
      return p + 1;
    case L'R':
      // /R0 turns error reports off; any other /R turns them on.
      if (second == L'0') {
        options.reportFlags &= ~kReportErrors;
      } else {
        options.reportFlags |= kReportErrors;
      }
      return p + 1;
    case L'V':
      if (second == L'S' && LaterLettersAre(p + 3, L"YNC")) SetStampFlags(StampFlags() | kStampWaitForVerticalBlank);
      return p + 1;
    default:
      // An unknown switch takes its quoted argument with it, so a slash inside the quotes is not
      // mistaken for a new switch.
      return SkipUnusedArgument(p + 2);
  }
}

// "/SO": the stamp of the source program, read at byte n of its file.
void ReadStampOfSourceProgram(const ProgramOptions& options, std::uint32_t n) {
  // The file must have been named by an /SF earlier on the line.
  if (!options.sourceProgram) return;
  HANDLE file = OpenExistingFileW(options.sourceProgram->c_str(), 0);
  if (file == INVALID_HANDLE_VALUE) return;
  SeekFileFromStart(file, static_cast<std::int32_t>(n));
  ExeStampRecord stamp;
  if (ReadFileBytes(file, &stamp, sizeof stamp) == 0) {
    // Turns the offset into a position in the source file: a stamp read at byte 1000 with an
    // offset of sizeof stamp + 200 ends up with 1200. Zero stays zero, as it stands for no data.
    if (stamp.dataOffset != 0) stamp.dataOffset += n - sizeof stamp;
    OverwriteExeStamp(stamp);
  }
  CloseFileHandle(file);
}

const wchar_t* ReadDecimal(const wchar_t* p, std::uint32_t& value) {
  p = SkipBlanks(p);
  // Text without digits yields 0.
  value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) value = value * 10 + static_cast<std::uint32_t>(*p - L'0');
  return p;
}

const wchar_t* ParseSourceSwitch(const wchar_t* p, ProgramOptions& options) {
  wchar_t argument[kApplicationFileCapacity];
  const wchar_t letter = Upper(p[1]);
  if (letter == L'F') {
    const wchar_t* next = ReadSwitchArgument(p + 2, argument, kApplicationFileCapacity);
    // An empty argument keeps the file named before.
    if (argument[0]) options.applicationFile = argument;
    return next;
  }
  if (letter == L'S' && p[2] == L'F') {
    const wchar_t* next = ReadSwitchArgument(p + 3, argument, kSourceProgramCapacity);
    options.sourceProgram = argument;
    options.sourceProgramNamed = true;
    // The program's own folder, marked as not temporary so that the teardown does not remove it.
    options.extensionFolder = ProgramFolder();
    options.temporaryExtensionFolder = false;
    return next;
  }
  if (letter == L'S' && p[2] == L'O') {
    std::uint32_t n;
    const wchar_t* next = ReadDecimal(p + 3, n);
    ReadStampOfSourceProgram(options, n);
    return next;
  }
  return SkipUnusedArgument(p + 2);
}

}  // namespace

ProgramOptions& Options() {
  static ProgramOptions options;
  return options;
}

const wchar_t* SkipProgramName(const wchar_t* commandLine) {
  if (!commandLine) return L"";
  if (*commandLine == L'"') {
    const wchar_t* quote = wcschr(commandLine + 1, L'"');
    // An unclosed quote returns the whole line; otherwise the result may begin with a blank, which
    // ParseCommandLine skips.
    return quote ? quote + 1 : commandLine;
  }
  const wchar_t* blank = wcschr(commandLine, L' ');
  return blank ? blank + 1 : commandLine;
}

void ParseCommandLine(const wchar_t* tail) {
  ProgramOptions& options = Options();
  // Set before the early return, so errors are reported even with an empty command line.
  options.reportFlags = kReportErrors;
  if (!tail || !*tail) return;
  const std::wstring_view line(SkipBlanks(tail));
  const std::size_t source = FindSourceSwitch(line);
  // The view reaches to the NUL of the original line, so its tail can be read as an ordinary
  // string. Without a source switch this points at the NUL and parses nothing.
  ParseSourceSwitches(line.data() + source);
  // Copied to get a terminator of its own: of /R0 /SF "a.exe" only the first four characters
  // remain, and the loop cannot run into the source part.
  const std::wstring runtimePart(line.substr(0, source));
  for (const wchar_t* p = SkipBlanks(runtimePart.c_str()); IsSwitchStart(*p) && p[1];) {
    p = NextSwitch(ParseRuntimeSwitch(p, options));
  }
}

std::size_t FindSourceSwitch(std::wstring_view text) {
  constexpr std::size_t kLength = 5;  // slash, S, F, blank, quote
  // Searches backwards, so the last match wins. A text shorter than five characters never enters
  // the loop, which also keeps the subtraction from going below zero.
  for (std::size_t i = text.size(); i >= kLength; --i) {
    const wchar_t* p = text.data() + i - kLength;
    if (p[0] == L'/' && LaterLettersAre(p + 1, L"SF") && p[3] == L' ' && p[4] == L'"') return i - kLength;
  }
  return text.size();
}

void ParseSourceSwitches(const wchar_t* text) {
  if (!text) return;
  ProgramOptions& options = Options();
  for (const wchar_t* p = SkipBlanks(text); IsSwitchStart(*p) && p[1];) {
    p = NextSwitch(ParseSourceSwitch(p, options));
  }
}

const wchar_t* ReadSwitchArgument(const wchar_t* source, wchar_t* destination, std::size_t capacity) {
  const wchar_t* p = SkipBlanks(source);
  std::size_t n = 0;
  const auto keep = [&](wchar_t c) {
    // Leaves room for the NUL. Characters beyond the capacity are dropped but still passed over,
    // so the returned position is past the whole argument: a capacity of 4 keeps abc of abcdef.
    if (n + 1 < capacity) destination[n++] = c;
  };
  if (*p == L'"') {
    for (++p; *p && *p != L'"'; ++p) keep(*p);
    if (*p) ++p;
  } else {
    for (; !IsSwitchEnd(*p); ++p) keep(*p);
  }
  if (capacity) destination[n] = 0;
  return p;
}

std::wstring ProgramFileName() {
  wchar_t name[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, name, MAX_PATH);
  // A length equal to the buffer size means the path was cut off, and an empty name is returned
  // instead of a partial one; a failed call, length 0, also gives an empty name.
  return std::wstring(name, length < MAX_PATH ? length : 0);
}

std::wstring ProgramFolder() {
  std::wstring name = ProgramFileName();
  const std::size_t slash = name.rfind(L'\\');
  // Cuts before the last backslash, so callers add their own separator. A name without a backslash
  // gives an empty folder.
  name.resize(slash == std::wstring::npos ? 0 : slash);
  return name;
}

}  // namespace qvx::player
