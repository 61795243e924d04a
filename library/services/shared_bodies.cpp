// The trivial member bodies named in qvx/shared_bodies.h. They are plain
// functions with the member calling convention, so that table slots of
// unrelated classes can name them; this file must not see those classes.
#include "qvx/shared_bodies.h"

#include <cstdint>

extern "C" {

QVX_THISCALL qvx::Word SharedReturnZero(void*) QVX_SYMBOL(QVX_BODY_RETURN_ZERO);
QVX_THISCALL qvx::Word SharedReturnZero1(void*, qvx::Word) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_1);
QVX_THISCALL void SharedNothing1(void*, qvx::Word) QVX_SYMBOL(QVX_BODY_NOTHING_1);
QVX_THISCALL qvx::Word SharedReturnMinusOne(void*) QVX_SYMBOL(QVX_BODY_RETURN_MINUS_ONE);


#define QVX_WORDS2 qvx::Word, qvx::Word
#define QVX_WORDS3 QVX_WORDS2, qvx::Word
#define QVX_WORDS4 QVX_WORDS3, qvx::Word
#define QVX_WORDS5 QVX_WORDS4, qvx::Word
#define QVX_WORDS6 QVX_WORDS4, QVX_WORDS2
#define QVX_WORDS10 QVX_WORDS6, QVX_WORDS4
#define QVX_WORDS11 QVX_WORDS10, qvx::Word
#define QVX_WORDS12 QVX_WORDS11, qvx::Word
#define QVX_WORDS13 QVX_WORDS12, qvx::Word
#define QVX_WORDS15 QVX_WORDS13, QVX_WORDS2

QVX_THISCALL qvx::Word SharedReturnZero2(void*, QVX_WORDS2) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_2);
QVX_THISCALL qvx::Word SharedReturnZero3(void*, QVX_WORDS3) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_3);
QVX_THISCALL qvx::Word SharedReturnZero4(void*, QVX_WORDS4) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_4);
QVX_THISCALL qvx::Word SharedReturnZero5(void*, QVX_WORDS5) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_5);
QVX_THISCALL qvx::Word SharedReturnZero6(void*, QVX_WORDS6) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_6);
QVX_THISCALL qvx::Word SharedReturnZero10(void*, QVX_WORDS10) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_10);
QVX_THISCALL qvx::Word SharedReturnZero11(void*, QVX_WORDS11) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_11);
QVX_THISCALL qvx::Word SharedReturnZero12(void*, QVX_WORDS12) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_12);
QVX_THISCALL qvx::Word SharedReturnZero13(void*, QVX_WORDS13) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_13);
QVX_THISCALL qvx::Word SharedReturnZero15(void*, QVX_WORDS15) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_15);
QVX_THISCALL qvx::Word SharedReturnOne(void*) QVX_SYMBOL(QVX_BODY_RETURN_ONE);
QVX_THISCALL qvx::Word SharedReturnOne1(void*, qvx::Word) QVX_SYMBOL(QVX_BODY_RETURN_ONE_1);
QVX_THISCALL void* SharedReturnThis(void*) QVX_SYMBOL(QVX_BODY_RETURN_THIS);
QVX_THISCALL void SharedNothing(void*) QVX_SYMBOL(QVX_BODY_NOTHING);
QVX_THISCALL void SharedNothing2(void*, QVX_WORDS2) QVX_SYMBOL(QVX_BODY_NOTHING_2);
QVX_THISCALL void SharedNothing3(void*, QVX_WORDS3) QVX_SYMBOL(QVX_BODY_NOTHING_3);

qvx::Word SharedReturnZero(void*) { return 0; }
qvx::Word SharedReturnZero1(void*, qvx::Word) { return 0; }
void SharedNothing1(void*, qvx::Word) {}
qvx::Word SharedReturnMinusOne(void*) { return -1; }
qvx::Word SharedReturnZero2(void*, QVX_WORDS2) { return 0; }
qvx::Word SharedReturnZero3(void*, QVX_WORDS3) { return 0; }
qvx::Word SharedReturnZero4(void*, QVX_WORDS4) { return 0; }
qvx::Word SharedReturnZero5(void*, QVX_WORDS5) { return 0; }
qvx::Word SharedReturnZero6(void*, QVX_WORDS6) { return 0; }
qvx::Word SharedReturnZero10(void*, QVX_WORDS10) { return 0; }
qvx::Word SharedReturnZero11(void*, QVX_WORDS11) { return 0; }
qvx::Word SharedReturnZero12(void*, QVX_WORDS12) { return 0; }
qvx::Word SharedReturnZero13(void*, QVX_WORDS13) { return 0; }
qvx::Word SharedReturnZero15(void*, QVX_WORDS15) { return 0; }
qvx::Word SharedReturnOne(void*) { return 1; }
qvx::Word SharedReturnOne1(void*, qvx::Word) { return 1; }
void* SharedReturnThis(void* self) { return self; }
void SharedNothing(void*) {}
void SharedNothing2(void*, QVX_WORDS2) {}
void SharedNothing3(void*, QVX_WORDS3) {}

}

namespace qvx::lib {

// What every class with a release slot has in common: slot 0 is its
// deleting destructor.
class SlotZeroDeletes {
 public:
  virtual void* DeletingDestructor(std::uint32_t flags) = 0;

 protected:
  ~SlotZeroDeletes() = default;
};

}  // namespace qvx::lib

// A plain function rather than a member: callers by ordinal may pass null,
// which a member's body may assume never happens.
extern "C" QVX_THISCALL void ReleaseObject(qvx::lib::SlotZeroDeletes* object) QVX_SYMBOL(QVX_BODY_RELEASE_OBJECT);

void ReleaseObject(qvx::lib::SlotZeroDeletes* object) {
  if (object) object->DeletingDestructor(1);
}

// The abstract slots of exported tables name the C++ runtime's pure-call
// handler only weakly: without one firm reference, which must come from a
// file that emits no table, the linker leaves those slots null, and a module
// that called one would jump to address 0 instead of stopping with a message.
extern "C" void __cxa_pure_virtual();
[[gnu::used]] static void (*const kPureCallHandler)() = __cxa_pure_virtual;
