// The probe plug-ins' side of their call log: a line "<who> <line>" is
// appended to the file named by the environment variable QVX_PROBE_LOG
// (tests/player/objects/probe_log.h reads it), also from a child process.
#pragma once

#include <windows.h>

#include <string>

namespace qvx::test {

inline void AppendToProbeLog(const char* who, const std::string& line) {
  char path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("QVX_PROBE_LOG", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string text = std::string(who) + " " + line + "\n";
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace qvx::test
