// Binary-contract vocabulary shared by the library, the runtime program and
// the plug-ins: calling conventions, the integer-or-pointer word, and layout
// assertions that pin the 32-bit records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Member functions exported as plain functions take the object in ECX on
// i686, as Windows compilers pass `this`; x86_64 has one convention.
#if defined(__i386__)
#define QVX_THISCALL __attribute__((thiscall))
#define QVX_STDCALL __attribute__((stdcall))
#define QVX_CDECL __attribute__((cdecl))
#else
#define QVX_THISCALL
#define QVX_STDCALL
#define QVX_CDECL
#endif

// Library exports are declared once and seen from both sides: the library
// defines them (exported by ordinal through its .def), everybody else imports.
#if defined(QVXS2_BUILDING)
#define QVXS2_API extern "C"
#else
#define QVXS2_API extern "C" __declspec(dllimport)
#endif

// Stdcall exports carry their own plain label (QVX_SYMBOL), so that the
// i686 "@N" decoration stays out of the ordinal table. Importers call them
// through the import library's thunk under that label: a dllimport
// reference would be decorated once more and find nothing.
#define QVXS2_LABELLED_API extern "C"

// Exports whose plain name would clash with a Win32 function are C++
// functions in namespace qvx with their own label (QVX_SYMBOL); they are
// imported through the import library's thunks, so no dllimport here.
#define QVXS2_QUALIFIED_API

namespace qvx {

// A 32-bit word on the release target that carries an integer or a pointer
// (trigger and ink parameters, extension arguments and results).
using Word = std::intptr_t;
using UWord = std::uintptr_t;

// Booleans that cross a boundary are 32-bit integers.
using Bool32 = std::int32_t;

}  // namespace qvx

// Records whose fields include pointers keep their order everywhere but have
// their exact 32-bit size and offsets only where the release compiler sees them.
#if defined(__i386__)
#define QVX_ASSERT_SIZE_I686(type, size) \
  static_assert(sizeof(type) == (size), #type " must be " #size " bytes on i686")
#define QVX_ASSERT_OFFSET_I686(type, field, offset) \
  static_assert(offsetof(type, field) == (offset), #type "::" #field " must be at " #offset " on i686")
#else
#define QVX_ASSERT_SIZE_I686(type, size) static_assert(true)
#define QVX_ASSERT_OFFSET_I686(type, field, offset) static_assert(true)
#endif

// Pointer-free records (file formats, event records) are the same on every target.
#define QVX_ASSERT_SIZE(type, size) \
  static_assert(sizeof(type) == (size), #type " must be " #size " bytes")
#define QVX_ASSERT_OFFSET(type, field, offset) \
  static_assert(offsetof(type, field) == (offset), #type "::" #field " must be at " #offset)

// The linker name of an exported member function or object: the ordinal
// table names exports by these plain labels, so a member keeps one name on
// both targets whatever its parameter types mangle to.
#define QVX_STRINGIFY_(x) #x
#define QVX_STRINGIFY(x) QVX_STRINGIFY_(x)
#define QVX_SYMBOL(name) __asm__(QVX_STRINGIFY(__USER_LABEL_PREFIX__) name)

// Exports a class's virtual table under `label`, pointing at slot 0 (the
// value stored in objects), not at the compiler's table head. Place it in the
// file that defines the class's first out-of-line virtual function, where the
// table is emitted; `mangled` is the class's mangled name (e.g. 10CInputFile).
#if defined(__i386__)
#define QVX_EXPORT_VTABLE(label, mangled) \
  __asm__(".globl _" #label "\n\t.set _" #label ", __ZTV" #mangled "+8")
#else
#define QVX_EXPORT_VTABLE(label, mangled) \
  __asm__(".globl " #label "\n\t.set " #label ", _ZTV" #mangled "+16")
#endif

// Inside the module that exports a table, code must not reference the
// exported label: the COFF assembler resolves references to that alias
// past slot 0. This declares the compiler's own table symbol instead, as an
// array whose element 2 is slot 0 (after the offset to top and the type
// information): `const void* const* slot0 = variable + 2;`.
#define QVX_DECLARE_TABLE_HEAD(variable, mangled) \
  extern "C" const void* const variable[] __asm__(QVX_STRINGIFY(__USER_LABEL_PREFIX__) "_ZTV" #mangled)

namespace qvx {
// Points an object's first word at slot 0 of a table declared by
// QVX_DECLARE_TABLE_HEAD: what a constructor called through a plain C entry
// does before anything can call the object.
inline void SetTableFromHead(void* object, const void* const* head) {
  const void* const* table = head + 2;
  std::memcpy(object, &table, sizeof table);
}
}  // namespace qvx
