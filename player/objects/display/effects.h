// Effect objects of the application's effect bank: made from a bank entry
// alone, from a stored effect record (the entry with its parameter values),
// or as a copy of another; the names that ink-effect parameters may give;
// and the image parameters of stored records, whose numbers the banks
// convert and the display resets.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "qvx/application_record.h"
#include "qvx/edit_data_items.h"
#include "qvx/effect.h"
#include "qvx/object_definition.h"

namespace qvx::player {

// Ink effects by number.
inline constexpr std::int32_t kInkBlend = 1;
inline constexpr std::int32_t kInkInvert = 2;
inline constexpr std::int32_t kInkXor = 3;
inline constexpr std::int32_t kInkAnd = 4;
inline constexpr std::int32_t kInkOr = 5;
inline constexpr std::int32_t kInkAdd = 9;
inline constexpr std::int32_t kInkMono = 10;
inline constexpr std::int32_t kInkSubtract = 11;
inline constexpr std::int32_t kInkEffectObject = 13;

inline constexpr std::uint32_t kNoEffectIndex = 0xFFFFFFFF;

// A stored effect record in place: {u32 bank index, u32 count, count
// 32-bit values}, the values not aligned. An image value holds its stored
// image number in the low 16 bits and the current image in the high ones.
struct StoredEffectRecord {
  std::uint32_t index = kNoEffectIndex;
  std::uint32_t count = 0;   // only the values the block holds
  std::uint8_t* values = nullptr;
};
// Null when the block cannot hold the record's head.
std::optional<StoredEffectRecord> ReadStoredEffectRecord(std::span<std::uint8_t> block);
// A definition's own record, when it has one.
std::optional<StoredEffectRecord> DefinitionEffectRecord(const ObjectDefinition& definition);

// Null for an index out of the bank or an entry the bank cannot hold.
CEffectEx* CreateEffectFromBank(const ApplicationRecord& application, std::uint32_t index);
// The entry's effect with the record's values set by the entry's types
// (values beyond the entry's parameters are left out) and the coefficient.
CEffectEx* CreateEffectWithParameters(const ApplicationRecord& application, const StoredEffectRecord& record,
                                      std::uint32_t coefficient);
// Null when memory runs out.
CEffectEx* CopyEffect(CEffectEx& source);

// A name given for an ink effect: the built-in names, or an entry of the
// bank (13, with a new effect object the caller owns). False when neither
// knows the name; a null or empty name is effect 0.
bool ResolveInkEffectName(const ApplicationRecord& application, const wchar_t* name, std::int32_t& number,
                          CEffectEx*& effect);

// The index of the effect's parameter of that name, letter case ignored;
// -1 when it has none. The effect keeps its names in UTF-8.
std::int32_t EffectParameterIndex(CEffectEx& effect, const wchar_t* name);

// Calls `callback` (value slot, 0, value, user) for each image value of a
// record whose entry exists.
void ForEachEffectImageParameter(const ApplicationRecord& application, const StoredEffectRecord& record,
                                 BankItemRoutine callback, Word value, Word user);
// Each image value's current image becomes its stored one again.
void ResetEffectImageParameters(const ApplicationRecord& application, const StoredEffectRecord& record);

// The effect object of a definition that draws with ink effect 13, made
// from its record at the first use and kept in the definition; null
// without a record or when it cannot be made.
CEffectEx* DefinitionEffect(const ApplicationRecord& application, ObjectDefinition& definition);

}  // namespace qvx::player
