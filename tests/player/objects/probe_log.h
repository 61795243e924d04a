// The file the probe extensions (support/probe_extension.cpp) append their
// calls to, named to them through QVX_PROBE_LOG for as long as it lives;
// child processes inherit it.
#pragma once

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "library/services/temp_file.h"
#include "shell/program_options.h"

namespace qvx::test {

class ProbeLog {
 public:
  ProbeLog() { SetEnvironmentVariableW(L"QVX_PROBE_LOG", file_.path().c_str()); }
  ~ProbeLog() { SetEnvironmentVariableW(L"QVX_PROBE_LOG", nullptr); }
  ProbeLog(const ProbeLog&) = delete;
  ProbeLog& operator=(const ProbeLog&) = delete;

  // The calls logged since the last look.
  std::vector<std::string> Take() {
    const Bytes bytes = file_.Read();
    file_.Write({});
    std::vector<std::string> lines;
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

 private:
  TempFile file_;
};

// The lines that begin with `prefix`, in order.
inline std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

// The folder of the probe extensions.
inline std::wstring ProbeFolder() { return player::ProgramFolder() + L"\\probes"; }

}  // namespace qvx::test
