// Bodies of the exports that answer the same whatever their arguments: one
// body per answer and argument count, exported under every name that
// answers so (exports.tsv). The argument count matters on the release
// target, where each body removes its own arguments.
#include "qvx/abi.h"

using qvx::Word;

extern "C" {

Word QVX_STDCALL AnswerMinusTwo0() { return -2; }
Word QVX_STDCALL AnswerMinusOne2(Word, Word) { return -1; }
Word QVX_STDCALL AnswerMinusOne3(Word, Word, Word) { return -1; }
Word QVX_STDCALL AnswerZero0() { return 0; }
Word QVX_STDCALL AnswerZero1(Word) { return 0; }
Word QVX_STDCALL AnswerZero2(Word, Word) { return 0; }
Word QVX_STDCALL AnswerZero4(Word, Word, Word, Word) { return 0; }
Word QVX_STDCALL AnswerZero5(Word, Word, Word, Word, Word) { return 0; }
Word QVX_STDCALL AnswerOne3(Word, Word, Word) { return 1; }
Word QVX_STDCALL AnswerOne4(Word, Word, Word, Word) { return 1; }
Word QVX_STDCALL AnswerOne5(Word, Word, Word, Word, Word) { return 1; }
// What the text plug-ins tell the authoring tool about their text.
Word QVX_STDCALL AnswerTextCaps2(Word, Word) { return 0x30000; }

void QVX_STDCALL Nothing2(Word, Word) {}
void QVX_STDCALL Nothing3(Word, Word, Word) {}
void QVX_STDCALL Nothing4(Word, Word, Word, Word) {}
void QVX_STDCALL Nothing5(Word, Word, Word, Word, Word) {}
void QVX_STDCALL Nothing7(Word, Word, Word, Word, Word, Word, Word) {}

}  // extern "C"
