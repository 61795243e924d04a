/*
 * Makes the two filter managers through SoundCalls and frees the image one; ReleaseSoundPlayer
 * frees the sound one, once the sound manager is gone.
 */
#include "shell/sound/filter_managers.h"

#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/sound/sound_calls.h"

namespace qvx::player {

void LoadFilterManagers() {
  RuntimeGlobals& globals = Globals();
  SoundLibraryCalls& calls = SoundCalls();
  const std::optional<std::wstring>& folder = Options().extensionFolder;
  const wchar_t* path = folder ? folder->c_str() : nullptr;
  // If creation gives null, nothing is loaded and a later call tries again.
  if (!globals.imageFilters && (globals.imageFilters = calls.NewImageFilterManager())) {
    calls.LoadImageFilters(globals.imageFilters, path, kProgramFilterUser);
  }
  if (!globals.soundFilters && (globals.soundFilters = calls.NewSoundFilterManager())) {
    calls.LoadSoundFilters(globals.soundFilters, path, kProgramFilterUser);
  }
}

void FreeImageFilterManager() {
  RuntimeGlobals& globals = Globals();
  if (!globals.imageFilters) return;
  SoundCalls().FreeImageFilterManager(globals.imageFilters);
  // Cleared so that a second call does nothing and LoadFilterManagers can make a new manager.
  globals.imageFilters = nullptr;
}

}  // namespace qvx::player
