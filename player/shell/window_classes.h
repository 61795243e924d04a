// The program's two window classes, registered once per process.
#pragma once

#include <cstdint>

namespace qvx::player {

inline constexpr const wchar_t* kMainWindowClass = L"Qv2MainClassTh";
inline constexpr const wchar_t* kFrameWindowClass = L"Qv2EditClassTh";
inline constexpr int kWindowExtraBytes = 12;

// Another copy of the runtime or a screen saver has a top-level window.
bool AnotherRuntimeOrScreenSaverRuns();

// Purges what earlier runs left behind (unless another runtime or a screen
// saver runs), registers the classes and switches samples and music on.
// Returns 0, or 23 when a class is refused.
std::int32_t RegisterWindowClasses();

}  // namespace qvx::player
