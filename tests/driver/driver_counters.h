// What the fake drivers count, kept in the process's environment: how often
// each was started or asked for.
#pragma once

#include <windows.h>

#include <cwchar>

inline long DriverCounter(const wchar_t* name) {
  wchar_t value[32] = L"0";
  GetEnvironmentVariableW(name, value, 32);
  return std::wcstol(value, nullptr, 10);
}
inline long Direct3D9Starts() { return DriverCounter(L"QVX_FAKE_DRIVER_D3D9_INITIALIZED"); }
inline long Direct3D9Requests() { return DriverCounter(L"QVX_FAKE_DRIVER_D3D9_ASKED"); }
inline long Direct3D8Starts() { return DriverCounter(L"QVX_FAKE_DRIVER_D3D8_INITIALIZED"); }
