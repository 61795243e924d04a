// The rich-text kind's own actions (80 to 114) and expressions (80 to 111),
// in the calling form of extension routines: the generic object runners
// call entry n - 80 with the object and the evaluated parameters (actions),
// or with the word the expression services take (expressions). The kind has
// no conditions of its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/run_object_infos.h"

namespace qvx::player {

inline constexpr std::int32_t kRichTextFirstRoutine = 80;
inline constexpr std::size_t kRichTextActionCount = 35;      // 80 to 114
inline constexpr std::size_t kRichTextExpressionCount = 32;  // 80 to 111

extern const ActionRoutine kRichTextActionRoutines[kRichTextActionCount];
extern const ExpressionRoutine kRichTextExpressionRoutines[kRichTextExpressionCount];

// The routine of a number, null outside the table.
inline ActionRoutine RichTextAction(std::int32_t number) {
  const auto index = static_cast<std::size_t>(number - kRichTextFirstRoutine);
  return number >= kRichTextFirstRoutine && index < kRichTextActionCount ? kRichTextActionRoutines[index] : nullptr;
}
inline ExpressionRoutine RichTextExpression(std::int32_t number) {
  const auto index = static_cast<std::size_t>(number - kRichTextFirstRoutine);
  return number >= kRichTextFirstRoutine && index < kRichTextExpressionCount ? kRichTextExpressionRoutines[index]
                                                                             : nullptr;
}

}  // namespace qvx::player
