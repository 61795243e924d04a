#include "runner/transitions/transition_calls.h"

namespace qvx::player {

#if defined(__i386__)
// The stack pointer is kept in a register the callee preserves and put back
// after the call, so that an export that removes its own arguments and one
// that leaves them both return here with the stack as it was.
TransitionObject* CallCreateTransition(transitions::CreateTransitionExport routine, Word reserved,
                                       std::uint32_t identifier, const void* parameters, std::uint32_t size) {
  const Word arguments[4] = {reserved, static_cast<Word>(identifier), reinterpret_cast<Word>(parameters),
                             static_cast<Word>(size)};
  TransitionObject* result;
  asm volatile(
      "movl %%esp, %%esi\n\t"
      "pushl 12(%2)\n\t"
      "pushl 8(%2)\n\t"
      "pushl 4(%2)\n\t"
      "pushl (%2)\n\t"
      "call *%1\n\t"
      "movl %%esi, %%esp\n\t"
      : "=a"(result)
      : "b"(routine), "D"(arguments)
      : "esi", "ecx", "edx", "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7");
  return result;
}
#else
TransitionObject* CallCreateTransition(transitions::CreateTransitionExport routine, Word reserved,
                                       std::uint32_t identifier, const void* parameters, std::uint32_t size) {
  return routine(reserved, identifier, parameters, size);
}
#endif

}  // namespace qvx::player
