// Trivial bodies shared by the default operations of the library's exported
// classes. One body serves every operation that does the same nothing with
// the same number of arguments, whatever its class, and it is exported under
// every ordinal such an operation carries. The argument count matters on i686,
// where a member function removes its own arguments from the stack; the
// result is a full word so that a pointer result is null on x86_64 too.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

#define QVX_SHARED_ARGS0 void* self
#define QVX_SHARED_ARGS1 QVX_SHARED_ARGS0, qvx::Word
#define QVX_SHARED_ARGS2 QVX_SHARED_ARGS1, qvx::Word
#define QVX_SHARED_ARGS3 QVX_SHARED_ARGS2, qvx::Word
#define QVX_SHARED_ARGS4 QVX_SHARED_ARGS3, qvx::Word
#define QVX_SHARED_ARGS6 QVX_SHARED_ARGS4, qvx::Word, qvx::Word
#define QVX_SHARED_ARGS10 QVX_SHARED_ARGS6, qvx::Word, qvx::Word, qvx::Word, qvx::Word
#define QVX_SHARED_ARGS11 QVX_SHARED_ARGS10, qvx::Word
#define QVX_SHARED_ARGS12 QVX_SHARED_ARGS11, qvx::Word
#define QVX_SHARED_ARGS13 QVX_SHARED_ARGS12, qvx::Word
#define QVX_SHARED_ARGS15 QVX_SHARED_ARGS13, qvx::Word, qvx::Word

extern "C" {

// Deletes any object of an exported class through slot 0 of its table (the
// deleting destructor, flag 1); nothing for null.
QVX_THISCALL void ReleaseObject(void* object);

QVX_THISCALL qvx::Word Shared_ReturnZero0(QVX_SHARED_ARGS0);
QVX_THISCALL qvx::Word Shared_ReturnZero1(QVX_SHARED_ARGS1);
QVX_THISCALL qvx::Word Shared_ReturnZero2(QVX_SHARED_ARGS2);
QVX_THISCALL qvx::Word Shared_ReturnZero3(QVX_SHARED_ARGS3);
QVX_THISCALL qvx::Word Shared_ReturnZero4(QVX_SHARED_ARGS4);
QVX_THISCALL qvx::Word Shared_ReturnZero6(QVX_SHARED_ARGS6);
QVX_THISCALL qvx::Word Shared_ReturnZero10(QVX_SHARED_ARGS10);
QVX_THISCALL qvx::Word Shared_ReturnZero11(QVX_SHARED_ARGS11);
QVX_THISCALL qvx::Word Shared_ReturnZero12(QVX_SHARED_ARGS12);
QVX_THISCALL qvx::Word Shared_ReturnZero13(QVX_SHARED_ARGS13);
QVX_THISCALL qvx::Word Shared_ReturnZero15(QVX_SHARED_ARGS15);
QVX_THISCALL qvx::Word Shared_ReturnOne0(QVX_SHARED_ARGS0);
QVX_THISCALL qvx::Word Shared_ReturnOne1(QVX_SHARED_ARGS1);
QVX_THISCALL qvx::Word Shared_ReturnMinusOne0(QVX_SHARED_ARGS0);
QVX_THISCALL void* Shared_ReturnThis0(QVX_SHARED_ARGS0);
QVX_THISCALL void Shared_Nothing0(QVX_SHARED_ARGS0);
QVX_THISCALL void Shared_Nothing1(QVX_SHARED_ARGS1);
QVX_THISCALL void Shared_Nothing2(QVX_SHARED_ARGS2);
QVX_THISCALL void Shared_Nothing3(QVX_SHARED_ARGS3);

}  // extern "C"
