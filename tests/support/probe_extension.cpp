// An extension plug-in that appends a line to the file named by the
// environment variable QVX_PROBE_LOG for every call the runtime makes:
// "<probe> <export> [details]". Built once per variant:
//   PROBE_FULL           every application, frame and definition export; wide strings
//   PROBE_BARE           GetRunObjectInfos alone (no Initialize, Free or GetInfos)
//   PROBE_REFUSING       Initialize refuses
//   PROBE_NO_INFOS       no GetRunObjectInfos
//   PROBE_FAILING_INFOS  GetRunObjectInfos answers a 16-bit 0
//   PROBE_EVENTS         the full probe with routines that log "<routine>
//                        <routine index> <p1> <p2> <fixed value>", read
//                        parameters through slots 4, 5, 17 and 28 and
//                        return what their parameters say; wide strings
//   PROBE_EVENTS_NARROW  the same with 8-bit strings (GetInfos(8) = 0)
//   PROBE_HOST           wide strings; at StartApp it reads the host
//                        routines of RuntimeGlobals at their raw offsets,
//                        calls each and logs the answers (the embedded
//                        file it asks for is named by QVX_PROBE_EMBEDDED);
//                        EndApp lets go of the dialog StartApp registered
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "probe_log_writer.h"
#include "qvx/object_create_params.h"
#include "qvx/run_header.h"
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
#elif defined(PROBE_EVENTS)
constexpr const char* kProbe = "events";
#elif defined(PROBE_EVENTS_NARROW)
constexpr const char* kProbe = "events-narrow";
#elif defined(PROBE_HOST)
constexpr const char* kProbe = "host";
#endif
#if defined(PROBE_FULL) || defined(PROBE_EVENTS) || defined(PROBE_EVENTS_NARROW)
#define PROBE_RUN_OBJECTS
#endif
#if defined(PROBE_EVENTS) || defined(PROBE_EVENTS_NARROW)
#define PROBE_ROUTINES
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

#if defined(PROBE_ROUTINES)
// "<routine> <routine index> <p1> <p2> <fixed value>".
void LogCall(const char* routine, const ObjectHeader* object, qvx::Word p1, qvx::Word p2) {
  const std::uint32_t fixed = static_cast<std::uint32_t>(object->creationNumber) << 16 |
                              static_cast<std::uint16_t>(object->number);
  char line[128];
  std::snprintf(line, sizeof line, "%s %d %d %d %u", routine, static_cast<int>(object->routineIndex),
                static_cast<int>(p1), static_cast<int>(p2), static_cast<unsigned>(fixed));
  Log(line);
}
const RunServiceTable& Services(const ObjectHeader* object) { return object->runHeader->services; }

// Condition -81: its first parameter's value; -82: whether the object's
// number is odd.
qvx::Word QVX_STDCALL ParameterCondition(ObjectHeader* object, qvx::Word p1, qvx::Word p2) {
  LogCall("condition", object, p1, p2);
  return p1;
}
qvx::Word QVX_STDCALL OddCondition(ObjectHeader* object, qvx::Word p1, qvx::Word p2) {
  LogCall("condition", object, p1, p2);
  return static_cast<qvx::Word>(object->number & 1);
}
// Action 80 logs; action 81 also reads three parameters through slot 17
// (as float, integer, as given) and one through slot 28.
qvx::Word QVX_STDCALL LoggingAction(ObjectHeader* object, qvx::Word p1, qvx::Word p2) {
  LogCall("action", object, p1, p2);
  return 0;
}
qvx::Word QVX_STDCALL ReadingAction(ObjectHeader* object, qvx::Word p1, qvx::Word p2) {
  LogCall("action", object, p1, p2);
  std::uint32_t read[3] = {};
  int at = 0;
  for (const qvx::Word wanted : {qvx::Word{2}, qvx::Word{0}, static_cast<qvx::Word>(-1)}) {
    read[at++] = static_cast<std::uint32_t>(Services(object).getActionParameter(object, wanted, 0));
  }
  const auto expression = static_cast<std::int32_t>(Services(object).getExpressionParameter(object));
  char line[128];
  std::snprintf(line, sizeof line, "read %u %u %u %d", static_cast<unsigned>(read[0]), static_cast<unsigned>(read[1]),
                static_cast<unsigned>(read[2]), static_cast<int>(expression));
  Log(line);
  return 0;
}
// Expression 80: its two arguments (integer, then float truncated) added;
// 81: 1.5 as a float; 82: a text in the probe's string width.
qvx::Word QVX_STDCALL SumExpression(ObjectHeader* object, qvx::Word) {
  const qvx::Word a = Services(object).getFirstExpressionParameter(object, 0, 0);
  const auto bits = static_cast<std::uint32_t>(Services(object).getNextExpressionParameter(object, 2, 0));
  float b = 0;
  static_assert(sizeof b == sizeof bits);
  std::memcpy(&b, &bits, sizeof b);
  LogCall("expression", object, a, bits);
  return a + static_cast<qvx::Word>(static_cast<std::int32_t>(b));
}
qvx::Word QVX_STDCALL FloatExpression(ObjectHeader* object, qvx::Word) {
  object->state |= qvx::kStateFloatResult;
  const float value = 1.5f;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
qvx::Word QVX_STDCALL TextExpression(ObjectHeader* object, qvx::Word) {
  object->state |= qvx::kStateTextResult;
#if defined(PROBE_EVENTS_NARROW)
  static const char text[] = "caf\xE9";
#else
  static const wchar_t text[] = L"caf\u00E9";
#endif
  return reinterpret_cast<qvx::Word>(text);
}
const qvx::ConditionRoutine kConditions[] = {ParameterCondition, OddCondition, nullptr};
// Action 82 logs, then raises the extension's condition p1 on its object
// at once, as an extension does through service slot 1.
qvx::Word QVX_STDCALL RaisingAction(ObjectHeader* object, qvx::Word p1, qvx::Word p2) {
  LogCall("action", object, p1, p2);
  Services(object).generateEvent(object, p1, 0);
  return 0;
}
// Action 83 logs, then queues the extension's condition p1 for the cycle's
// end (service slot 2).
qvx::Word QVX_STDCALL PushingAction(ObjectHeader* object, qvx::Word p1, qvx::Word p2) {
  LogCall("action", object, p1, p2);
  Services(object).pushEvent(object, p1, 0);
  return 0;
}
// Action 84 logs, then moves its object p1 pixels to the right and has its
// collisions checked at once (service slot 36), as an extension that moves
// its own objects does.
qvx::Word QVX_STDCALL MovingAction(ObjectHeader* object, qvx::Word p1, qvx::Word p2) {
  LogCall("action", object, p1, p2);
  object->x += static_cast<std::int32_t>(p1);
  Services(object).checkObjectNow(object);
  return 0;
}
const qvx::ActionRoutine kActions[] = {LoggingAction, ReadingAction, RaisingAction, PushingAction, MovingAction,
                                       nullptr};
const qvx::ExpressionRoutine kExpressions[] = {SumExpression, FloatExpression, TextExpression, nullptr};
#else
qvx::Word QVX_STDCALL Condition(ObjectHeader*, qvx::Word, qvx::Word) { return 1; }
const qvx::ConditionRoutine kConditions[] = {Condition, nullptr};
const qvx::ActionRoutine kActions[] = {nullptr};
const qvx::ExpressionRoutine kExpressions[] = {nullptr};
#endif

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
#if defined(PROBE_FULL) || defined(PROBE_EVENTS) || defined(PROBE_HOST)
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
#if defined(PROBE_ROUTINES)
  infos->conditionCount = 2;
  infos->actionCount = 5;
  infos->expressionCount = 3;
#else
  infos->conditionCount = 1;
#endif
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

#if defined(PROBE_RUN_OBJECTS)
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
// data; edit data that goes on gives the objects' width and height. A run
// object's log lines name its object number.
struct ProbeEditData {
  std::uint32_t size;
  std::uint32_t unused;
  std::uint32_t version;
  std::uint32_t runDataSize;
  std::int32_t createResult;
  std::int32_t handleResult;
  std::int32_t width;
  std::int32_t height;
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
  if (probe->size >= sizeof(ProbeEditData)) {
    static_cast<ObjectHeader*>(object)->width = probe->width;
    static_cast<ObjectHeader*>(object)->height = probe->height;
  }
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

#if defined(PROBE_HOST)
namespace {

// The routine block as the release target lays it out: 32-bit entries from
// 0x124. Elsewhere the block keeps its order with pointer-wide entries.
constexpr std::uint32_t kBlockOffset = 0x124;
#if defined(__i386__)
constexpr std::size_t kBlockStart = 0x124;
#else
constexpr std::size_t kBlockStart = offsetof(RuntimeGlobals, getExtensionUserData);
#endif

void* EntryAt(const RuntimeGlobals* globals, std::uint32_t offset) {
  void* entry = nullptr;
  std::memcpy(&entry, reinterpret_cast<const std::uint8_t*>(globals) + kBlockStart +
                          (offset - kBlockOffset) / 4 * sizeof(void*), sizeof entry);
  return entry;
}

template <typename Routine>
Routine Entry(const RuntimeGlobals* globals, std::uint32_t offset) {
  return reinterpret_cast<Routine>(EntryAt(globals, offset));
}

using GetUserData = qvx::Word(WINAPI*)(void*, HMODULE);
using SetUserData = qvx::Word(WINAPI*)(void*, HMODULE, qvx::Word);
using Dialog = void(WINAPI*)(HWND);
using AddBackdrop = void(WINAPI*)(void*, std::int32_t, std::int32_t, std::uint32_t, void*, std::int32_t, std::int32_t);
using TempFileA = qvx::Bool32(WINAPI*)(const char*, char*, qvx::Word);
using TempFileW = qvx::Bool32(WINAPI*)(const wchar_t*, wchar_t*, qvx::Word);
using ReleaseA = void(WINAPI*)(const char*);
using ReleaseW = void(WINAPI*)(const wchar_t*);
using OpenA = HANDLE(WINAPI*)(const char*, std::uint32_t*, qvx::Word);
using OpenW = HANDLE(WINAPI*)(const wchar_t*, std::uint32_t*, qvx::Word);
using Close = void(WINAPI*)(HANDLE);
using Version = std::uint32_t(WINAPI*)();
using HostCall = qvx::Word(WINAPI*)(qvx::Word, std::int32_t, qvx::Word, qvx::Word, qvx::Word);

HWND g_dialog = nullptr;

HMODULE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

std::string Number(unsigned long long value) { return std::to_string(value); }

// "<size> <first bytes in hex>" of an open file, or "failed".
std::string Opened(HANDLE file, std::uint32_t size) {
  if (file == INVALID_HANDLE_VALUE) return "failed";
  std::uint8_t bytes[3] = {};
  DWORD read = 0;
  ReadFile(file, bytes, sizeof bytes, &read, nullptr);
  char text[64];
  std::snprintf(text, sizeof text, "%u %02x%02x%02x", static_cast<unsigned>(size), bytes[0], bytes[1], bytes[2]);
  return text;
}

std::string FileSize(const wchar_t* path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return "gone";
  return Number(data.nFileSizeLow);
}

void CallEveryRoutine(const RuntimeGlobals* globals, void* application) {
  char line[160];
  std::snprintf(line, sizeof line, "version %x", static_cast<unsigned>(Entry<Version>(globals, 0x150)()));
  Log(line);
  std::string unused = "unused";
  for (std::uint32_t offset : {0x148u, 0x14Cu, 0x158u, 0x15Cu, 0x160u, 0x164u, 0x168u}) {
    std::snprintf(line, sizeof line, " %x=%s", static_cast<unsigned>(offset), EntryAt(globals, offset) ? "set" : "null");
    unused += line;
  }
  Log(unused);

  const auto get = Entry<GetUserData>(globals, 0x124);
  const auto set = Entry<SetUserData>(globals, 0x128);
  const HMODULE own = OwnModule();
  // One call after the other: the answers depend on the order.
  const qvx::Word before = get(application, own);
  const qvx::Word previous = set(application, own, 1234);
  Log("user-data " + Number(before) + " " + Number(previous) + " " + Number(get(application, own)));
  const HMODULE foreign = GetModuleHandleW(nullptr);
  const qvx::Word foreignPrevious = set(application, foreign, 99);
  Log("foreign " + Number(foreignPrevious) + " " + Number(get(application, foreign)));

  g_dialog = CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  Entry<Dialog>(globals, 0x12C)(g_dialog);
  Entry<AddBackdrop>(globals, 0x134)(nullptr, 1, 2, 0, nullptr, 1, 0);
  Log("backdrop");

  wchar_t name[MAX_PATH] = {};
  GetEnvironmentVariableW(L"QVX_PROBE_EMBEDDED", name, MAX_PATH);
  char narrowName[MAX_PATH] = {};
  WideCharToMultiByte(CP_ACP, 0, name, -1, narrowName, MAX_PATH, nullptr, nullptr);
  const auto close = Entry<Close>(globals, 0x144);
  std::uint32_t size = 0;
  HANDLE file = Entry<OpenW>(globals, 0x174)(name, &size, 0);
  Log("open-w " + Opened(file, size));
  close(file);
  size = 0;
  file = Entry<OpenA>(globals, 0x140)(narrowName, &size, 0);
  Log("open-a " + Opened(file, size));
  close(file);
  close(INVALID_HANDLE_VALUE);

  wchar_t widePath[MAX_PATH] = {};
  char narrowPath[MAX_PATH] = {};
  const qvx::Bool32 wideCopy = Entry<TempFileW>(globals, 0x16C)(name, widePath, 0);
  const qvx::Bool32 narrowCopy = Entry<TempFileA>(globals, 0x138)(narrowName, narrowPath, 0);
  wchar_t narrowAsWide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, narrowPath, -1, narrowAsWide, MAX_PATH);
  Log("temp " + Number(wideCopy) + " " + Number(narrowCopy) + " " + FileSize(widePath) + " " +
      (std::wcscmp(widePath, narrowAsWide) == 0 ? "same" : "different"));
  Entry<ReleaseA>(globals, 0x13C)(narrowName);
  const std::string afterOne = FileSize(widePath);
  Entry<ReleaseW>(globals, 0x170)(name);
  Log("released " + afterOne + " " + FileSize(widePath));
  char plain[MAX_PATH] = {};
  const qvx::Bool32 plainCopy = Entry<TempFileA>(globals, 0x138)("plain.txt", plain, 0);
  Log("temp-plain " + Number(plainCopy) + " " + plain);

  const auto call = Entry<HostCall>(globals, 0x154);
  std::uint32_t first[2] = {7, 7};
  std::uint32_t second[2] = {7, 7};
  const qvx::Word records = call(0, 24, reinterpret_cast<qvx::Word>(first), reinterpret_cast<qvx::Word>(second), 0);
  std::snprintf(line, sizeof line, "host 24 %u %x %u %u %u", static_cast<unsigned>(records),
                static_cast<unsigned>(first[0]), static_cast<unsigned>(first[1]), static_cast<unsigned>(second[0]),
                static_cast<unsigned>(second[1]));
  Log(line);
  const qvx::Word block = call(0, 101, 16, 0, 0);
  const qvx::Word grown = block ? call(0, 102, block, 64, 0) : 0;
  const bool zeroed = block && reinterpret_cast<const std::uint8_t*>(grown)[15] == 0;
  const qvx::Word freed = grown ? call(0, 103, grown, 0, 0) : 0;
  Log(std::string("memory ") + (zeroed ? "zeroed" : "not-zeroed") + " " + Number(freed));
  const auto app = reinterpret_cast<qvx::Word>(application);
  Log("host " + Number(call(0, 112, 0, 0, 0)) + " " + Number(call(0, 113, 0, 0, 0)) + " " +
      Number(call(0, 114, app, 0, 0)) + " " + Number(call(0, 114, 0, 0, 0)) + " " + Number(call(0, 115, 0, 0, 0)) +
      " " + Number(call(0, 999, 0, 0, 0)));
}

}  // namespace

PROBE_EXPORT void WINAPI StartApp(RuntimeGlobals* globals, void* application) {
  Log("StartApp");
  CallEveryRoutine(globals, application);
}
PROBE_EXPORT void WINAPI EndApp(RuntimeGlobals* globals, void*) {
  Entry<Dialog>(globals, 0x130)(g_dialog);
  DestroyWindow(g_dialog);
  g_dialog = nullptr;
  Log("EndApp");
}
#endif
