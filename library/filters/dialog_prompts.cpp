/*
 * Keeps one shared table of prompt calls, built on first use.
 */
#include "filters/dialog_prompts.h"

namespace qvx::lib {

DialogPromptCalls& DialogPrompts() {
  static DialogPromptCalls calls;
  return calls;
}

}  // namespace qvx::lib
