// The runtime's routines that open the files an application embeds, for
// plug-in tests: installed into a fake runtime's RuntimeGlobals, they open
// an embedded file (its name compared without regard to case) as the
// application file's own handle positioned at the file's data, and any
// other name as a file on disk; closing leaves the application file open.
// One set is installed at a time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qvx/abi.h"
#include "support/fake_runtime.h"

namespace qvx::test {

class EmbeddedFiles {
 public:
  explicit EmbeddedFiles(FakeRuntime& runtime);
  ~EmbeddedFiles();
  EmbeddedFiles(const EmbeddedFiles&) = delete;
  EmbeddedFiles& operator=(const EmbeddedFiles&) = delete;

  // Adds the bytes to the application file under the name.
  void Embed(const std::string& name, const std::vector<std::uint8_t>& bytes);

  std::vector<std::string> opened;  // every name the open routine was given
  int openHandles = 0;              // opened and not closed again, the application file aside

 private:
  struct Window {
    std::uint32_t offset;
    std::uint32_t size;
  };
  static HANDLE QVX_STDCALL Open(const char* name, std::uint32_t* size, Word);
  static void QVX_STDCALL Close(HANDLE file);

  static EmbeddedFiles* installed_;
  RuntimeGlobals& globals_;
  std::wstring path_;
  HANDLE application_;
  std::map<std::string, Window> embedded_;  // by lower-case name
};

}  // namespace qvx::test
