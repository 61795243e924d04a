/*
 * Supplies constant-answer bodies that read none of their word arguments, and one function that
 * deletes an object through its own table without knowing its class.
 */
#include "surfaces/shared_bodies.h"

namespace {

// Slot 0 of every exported class's table: the deleting destructor.
using DeletingDestructorSlot = void*(QVX_THISCALL*)(void* self, std::uint32_t flags);

}  // namespace

extern "C" {

void ReleaseObject(void* object) {
  if (!object) return;
  // The object's first word must be its table pointer: one dereference gives the table, and
  // element 0 is the destructor.
  DeletingDestructorSlot destroy = (*static_cast<DeletingDestructorSlot**>(object))[0];
  // Bit 0 of the flags asks for the memory to be freed too, as
  // cSurfaceImplementation::DeletingDestructor does, so the pointer is dead afterwards.
  destroy(object, 1);
}

qvx::Word Shared_ReturnZero0(QVX_SHARED_ARGS0) { return 0; }
qvx::Word Shared_ReturnZero1(QVX_SHARED_ARGS1) { return 0; }
qvx::Word Shared_ReturnZero2(QVX_SHARED_ARGS2) { return 0; }
qvx::Word Shared_ReturnZero3(QVX_SHARED_ARGS3) { return 0; }
qvx::Word Shared_ReturnZero4(QVX_SHARED_ARGS4) { return 0; }
qvx::Word Shared_ReturnZero6(QVX_SHARED_ARGS6) { return 0; }
qvx::Word Shared_ReturnZero10(QVX_SHARED_ARGS10) { return 0; }
qvx::Word Shared_ReturnZero11(QVX_SHARED_ARGS11) { return 0; }
qvx::Word Shared_ReturnZero12(QVX_SHARED_ARGS12) { return 0; }
qvx::Word Shared_ReturnZero13(QVX_SHARED_ARGS13) { return 0; }
qvx::Word Shared_ReturnZero15(QVX_SHARED_ARGS15) { return 0; }
qvx::Word Shared_ReturnOne0(QVX_SHARED_ARGS0) { return 1; }
qvx::Word Shared_ReturnOne1(QVX_SHARED_ARGS1) { return 1; }
qvx::Word Shared_ReturnMinusOne0(QVX_SHARED_ARGS0) { return -1; }
void* Shared_ReturnThis0(QVX_SHARED_ARGS0) { return self; }
void Shared_Nothing0(QVX_SHARED_ARGS0) {}
void Shared_Nothing1(QVX_SHARED_ARGS1) {}
void Shared_Nothing2(QVX_SHARED_ARGS2) {}
void Shared_Nothing3(QVX_SHARED_ARGS3) {}

}  // extern "C"
