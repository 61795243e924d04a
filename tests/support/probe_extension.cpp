// An extension plug-in that appends a line to the file named by the
// environment variable QVX_PROBE_LOG for every call the runtime makes:
// "<probe> <export> [details]". Built once per variant:
//   PROBE_FULL           every application, frame and definition export; wide strings
//   PROBE_BARE           GetRunObjectInfos alone (no Initialize, Free or GetInfos)
//   PROBE_REFUSING       Initialize refuses
//   PROBE_NO_INFOS       no GetRunObjectInfos
//   PROBE_FAILING_INFOS  GetRunObjectInfos answers a 16-bit 0
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "probe_log_writer.h"
#include "qvx/object_create_params.h"
#include "qvx/run_object_infos.h"
#include "qvx/runtime_globals.h"

#define PROBE_EXPORT extern "C" __declspec(dllexport)

namespace {

#if defined(PROBE_FULL)
constexpr const char* kProbe = "full";
#elif defined(PROBE_BARE)
constexpr const char* kProbe = "bare";
#elif defined(PROBE_REFUSING)
constexpr const char* kProbe = "refusing";
#elif defined(PROBE_NO_INFOS)
constexpr const char* kProbe = "no-infos";
#elif defined(PROBE_FAILING_INFOS)
constexpr const char* kProbe = "failing-infos";
#endif

[[maybe_unused]] void Log(const std::string& line) { qvx::test::AppendToProbeLog(kProbe, line); }

[[maybe_unused]] std::string Hex(const void* pointer) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", pointer);
  return text;
}

[[maybe_unused]] std::string Narrow(const wchar_t* text) {
  if (!text) return "(null)";
  std::string out;
  for (; *text; ++text) out += static_cast<char>(*text < 0x80 ? *text : '?');
  return out;
}

qvx::Word QVX_STDCALL Condition(ObjectHeader*, qvx::Word, qvx::Word) { return 1; }
const qvx::ConditionRoutine kConditions[] = {Condition, nullptr};
const qvx::ActionRoutine kActions[] = {nullptr};
const qvx::ExpressionRoutine kExpressions[] = {nullptr};

}  // namespace

#if !defined(PROBE_BARE) && !defined(PROBE_NO_INFOS)
PROBE_EXPORT std::int32_t WINAPI Initialize(RuntimeGlobals*, qvx::Word zero) {
  Log("Initialize " + std::to_string(zero));
#if defined(PROBE_REFUSING)
  return 1;
#else
  return 0;
#endif
}

PROBE_EXPORT void WINAPI Free(void*) { Log("Free"); }

PROBE_EXPORT std::int32_t WINAPI GetInfos(std::int32_t query) {
  Log("GetInfos " + std::to_string(query));
#if defined(PROBE_FULL)
  return query == 8 ? 1 : 0;
#else
  return 0;
#endif
}
#endif

#if !defined(PROBE_NO_INFOS)
PROBE_EXPORT std::int32_t WINAPI GetRunObjectInfos(RuntimeGlobals* globals, RunObjectInfos* infos) {
  Log("GetRunObjectInfos " + Narrow(globals->extensionSecondString));
  infos->conditions = kConditions;
  infos->actions = kActions;
  infos->expressions = kExpressions;
  infos->conditionCount = 1;
  infos->editDataSize = 24;
  infos->objectFlags = 0x80;
  infos->hookPriority = 100;
  infos->identifier = 0x50524F42;  // "PROB"
  infos->editVersion = 3;
#if defined(PROBE_FAILING_INFOS)
  return 0x10000;
#else
  return 1;
#endif
}
#endif

#if defined(PROBE_FULL)
PROBE_EXPORT void WINAPI StartApp(void*, void* application) { Log("StartApp " + Hex(application)); }
PROBE_EXPORT void WINAPI EndApp(void*, void* application) { Log("EndApp " + Hex(application)); }
PROBE_EXPORT void WINAPI StartFrame(void*, void* application, std::int32_t frame) {
  Log("StartFrame " + Hex(application) + " " + std::to_string(frame));
}
PROBE_EXPORT void WINAPI EndFrame(void*, void* application, std::int32_t frame) {
  Log("EndFrame " + Hex(application) + " " + std::to_string(frame));
}
PROBE_EXPORT void WINAPI LoadObject(void*, void*, void*, qvx::Word one) {
  Log("LoadObject " + std::to_string(one));
}
PROBE_EXPORT void WINAPI UnloadObject(void*, void*, qvx::Word one) { Log("UnloadObject " + std::to_string(one)); }
// The edit data of a probe object says how its run objects behave: the
// run-data size (0: 400), the result of CreateRunObject and the result of
// every HandleRunObject, which creation keeps in the last word of the run
// data. A run object's log lines name its object number.
struct ProbeEditData {
  std::uint32_t size;
  std::uint32_t unused;
  std::uint32_t version;
  std::uint32_t runDataSize;
  std::int32_t createResult;
  std::int32_t handleResult;
};

std::int16_t NumberOf(const void* object) { return *static_cast<const std::int16_t*>(object); }
std::int32_t* HandleResultOf(void* object) {
  const auto size = *reinterpret_cast<const std::int32_t*>(static_cast<const std::uint8_t*>(object) + 4);
  return reinterpret_cast<std::int32_t*>(static_cast<std::uint8_t*>(object) + size - 4);
}

PROBE_EXPORT std::int32_t WINAPI GetRunObjectDataSize(void*, const void* editData) {
  const auto* probe = static_cast<const ProbeEditData*>(editData);
  return probe && probe->runDataSize ? static_cast<std::int32_t>(probe->runDataSize) : 400;
}
PROBE_EXPORT std::int32_t WINAPI CreateRunObject(void* object, const void* editData, const ObjectCreateParams* params) {
  const auto* probe = static_cast<const ProbeEditData*>(editData);
  Log("CreateRunObject " + std::to_string(NumberOf(object)) + " flags " + std::to_string(params->creationFlags));
  *HandleResultOf(object) = probe->handleResult;
  return probe->createResult;
}
PROBE_EXPORT std::int32_t WINAPI HandleRunObject(void* object) {
  Log("HandleRunObject " + std::to_string(NumberOf(object)));
  return *HandleResultOf(object);
}
PROBE_EXPORT std::int32_t WINAPI DestroyRunObject(void* object, qvx::Bool32 fast) {
  Log("DestroyRunObject " + std::to_string(NumberOf(object)) + " fast " + std::to_string(fast));
  return 0;
}
PROBE_EXPORT qvx::Word WINAPI DisplayRunObject(void* object) {
  Log("DisplayRunObject " + std::to_string(NumberOf(object)));
  return 0;
}
PROBE_EXPORT qvx::Word WINAPI PauseRunObject(void* object) {
  Log("PauseRunObject " + std::to_string(NumberOf(object)));
  return 0;
}
PROBE_EXPORT qvx::Word WINAPI ContinueRunObject(void* object) {
  Log("ContinueRunObject " + std::to_string(NumberOf(object)));
  return 0;
}
PROBE_EXPORT qvx::Word WINAPI WindowProc(void*, HWND, UINT, WPARAM, LPARAM) { return 0; }
#endif
