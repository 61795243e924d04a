/*
 * Reads and changes the font and text colour of objects on behalf of events. Font actions go
 * through ChangeFont, which reads the whole font, lets a callback alter one field and writes it
 * back, so the other fields survive. Style conditions go through KeepByFont, which tests the font
 * of each instance it is given. Expressions leave their answer in the event state's current value
 * through Put. Sizes are points in events but pixel heights in the font, converted at the screen's
 * resolution.
 */
#include "events/object_state/font_routines.h"

#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "events/common/common_actions.h"
#include "events/common/common_records.h"
#include "events/common/instance_walks.h"
#include "events/event_state.h"
#include "events/expressions/expression_evaluator.h"
#include "events/expressions/temporary_strings.h"
#include "events/expressions/value_conversions.h"
#include "events/object_state/object_fonts.h"
#include "events/selection/action_iterators.h"
#include "runner/header/run_header_state.h"

namespace qvx::player {

namespace {

constexpr LONG kBold = FW_BOLD;
constexpr LONG kNormal = FW_NORMAL;
// A condition counts a weight of 600 or more as bold, so semi-bold fonts pass too, although the
// action itself writes FW_BOLD (700) or FW_NORMAL (400).
constexpr LONG kBoldFrom = 600;
constexpr double kPointsPerInch = 72.0;

// The action's object, its font read, changed by `change` (which reads
// the parameters for this object) and written back, with the rectangle
// `change` may give.
template <typename Change>
void ChangeFont(RunHeader& header, std::byte* record, Change&& change) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  LOGFONTW font;
  GetObjectFont(*object, font);
  RECT area{};
  const bool resized = change(*object, font, area);
  // The rectangle is passed on only if the callback returned true; otherwise null tells
  // SetObjectFont that no new size was given.
  SetObjectFont(*object, font, resized ? &area : nullptr);
}

// Parameter 0 is evaluated inside the callback, once the action's object is known, and handed to
// the style function as an integer. Returning false leaves the object's size out of the change.
template <typename Style>
void SetStyle(RunHeader& header, std::byte* record, Style&& style) {
  ChangeFont(header, record, [&](ObjectHeader&, LOGFONTW& font, RECT&) {
    style(font, ParameterInteger(header, ActionParameter(record, 0)));
    return false;
  });
}

template <typename Test>
bool KeepByFont(RunHeader& header, std::byte* record, Test&& test) {
  // The font is read afresh for each instance tested, and the answer of the walk is returned as
  // the condition's own.
  return KeepMatchingInstances(header, record, [&](ObjectHeader& object) {
    LOGFONTW font;
    GetObjectFont(object, font);
    return test(font);
  });
}

void Put(RunHeader& header, RunValue value) { CurrentValue(header.state->events) = value; }

}  // namespace

// The result is negative because a LOGFONT height below zero asks for character height rather than
// cell height. Adding 0.5 before the cast rounds to the nearest pixel: 10 points at 96 dpi give
// 13.33, so -13.
std::int32_t FontHeightOfPoints(std::int32_t points, std::int32_t dpi) {
  return -static_cast<std::int32_t>(static_cast<double>(points) * dpi / kPointsPerInch + 0.5);
}
// The sign is dropped first, so cell and character heights both give positive points. A height of
// -13 at 96 dpi gives 9.75 and rounds back to 10.
std::int32_t PointsOfFontHeight(std::int32_t height, std::int32_t dpi) {
  return static_cast<std::int32_t>(std::abs(static_cast<double>(height)) * kPointsPerInch / dpi + 0.5);
}

void ActionSetFontName(RunHeader& header, std::byte* record) {
  ChangeFont(header, record, [&](ObjectHeader&, LOGFONTW& font, RECT&) {
    const wchar_t* name = ParameterText(header, ActionParameter(record, 0));
    // wcsncpy writes no terminator when the name fills the array, so the last place is set to zero
    // by hand and a longer name is cut to LF_FACESIZE - 1 characters. A shorter name is padded
    // with zeros, which clears the old one.
    wcsncpy(font.lfFaceName, name, LF_FACESIZE);
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return false;
  });
}

// With the resize flag the object grows or shrinks with the font: the
// ratio of the two heights' sizes, whatever their signs.
void ActionSetFontSize(RunHeader& header, std::byte* record) {
  ChangeFont(header, record, [&](ObjectHeader& object, LOGFONTW& font, RECT& area) {
    const std::int32_t points = ParameterInteger(header, ActionParameter(record, 0));
    const bool resize = ParameterInteger(header, ActionParameter(record, 1)) != 0;
    const std::int32_t height = FontHeightOfPoints(points, ScreenDpi());
    // The ratio needs the old height, so it is taken before lfHeight is overwritten. An old height
    // of 0 gives 1.0 instead of a division by zero. Going from -16 to -32 gives 2.0, and a 100 by
    // 20 object then asks for 200 by 40.
    const double ratio = font.lfHeight ? std::abs(static_cast<double>(height)) / std::abs(static_cast<double>(font.lfHeight)) : 1.0;
    font.lfHeight = height;
    if (!resize) return false;
    area = RECT{0, 0, static_cast<LONG>(object.width * ratio), static_cast<LONG>(object.height * ratio)};
    return true;
  });
}

void ActionSetBold(RunHeader& header, std::byte* record) {
  SetStyle(header, record, [](LOGFONTW& font, std::int32_t value) { font.lfWeight = value ? kBold : kNormal; });
}
void ActionSetItalic(RunHeader& header, std::byte* record) {
  SetStyle(header, record, [](LOGFONTW& font, std::int32_t value) { font.lfItalic = static_cast<BYTE>(value); });
}
void ActionSetUnderline(RunHeader& header, std::byte* record) {
  SetStyle(header, record, [](LOGFONTW& font, std::int32_t value) { font.lfUnderline = static_cast<BYTE>(value); });
}
void ActionSetStrikeOut(RunHeader& header, std::byte* record) {
  SetStyle(header, record, [](LOGFONTW& font, std::int32_t value) { font.lfStrikeOut = static_cast<BYTE>(value); });
}

// The colour is an expression (code 22) or the 32-bit colour the
// parameter holds.
void ActionSetTextColour(RunHeader& header, std::byte* record) {
  ObjectHeader* object = BeginObjectAction(header, record);
  if (!object) return;
  const std::byte* parameter = ActionParameter(record, 0);
  // Stays 0, which is black, when the parameter is neither an expression nor long enough to hold a
  // colour.
  std::int32_t colour = 0;
  if (parameter && ParameterCodeOf(parameter) == kParameterExpression) {
    colour = ParameterInteger(header, parameter);
  } else if (const std::byte* data = ParameterData(parameter, sizeof(std::int32_t))) {
    colour = Load<std::int32_t>(data);
  }
  SetObjectTextColour(*object, static_cast<COLORREF>(colour));
}

bool IsBold(RunHeader& header, std::byte* record) {
  // Compares with a threshold rather than with FW_BOLD, as weights between and above the named
  // ones occur.
  return KeepByFont(header, record, [](const LOGFONTW& font) { return font.lfWeight >= kBoldFrom; });
}
bool IsItalic(RunHeader& header, std::byte* record) {
  return KeepByFont(header, record, [](const LOGFONTW& font) { return font.lfItalic != 0; });
}
bool IsUnderlined(RunHeader& header, std::byte* record) {
  return KeepByFont(header, record, [](const LOGFONTW& font) { return font.lfUnderline != 0; });
}
bool IsStruckOut(RunHeader& header, std::byte* record) {
  return KeepByFont(header, record, [](const LOGFONTW& font) { return font.lfStrikeOut != 0; });
}

void ExpressionFontName(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  // Each expression still stores a value when the token has no object: an empty text here, 0 for
  // the size and the colour.
  if (!object) return Put(header, TextValue(kEmptyText));
  LOGFONTW font;
  GetObjectFont(*object, font);
  // The length is bounded by the array, so a face name that fills it without a terminator is not
  // read past its end.
  const std::wstring_view face(font.lfFaceName, wcsnlen(font.lfFaceName, LF_FACESIZE));
  Put(header, TextValue(NewTemporaryString(header.state->events, face)));
}

void ExpressionFontSize(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  if (!object) return Put(header, IntegerValue(0));
  LOGFONTW font;
  GetObjectFont(*object, font);
  Put(header, IntegerValue(PointsOfFontHeight(font.lfHeight, ScreenDpi())));
}

void ExpressionTextColour(RunHeader& header) {
  ObjectHeader* object = CurrentTokenObject(header);
  COLORREF colour = 0;
  if (object) GetObjectTextColour(*object, colour);
  Put(header, IntegerValue(static_cast<std::int32_t>(colour)));
}

}  // namespace qvx::player
