#include "host/host_run_services.h"


#include <windows.h>

#include <limits>

#include "events/dispatch/extension_strings.h"
#include "events/expressions/temporary_strings.h"
#include "host/embedded_file_access.h"
#include "objects/windows/object_windows.h"
#include "qvx/memory.h"
#include "runner/data/paths.h"
#include "runner/header/run_header_state.h"
#include "shell/current_application.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Bytes past the caller's count, so that a full buffer keeps a terminator.
constexpr std::uintptr_t kBufferSlack = 4;

Word StringBuffer(Word size) {
  RunHeader* header = Globals().runHeader;
  if (!header || !header->state) return 0;
  // Sizes are unsigned: an n near the top would wrap n + 4 round to a few
  // bytes that the caller then overruns.
  const auto count = static_cast<std::uintptr_t>(size);
  if (count > std::numeric_limits<std::uintptr_t>::max() - kBufferSlack) return 0;
  wchar_t* block = nullptr;
  if (!AllocMemory(static_cast<std::size_t>(count + kBufferSlack), reinterpret_cast<void**>(&block))) return 0;
  // The pool frees a block it cannot register: then there is none to give.
  if (AddTemporaryString(header->state->events, block) != block) return 0;
  return reinterpret_cast<Word>(block);
}

// The object's application, current for the service's length.
ApplicationRecord* ApplicationOf(const ObjectHeader* object) {
  if (object && object->runHeader && object->runHeader->application) return object->runHeader->application;
  return CurrentApplication();
}

}  // namespace

Word QVX_STDCALL GetStringBuffer(ObjectHeader*, Word, Word size) { return StringBuffer(size); }

Word QVX_STDCALL GetStringBuffer2(ObjectHeader*, Word size, Word) { return StringBuffer(size); }

Word QVX_STDCALL GetApplicationPath(ObjectHeader* object, Word part, Word buffer) {
  if (!buffer) return 0;
  const ScopedCurrentApplication current(ApplicationOf(object));
  wchar_t wide[MAX_PATH];
  GetApplicationPathPart(static_cast<std::int32_t>(part), wide);
  if (object && object->runHeader && TakesNarrowStrings(*object->runHeader, object->kind)) {
    NarrowName(wide, reinterpret_cast<char*>(buffer));
  } else {
    lstrcpynW(reinterpret_cast<wchar_t*>(buffer), wide, MAX_PATH);
  }
  return 0;
}

Word QVX_STDCALL SubclassWindows(ObjectHeader* object, Word number, Word callback) {
  if (!object) return 0;
  const ScopedCurrentApplication current(ApplicationOf(object));
  SubclassObjectWindows(object, static_cast<std::int16_t>(number), reinterpret_cast<ObjectWindowCallback>(callback));
  return 0;
}

}  // namespace qvx::player
