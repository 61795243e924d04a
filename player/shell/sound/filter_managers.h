// The library's image and sound filter managers, made at start-up over the
// filters of the extension folder and kept in RuntimeGlobals for the run.
#pragma once

namespace qvx::player {

// Makes both managers and loads their filters ("*.ift", "*.sft"); a
// manager already made is kept.
void LoadFilterManagers();
// Unloads the image filters and deletes their manager.
void FreeImageFilterManager();

}  // namespace qvx::player
