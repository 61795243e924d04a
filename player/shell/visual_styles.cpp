/*
 * Loads uxtheme.dll through one file-local object and hands out the address of its
 * SetThemeAppProperties. Looking it up at run time lets the program start without the library; the
 * pointer is then null, so callers test it first.
 */
#include "shell/visual_styles.h"

namespace qvx::player {

namespace {

// Loaded at static initialisation, freed at exit.
class VisualStylesLibrary {
 public:
  VisualStylesLibrary() : module_(LoadLibraryW(L"uxtheme.dll")) {
    if (module_) {
      routine_ = reinterpret_cast<SetThemeAppPropertiesRoutine>(
          reinterpret_cast<void*>(GetProcAddress(module_, "SetThemeAppProperties")));
    }
  }
  ~VisualStylesLibrary() {
    if (module_) FreeLibrary(module_);
  }
  VisualStylesLibrary(const VisualStylesLibrary&) = delete;
  VisualStylesLibrary& operator=(const VisualStylesLibrary&) = delete;

  SetThemeAppPropertiesRoutine routine() const { return routine_; }

 private:
  HMODULE module_;
  SetThemeAppPropertiesRoutine routine_ = nullptr;
};

// Static initialisers in other source files may run before this one, so they must not ask for the
// routine.
const VisualStylesLibrary g_visualStyles;

}  // namespace

SetThemeAppPropertiesRoutine VisualStylesRoutine() { return g_visualStyles.routine(); }

}  // namespace qvx::player
