// An effect's identity and typed parameters, carried between the runtime
// program, which builds it from the application's effect table, and the
// surfaces that run it (display-driver surfaces prepare a driver object for
// it; built-in surfaces do not run effects). A blit with ink 13 takes one as
// its parameter and draws with the opacity of its RGBA coefficient.
//
// The table is exported and the runtime program keeps its own copy of it
// whose entries lead to the exported members, so the slot order and the
// field layout are a contract.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"

class cSurfaceHandle;
class cSurfaceImplementation;

namespace qvx {

enum EffectParameterType : std::int32_t {
  kEffectParameterInteger = 0,
  kEffectParameterFloat = 1,
  kEffectParameterInteger2 = 2,  // kept and converted like kEffectParameterInteger
  kEffectParameterTexture = 3,   // the value is an image number
};

// The index under which the integer accessors reach the extra value.
inline constexpr std::int32_t kEffectExtraValue = -2;
// Set by Initialize when a parameter is a texture; SetFlags keeps it.
inline constexpr std::uint32_t kEffectHasTexture = 0x10000000;

struct EffectParameter {
  std::int32_t type;
  std::uint32_t value;  // an integer, or the bits of a float
};
QVX_ASSERT_SIZE(EffectParameter, 8);

}  // namespace qvx

class CEffectEx {
 public:
  CEffectEx();
  CEffectEx(const CEffectEx&) = delete;
  CEffectEx& operator=(const CEffectEx&) = delete;
  // Not virtual: deletion goes through slot 0.
  ~CEffectEx();

  virtual void* DeletingDestructor(std::uint32_t flags);
  // `names`: `count` zero-ended names one after the other; `types`: one byte
  // a parameter, or null. Returns 1 (0 when the parameters cannot be kept).
  virtual qvx::Bool32 Initialize(const char* name, std::int32_t number, std::uint32_t flags, std::int32_t count,
                                 const char* names, const std::uint8_t* types) QVX_SYMBOL("CEffectEx_Initialize");
  // Asks the handle's surface to prepare the effect; whether it is prepared.
  virtual qvx::Bool32 Prepare(cSurfaceHandle* surface) QVX_SYMBOL("CEffectEx_Prepare");
  virtual void* GetDriverEffect() QVX_SYMBOL("CEffectEx_GetDriverEffect");
  virtual void Unprepare() QVX_SYMBOL("CEffectEx_Unprepare");
  virtual std::int32_t Apply(cSurfaceHandle* surface, qvx::Word value1, qvx::Word value2) QVX_SYMBOL("CEffectEx_Apply");
  virtual std::int32_t GetParamType(std::int32_t index) QVX_SYMBOL("CEffectEx_GetParamType");
  // The first parameter of this name, letter case ignored; -1 when none.
  virtual std::int32_t GetParamIndex(const char* name) QVX_SYMBOL("CEffectEx_GetParamIndex");
  virtual std::uint32_t GetRGBACoefficient() QVX_SYMBOL("CEffectEx_GetRGBACoefficient");
  virtual std::uint32_t GetFlags() QVX_SYMBOL("CEffectEx_GetFlags");
  virtual std::int32_t GetParamCount() QVX_SYMBOL("CEffectEx_GetParamCount");
  virtual std::int32_t GetParamInt(std::int32_t index) QVX_SYMBOL("CEffectEx_GetParamInt");
  virtual float GetParamFloat(std::int32_t index) QVX_SYMBOL("CEffectEx_GetParamFloat");
  virtual std::int32_t GetParamTexture(std::int32_t index) QVX_SYMBOL("CEffectEx_GetParamTexture");
  virtual void SetRGBACoefficient(std::uint32_t value) QVX_SYMBOL("CEffectEx_SetRGBACoefficient");
  // Replaces the low 28 bits; returns the bits that changed among them.
  virtual std::uint32_t SetFlags(std::uint32_t flags) QVX_SYMBOL("CEffectEx_SetFlags");
  virtual void SetParamInt(std::int32_t index, std::int32_t value) QVX_SYMBOL("CEffectEx_SetParamInt");
  virtual void SetParamFloat(std::int32_t index, float value) QVX_SYMBOL("CEffectEx_SetParamFloat");
  virtual void SetParamTexture(std::int32_t index, std::int32_t image) QVX_SYMBOL("CEffectEx_SetParamTexture");
  virtual void SetEffectIndex(std::int32_t value) QVX_SYMBOL("CEffectEx_SetEffectIndex");
  virtual std::int32_t GetEffectIndex() QVX_SYMBOL("CEffectEx_GetEffectIndex");
  virtual std::int32_t GetEffectNumber() QVX_SYMBOL("CEffectEx_GetEffectNumber");

  std::uint32_t rgbaCoefficient;
  std::uint32_t flags;
  const char* name;    // not owned
  void* driverEffect;  // set by a driver's PrepareEffect
  std::int16_t effectIndex;
  std::int16_t parameterCount;
  const char* parameterNames;                // not owned
  qvx::EffectParameter* parameters;          // owned
  cSurfaceImplementation* preparingSurface;  // receives the release and change notices
  std::int32_t effectNumber;
  std::int32_t extraValue;
};

// The exported layout: the table pointer, then the fields from +4.
#if defined(__i386__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(CEffectEx) == 44, "CEffectEx must be 44 bytes on i686");
static_assert(offsetof(CEffectEx, rgbaCoefficient) == 4);
static_assert(offsetof(CEffectEx, flags) == 8);
static_assert(offsetof(CEffectEx, effectIndex) == 20);
static_assert(offsetof(CEffectEx, parameterCount) == 22);
static_assert(offsetof(CEffectEx, parameters) == 28);
static_assert(offsetof(CEffectEx, preparingSurface) == 32);
static_assert(offsetof(CEffectEx, effectNumber) == 36);
static_assert(offsetof(CEffectEx, extraValue) == 40);
#pragma GCC diagnostic pop
#endif

// Constructor and destructor for objects in the caller's memory; the
// constructor returns the object.
QVXS2_API QVX_THISCALL CEffectEx* CEffectEx_Construct(CEffectEx* self);
QVXS2_API QVX_THISCALL void CEffectEx_Destruct(CEffectEx* self);
// A new effect on the library's heap, or null when memory is short.
QVXS2_API CEffectEx* NewEffect();
// Deletes through the table; null allowed.
QVXS2_API void DeleteEffect(CEffectEx* effect);
