// What the special object's expressions read of the program's command
// line: the part before the runtime's own source switches, and the value
// of a switch by its name.
#pragma once

#include <string_view>

namespace qvx::player {

// The line up to the runtime's source switches (the last /SF followed by a
// quote, shell/program_options.h), the whole line without them.
std::wstring_view CommandLineBeforeSourceSwitches(std::wstring_view line);

// The value of switch `name` in the arguments of `line` (the part before
// the source switches, program name included): with an empty name, the
// first argument (quoted with its quotes, or up to a blank); otherwise,
// at the first '/' or '-' outside quotes followed by the name (ignoring
// case), "empty" when a blank or the end follows it, the text between the
// quotes when a quote does, else the text up to the next blank. The empty
// string when nothing matches. The result lies in `line`, or is a literal.
std::wstring_view CommandLineSwitchValue(std::wstring_view line, std::wstring_view name);

}  // namespace qvx::player
