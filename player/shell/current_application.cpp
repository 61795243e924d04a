#include "shell/current_application.h"

#include "shell/pending_steps.h"

namespace qvx::player {

namespace {
ApplicationRecord* g_current = nullptr;
}  // namespace

ApplicationRecord* CurrentApplication() { return g_current; }

ApplicationRecord* SetCurrentApplication(ApplicationRecord* application) {
  ApplicationRecord* previous = g_current;
  if (application == previous) return previous;
  g_current = application;
  SwitchCurrentFrame(application);
  return previous;
}

}  // namespace qvx::player
