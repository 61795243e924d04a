#include "runner/header/pending_services.h"

namespace qvx::player {

namespace {

// One routine per slot, so that a pending slot is told apart by its number.
template <int Slot>
Word QVX_STDCALL PendingService(ObjectHeader*, Word, Word) {
  return 0;
}

template <int Slot>
Word QVX_STDCALL PendingObjectService(ObjectHeader*) {
  return 0;
}

// The caller removes the arguments.
template <int Slot, typename... Arguments>
Word QVX_CDECL PendingCdeclService(Arguments...) {
  return 0;
}

}  // namespace

void FillPendingServices(RunServiceTable& table) {
  // Event evaluation and selection.
  table.generateEvent = PendingService<1>;
  table.pushEvent = PendingService<2>;
  table.pushEventForObject = PendingService<6>;
  table.generateEventWithParameters = PendingService<25>;
  table.addToSelection = PendingService<27>;
  // Temporary strings, parameters and the dispatchers.
  table.getStringBuffer = PendingService<3>;
  table.getFirstExpressionParameter = PendingService<4>;
  table.getNextExpressionParameter = PendingService<5>;
  table.getStringBuffer2 = PendingService<14>;
  table.getActionParameter = PendingService<17>;
  table.getComparisonValue = PendingService<19>;
  table.createDispatcherRecord = PendingService<24>;
  table.getExpressionParameter = PendingObjectService<28>;
  // Application paths, object windows and running programs.
  table.getApplicationPath = PendingService<10>;
  table.subclassWindows = PendingService<11>;
  table.executeProgram = PendingService<15>;
  // Collisions and obstacles.
  table.checkObjectNow = PendingCdeclService<36, ObjectHeader*>;
  table.testRectangleFree = PendingCdeclService<39, ObjectHeader*, std::int32_t, std::int32_t, std::int32_t,
                                                std::int32_t, std::int32_t, std::int32_t>;
  table.testPointFree = PendingCdeclService<40, ObjectHeader*, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
}

}  // namespace qvx::player
