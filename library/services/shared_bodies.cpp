// The trivial member bodies named in qvx/shared_bodies.h. They are plain
// functions with the member calling convention, so that table slots of
// unrelated classes can name them; this file must not see those classes.
#include "qvx/shared_bodies.h"

extern "C" {

QVX_THISCALL qvx::Word SharedReturnZero(void*) QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
QVX_THISCALL qvx::Word SharedReturnZero1(void*, qvx::Word) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_1);
QVX_THISCALL void SharedNothing1(void*, qvx::Word) QVX_SYMBOL(QVX_BODY_NOTHING_1);
QVX_THISCALL qvx::Word SharedReturnMinusOne(void*) QVX_SYMBOL(QVX_BODY_RETURN_MINUS_ONE);

qvx::Word SharedReturnZero(void*) { return 0; }
qvx::Word SharedReturnZero1(void*, qvx::Word) { return 0; }
void SharedNothing1(void*, qvx::Word) {}
qvx::Word SharedReturnMinusOne(void*) { return -1; }

}

// The abstract slots of exported tables name the C++ runtime's pure-call
// handler only weakly: without one firm reference, which must come from a
// file that emits no table, the linker leaves those slots null, and a module
// that called one would jump to address 0 instead of stopping with a message.
extern "C" void __cxa_pure_virtual();
[[gnu::used]] static void (*const kPureCallHandler)() = __cxa_pure_virtual;
