/*
 * Sizes a record from its definition's part flags, never below 578 bytes.
 */
#include "objects/kinds/builtin_kind_record.h"

namespace qvx::player {

std::int32_t BuiltinKindObjectSize(const std::uint8_t* properties) {
  return static_cast<std::int32_t>(BuiltinKindRecordBytes(ObjectFlagsOf(properties)));
}

}  // namespace qvx::player
