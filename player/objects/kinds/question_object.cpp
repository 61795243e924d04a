/*
 * Runs a question as a modal loop over the play window and turns the chosen answer into queued
 * events. AskQuestion pauses the frame and calls RunQuestionLoop, which makes the fonts, measures
 * the box and hands an Asking to AskUntilAnswered; that one draws and pumps messages by turns.
 * Entries are read anew from the definition's property block at each use, with their offsets
 * checked by BlockOf and ParagraphAt. Draw writes the answer rectangles that AnswerAt tests, so a
 * draw has to come before a click is looked up.
 */
#include "objects/kinds/question_object.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "events/evaluation/deferred_events.h"
#include "events/evaluation/event_evaluation.h"
#include "objects/display/frame_surfaces.h"
#include "objects/kinds/builtin_kind_record.h"
#include "objects/kinds/question_surfaces.h"
#include "objects/kinds/text_object.h"
#include "objects/object_instances.h"
#include "qvx/application_record.h"
#include "qvx/fonts.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "runner/data/unaligned.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "shell/current_application.h"
#include "shell/frame_run.h"
#include "shell/frame_wait.h"
#include "shell/menu_commands.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kShadow = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kLight = RGB(0xFF, 0xFF, 0xFF);
constexpr std::uint32_t kCentredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr std::uint32_t kLeftLine = DT_VCENTER | DT_SINGLELINE;
constexpr std::uint32_t kStopOnCommandAndButtons = kStopAfterCommand | kStopAfterLeftButtonDown | kStopAfterLeftButtonUp;
constexpr std::int32_t kNoAnswer = -1;

// Condition codes of kind 4 (number in the high half).
constexpr std::uint32_t QuestionCondition(std::int16_t number) {
  // As 16 bits -83 is 0xFFAD; shifted up and joined with kind 4 it gives 0xFFAD0004.
  return static_cast<std::uint32_t>(static_cast<std::uint16_t>(number)) << 16 | kKindQuestion;
}
constexpr std::uint32_t kAnsweredRight = QuestionCondition(-81);
constexpr std::uint32_t kAnsweredWrong = QuestionCondition(-82);
constexpr std::uint32_t kAnsweredNumber = QuestionCondition(-83);
static_assert(kAnsweredNumber == 0xFFAD0004u);

// The property block, its size, and the offset of the kind's data in it. A null bytes means there
// is no usable block, and callers test for it.
struct Block {
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  std::size_t kind = 0;
};

Block BlockOf(const ObjectHeader& object) {
  Block block;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(object.properties);
  if (!bytes) return block;
  const std::size_t size = GetMemorySize(bytes);
  if (size < kPropertyKindData + 2) return block;
  const std::size_t kind = Load<std::uint16_t>(bytes + kPropertyKindData);
  // At least 0x10 bytes must follow the kind's offset, so the entry count at 0x0C can be read
  // without another test and the room computed in QuestionEntryCount cannot wrap.
  if (kind == 0 || kind > size || size - kind < kQuestionOffsetsAt) return block;
  return {bytes, size, kind};
}

// The entry's paragraph offset from the block's start, when its head and
// its terminated text lie inside the block; else 0.
std::size_t ParagraphAt(const Block& block, std::uint32_t index) {
  const std::size_t slot = block.kind + kQuestionOffsetsAt + std::size_t{index} * 4;
  if (slot > block.size || block.size - slot < 4) return 0;
  // Entry offsets count from the kind's data: data at 0x40 and an entry offset of 0x18 give 0x58.
  // Where size_t has 32 bits the sum can wrap, but it is then below block.kind and is refused. A
  // valid result is never 0, since block.kind is not.
  const std::size_t offset = block.kind + Load<std::uint32_t>(block.bytes + slot);
  if (offset < block.kind || offset > block.size || block.size - offset < kParagraphText) return 0;
  // Looks for the terminator inside the block, so that later length and drawing calls on the text
  // cannot run past its end.
  for (std::size_t at = offset + kParagraphText; block.size - at >= sizeof(wchar_t); at += sizeof(wchar_t)) {
    if (Load<std::uint16_t>(block.bytes + at) == 0) return offset;
  }
  return 0;
}

// Width and height of a single line in the font.
SIZE TextSize(HDC dc, const wchar_t* text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
  return size;
}

// A font of the font bank; the stock system font (not to be deleted) when
// it cannot be made.
struct Font {
  HFONT handle = nullptr;
  bool owned = false;
  ~Font() {
    if (owned) DeleteObject(handle);
  }
};
// Fills the caller's Font in place: a copy of an owning Font would delete the same handle twice.
void MakeFont(Font& font, MediaApp* app, std::uint16_t index) {
  font.handle = app ? CreateBankFont(app, index) : nullptr;
  font.owned = font.handle != nullptr;
  if (!font.handle) font.handle = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Pixel measures shared by drawing and the answer rectangles; row is one button's height and gap
// the space between two buttons.
struct Layout {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t unit = 0;  // the answers' margin
  std::int32_t row = 0, gap = 0, questionHeight = 0;
  bool centred = true;
};

// Measures the buttons in the answer font, then the question in its own, and lets the wider of the
// two set the box's width. The device context is borrowed, so the font it came with is selected
// again once the texts are measured.
Layout Measure(ObjectHeader& object, HDC dc, HFONT answerFont, HFONT questionFont, std::uint32_t count) {
  const RunHeader& header = *object.runHeader;
  Layout layout;
  HGDIOBJ old = SelectObject(dc, answerFont);
  layout.unit = TextSize(dc, L"X").cx * 3 / 2;
  std::int32_t buttonWidth = 64;
  layout.row = 4;
  for (std::uint32_t i = 1; i < count; ++i) {
    const QuestionEntry answer = QuestionEntryOf(object, i);
    // An empty answer adds nothing to the measures but still takes a row in the height below.
    if (!answer.text[0]) continue;
    const SIZE size = TextSize(dc, answer.text);
    // With an X 8 pixels wide the unit is 12: an answer 100 wide needs a button of 100 + 24 + 4 =
    // 128, and the box around it 128 + 24 + 4 = 156.
    buttonWidth = std::max<std::int32_t>(buttonWidth, size.cx + 2 * layout.unit + 4);
    layout.row = std::max<std::int32_t>(layout.row, size.cy * 3 / 2);
  }
  // A row of 24 gives a gap of 6; the smallest row, 4, would give 1, so 2 is the floor.
  layout.gap = std::max(layout.row / 4, 2);
  layout.width = buttonWidth + 2 * layout.unit + 4;
  SelectObject(dc, questionFont);
  const QuestionEntry question = QuestionEntryOf(object, 0);
  const std::int32_t margin = TextSize(dc, L"X").cx * 3 / 2;
  const SIZE size = TextSize(dc, question.text);
  layout.questionHeight = size.cy * 3 / 2;
  const std::int32_t questionWidth = size.cx + 2 * margin + 4;
  layout.width = std::max(layout.width, questionWidth);
  SelectObject(dc, old);

  layout.x = object.x - header.displayOriginX;
  layout.y = object.y - header.displayOriginY;
  const ApplicationRecord* application = header.application;
  const std::int32_t windowWidth = application ? application->header.windowWidth : layout.width;
  const std::int32_t frameWidth = header.frame ? header.frame->width : layout.width;
  // A box that is too wide is cut around its own middle: 700 in a window of 640 moves x right by
  // 30 and becomes 640 wide.
  if (layout.width > windowWidth) {
    layout.x += (layout.width - windowWidth) / 2;
    layout.width = windowWidth;
  } else if (layout.width > frameWidth) {
    layout.x += (layout.width - frameWidth) / 2;
    layout.width = frameWidth;
  }
  // Uses the question's width before any cut. A question that does not fit is aligned left, so
  // that its beginning stays in view.
  layout.centred = questionWidth <= std::min(windowWidth, frameWidth);
  // Three answers with rows of 24, gaps of 6 and a question height of 24 give 3 * 30 + 24 + 6 + 5
  // = 125.
  layout.height = static_cast<std::int32_t>(count - 1) * (layout.row + layout.gap) + layout.questionHeight + layout.gap + 5;
  return layout;
}

void DrawEntryText(PlayWindow* window, HFONT font, RECT rect, const wchar_t* text, COLORREF colour, bool whiteCopy,
              std::uint32_t format) {
  // The light copy goes down first, two pixels right and down, so that the coloured text lies over
  // it.
  if (whiteCopy) {
    RECT copy = rect;
    OffsetRect(&copy, 2, 2);
    DrawWindowTextW(window, font, &copy, text, kLight, format);
  }
  DrawWindowTextW(window, font, &rect, text, colour, format);
}

// The loop's state between messages.
struct Asking {
  ObjectHeader& object;
  PlayWindow* window;
  const Layout& layout;
  HFONT answerFont;
  HFONT questionFont;
  std::uint32_t count;
  // One rectangle per entry, owned by RunQuestionLoop; element 0 belongs to the question and stays
  // empty.
  RECT* rects;
  std::int32_t pressed = kNoAnswer;
};

void Draw(Asking& asking, cSurfaceHandle& surface) {
  const Layout& box = asking.layout;
  const RECT whole{box.x, box.y, box.x + box.width, box.y + box.height};
  AddUpdateRect(asking.window, &whole);
  // The fill covers the whole box, so it has to come before the bevel, the texts and the buttons.
  surface.FillRect(box.x, box.y, box.width, box.height, kFace);
  DrawBevel(asking.window, whole, false);
  const QuestionEntry question = QuestionEntryOf(asking.object, 0);
  const RECT area{box.x + 2, box.y + 2, box.x + box.width - 2, box.y + box.questionHeight + 2};
  DrawEntryText(asking.window, asking.questionFont, area, question.text, question.colour,
           (question.flags & kParagraphWhiteCopy) != 0, box.centred ? kCentredLine : kLeftLine);
  const std::int32_t line = box.y + box.questionHeight + 2;
  // A grey line directly above a white one makes a groove between the question and the answers.
  surface.DrawLine(area.left, line, area.right, line, 1, kShadow);
  surface.DrawLine(area.left, line + 1, area.right, line + 1, 1, kLight);
  if (asking.count < 2) return;
  // The first answer's colour and white-copy flag serve for every button, as its font does; only
  // the text is taken from each answer itself.
  const QuestionEntry style = QuestionEntryOf(asking.object, 1);
  for (std::uint32_t i = 1; i < asking.count; ++i) {
    // With the box at y 100, a question height of 24, rows of 24 and gaps of 6, answer 1 starts at
    // 133 and answer 2 at 163.
    const std::int32_t top = box.y + box.questionHeight + box.gap + 3 + static_cast<std::int32_t>(i - 1) * (box.row + box.gap);
    RECT& rect = asking.rects[i];
    rect = RECT{box.x + box.unit + 2, top, box.x + box.width - box.unit - 2, top + box.row};
    DrawAnswerButton(asking.window, QuestionEntryOf(asking.object, i), rect, style.colour,
                     (style.flags & kParagraphWhiteCopy) != 0, asking.answerFont,
                     asking.pressed == static_cast<std::int32_t>(i));
  }
}

std::int32_t AnswerAt(const Asking& asking, LPARAM point) {
  // The halves are signed: while the mouse is captured the pointer can be left of or above the
  // window, and 0xFFFF must then read as -1 and not as 65535.
  const POINT at{static_cast<std::int16_t>(LOWORD(point)), static_cast<std::int16_t>(HIWORD(point))};
  for (std::uint32_t i = 1; i < asking.count; ++i) {
    if (PtInRect(&asking.rects[i], at)) return static_cast<std::int32_t>(i);
  }
  return kNoAnswer;
}

// The messages: a quit command of the main window ends it with nothing,
// a press and a release on the same answer choose it.
std::int32_t AskUntilAnswered(Asking& asking, QuestionSurfaces& surfaces, HWND captureWindow) {
  // The answer the button went down on. While it is kNoAnswer a release is ignored, so letting go
  // of a button pressed before the question appeared chooses nothing.
  std::int32_t candidate = kNoAnswer;
  for (;;) {
    // Each pass draws the box again, which is how a change of pressed becomes visible before the
    // next wait.
    if (cSurfaceHandle* target = surfaces.Begin()) {
      Draw(asking, *target);
      surfaces.End();
    }
    UpdatePlayWindow(asking.window);
    MSG message;
    for (;;) {
      PumpMessages(message, kStopOnCommandAndButtons);
      if (message.message == WM_COMMAND || message.message == WM_LBUTTONDOWN ||
          (message.message == WM_LBUTTONUP && candidate != kNoAnswer)) {
        break;
      }
      // With no message at hand the loop sleeps until one arrives instead of spinning.
      if (message.message == 0) WaitMessage();
    }
    if (message.message == WM_COMMAND) {
      const WORD command = LOWORD(message.wParam);
      if (command == kCommandQuit || command == kCommandQuitToo) {
        // The command is posted again so that it is still in the queue once this loop has ended;
        // the result 0 raises no event.
        PostMessageW(Globals().mainWindow, WM_COMMAND, message.wParam, message.lParam);
        return 0;
      }
      continue;
    }
    if (message.message == WM_LBUTTONDOWN) {
      const std::int32_t answer = AnswerAt(asking, message.lParam);
      if (answer == kNoAnswer) continue;
      // With the capture a release outside the window is still reported, so the pressed button can
      // come up again.
      if (captureWindow) SetCapture(captureWindow);
      asking.pressed = candidate = answer;
      continue;
    }
    ReleaseCapture();
    asking.pressed = kNoAnswer;
    if (AnswerAt(asking, message.lParam) == candidate) {
      const QuestionEntry chosen = QuestionEntryOf(asking.object, static_cast<std::uint32_t>(candidate));
      // pressed is already cleared, so this last draw shows the chosen button raised before the
      // loop ends.
      if (cSurfaceHandle* target = surfaces.Begin()) {
        Draw(asking, *target);
        surfaces.End();
      }
      // A right answer 2 gives 0x8002, a wrong one plain 2.
      return candidate | ((chosen.flags & kParagraphRightAnswer) ? kRightAnswer : 0);
    }
    candidate = kNoAnswer;
  }
}

}  // namespace

std::uint32_t QuestionEntryCount(const ObjectHeader& object) {
  const Block block = BlockOf(object);
  if (!block.bytes) return 0;
  const std::uint32_t count = Load<std::uint32_t>(block.bytes + block.kind + kQuestionCountAt);
  // The offsets must fit the block before any is read.
  const std::size_t room = (block.size - block.kind - kQuestionOffsetsAt) / 4;
  // Bounds the loop by the block's real size, whatever count the data states: 40 bytes after the
  // head hold 10 offsets, so a count of 11 is refused.
  if (count > room) return 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // One bad entry voids the whole question, so each index below a non-zero count can be read.
    if (!ParagraphAt(block, i)) return 0;
  }
  return count;
}

// An entry that cannot be read comes back with its defaults, whose text is empty and not null, so
// callers may measure it unchecked. The text points into the property block and is valid only as
// long as that is.
QuestionEntry QuestionEntryOf(const ObjectHeader& object, std::uint32_t index) {
  QuestionEntry entry;
  const Block block = BlockOf(object);
  if (!block.bytes) return entry;
  const std::size_t offset = ParagraphAt(block, index);
  if (!offset) return entry;
  entry.font = Load<std::uint16_t>(block.bytes + offset);
  entry.flags = Load<std::uint16_t>(block.bytes + offset + 2);
  entry.colour = Load<std::uint32_t>(block.bytes + offset + 4);
  entry.text = reinterpret_cast<const wchar_t*>(block.bytes + offset + kParagraphText);
  return entry;
}

void DrawBevel(PlayWindow* window, const RECT& rect, bool pressed) {
  cSurfaceHandle* surface = GetWindowSurface(window, 0);
  if (!surface) return;
  const COLORREF topLeft = pressed ? kShadow : kLight;
  const COLORREF bottomRight = pressed ? kLight : kShadow;
  // The second pass lies one pixel inside the first. A RECT's right and bottom are exclusive:
  // edges 10 and 50 draw at 10 and 49, then at 11 and 48.
  for (std::int32_t i = 0; i < 2; ++i) {
    const std::int32_t left = rect.left + i, top = rect.top + i;
    const std::int32_t right = rect.right - 1 - i, bottom = rect.bottom - 1 - i;
    surface->DrawLine(left, top, right, top, 1, topLeft);
    surface->DrawLine(left, top, left, bottom, 1, topLeft);
    surface->DrawLine(left, bottom, right, bottom, 1, bottomRight);
    surface->DrawLine(right, top, right, bottom, 1, bottomRight);
  }
}

void DrawAnswerButton(PlayWindow* window, const QuestionEntry& entry, const RECT& rect, COLORREF colour,
                      bool whiteCopy, HFONT font, bool pressed) {
  if (cSurfaceHandle* surface = GetWindowSurface(window, 0)) {
    surface->FillRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, kFace);
  }
  DrawBevel(window, rect, pressed);
  // Pressed, the text's left and top move in by 2 more while right and bottom stay, so a centred
  // text shifts by 1 pixel.
  const std::int32_t shift = pressed ? 4 : 2;
  const RECT text{rect.left + shift, rect.top + shift, rect.right - 4, rect.bottom - 4};
  DrawEntryText(window, font, text, entry.text, colour, whiteCopy, kCentredLine);
}

std::int32_t RunQuestionLoop(ObjectHeader& object) {
  RunHeader& header = *object.runHeader;
  ApplicationRecord* application = header.application;
  PlayWindow* window = application ? application->framePlayWindow : nullptr;
  if (!window || !GetWindowSurface(window, 0)) return 0;
  QuestionSurfaces surfaces(header, window);
  if (!surfaces.ready()) return 0;
  const std::uint32_t count = QuestionEntryCount(object);
  if (count == 0) return 0;
  // n x 16 bytes, refused rather than wrapped.
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(RECT)) return 0;
  // Zeroed, because PtInRect finds no point in an empty rectangle: an answer not drawn yet cannot
  // be hit.
  std::unique_ptr<RECT[]> rects(new (std::nothrow) RECT[count]());
  if (!rects) return 0;
  HDC dc = GetPlayWindowDC(window);
  if (!dc) return 0;
  // Both fonts must last until the function returns, since each draw uses their handles.
  Font answerFont, questionFont;
  MediaApp* app = application->mediaApp;
  if (count > 1) {
    MakeFont(answerFont, app, QuestionEntryOf(object, 1).font);
  } else {
    // There is no entry 1 to take a font from; owned stays false, so the stock font is not
    // deleted.
    answerFont.handle = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  }
  MakeFont(questionFont, app, QuestionEntryOf(object, 0).font);
  const Layout layout = Measure(object, dc, answerFont.handle, questionFont.handle, count);
  QuestionFields& fields = BuiltinKindFieldsOf<QuestionFields>(object);
  fields.displayWidth = layout.width;
  fields.displayHeight = layout.height;
  auto* saved = reinterpret_cast<SavedBackground*>(object.savedBackground);
  const bool software = !DisplayUsesDriver();
  // Without a driver the pixels under the box are saved before the first draw. The box's last
  // column and row are passed: x 20 and width 156 give 20 to 175.
  if (software) {
    SaveWindowBackground(window, saved, layout.x, layout.y, layout.x + layout.width - 1,
                         layout.y + layout.height - 1);
  }
  ReleasePlayWindowDC(window, dc);

  Asking asking{object, window, layout, answerFont.handle, questionFont.handle, count, rects.get()};
  const std::int32_t result = AskUntilAnswered(asking, surfaces, application->frameWindow);

  // Acts only with a driver, while the saved background is used only without one, so just one of
  // the two puts the picture back.
  surfaces.Restore();
  if (software) {
    RestoreWindowBackground(window, saved);
    FreeSavedBackground(saved);
  }
  UpdatePlayWindow(window);
  return result;
}

std::int32_t QVX_STDCALL AskQuestion(ObjectHeader* object) {
  RunHeader& header = *object->runHeader;
  ApplicationRecord* application = header.application;
  // A question without an entry has nothing to ask: it goes at once.
  if (QuestionEntryCount(*object) > 0 && application) {
    CurrentFrameRun().PauseRunningFrame(*application);
    const std::int32_t result = RunQuestionLoop(*object);
    CurrentFrameRun().ResumeRunningFrame(*application);
    // Tested after the frame has resumed. An answer is dropped when the run is still paused, and a
    // result of 0 queues nothing.
    if ((result & 0xFFFF) != 0 && header.state && header.state->pauseCount == 0) {
      // For 0x8002 this queues the number 2 first, then the right-answer event with the
      // definition's handle.
      QueueDeferredEvent(header, RaiseObjectEvent, kAnsweredNumber, static_cast<Word>(result & 0x7FFF), object, 0);
      QueueDeferredEvent(header, RaiseObjectEvent, (result & kRightAnswer) ? kAnsweredRight : kAnsweredWrong,
                         static_cast<Word>(object->definitionHandle), object, 0);
    }
  }
  const ScopedCurrentApplication current(application);
  // Reached whether or not an answer was given, so a question is asked once and then goes.
  MarkObjectForDestruction(header, object->number);
  return 0;
}

}  // namespace qvx::player
