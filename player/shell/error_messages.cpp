/*
 * Turns error numbers and message ids into texts from the string table and shows them in message
 * boxes. An error number may first be mapped to another string id; a message about a named file
 * goes through FormatWithName instead. The boxes open through SystemCalls(), and the show
 * functions return what the box returned.
 */
#include "shell/error_messages.h"

#include "qvx/errors.h"
#include "runner/cycle/platform.h"
#include "shell/program_state.h"
#include "shell/resource_ids.h"

namespace qvx::player {

namespace {

constexpr std::size_t kErrorTextLimit = 1023;
constexpr int kStringLimit = 256;
constexpr std::size_t kNamedTextLimit = 515;
constexpr int kFormatLimit = 128;

// Loads into a buffer of `limit` characters, then shrinks it to the length LoadStringW reports.
// That call counts the terminating null in its limit, so at most limit - 1 characters come back; a
// missing string gives an empty text.
std::wstring LoadProgramString(UINT id, int limit) {
  std::wstring text(static_cast<std::size_t>(limit), L'\0');
  const int length = LoadStringW(Globals().instance, id, text.data(), limit);
  text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return text;
}

// The library's read and open errors are the file error; so are the
// messages that name a file, which have no name here to put in.
UINT StringOfError(std::int32_t error) {
  switch (static_cast<std::uint32_t>(error)) {
    case LibErrorRead:
    case LibErrorEndOfFile:
    case LibErrorOpen:
    case IDS_CANNOT_FIND:
    case IDS_CANNOT_LOAD:
      return IDS_FILE_ERROR;
    default:
      return static_cast<UINT>(error);
  }
}

int ShowText(HWND owner, std::wstring text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return SystemCalls().messageBox(owner, text.c_str(), nullptr, MB_ICONINFORMATION);
}

int ShowNamedMessage(UINT id, const wchar_t* name) {
  const std::wstring text = FormatWithName(LoadProgramString(id, kFormatLimit), name, kNamedTextLimit);
  return ShowText(Globals().mainWindow, text, kNamedTextLimit);
}

}  // namespace

int ShowErrorMessage(HWND owner, std::int32_t error) {
  std::wstring text;
  // The name goes in front of the text, and ShowText cuts the joined string at its end, so a very
  // long name can push the text out.
  if (error == IDS_ERROR_OPENING_FILE && Program().fileBeingOpened) {
    text = Program().fileBeingOpened;
    text += L" : ";
  }
  text += LoadProgramString(StringOfError(error), kStringLimit);
  return ShowText(owner, std::move(text), kErrorTextLimit);
}

int ShowWarningMessage(HWND owner, unsigned id, const wchar_t* caption) {
  const std::wstring text = LoadProgramString(id, kStringLimit);
  return SystemCalls().messageBox(owner, text.c_str(), caption, MB_ICONWARNING | MB_OK);
}

int ShowCannotFindMessage(const wchar_t* name) { return ShowNamedMessage(IDS_CANNOT_FIND, name); }

int ShowCannotLoadMessage(const wchar_t* name) { return ShowNamedMessage(IDS_CANNOT_LOAD, name); }

std::wstring FormatWithName(const std::wstring& format, const wchar_t* name, std::size_t limit) {
  std::wstring text;
  bool named = false;
  // The limit is tested before each step, but a name goes in whole and can overshoot it; the
  // resize below trims that. With "x" as the name, "100%% %s %s" gives "100% x %s".
  for (std::size_t i = 0; i < format.size() && text.size() < limit; ++i) {
    if (format[i] == L'%' && i + 1 < format.size()) {
      if (format[i + 1] == L'%') {
        text += L'%';
        ++i;
        continue;
      }
      if (format[i + 1] == L's' && !named) {
        text += name ? name : L"";
        named = true;
        ++i;
        continue;
      }
    }
    text += format[i];
  }
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace qvx::player
