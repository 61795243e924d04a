#include "runner/header/pending_services.h"

namespace qvx::player {

namespace {

// One routine per slot, so that a pending slot is told apart by its number.
template <int Slot>
Word QVX_STDCALL PendingService(ObjectHeader*, Word, Word) {
  return 0;
}

}  // namespace

void FillPendingServices(RunServiceTable& table) {
  // Temporary strings.
  table.getStringBuffer = PendingService<3>;
  table.getStringBuffer2 = PendingService<14>;
  // Application paths and object windows.
  table.getApplicationPath = PendingService<10>;
  table.subclassWindows = PendingService<11>;
}

}  // namespace qvx::player
