// The project's own transition library: one transition (identifier 0), a
// cross-fade from the source picture to the target over the duration the
// runtime starts it with. Steps blend the target over the source by the
// time gone; an object's mode with its shape kept blends transparently.
//
// Built with CROSS_FADE_LOG, each slot call is logged as a line
// "fade <slot> <arguments>" through the probe log of the tests, and the
// time goes forward by kLoggedStepMs per step instead of by the clock, so
// that a test knows when the transition ends.
#include <windows.h>
#include <mmsystem.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "qvx/surface_handle.h"
#include "qvx/transition_plugins.h"

#ifdef CROSS_FADE_LOG
#include "probe_log_writer.h"
#endif

namespace {

namespace transitions = qvx::transitions;
using transitions::TransitionObject;

constexpr std::uint32_t kCrossFade = 0;
constexpr std::int32_t kOpaqueCoefficient = 128;  // ink 1 leaves the destination at 128
constexpr std::int32_t kInkBlend = 1;
#ifdef CROSS_FADE_LOG
constexpr std::int32_t kLoggedStepMs = 100;
#endif

struct CrossFade {
  TransitionObject base;
  std::uint32_t duration;
  std::uint32_t startTime;
  std::int32_t progress;  // ms, up to the duration
};
// The runtime holds the object by its first word, the table.
static_assert(offsetof(CrossFade, base) == 0);
QVX_ASSERT_SIZE_I686(TransitionObject, 4);
QVX_ASSERT_SIZE_I686(CrossFade, 16);

void Log([[maybe_unused]] const std::string& line) {
#ifdef CROSS_FADE_LOG
  qvx::test::AppendToProbeLog("fade", line);
#endif
}

CrossFade& FadeOf(TransitionObject* object) { return *reinterpret_cast<CrossFade*>(object); }

void Advance(CrossFade& fade) {
#ifdef CROSS_FADE_LOG
  fade.progress += kLoggedStepMs;
#else
  fade.progress = static_cast<std::int32_t>(timeGetTime() - fade.startTime);
#endif
  if (fade.progress > static_cast<std::int32_t>(fade.duration)) fade.progress = static_cast<std::int32_t>(fade.duration);
  if (fade.progress < 0) fade.progress = 0;
}

// The target over the source, opaque once the duration has gone by.
void Blend(CrossFade& fade, cSurfaceHandle& destination, std::int32_t x, std::int32_t y, cSurfaceHandle* source,
           cSurfaceHandle* target, std::uint32_t mode) {
  const std::int32_t blit = (mode & qvx::transitions::kStepKeepsShape) ? qvx::kBlitTransparent : 0;
  const std::int32_t coefficient =
      fade.duration == 0 ? 0
                         : kOpaqueCoefficient - static_cast<std::int32_t>(
                                                    static_cast<std::int64_t>(kOpaqueCoefficient) * fade.progress /
                                                    fade.duration);
  if (source) source->Blit(destination, x, y, blit, 0, 0, 0);
  if (target) target->Blit(destination, x, y, blit, coefficient == 0 ? 0 : kInkBlend, coefficient, 0);
}

void QVX_STDCALL Delete(TransitionObject* object) {
  Log("0");
  delete &FadeOf(object);
}

std::int32_t QVX_STDCALL Capability(TransitionObject*) {
  Log("1");
  return 1;
}

std::int32_t QVX_STDCALL Unused(TransitionObject*) { return 0; }

std::uint32_t QVX_STDCALL Flags(TransitionObject*) {
  Log("4");
  return 0;
}

void QVX_STDCALL Start(TransitionObject* object, std::uint32_t duration) {
  Log("8 " + std::to_string(duration));
  CrossFade& fade = FadeOf(object);
  fade.duration = duration;
  fade.startTime = timeGetTime();
  fade.progress = 0;
}

void QVX_STDCALL Step(TransitionObject* object, cSurfaceHandle* destination, cSurfaceHandle* source,
                      cSurfaceHandle* target, std::uint32_t mode, RECT** changed) {
  Log("9 " + std::to_string(mode));
  CrossFade& fade = FadeOf(object);
  Advance(fade);
  if (destination) Blend(fade, *destination, 0, 0, source, target, mode);
  if (changed) *changed = nullptr;
}

void QVX_STDCALL End(TransitionObject*, qvx::Bool32 fadeOut) { Log("10 " + std::to_string(fadeOut)); }

qvx::Bool32 QVX_STDCALL Finished(TransitionObject* object) {
  const CrossFade& fade = FadeOf(object);
  return fade.progress >= static_cast<std::int32_t>(fade.duration) ? 1 : 0;
}

std::int32_t QVX_STDCALL Progress(TransitionObject* object) { return FadeOf(object).progress; }

void QVX_STDCALL SetProgress(TransitionObject* object, std::int32_t progress) {
  Log("13 " + std::to_string(progress));
  CrossFade& fade = FadeOf(object);
  fade.progress = progress;
#ifndef CROSS_FADE_LOG
  fade.startTime = timeGetTime() - static_cast<std::uint32_t>(progress);
#endif
}

qvx::Bool32 QVX_STDCALL AcceptsDirect(TransitionObject*, std::int32_t, qvx::Bool32) { return 0; }

void QVX_STDCALL StepDirect(TransitionObject* object, cSurfaceHandle* window, std::int32_t x, std::int32_t y,
                            cSurfaceHandle* source, cSurfaceHandle* target, std::uint32_t mode, RECT** changed,
                            qvx::Bool32, std::uint32_t, CEffectEx*, qvx::Word) {
  CrossFade& fade = FadeOf(object);
  Advance(fade);
  if (window) Blend(fade, *window, x, y, source, target, mode);
  if (changed) *changed = nullptr;
}

using UnusedSlot = std::int32_t(QVX_STDCALL*)(TransitionObject* object);

// The table in slot order, each slot typed as the runtime calls it: on
// i686 a body of another calling convention or other arguments fails to
// compile, and a slot out of its place fails the offsets below.
struct SlotTable {
  transitions::DeleteSlot remove;
  transitions::CapabilitySlot capability;
  UnusedSlot unused2;
  UnusedSlot unused3;
  transitions::FlagsSlot flags;
  UnusedSlot unused5;
  UnusedSlot unused6;
  UnusedSlot unused7;
  transitions::StartSlot start;
  transitions::StepSlot step;
  transitions::EndSlot end;
  transitions::FinishedSlot finished;
  transitions::ProgressSlot progress;
  transitions::SetProgressSlot setProgress;
  transitions::AcceptsDirectSlot acceptsDirect;
  transitions::StepDirectSlot stepDirect;
};
QVX_ASSERT_SIZE_I686(SlotTable, 64);
QVX_ASSERT_OFFSET_I686(SlotTable, capability, 4);
QVX_ASSERT_OFFSET_I686(SlotTable, flags, 16);
QVX_ASSERT_OFFSET_I686(SlotTable, start, 32);
QVX_ASSERT_OFFSET_I686(SlotTable, step, 36);
QVX_ASSERT_OFFSET_I686(SlotTable, end, 40);
QVX_ASSERT_OFFSET_I686(SlotTable, finished, 44);
QVX_ASSERT_OFFSET_I686(SlotTable, progress, 48);
QVX_ASSERT_OFFSET_I686(SlotTable, setProgress, 52);
QVX_ASSERT_OFFSET_I686(SlotTable, acceptsDirect, 56);
QVX_ASSERT_OFFSET_I686(SlotTable, stepDirect, 60);

const SlotTable kSlots{
    .remove = Delete,
    .capability = Capability,
    .unused2 = Unused,
    .unused3 = Unused,
    .flags = Flags,
    .unused5 = Unused,
    .unused6 = Unused,
    .unused7 = Unused,
    .start = Start,
    .step = Step,
    .end = End,
    .finished = Finished,
    .progress = Progress,
    .setProgress = SetProgress,
    .acceptsDirect = AcceptsDirect,
    .stepDirect = StepDirect,
};

}  // namespace

extern "C" __declspec(dllexport) TransitionObject* QVX_STDCALL CreateTransition(qvx::Word, std::uint32_t identifier,
                                                                                 const void*, std::uint32_t) {
  Log("create " + std::to_string(identifier));
  if (identifier != kCrossFade) return nullptr;
  auto* fade = new (std::nothrow) CrossFade{};
  if (!fade) return nullptr;
  fade->base.slots = reinterpret_cast<void* const*>(&kSlots);
  return &fade->base;
}
