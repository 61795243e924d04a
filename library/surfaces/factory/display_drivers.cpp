#include "surfaces/factory/display_drivers.h"

#include <windows.h>

#include <iterator>
#include <string>

#include "qvx/display_driver.h"
#include "qvx/surface_library.h"
#include "surfaces/factory/optional_library.h"
#include "surfaces/factory/surface_prototypes.h"

namespace qvx::lib {

namespace {

constexpr const char* kDriverEntryNames[] = {kDriverInitializeName, kDriverFreeName, kDriverGetPrototypeName,
                                             nullptr};
static_assert(std::size(kDriverEntryNames) == kOptionalLibraryEntries + 1);
constexpr std::int32_t kGetPrototypeEntry = 2;

// Filled and emptied on the main thread only.
OptionalLibrary g_direct3D9;
OptionalLibrary g_direct3D8;

OptionalLibrary& RecordOf(bool direct3D9) { return direct3D9 ? g_direct3D9 : g_direct3D8; }

// The full path of the file this code was loaded from (the library, or a
// program that links it), with the last component replaced by `file`;
// empty when the path cannot be read or has no folder.
std::wstring PathBesideThisModule(const wchar_t* file) {
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&PathBesideThisModule), &self)) {
    return {};
  }
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t slash = path.rfind(L'\\');
  if (slash == std::wstring::npos) return {};
  path.resize(slash + 1);
  return path + file;
}

// The driver's prototypes of types 4..7 into its store. The entries are the
// driver's: what they held before is forgotten, not released.
void TakePrototypes(const OptionalLibrary& record, bool direct3D9) {
  const auto getPrototype = EntryAs<DisplayDriverGetPrototype>(record.entries[kGetPrototypeEntry]);
  for (std::int32_t type = kFirstDriverType; type < kFirstDriverType + kDriverTypeCount; ++type) {
    cSurfaceImplementation* prototype = getPrototype(type);
    if (!prototype) continue;
    cSurfaceHandle& entry = *DriverPrototype(direct3D9, type);
    ForgetDriverPrototype(entry);
    entry.implementation = prototype;
  }
}

void UnloadDriver(bool direct3D9) {
  for (std::int32_t type = kFirstDriverType; type < kFirstDriverType + kDriverTypeCount; ++type) {
    ForgetDriverPrototype(*DriverPrototype(direct3D9, type));
  }
  UnloadOptionalLibrary(RecordOf(direct3D9));
}

}  // namespace

bool LoadDisplayDriver(bool direct3D9) {
  OptionalLibrary& record = RecordOf(direct3D9);
  cSurfaceHandle* screen = DriverPrototype(direct3D9, kTypeDriverScreen);
  if (screen->IsValid()) return true;
  if (record.failed) return false;
  // A driver that loaded without a screen prototype is asked again; it is
  // not loaded a second time.
  if (!record.module) {
    const std::wstring path = PathBesideThisModule(direct3D9 ? kDirect3D9DriverFile : kDirect3D8DriverFile);
    if (path.empty()) return false;
    LoadOptionalLibrary(record, path.c_str(), kDriverEntryNames);
  }
  if (record.module) TakePrototypes(record, direct3D9);
  return screen->IsValid();
}

DisplayDriverState DisplayDriverStateOf(bool direct3D9) {
  const OptionalLibrary& record = RecordOf(direct3D9);
  if (record.module) return DisplayDriverState::kLoaded;
  return record.failed ? DisplayDriverState::kFailed : DisplayDriverState::kNotLoaded;
}

}  // namespace qvx::lib

void UnloadDisplayDrivers() {
  qvx::lib::UnloadDriver(false);
  qvx::lib::UnloadDriver(true);
}
