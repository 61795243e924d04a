// A word each extension keeps in the runtime for itself, found by the
// extension's own module handle: plug-ins shared by several applications
// keep one word per application.
#pragma once

#include <windows.h>

#include <type_traits>

#include "qvx/abi.h"
#include "qvx/application_record.h"
#include "qvx/runtime_globals.h"

namespace qvx::player {

// 0 when the module is no extension of the application.
Word QVX_STDCALL GetExtensionUserData(ApplicationRecord* application, HMODULE module);
// The previous word; a module that is no extension of the application
// stores nothing and gets 0.
Word QVX_STDCALL SetExtensionUserData(ApplicationRecord* application, HMODULE module, Word value);

static_assert(std::is_same_v<decltype(&GetExtensionUserData), host::GetExtensionUserData>);
static_assert(std::is_same_v<decltype(&SetExtensionUserData), host::SetExtensionUserData>);

}  // namespace qvx::player
