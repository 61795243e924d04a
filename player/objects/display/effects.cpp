/*
 * Builds effect objects from the bank and applies stored parameter values to them. A record is a
 * view into its block, with its count cut to what the block holds; the bank entry at its index
 * then gives each value its type, and only values that both sides know are touched. Creation from
 * a record goes through CreateEffectFromBank first and then sets the parameters. DefinitionEffect
 * keeps its result in the definition, while the other creating functions hand a new object to the
 * caller.
 */
#include "objects/display/effects.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "objects/display/effect_bank.h"
#include "qvx/memory.h"
#include "qvx/text.h"
#include "runner/data/block_reader.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

struct BuiltInInk {
  const wchar_t* name;
  std::int32_t number;
};
constexpr BuiltInInk kBuiltInInks[] = {
    {L"Add", kInkAdd},   {L"Invert", kInkInvert}, {L"Sub", kInkSubtract}, {L"Mono", kInkMono},
    {L"Blend", kInkBlend}, {L"XOR", kInkXor},     {L"OR", kInkOr},        {L"AND", kInkAnd},
};

constexpr std::size_t kRecordHead = 8;
constexpr std::size_t kValueSize = 4;

// The effect object keeps 0, 1 or 3 per parameter.
std::vector<std::uint8_t> ObjectTypes(const EffectBankEntry& entry) {
  std::vector<std::uint8_t> types(static_cast<std::size_t>(entry.parameterCount));
  for (std::size_t i = 0; i < types.size(); ++i) {
    types[i] = static_cast<std::uint8_t>(EffectParameterTypeOf(entry.types[i]));
  }
  return types;
}

// A failed Initialize deletes the object again, so callers get either a ready effect or null.
CEffectEx* NewInitializedEffect(const char* source, std::int32_t number, std::int32_t count, const char* names,
                                const std::uint8_t* types) {
  CEffectEx* effect = NewEffect();
  if (!effect) return nullptr;
  if (!effect->Initialize(source, number, 0, count, names, types)) {
    DeleteEffect(effect);
    return nullptr;
  }
  return effect;
}

bool SameIgnoringCase(const wchar_t* a, const wchar_t* b) {
  // The invariant locale keeps matches independent of the user's language settings.
  return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a, -1, b, -1) == CSTR_EQUAL;
}

// Bank names are UTF-8; they are compared in their wide form.
std::wstring WideOf(const char* utf8) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (units <= 0) return {};
  // The count includes the ending zero, which the second call writes too and the resize drops:
  // "Add" needs 4 units and ends as 3.
  std::wstring text(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), units);
  text.resize(static_cast<std::size_t>(units - 1));
  return text;
}

// The record's values that the entry has parameters for.
std::uint32_t CommonValues(const StoredEffectRecord& record, const EffectBankEntry& entry) {
  // A record of 5 values for an entry with 3 parameters gives 3. The cast keeps the value because
  // the bank limits parameterCount to 0 through INT16_MAX.
  return std::min(record.count, static_cast<std::uint32_t>(entry.parameterCount));
}

}  // namespace

std::optional<StoredEffectRecord> ReadStoredEffectRecord(std::span<std::uint8_t> block) {
  BlockReader reader(block.data(), block.size());
  StoredEffectRecord record;
  record.index = reader.U32();
  const std::uint32_t count = reader.U32();
  if (!reader.ok()) return std::nullopt;
  // A block of 20 bytes has 12 left after the head, so a claimed count of 5 becomes 3.
  record.count = static_cast<std::uint32_t>(std::min<std::size_t>(count, reader.remaining() / kValueSize));
  // This points into the block itself, so the record must not outlive it, and writes through it
  // change the stored data.
  record.values = block.data() + kRecordHead;
  return record;
}

std::optional<StoredEffectRecord> DefinitionEffectRecord(const ObjectDefinition& definition) {
  if (!definition.effectRecord) return std::nullopt;
  return ReadStoredEffectRecord(
      {reinterpret_cast<std::uint8_t*>(definition.effectRecord), GetMemorySize(definition.effectRecord)});
}

CEffectEx* CreateEffectFromBank(const ApplicationRecord& application, std::uint32_t index) {
  const std::optional<EffectBankEntry> entry = EffectBank(application).Entry(index);
  if (!entry) return nullptr;
  const std::vector<std::uint8_t> types = ObjectTypes(*entry);
  CEffectEx* effect = NewInitializedEffect(entry->source, static_cast<std::int32_t>(index), entry->parameterCount,
                                           entry->parameterNames, types.empty() ? nullptr : types.data());
  // Only the low four flag bits are passed on, and nothing is set when they are all 0.
  if (effect && (entry->flags & 0xF)) effect->SetEffectIndex(static_cast<std::int32_t>(entry->flags & 0xF));
  return effect;
}

CEffectEx* CreateEffectWithParameters(const ApplicationRecord& application, const StoredEffectRecord& record,
                                      std::uint32_t coefficient) {
  const std::optional<EffectBankEntry> entry = EffectBank(application).Entry(record.index);
  if (!entry) return nullptr;
  CEffectEx* effect = CreateEffectFromBank(application, record.index);
  if (!effect) return nullptr;
  effect->SetRGBACoefficient(coefficient);
  const std::uint32_t count = CommonValues(record, *entry);
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto index = static_cast<std::int32_t>(i);
    const std::uint32_t value = Load<std::uint32_t>(record.values + i * kValueSize);
    switch (EffectParameterTypeOf(entry->types[i])) {
      case kEffectParameterFloat: {
        float f;
        // The stored bits are the float itself, so they are copied, not converted: 0x3F800000
        // becomes 1.0.
        std::memcpy(&f, &value, sizeof f);
        effect->SetParamFloat(index, f);
        break;
      }
      case kEffectParameterTexture:
        // The driver finds the texture's image in the application's bank.
        effect->SetParamInt(kEffectExtraValue,
                            static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(application.mediaApp)));
        // Only the stored image number is passed: 0x00070005 gives 5, whatever the current image
        // in the high half is.
        effect->SetParamTexture(index, static_cast<std::int32_t>(value & 0xFFFF));
        break;
      default:
        effect->SetParamInt(index, static_cast<std::int32_t>(value));
        break;
    }
  }
  return effect;
}

// Rebuilds the effect from what the source reports: the types come first because Initialize takes
// them, then the coefficient, then each value through the getter and setter of its type.
CEffectEx* CopyEffect(CEffectEx& source) {
  const std::int32_t count = source.GetParamCount();
  // A negative count leaves the list empty, and the loops over the parameters then do nothing.
  std::vector<std::uint8_t> types(static_cast<std::size_t>(std::max(count, 0)));
  for (std::int32_t i = 0; i < count; ++i) types[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(source.GetParamType(i));
  CEffectEx* copy = NewInitializedEffect(source.name, -1, count, source.parameterNames, types.empty() ? nullptr : types.data());
  if (!copy) return nullptr;
  copy->SetRGBACoefficient(source.GetRGBACoefficient());
  for (std::int32_t i = 0; i < count; ++i) {
    switch (source.GetParamType(i)) {
      case kEffectParameterFloat:
        copy->SetParamFloat(i, source.GetParamFloat(i));
        break;
      case kEffectParameterTexture:
        copy->SetParamTexture(i, source.GetParamTexture(i));
        copy->SetParamInt(kEffectExtraValue, source.GetParamInt(kEffectExtraValue));
        break;
      default:
        copy->SetParamInt(i, source.GetParamInt(i));
        break;
    }
  }
  return copy;
}

bool ResolveInkEffectName(const ApplicationRecord& application, const wchar_t* name, std::int32_t& number,
                          CEffectEx*& effect) {
  number = 0;
  effect = nullptr;
  if (!name || !*name) return true;
  // Built-in names are tried first, so a bank entry of the same name is not reached.
  for (const BuiltInInk& ink : kBuiltInInks) {
    if (SameIgnoringCase(name, ink.name)) {
      number = ink.number;
      return true;
    }
  }
  const EffectBank bank(application);
  if (bank.count() == 0) return false;
  for (std::uint32_t i = 0; i < bank.count(); ++i) {
    const std::optional<EffectBankEntry> entry = bank.Entry(i);
    // An entry that cannot be read is passed over, so the ones after it can still match.
    if (!entry || !SameIgnoringCase(WideOf(entry->name).c_str(), name)) continue;
    number = kInkEffectObject;
    effect = CreateEffectFromBank(application, i);
    // The name counts as known even if the object could not be made; number is then 13 and effect
    // null.
    return true;
  }
  return false;
}

std::int32_t EffectParameterIndex(CEffectEx& effect, const wchar_t* name) {
  if (!name) return -1;
  char* utf8 = WideToAnsi(name, CP_UTF8);
  if (!utf8) return -1;
  const std::int32_t index = effect.GetParamIndex(utf8);
  FreeConvertedString(utf8);
  return index;
}

void ForEachEffectImageParameter(const ApplicationRecord& application, const StoredEffectRecord& record,
                                 BankItemRoutine callback, Word value, Word user) {
  const std::optional<EffectBankEntry> entry = EffectBank(application).Entry(record.index);
  if (!entry) return;
  const std::uint32_t count = CommonValues(record, *entry);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The entry holds raw bank bytes, so they are compared with the bank's image type, not the
    // effect object's.
    if (entry->types[i] != kEffectBankImage) continue;
    // Windows runs little-endian, so the slot's first 16-bit word is the stored image number and
    // the second the current image.
    callback(reinterpret_cast<std::uint16_t*>(record.values + i * kValueSize), 0, value, user);
  }
}

void ResetEffectImageParameters(const ApplicationRecord& application, const StoredEffectRecord& record) {
  const std::optional<EffectBankEntry> entry = EffectBank(application).Entry(record.index);
  if (!entry) return;
  const std::uint32_t count = CommonValues(record, *entry);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (entry->types[i] != kEffectBankImage) continue;
    std::uint8_t* at = record.values + i * kValueSize;
    const std::uint32_t value = Load<std::uint32_t>(at);
    // The low half is copied to the high one: 0x00070005 becomes 0x00050005.
    Store<std::uint32_t>(at, (value & 0xFFFF) | (value << 16));
  }
}

CEffectEx* DefinitionEffect(const ApplicationRecord& application, ObjectDefinition& definition) {
  if (definition.effectObject) return static_cast<CEffectEx*>(definition.effectObject);
  const std::optional<StoredEffectRecord> record = DefinitionEffectRecord(definition);
  if (!record) return nullptr;
  // Despite its name, unread12 is read here, as the coefficient.
  CEffectEx* effect = CreateEffectWithParameters(application, *record, definition.stored.unread12);
  // A failure stores null, so the next call tries again.
  definition.effectObject = effect;
  return effect;
}

}  // namespace qvx::player
