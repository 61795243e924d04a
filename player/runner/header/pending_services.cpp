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
  // Running programs.
  table.executeProgram = PendingService<15>;
}

}  // namespace qvx::player
