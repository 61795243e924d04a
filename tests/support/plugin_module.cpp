/*
 * Binds a plug-in's exports either from a library it loads or from functions already linked into
 * the program. A library that fails to load leaves the whole table null, and a missing export
 * leaves its own entry null, so an entry needs checking before a call.
 */
#include "support/plugin_module.h"

namespace qvx::test {

PluginModule::PluginModule(const std::string& name)
    : module_(LoadLibraryA((name + ".zpx").c_str())), owned_(true) {
  if (module_ == nullptr) return;
  exports_.initialize = Bind<decltype(exports_.initialize)>("Initialize");
  exports_.free = Bind<decltype(exports_.free)>("Free");
  exports_.getInfos = Bind<decltype(exports_.getInfos)>("GetInfos");
  exports_.getRunObjectInfos = Bind<decltype(exports_.getRunObjectInfos)>("GetRunObjectInfos");
  exports_.updateEditStructure = Bind<decltype(exports_.updateEditStructure)>("UpdateEditStructure");
  exports_.getRunObjectDataSize = Bind<decltype(exports_.getRunObjectDataSize)>("GetRunObjectDataSize");
  exports_.createRunObject = Bind<decltype(exports_.createRunObject)>("CreateRunObject");
  exports_.destroyRunObject = Bind<decltype(exports_.destroyRunObject)>("DestroyRunObject");
  exports_.handleRunObject = Bind<decltype(exports_.handleRunObject)>("HandleRunObject");
}

// GetModuleHandleA adds no reference to the executable's module, so owned_ is false and the
// destructor leaves it alone; Find then searches the executable's own exports.
PluginModule::PluginModule(const PluginExports& linkedIn)
    : module_(GetModuleHandleA(nullptr)), owned_(false), exports_(linkedIn) {}

PluginModule::~PluginModule() {
  if (owned_ && module_ != nullptr) FreeLibrary(module_);
}

void* PluginModule::Find(const char* exportName) const {
  return module_ != nullptr ? reinterpret_cast<void*>(GetProcAddress(module_, exportName)) : nullptr;
}

}  // namespace qvx::test
