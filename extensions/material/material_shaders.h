// A material's vertex and pixel shaders, and the setting of their constants
// while the engine draws: the engine calls the cache back, the cache raises
// "On Set Shader Constants for Material %0" at once, and the constant
// actions of those events send their values to the engine that called,
// inside its call.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/engine_protocol.h"
#include "qvx/object_header.h"

namespace qvx::material {

// The condition the callback raises.
inline constexpr std::int32_t kShaderConstantsCondition = 0;

// The engine's callback: keeps what it passed (the engine, the node's
// handle, the material index, the node's Fixed Value) and raises the
// condition. Returns 0.
std::int32_t QVX_CDECL MaterialShaderConstantCallback(EngineMessage* message);

// Condition 0: in its trigger form only, when the index is the callback's.
Word QVX_STDCALL OnSetMaterialShaderConstants(ObjectHeader* runData, Word, Word);

// Actions (run data, p1, p2).
// Replaces both source texts by copies of the two texts; an empty text
// leaves that shader without one. Files and entry points stay.
void LoadMaterialShadersFromStrings(ObjectHeader* runData, Word, Word);
// A file name for one shader; both source texts go.
void LoadMaterialVertexShaderFromFile(ObjectHeader* runData, Word, Word);
void LoadMaterialPixelShaderFromFile(ObjectHeader* runData, Word, Word);
void SetMaterialVertexShaderEntryPoint(ObjectHeader* runData, Word, Word);
void SetMaterialPixelShaderEntryPoint(ObjectHeader* runData, Word, Word);

// The constant actions: the name, then the values. They send to the engine
// and node of the latest callback, while that engine is alive.
enum class ShaderStage { kVertex, kPixel };
template <ShaderStage Stage, int Count>
void SetShaderConstantFloats(ObjectHeader* runData, Word, Word);
template <ShaderStage Stage>
void SetShaderConstantMatrixFromString(ObjectHeader* runData, Word, Word);
template <ShaderStage Stage>
void SetShaderConstantMatrixFromAddress(ObjectHeader* runData, Word, Word);
template <ShaderStage Stage>
void SetShaderConstantCustom(ObjectHeader* runData, Word, Word);

// Expression bodies (run data, p).
Word GetMaterialLoadedVertexShaderString(ObjectHeader* runData, Word p);
Word GetMaterialLoadedPixelShaderString(ObjectHeader* runData, Word p);
Word GetMaterialVertexShaderEntryPoint(ObjectHeader* runData, Word p);
Word GetMaterialPixelShaderEntryPoint(ObjectHeader* runData, Word p);
Word GetShaderConstantMaterialIndex(ObjectHeader* runData, Word p);
Word GetShaderConstantNodeFixedValue(ObjectHeader* runData, Word p);

}  // namespace qvx::material
