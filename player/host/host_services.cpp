/*
 * Publishes the host routines by storing their addresses in the runtime's global record, where
 * plug-ins call them through its fields. The overload with a parameter does the stores for a given
 * record, and the other one applies it to the program's own.
 */
#include "host/host_services.h"

#include "host/embedded_file_access.h"
#include "host/extension_user_data.h"
#include "host/host_functions.h"
#include "host/modeless_dialogs.h"
#include "objects/display/backdrop_paste.h"
#include "shell/program_state.h"

namespace qvx::player {

// Callers reach the routine through a pointer of this type, so a change of signature or calling
// convention has to fail the build here.
static_assert(std::is_same_v<decltype(&GetRuntimeVersion), host::GetRuntimeVersion>);

std::uint32_t QVX_STDCALL GetRuntimeVersion() { return kRuntimeVersion; }

// Straight-line stores only: the release build follows this routine to
// check what each entry removes from the stack (cmake/check_service_slots.py).
void FillHostServices(RuntimeGlobals& globals) {
  globals.getExtensionUserData = GetExtensionUserData;
  globals.setExtensionUserData = SetExtensionUserData;
  globals.registerModelessDialog = RegisterModelessDialog;
  globals.unregisterModelessDialog = UnregisterModelessDialog;
  globals.addBackdropFromSurface = AddBackdropFromSurface;
  globals.getEmbeddedFileAsTempFileA = GetEmbeddedFileAsTempFileA;
  globals.releaseEmbeddedTempFileA = ReleaseEmbeddedTempFileA;
  globals.openEmbeddedFileA = OpenEmbeddedFileA;
  globals.closeEmbeddedFile = CloseEmbeddedFile;
  // Written out as null, so that these entries hold no leftover address even in a record that was
  // not cleared first.
  globals.unusedRoutines148[0] = nullptr;
  globals.unusedRoutines148[1] = nullptr;
  globals.getRuntimeVersion = GetRuntimeVersion;
  globals.callHostFunction = CallHostFunction;
  globals.unusedRoutines158[0] = nullptr;
  globals.unusedRoutines158[1] = nullptr;
  globals.unusedRoutines158[2] = nullptr;
  globals.unusedRoutines158[3] = nullptr;
  globals.unusedRoutines158[4] = nullptr;
  globals.getEmbeddedFileAsTempFileW = GetEmbeddedFileAsTempFileW;
  globals.releaseEmbeddedTempFileW = ReleaseEmbeddedTempFileW;
  globals.openEmbeddedFileW = OpenEmbeddedFileW;
}

// This has to run before a plug-in calls through the record.
void FillHostServices() { FillHostServices(Globals()); }

}  // namespace qvx::player
