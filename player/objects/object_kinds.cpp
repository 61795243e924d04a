/*
 * Builds the table of built-in kind routines at compile time and hands out its entries by kind
 * number. Every pointer starts as null and the lambda fills in what a kind has, so callers must
 * test a pointer before calling it. Kind 2 gets a size and nothing else, and kinds 0 and 1 stay
 * empty.
 */
#include "objects/object_kinds.h"

#include <array>

#include "objects/kinds/builtin_kind_record.h"
#include "objects/kinds/counter_object.h"
#include "objects/kinds/text_object.h"
#include "objects/kinds/question_object.h"
#include "objects/kinds/sub_application_object.h"
#include "objects/object_layout.h"
#include "objects/rtf/rich_text_object.h"

namespace qvx::player {

namespace {

// An active object has every part and nothing of its own after them.
std::int32_t ActiveObjectSize(const std::uint8_t*) {
  // The properties are not read: the size is the end of the full layout, 752 bytes on a 32-bit x86
  // build.
  return static_cast<std::int32_t>(PartsLayoutOf(kAllObjectParts).end);
}

// The question kind makes its object without a step of its own, and has
// nothing to measure; neither has the rich-text kind.
std::int32_t CreateQuestionObject(ObjectHeader*, const std::uint8_t*, ObjectCreateParams*) { return 0; }
std::int32_t QVX_STDCALL MeasureNothing(ObjectHeader*) { return 0; }

constexpr std::array<KindRoutines, kBuiltInKinds> kKinds = [] {
  std::array<KindRoutines, kBuiltInKinds> kinds{};
  kinds[2].size = ActiveObjectSize;
  // Kind 8 is left out because it gets its own size routine below.
  for (const std::size_t kind : {3, 4, 5, 6, 7, 9}) kinds[kind].size = BuiltinKindObjectSize;
  kinds[3].create = CreateTextObject;
  kinds[3].handler = NoFrameHandler;
  kinds[3].display = DrawTextObject;
  kinds[3].destroy = DestroyTextObject;
  kinds[3].measure = MeasureTextObject;
  kinds[4].create = CreateQuestionObject;
  kinds[4].handler = AskQuestion;
  kinds[4].measure = MeasureNothing;
  // These three kinds differ in their handler alone, which is set after the loop.
  for (const std::size_t kind : {5, 6, 7}) {
    kinds[kind].create = CreateCounter;
    kinds[kind].display = DrawCounter;
    kinds[kind].destroy = DestroyCounter;
    kinds[kind].measure = MeasureCounter;
  }
  kinds[5].handler = FollowPlayerScore;
  kinds[6].handler = FollowPlayerLives;
  kinds[7].handler = NoFrameHandler;
  kinds[8].size = RichTextObjectSize;
  kinds[8].create = CreateRichTextObject;
  kinds[8].handler = RichTextFrameStep;
  kinds[8].display = DisplayRichTextObject;
  kinds[8].destroy = DestroyRichTextObject;
  kinds[8].measure = MeasureNothing;
  kinds[9].create = CreateSubApplicationObject;
  kinds[9].handler = SubApplicationFrameStep;
  kinds[9].display = StepSubApplication;
  kinds[9].destroy = DestroySubApplicationObject;
  kinds[9].measure = MeasureSubApplication;
  return kinds;
}();

}  // namespace

const KindRoutines* KindRoutinesOf(std::int32_t kind) {
  // The range test comes before the cast, so -1 gives null instead of a huge index; 9 is the last
  // valid kind. Kinds 0 and 1 still return an entry, though an empty one.
  return kind >= 0 && kind < kBuiltInKinds ? &kKinds[static_cast<std::size_t>(kind)] : nullptr;
}

}  // namespace qvx::player
