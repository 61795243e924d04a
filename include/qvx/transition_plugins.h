// Transition libraries: a DLL exports "CreateTransition", which makes a
// transition object; the runtime drives that object through its table of
// operations. Every operation takes the object as its first stack argument
// and removes its arguments itself, so on i686 a slot with n arguments after
// the object returns with `ret 4 + 4n`.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"

class cSurfaceHandle;
class CEffectEx;

namespace qvx::transitions {

struct TransitionObject;

// Slot numbers of the table the object's first word points to.
enum TransitionSlot : std::uint32_t {
  kSlotDelete = 0,
  kSlotCapability = 1,
  kSlotFlags = 4,
  kSlotStart = 8,
  kSlotStep = 9,
  kSlotEnd = 10,
  kSlotFinished = 11,
  kSlotProgress = 12,
  kSlotSetProgress = 13,
  kSlotAcceptsDirect = 14,
  kSlotStepDirect = 15,
  kSlotCount = 16,
};

using DeleteSlot = void(QVX_STDCALL*)(TransitionObject* object);
using CapabilitySlot = std::int32_t(QVX_STDCALL*)(TransitionObject* object);
using FlagsSlot = std::uint32_t(QVX_STDCALL*)(TransitionObject* object);
using StartSlot = void(QVX_STDCALL*)(TransitionObject* object, std::uint32_t duration);
// Draws one step into `destination`; may leave a list of changed
// rectangles ended by an all-zero one in *changed (null: the whole area).
using StepSlot = void(QVX_STDCALL*)(TransitionObject* object, cSurfaceHandle* destination, cSurfaceHandle* source,
                                     cSurfaceHandle* target, std::uint32_t mode, RECT** changed);
using EndSlot = void(QVX_STDCALL*)(TransitionObject* object, Bool32 fadeOut);
using FinishedSlot = Bool32(QVX_STDCALL*)(TransitionObject* object);
using ProgressSlot = std::int32_t(QVX_STDCALL*)(TransitionObject* object);
using SetProgressSlot = void(QVX_STDCALL*)(TransitionObject* object, std::int32_t progress);
using AcceptsDirectSlot = Bool32(QVX_STDCALL*)(TransitionObject* object, std::int32_t one, Bool32 driver);
using StepDirectSlot = void(QVX_STDCALL*)(TransitionObject* object, cSurfaceHandle* window, std::int32_t x,
                                           std::int32_t y, cSurfaceHandle* source, cSurfaceHandle* target,
                                           std::uint32_t mode, RECT** changed, Bool32 keepShape,
                                           std::uint32_t ink, CEffectEx* effect, Word reserved);

struct TransitionObject {
  void* const* slots;
};

// The export, bound by name. Its calling convention is not fixed: the
// runtime calls it with the caller restoring the stack, which a routine
// that removes its own arguments survives too.
inline constexpr char kCreateTransitionExport[] = "CreateTransition";
using CreateTransitionExport = TransitionObject*(__cdecl*)(Word reserved, std::uint32_t identifier,
                                                          const void* parameters, std::uint32_t size);

// Mode bits of a step.
inline constexpr std::uint32_t kStepAppear = 1;     // or fade-in
inline constexpr std::uint32_t kStepDisappear = 2;  // or fade-out
inline constexpr std::uint32_t kStepKeepsShape = 4;
inline constexpr std::uint32_t kStepFromBackground = 8;

// Slot 4 flags.
inline constexpr std::uint32_t kWantsRealBackground = 0x04;
inline constexpr std::uint32_t kClearsWorkSurface = 0x08;

// The capability level above which a transition may draw directly.
inline constexpr std::int32_t kDirectDrawingLevel = 1;

}  // namespace qvx::transitions
