// The application the runtime works on: window procedures, host services
// and sub-application steps make theirs current and restore the previous
// one before they return. Making an application current also makes its
// frame, run header and frame windows the current ones; the open
// applications are kept in a list.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/application_record.h"

namespace qvx::player {

ApplicationRecord* CurrentApplication();

// Returns the application that was current.
ApplicationRecord* SetCurrentApplication(ApplicationRecord* application);

// Makes an application current for a scope.
class ScopedCurrentApplication {
 public:
  explicit ScopedCurrentApplication(ApplicationRecord* application)
      : previous_(SetCurrentApplication(application)) {}
  ~ScopedCurrentApplication() { SetCurrentApplication(previous_); }
  ScopedCurrentApplication(const ScopedCurrentApplication&) = delete;
  ScopedCurrentApplication& operator=(const ScopedCurrentApplication&) = delete;

 private:
  ApplicationRecord* previous_;
};

// The list of open applications, in the order they were opened. An
// application that cannot be added (no memory) stays out of the list.
void AddOpenApplication(ApplicationRecord* application);
void RemoveOpenApplication(ApplicationRecord* application);
std::int32_t OpenApplicationCount();
ApplicationRecord* OpenApplicationAt(std::int32_t index);
// Frees the list's storage (teardown); the records are their owners'.
void ClearOpenApplications();

// For the main window, the topmost application above the current one;
// otherwise the first open application whose frame window it is.
ApplicationRecord* FindApplicationOfWindow(HWND window);

}  // namespace qvx::player
