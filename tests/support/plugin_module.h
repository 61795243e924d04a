// A plug-in loaded from the test program's folder by name, as the runtime
// loads <Name>.zpx, with the exports that the runtime binds bound by name.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/run_header.h"
#include "qvx/run_object_infos.h"
#include "qvx/runtime_globals.h"

namespace qvx::test {

struct PluginExports {
  Word(QVX_STDCALL* initialize)(RuntimeGlobals* globals, Word zero);
  Word(QVX_STDCALL* free)(RuntimeGlobals* globals);
  std::int32_t(QVX_STDCALL* getInfos)(std::int32_t query);
  std::int32_t(QVX_STDCALL* getRunObjectInfos)(RuntimeGlobals* globals, RunObjectInfos* infos);
  Word(QVX_STDCALL* updateEditStructure)(RuntimeGlobals* globals, std::byte* editData);
  std::int32_t(QVX_STDCALL* getRunObjectDataSize)(RunHeader* runHeader, const std::byte* editData);
  std::int32_t(QVX_STDCALL* createRunObject)(ObjectHeader* runData, const std::byte* editData,
                                             const ObjectCreateParams* params);
  std::int32_t(QVX_STDCALL* destroyRunObject)(ObjectHeader* runData, Bool32 fast);
  std::int32_t(QVX_STDCALL* handleRunObject)(ObjectHeader* runData);
};

class PluginModule {
 public:
  // `name` without its extension, e.g. "LumbrixMA".
  explicit PluginModule(const std::string& name);
  // A plug-in whose exports are linked into the test program itself, so
  // that the test can reach inside it (its seams).
  explicit PluginModule(const PluginExports& linkedIn);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  bool Loaded() const { return module_ != nullptr; }
  HMODULE module() const { return module_; }
  // Null when the plug-in does not export the name.
  void* Find(const char* exportName) const;
  template <typename Function>
  Function Bind(const char* exportName) const {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(Find(exportName)));
  }
  const PluginExports& exports() const { return exports_; }

 private:
  HMODULE module_;
  bool owned_;
  PluginExports exports_{};
};

}  // namespace qvx::test
