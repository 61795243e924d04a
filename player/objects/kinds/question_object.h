// The question object (kind 4): on its first step it pauses the frame and
// runs a loop of its own over the play window, a grey box with the question
// and one button per answer, until an answer is clicked; then it raises the
// answer's events and goes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

struct PlayWindow;

namespace qvx::player {

// QuestionProperties: the entry count at 0x0C, the entries' offsets (from
// the block's start) from 0x10; entry 0 is the question.
inline constexpr std::size_t kQuestionCountAt = 0x0C;
inline constexpr std::size_t kQuestionOffsetsAt = 0x10;
// TextParagraph flags.
inline constexpr std::uint16_t kParagraphRightAnswer = 0x100;
inline constexpr std::uint16_t kParagraphWhiteCopy = 0x200;
// The loop's result: the answer's number, with this bit for a right one.
inline constexpr std::int32_t kRightAnswer = 0x8000;

// One entry as the definition stores it; `text` lies inside the block.
struct QuestionEntry {
  std::uint16_t font = 0;
  std::uint16_t flags = 0;
  COLORREF colour = 0;
  const wchar_t* text = L"";
};

// The number of entries whose every offset and text lies inside the
// object's definition block (0 when the block holds none, or any is out of
// it), and entry i of them.
std::uint32_t QuestionEntryCount(const ObjectHeader& object);
QuestionEntry QuestionEntryOf(const ObjectHeader& object, std::uint32_t index);

// The loop: 0 when nothing was chosen (a command of the main window ended
// it, or a surface, the device context or memory was missing).
std::int32_t RunQuestionLoop(ObjectHeader& object);

// The per-frame routine: asks, queues the answer's events, and puts the
// object in the destroy-later set. 0.
std::int32_t QVX_STDCALL AskQuestion(ObjectHeader* object);

// A raised (white top-left) or pressed (grey top-left) two-pixel edge on
// window surface 0.
void DrawBevel(PlayWindow* window, const RECT& rect, bool pressed);
void DrawAnswerButton(PlayWindow* window, const QuestionEntry& entry, const RECT& rect, COLORREF colour,
                      bool whiteCopy, HFONT font, bool pressed);

}  // namespace qvx::player
