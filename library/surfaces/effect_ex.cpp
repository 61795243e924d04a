// The effect parameter object. Parameters are read and written by index;
// an index outside the parameters is ignored (reads give 0), except the
// extra value, which the integer accessors reach at index -2. A parameter of
// an unknown type is kept but reads as 0 and is never written.
#include <cmath>
#include <cstring>
#include <new>

#include "qvx/effect.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_implementation.h"

// The second argument is the class name in the Itanium mangling, its length of nine and then the
// name, so it must change together with the class name.
QVX_EXPORT_VTABLE(CEffectEx_vtable, 9CEffectEx);

namespace {

using qvx::EffectParameter;

// Parameter values are stored as 32 raw bits, so a float is copied in and out bytewise; 1.0f is
// kept as 0x3F800000.
float AsFloat(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::uint32_t FloatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// Truncation toward zero; a value without an integer form (NaN, or beyond
// the 32-bit range) gives 0x80000000, as the processor's conversion does.
std::int32_t Truncated(float f) {
  // NaN fails both comparisons and so takes the INT32_MIN path. The lower bound is the next float
  // below -2147483648, which lets that value itself through; the upper bound is 2 to the 31st, the
  // first value too large.
  if (!(f > -2147483904.0f && f < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(f);
}

bool IsIntegerType(std::int32_t type) {
  return type == qvx::kEffectParameterInteger || type == qvx::kEffectParameterInteger2;
}

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (FoldCase(*a) != FoldCase(*b)) return false;
  }
  // The loop stops at the first terminator, so the strings match only if both end there: "blur"
  // against "blurX" compares a zero with X and fails.
  return *a == *b;
}

// The pointer leads into the effect's own array and is good only until FreeParameters runs. Index
// -2 is refused here like any other negative one.
EffectParameter* ParameterAt(CEffectEx& effect, std::int32_t index) {
  if (index < 0 || index >= effect.parameterCount || !effect.parameters) return nullptr;
  return &effect.parameters[index];
}

// A driver that prepared the effect hears of every change of a parameter's value.
void NoticeChange(CEffectEx& effect, std::int32_t index) {
  if (effect.driverEffect && effect.preparingSurface) effect.preparingSurface->OnEffectParameterChanged(&effect, index);
}

// The names are not freed, since the effect only borrows them. With the count at 0, ParameterAt
// refuses every index.
void FreeParameters(CEffectEx& effect) {
  qvx::FreeBlock(effect.parameters);
  effect.parameterCount = 0;
}

}  // namespace

CEffectEx::CEffectEx()
    : rgbaCoefficient(0xFFFFFFFF),
      flags(0),
      name(nullptr),
      driverEffect(nullptr),
      effectIndex(0),
      parameterCount(0),
      parameterNames(nullptr),
      parameters(nullptr),
      preparingSurface(nullptr),
      effectNumber(0),
      extraValue(0) {}

// A surface recorded by Prepare is told even if it made no driver effect, so a pointer still set
// here must lead to a living surface.
CEffectEx::~CEffectEx() {
  FreeParameters(*this);
  if (preparingSurface) preparingSurface->ReleaseEffect(this);
}

// Bit 0 asks for the memory to be freed as well. FreeMemory takes the address of a pointer, hence
// the local copy of this.
void* CEffectEx::DeletingDestructor(std::uint32_t deleteFlags) {
  this->~CEffectEx();
  if (deleteFlags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

// The effect name and the name list are kept as pointers, so the caller's strings must outlive
// their use here. The type array is read only during the call and needs count entries.
qvx::Bool32 CEffectEx::Initialize(const char* effectName, std::int32_t number, std::uint32_t newFlags,
                                  std::int32_t count, const char* names, const std::uint8_t* types) {
  FreeParameters(*this);
  flags = newFlags;
  name = effectName;
  effectNumber = number;
  parameterNames = names;
  if (count == 0) return 1;
  // The count is kept in 16 bits; a count that does not fit, or an array
  // that cannot be had, leaves the effect without parameters.
  if (count < 0 || count > INT16_MAX || !qvx::AllocateBlock(static_cast<std::size_t>(count), parameters)) {
    return 0;
  }
  // Set only once the array exists, so a failed call leaves a count of 0. The range test above
  // makes the narrowing exact.
  parameterCount = static_cast<std::int16_t>(count);
  if (types) {
    for (std::int32_t i = 0; i < count; ++i) {
      parameters[i].type = types[i];
      if (types[i] == qvx::kEffectParameterTexture) flags |= qvx::kEffectHasTexture;
    }
  }
  return 1;
}

// An effect that already has a driver effect is not prepared again, even for another surface.
// Success is judged by driverEffect after the call, not by a result of PrepareEffect.
qvx::Bool32 CEffectEx::Prepare(cSurfaceHandle* surface) {
  if (!driverEffect && surface && surface->implementation) {
    preparingSurface = surface->implementation;
    preparingSurface->PrepareEffect(this);
  }
  return driverEffect != nullptr;
}

void* CEffectEx::GetDriverEffect() { return driverEffect; }

void CEffectEx::Unprepare() {
  if (driverEffect && preparingSurface) preparingSurface->ReleaseEffect(this);
}

std::int32_t CEffectEx::Apply(cSurfaceHandle* surface, qvx::Word value1, qvx::Word value2) {
  if (!surface || !surface->implementation) return 0;
  return surface->implementation->ApplyEffect(this, value1, value2);
}

std::int32_t CEffectEx::GetParamType(std::int32_t index) {
  const EffectParameter* p = ParameterAt(*this, index);
  return p ? p->type : 0;
}

// Names lie end to end, each with its terminator, in parameter order. With "Radius" and "Amount",
// a search for "amount" fails on the first, steps 7 characters on and returns 1.
std::int32_t CEffectEx::GetParamIndex(const char* wanted) {
  if (!parameterNames || !wanted) return -1;
  const char* candidate = parameterNames;
  for (std::int32_t i = 0; i < parameterCount; ++i) {
    if (SameIgnoringCase(candidate, wanted)) return i;
    candidate += std::strlen(candidate) + 1;
  }
  return -1;
}

std::uint32_t CEffectEx::GetRGBACoefficient() { return rgbaCoefficient; }

std::uint32_t CEffectEx::GetFlags() { return flags; }

std::int32_t CEffectEx::GetParamCount() { return parameterCount; }

std::int32_t CEffectEx::GetParamInt(std::int32_t index) {
  // Must come before ParameterAt, which would refuse the negative index.
  if (index == qvx::kEffectExtraValue) return extraValue;
  const EffectParameter* p = ParameterAt(*this, index);
  if (!p) return 0;
  if (IsIntegerType(p->type)) return static_cast<std::int32_t>(p->value);
  if (p->type == qvx::kEffectParameterFloat) return Truncated(AsFloat(p->value));
  return 0;
}

float CEffectEx::GetParamFloat(std::int32_t index) {
  const EffectParameter* p = ParameterAt(*this, index);
  if (!p) return 0.0f;
  // The stored bits go through the signed type first, so 0xFFFFFFFF reads as -1.0f and not as
  // about 4.29 billion.
  if (IsIntegerType(p->type)) return static_cast<float>(static_cast<std::int32_t>(p->value));
  if (p->type == qvx::kEffectParameterFloat) return AsFloat(p->value);
  return 0.0f;
}

std::int32_t CEffectEx::GetParamTexture(std::int32_t index) {
  const EffectParameter* p = ParameterAt(*this, index);
  return p && p->type == qvx::kEffectParameterTexture ? static_cast<std::int32_t>(p->value) : 0;
}

void CEffectEx::SetRGBACoefficient(std::uint32_t value) { rgbaCoefficient = value; }

// The top four bits keep their old value, and the result holds the settable bits that changed: old
// 0x10000001 with new 0xF0000002 gives 0x10000002 and returns 3.
std::uint32_t CEffectEx::SetFlags(std::uint32_t newFlags) {
  constexpr std::uint32_t kSettable = 0x0FFFFFFF;
  const std::uint32_t old = flags;
  flags = (old & ~kSettable) | (newFlags & kSettable);
  return (old ^ flags) & kSettable;
}

void CEffectEx::SetParamInt(std::int32_t index, std::int32_t value) {
  if (index == qvx::kEffectExtraValue) {
    extraValue = value;
    return;
  }
  EffectParameter* p = ParameterAt(*this, index);
  if (!p) return;
  if (IsIntegerType(p->type)) p->value = static_cast<std::uint32_t>(value);
  if (p->type == qvx::kEffectParameterFloat) p->value = FloatBits(static_cast<float>(value));
  // Sent for any parameter that exists, without comparing the old value with the new one.
  NoticeChange(*this, index);
}

void CEffectEx::SetParamFloat(std::int32_t index, float value) {
  EffectParameter* p = ParameterAt(*this, index);
  if (!p) return;
  // Fractions are cut off toward zero: 2.9 is stored as 2 and -2.9 as -2.
  if (IsIntegerType(p->type)) p->value = static_cast<std::uint32_t>(Truncated(value));
  if (p->type == qvx::kEffectParameterFloat) p->value = FloatBits(value);
  NoticeChange(*this, index);
}

void CEffectEx::SetParamTexture(std::int32_t index, std::int32_t image) {
  EffectParameter* p = ParameterAt(*this, index);
  if (p && p->type == qvx::kEffectParameterTexture) p->value = static_cast<std::uint32_t>(image);
}

void CEffectEx::SetEffectIndex(std::int32_t value) { effectIndex = static_cast<std::int16_t>(value); }

std::int32_t CEffectEx::GetEffectIndex() { return effectIndex; }

std::int32_t CEffectEx::GetEffectNumber() { return effectNumber; }

// Builds the effect in storage the caller supplies and still owns; CEffectEx_Destruct ends it
// without freeing that storage.
CEffectEx* CEffectEx_Construct(CEffectEx* self) { return new (self) CEffectEx; }

void CEffectEx_Destruct(CEffectEx* self) { self->~CEffectEx(); }

// The block comes from AllocMemory, which pairs with the FreeMemory in DeletingDestructor, so such
// an effect is ended with DeleteEffect. Null means no memory was had.
CEffectEx* NewEffect() {
  void* block = nullptr;
  if (!AllocMemory(sizeof(CEffectEx), &block)) return nullptr;
  return new (block) CEffectEx;
}

// Frees the memory too, so it suits effects from NewEffect and not those built in a caller's own
// storage.
void DeleteEffect(CEffectEx* effect) {
  if (effect) effect->DeletingDestructor(1);
}
