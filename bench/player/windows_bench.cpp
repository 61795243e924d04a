// The window hooks and the global objects' store: a message offered to
// eight extension hooks that pass it on (goal: under 1 us per message),
// and the store's keys of 1000 global object-infos found, or added, over
// ten frame changes, as storing and restoring them asks (the keys are
// indexed, so the caseless search stays flat as keys grow).
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "objects/windows/frame_hooks.h"
#include "qvx/application_record.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/global_object_store.h"
#include "runner/persistence/global_objects.h"
#include "shell/program_state.h"

namespace {

using namespace qvx;
using namespace qvx::player;

std::uint32_t g_offered = 0;

std::uint32_t QVX_STDCALL PassingHook(RunHeader*, HWND, UINT, WPARAM, LPARAM) {
  ++g_offered;
  return 0;
}

void Hooks() {
  constexpr int kHooks = 8;
  auto state = std::make_unique<RunHeaderState>();
  RunHeader header{};
  ApplicationRecord application{};
  header.state = state.get();
  header.application = &application;
  for (int i = 0; i < kHooks; ++i) state->frameHooks[i] = PassingHook;
  state->frameHookCount = kHooks;
  Globals().runHeader = &header;
  const double seconds = bench::FastestSeconds([] {
    bench::Keep(CallFrameHooks(nullptr, WM_MOUSEMOVE, 0, 0));
  });
  Globals().runHeader = nullptr;
  std::printf("window hooks: a message offered to %d hooks: %.3f us (goal: under 1 us)\n", kHooks, seconds * 1e6);
}

void GlobalKeys() {
  constexpr int kKeys = 1000;
  constexpr int kFrameChanges = 10;
  std::vector<std::wstring> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back(GlobalObjectKey((L"Global object " + std::to_wstring(i)).c_str(), 2));
  ApplicationRecord application{};
  const double start = bench::Seconds();
  for (int frame = 0; frame < kFrameChanges; ++frame) {
    // Storing: each key found, or added on the first frame end.
    for (const std::wstring& key : keys) {
      const GlobalObjectStore* store = application.globalObjects;
      if (!store || !FindGlobalEntry(*store, key)) {
        AddGlobalEntry(application.globalObjects, key, 2, kGlobalValuesBlockMinimum);
      }
    }
    // Restoring: each key found again, in another case.
    for (const std::wstring& key : keys) {
      std::wstring upper = key;
      for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
      bench::Keep(FindGlobalEntry(*application.globalObjects, upper));
    }
  }
  const double seconds = bench::Seconds() - start;
  FreeGlobalObjectStore(application);
  std::printf("global objects: %d keys stored and restored over %d frame changes: %.2f ms\n", kKeys, kFrameChanges,
              seconds * 1e3);
}

}  // namespace

int wmain() {
  Hooks();
  GlobalKeys();
  return 0;
}
