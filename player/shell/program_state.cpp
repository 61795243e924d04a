/*
 * Holds the program's shared records, the facts learnt of the system and the global atoms. Globals
 * and Program build their record on first use and return the same object afterwards, so a change
 * made through one reference is seen by later callers. InitSystemInfo and CreateGlobalAtoms fill
 * the private records that System and Atoms expose read-only.
 */
#include "shell/program_state.h"

#include <initializer_list>

#include "host/host_services.h"
#include "qvx/media_app.h"
#include "shell/main_window.h"

namespace qvx::player {

namespace {
SystemInfo g_system;
GlobalAtoms g_atoms;
}  // namespace

RuntimeGlobals& Globals() {
  static RuntimeGlobals globals{};
  return globals;
}

bool DisplayDriverDraws() { return Globals().displayMode & kModeDisplayDriver; }

SurfaceDriver DisplayDriverOfMode() {
  return (Globals().displayMode & kModeDirect3D8) ? kDriverDirect3D8 : kDriverDirect3D9;
}

ProgramState& Program() {
  static ProgramState state;
  return state;
}

const SystemInfo& System() { return g_system; }

void InitSystemInfo() {
  g_system = SystemInfo{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const DWORD word = GetVersion();
  // GetVersion puts the major number in the lowest byte; swapping the bytes lets versions be
  // compared as numbers, so 5.1 arrives as 0x0105 and is kept as 0x0501.
  g_system.version = static_cast<std::uint16_t>(((word & 0xFF) << 8) | ((word >> 8) & 0xFF));
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  // If the query fails, both flags stay false from the reset above.
  if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version))) {
    g_system.ntFamily = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    g_system.nt51OrLater = g_system.ntFamily && (version.dwMajorVersion > 5 ||
                                                 (version.dwMajorVersion == 5 && version.dwMinorVersion > 0));
  }
#pragma GCC diagnostic pop
  UpdateScreenSize();
  FillHostServices();
}

const GlobalAtoms& Atoms() { return g_atoms; }

void CreateGlobalAtoms() {
  if (g_atoms.krdp == 0) {
    g_atoms.krdp = GlobalAddAtomW(L"krdp");
    g_atoms.kprc = GlobalAddAtomW(L"kprc");
    g_atoms.kspc = GlobalAddAtomW(L"kspc");
  }
  g_atoms.knum = GlobalAddAtomW(L"knum");
}

void DeleteGlobalAtoms() {
  // Zeroing each atom makes a second call harmless and lets CreateGlobalAtoms add the first three
  // again.
  for (ATOM* atom : {&g_atoms.krdp, &g_atoms.kprc, &g_atoms.kspc, &g_atoms.knum}) {
    if (*atom) GlobalDeleteAtom(*atom);
    *atom = 0;
  }
}

}  // namespace qvx::player
