// Opening an application's data into its ApplicationRecord, and closing
// it again. The program's main routine opens the top-level application;
// the sub-application object opens nested ones with their parent record.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"

namespace qvx::player {

// Opens the data at the start of `path`, or, for a null path, the data
// appended to the program (null without a message when there is none).
// On success the record is current and in the list of open applications;
// on failure the error has been shown (unless silenced or silent), nothing
// is left behind and the previous application is current again.
ApplicationRecord* OpenApplication(const wchar_t* path, std::int32_t startValue, ApplicationRecord* parent,
                                   SubApplicationDescriptor* descriptor, DWORD windowStyle, std::int32_t windowExtra);

// Frees the record and everything it holds; null does nothing.
void CloseApplication(ApplicationRecord* application);

// The embedded file of that name (without regard to case), or null.
EmbeddedFile* FindEmbeddedFile(const ApplicationRecord& application, const wchar_t* name);

// Deletes an embedded file's temporary copy, when it has one, and frees it.
void ReleaseEmbeddedFile(EmbeddedFile* file);

// When the main window goes, on systems whose input methods would outlive
// it: switches the input method off for every thread.
void DisableInputMethodForShutdown();

}  // namespace qvx::player
