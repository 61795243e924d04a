/*
 * Changes the shader texts, file names and entry points held in a material's record, and passes
 * constant values to the engine while it draws. The engine's callback stores its arguments in the
 * cache's run data and raises a condition. The condition, the constant actions and two expressions
 * then read those stored values, so they depend on the callback having run first. Constant actions
 * gather a name and floats from their parameters and share one sending routine. The remaining
 * actions and expressions look the material up by index and do nothing, or give an empty text,
 * when there is no such material.
 */
#include "material/material_shaders.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "framework/address_words.h"
#include "framework/events.h"
#include "framework/expression_reader.h"
#include "framework/parameters.h"
#include "framework/results.h"
#include "material/material_cache.h"
#include "nodes/engine_requests.h"

namespace qvx::material {

namespace {

// The values of a matrix constant.
constexpr std::size_t kMatrixValues = 16;

// Chosen at compile time from the stage, so one action body serves both vertex and pixel
// constants.
template <ShaderStage Stage>
constexpr EngineRequest kConstantRequest =
    Stage == ShaderStage::kVertex ? kReqSetVertexShaderConstant : kReqSetPixelShaderConstant;

// Sends one constant to the engine and node of the latest callback; nothing
// without a callback, without a node, or once that engine has gone.
void SendConstant(ObjectHeader* runData, EngineRequest request, const char* name, const float* values,
                  std::size_t count) {
  const MaterialRunData& cache = CacheOf(runData);
  if (cache.callbackEngine == nullptr || cache.callbackNode == 0) return;
  // The callback leaves its fields set when it returns, so an action run later still finds an
  // engine address here. It has to be checked against the live engines before anything is sent to
  // it.
  if (!nodes::IsEngineLive(cache.callbackEngine, runData)) return;
  EngineMessage message{};
  // A count of floats, not bytes: 4 for a four-value constant, 16 for a matrix.
  message.first = static_cast<std::int32_t>(count);
  message.SetValue(MessageSlot::k84, cache.callbackNode);
  // The message carries only the addresses of the name and values, so both must stay valid until
  // the request returns.
  message.SetAddress(MessageSlot::k88, name);
  message.SetAddress(MessageSlot::k92, values);
  nodes::SendEngineRequest(cache.callbackEngine, request, message, nullptr);
}

// The leading decimal number of a text as the C library's atof reads it (0
// when there is none; it ends at a comma), narrowed to a float.
float LeadingNumber(const char* text) {
  const double value = std::strtod(text, nullptr);
  if (std::isnan(value)) return static_cast<float>(value);
  // C++ does not define narrowing a double outside float's range, so such values become infinities
  // explicitly: "1e39" gives positive infinity, "-1e39" negative.
  if (value > FLT_MAX) return HUGE_VALF;
  if (value < -FLT_MAX) return -HUGE_VALF;
  return static_cast<float>(value);
}

// Splits a text at commas into at most `limit` values: each piece before a
// comma is one, and the piece after the last comma taken is one when it is
// not empty.
template <typename Take>
void SplitValues(const char* text, std::size_t limit, Take take) {
  // A null text is read as an empty one and yields no values.
  const char* rest = text != nullptr ? text : "";
  std::size_t taken = 0;
  // An empty piece before a comma still counts, as 0: "1,,3," gives 1, 0 and 3, and nothing for
  // the empty tail.
  for (const char* comma; taken < limit && (comma = std::strchr(rest, ',')) != nullptr; rest = comma + 1) {
    take(LeadingNumber(rest));
    ++taken;
  }
  // The limit is tested again because the loop may have stopped on it with text left over: with a
  // limit of 16, the seventeenth number is dropped here.
  if (taken < limit && *rest != '\0') take(LeadingNumber(rest));
}

template <char (MaterialRecord::*File)[kShaderFileSize]>
void LoadShaderFromFile(ObjectHeader* runData) {
  // Each read takes the action's next parameter, so the order of these calls must match the order
  // of the parameters.
  const std::int32_t index = extension::ReadIntegerParameter(runData);
  const char* file = extension::ReadTextParameter(runData);
  MaterialRecord* material = MaterialAt(runData, index);
  if (material == nullptr) return;
  // Drops the source text of both stages, whichever file is being set; the other stage's file name
  // is left alone.
  ReleaseShaderSources(*material);
  StoreText(material->*File, file);
}

// Changes the entry point alone; source texts and file names stay as they are.
template <char (MaterialRecord::*EntryPoint)[kEntryPointSize]>
void SetEntryPoint(ObjectHeader* runData) {
  const std::int32_t index = extension::ReadIntegerParameter(runData);
  const char* entryPoint = extension::ReadTextParameter(runData);
  if (MaterialRecord* material = MaterialAt(runData, index)) StoreText(material->*EntryPoint, entryPoint);
}

template <char* MaterialRecord::*Source>
Word SourceText(ObjectHeader* runData, Word p) {
  const MaterialRecord* material = MaterialAt(runData, extension::ReadIntegerArgument(runData, p));
  // An index without a material and a material without a source both give an empty text.
  const char* source = material != nullptr ? material->*Source : nullptr;
  return extension::TextResult(runData, source != nullptr ? std::string_view(source) : std::string_view());
}

template <char (MaterialRecord::*EntryPoint)[kEntryPointSize]>
Word EntryPointText(ObjectHeader* runData, Word p) {
  const MaterialRecord* material = MaterialAt(runData, extension::ReadIntegerArgument(runData, p));
  return extension::TextResult(runData, material != nullptr ? TextOf(material->*EntryPoint) : std::string_view());
}

}  // namespace

std::int32_t QVX_CDECL MaterialShaderConstantCallback(EngineMessage* message) {
  // The slots mean something else here than in the message SendConstant builds: k84 brings the run
  // data in, but carries the node out.
  ObjectHeader* runData = message->Address<ObjectHeader>(MessageSlot::k84);
  MaterialRunData& cache = CacheOf(runData);
  // These four fields must be set before the condition is raised, since the events it runs read
  // them.
  cache.callbackEngine = message->Address<ObjectHeader>(MessageSlot::k88);
  cache.callbackNode = message->Value(MessageSlot::k92);
  cache.callbackMaterial = message->first;
  cache.callbackNodeFixedValue = message->second;
  extension::RaiseCondition(runData, kShaderConstantsCondition);
  return 0;
}

Word QVX_STDCALL OnSetMaterialShaderConstants(ObjectHeader* runData, Word, Word) {
  const std::int32_t index = extension::ReadIntegerParameter(runData);
  // Without the trigger flag the answer is 0 even for a matching index. With it, a callback for
  // material 3 satisfies only the conditions whose index is 3.
  return (runData->state & kStateTriggerForm) != 0 && index == CacheOf(runData).callbackMaterial ? 1 : 0;
}

void LoadMaterialShadersFromStrings(ObjectHeader* runData, Word, Word) {
  const std::int32_t index = extension::ReadIntegerParameter(runData);
  const char* vertexText = extension::ReadTextParameter(runData);
  const char* pixelText = extension::ReadTextParameter(runData);
  MaterialRecord* material = MaterialAt(runData, index);
  if (material == nullptr) return;
  // Must precede the assignments below, which overwrite the record's owning pointers and would
  // otherwise lose the old texts.
  ReleaseShaderSources(*material);
  if (vertexText != nullptr && *vertexText != '\0') material->vertexShaderSource = CopyShaderSource(vertexText);
  if (pixelText != nullptr && *pixelText != '\0') material->pixelShaderSource = CopyShaderSource(pixelText);
}

void LoadMaterialVertexShaderFromFile(ObjectHeader* runData, Word, Word) {
  LoadShaderFromFile<&MaterialRecord::vertexShaderFile>(runData);
}

void LoadMaterialPixelShaderFromFile(ObjectHeader* runData, Word, Word) {
  LoadShaderFromFile<&MaterialRecord::pixelShaderFile>(runData);
}

void SetMaterialVertexShaderEntryPoint(ObjectHeader* runData, Word, Word) {
  SetEntryPoint<&MaterialRecord::vertexShaderEntryPoint>(runData);
}

void SetMaterialPixelShaderEntryPoint(ObjectHeader* runData, Word, Word) {
  SetEntryPoint<&MaterialRecord::pixelShaderEntryPoint>(runData);
}

template <ShaderStage Stage, int Count>
void SetShaderConstantFloats(ObjectHeader* runData, Word, Word) {
  const char* name = extension::ReadTextParameter(runData);
  float values[Count];
  for (float& value : values) value = extension::ReadFloatParameter(runData);
  SendConstant(runData, kConstantRequest<Stage>, name, values, Count);
}

template <ShaderStage Stage>
void SetShaderConstantMatrixFromString(ObjectHeader* runData, Word, Word) {
  const char* name = extension::ReadTextParameter(runData);
  const char* text = extension::ReadTextParameter(runData);
  float values[kMatrixValues];
  std::size_t count = 0;
  // The limit keeps the writes inside the array; numbers after the sixteenth are ignored.
  SplitValues(text, kMatrixValues, [&](float value) { values[count++] = value; });
  // A short matrix is not sent at all: fifteen numbers, even with a trailing comma, leave the
  // constant unchanged.
  if (count == kMatrixValues) SendConstant(runData, kConstantRequest<Stage>, name, values, count);
}

template <ShaderStage Stage>
void SetShaderConstantMatrixFromAddress(ObjectHeader* runData, Word, Word) {
  const char* name = extension::ReadTextParameter(runData);
  // The integer is an address in this process, where sixteen consecutive floats must stay readable
  // until the send returns.
  const auto* values = static_cast<const float*>(extension::IntegerToAddress(extension::ReadIntegerParameter(runData)));
  SendConstant(runData, kConstantRequest<Stage>, name, values, kMatrixValues);
}

template <ShaderStage Stage>
void SetShaderConstantCustom(ObjectHeader* runData, Word, Word) {
  const char* name = extension::ReadTextParameter(runData);
  const char* text = extension::ReadTextParameter(runData);
  std::vector<float> values;
  // No limit applies, so the text sets the count: "2,4,6" sends three values, and an empty text
  // sends a count of 0.
  SplitValues(text, SIZE_MAX, [&](float value) { values.push_back(value); });
  SendConstant(runData, kConstantRequest<Stage>, name, values.data(), values.size());
}

// The template bodies are visible only in this source file, so each stage and count used elsewhere
// needs an instantiation here, or linking fails.
template void SetShaderConstantFloats<ShaderStage::kVertex, 1>(ObjectHeader*, Word, Word);
template void SetShaderConstantFloats<ShaderStage::kVertex, 2>(ObjectHeader*, Word, Word);
template void SetShaderConstantFloats<ShaderStage::kVertex, 3>(ObjectHeader*, Word, Word);
template void SetShaderConstantFloats<ShaderStage::kVertex, 4>(ObjectHeader*, Word, Word);
template void SetShaderConstantFloats<ShaderStage::kPixel, 1>(ObjectHeader*, Word, Word);
template void SetShaderConstantFloats<ShaderStage::kPixel, 2>(ObjectHeader*, Word, Word);
template void SetShaderConstantFloats<ShaderStage::kPixel, 3>(ObjectHeader*, Word, Word);
template void SetShaderConstantFloats<ShaderStage::kPixel, 4>(ObjectHeader*, Word, Word);
template void SetShaderConstantMatrixFromString<ShaderStage::kVertex>(ObjectHeader*, Word, Word);
template void SetShaderConstantMatrixFromString<ShaderStage::kPixel>(ObjectHeader*, Word, Word);
template void SetShaderConstantMatrixFromAddress<ShaderStage::kVertex>(ObjectHeader*, Word, Word);
template void SetShaderConstantMatrixFromAddress<ShaderStage::kPixel>(ObjectHeader*, Word, Word);
template void SetShaderConstantCustom<ShaderStage::kVertex>(ObjectHeader*, Word, Word);
template void SetShaderConstantCustom<ShaderStage::kPixel>(ObjectHeader*, Word, Word);

Word GetMaterialLoadedVertexShaderString(ObjectHeader* runData, Word p) {
  return SourceText<&MaterialRecord::vertexShaderSource>(runData, p);
}

Word GetMaterialLoadedPixelShaderString(ObjectHeader* runData, Word p) {
  return SourceText<&MaterialRecord::pixelShaderSource>(runData, p);
}

Word GetMaterialVertexShaderEntryPoint(ObjectHeader* runData, Word p) {
  return EntryPointText<&MaterialRecord::vertexShaderEntryPoint>(runData, p);
}

Word GetMaterialPixelShaderEntryPoint(ObjectHeader* runData, Word p) {
  return EntryPointText<&MaterialRecord::pixelShaderEntryPoint>(runData, p);
}

// Keeps giving the latest callback's index after that callback has returned, until another one
// replaces it.
Word GetShaderConstantMaterialIndex(ObjectHeader* runData, Word) { return CacheOf(runData).callbackMaterial; }

Word GetShaderConstantNodeFixedValue(ObjectHeader* runData, Word) { return CacheOf(runData).callbackNodeFixedValue; }

}  // namespace qvx::material
