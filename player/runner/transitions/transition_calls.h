// Calls into a transition library: its export through a stub that puts the
// stack back whatever the export's convention, and the object's slots typed
// by number.
#pragma once

#include "qvx/transition_plugins.h"

namespace qvx::player {

using transitions::TransitionObject;

// CreateTransition(reserved, identifier, parameters, size).
TransitionObject* CallCreateTransition(transitions::CreateTransitionExport routine, Word reserved,
                                       std::uint32_t identifier, const void* parameters, std::uint32_t size);

template <typename Slot>
Slot TransitionSlotOf(const TransitionObject* object, transitions::TransitionSlot slot) {
  return reinterpret_cast<Slot>(object->slots[slot]);
}

inline void DeleteTransitionObject(TransitionObject* object) {
  if (object) TransitionSlotOf<transitions::DeleteSlot>(object, transitions::kSlotDelete)(object);
}

// Slot 1 above 1 and slot 14 accepting (1, driver flag).
inline bool TransitionDrawsDirectly(TransitionObject* object, bool driver) {
  using namespace transitions;
  return TransitionSlotOf<CapabilitySlot>(object, kSlotCapability)(object) > kDirectDrawingLevel &&
         TransitionSlotOf<AcceptsDirectSlot>(object, kSlotAcceptsDirect)(object, 1, driver ? 1 : 0) != 0;
}

inline std::uint32_t TransitionFlags(TransitionObject* object) {
  return TransitionSlotOf<transitions::FlagsSlot>(object, transitions::kSlotFlags)(object);
}

inline void StartTransition(TransitionObject* object, std::uint32_t duration) {
  TransitionSlotOf<transitions::StartSlot>(object, transitions::kSlotStart)(object, duration);
}

inline bool TransitionFinished(TransitionObject* object) {
  return TransitionSlotOf<transitions::FinishedSlot>(object, transitions::kSlotFinished)(object) != 0;
}

inline std::int32_t TransitionProgress(TransitionObject* object) {
  return TransitionSlotOf<transitions::ProgressSlot>(object, transitions::kSlotProgress)(object);
}

inline void SetTransitionProgress(TransitionObject* object, std::int32_t progress) {
  TransitionSlotOf<transitions::SetProgressSlot>(object, transitions::kSlotSetProgress)(object, progress);
}

}  // namespace qvx::player
