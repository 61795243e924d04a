// The application the runtime works on: window procedures, host services
// and sub-application steps make theirs current and restore the previous
// one before they return.
#pragma once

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

}  // namespace qvx::player
