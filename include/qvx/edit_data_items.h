// Walking the bank items that an object definition's edit data names: the
// runtime hands an extension's EnumElts a routine that it calls with the
// address of each 16-bit item number inside the edit data, and which may
// rewrite the number in place (into the application's numbering).
#pragma once

#include <cstdint>

#include "qvx/abi.h"

namespace qvx {

// Item kinds.
inline constexpr std::int32_t kBankItemImage = 0;

// (address of the item number, item kind, the two values of the runtime's
// call) -> 0 on success. The callee removes the arguments.
using BankItemRoutine = Word(QVX_STDCALL*)(std::uint16_t* number, std::int32_t kind, Word user1, Word user2);

}  // namespace qvx
