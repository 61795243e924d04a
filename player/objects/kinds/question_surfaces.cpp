/*
 * Lends the question loop the window's surface to draw on and puts the frame's picture back at the
 * end. Without a driver the surface is handed out as it is, and End and Restore do nothing. With
 * one, Begin repaints the frame's picture through a temporary surface and leaves the window's
 * rendering open, so each successful Begin needs its End.
 */
#include "objects/kinds/question_surfaces.h"

#include "objects/display/frame_effect.h"
#include "objects/display/frame_surfaces.h"
#include "qvx/application_record.h"
#include "qvx/media_app.h"
#include "qvx/surface_library.h"
#include "runner/frames/frame_record.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

}  // namespace

QuestionSurfaces::QuestionSurfaces(RunHeader& header, PlayWindow* window) : header_(header) {
  window_ = window ? GetWindowSurface(window, 0) : nullptr;
  if (!window_) return;
  driver_ = DisplayUsesDriver();
  if (!driver_) {
    ready_ = true;
    return;
  }
  effect_ = header.frame ? header.frame->effectSurface : nullptr;
  if (!effect_) return;
  const std::int32_t driver = (Globals().displayMode & kModeDirect3D8) ? kDriverDirect3D8 : kDriverDirect3D9;
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, effect_->GetDepth(), kTypeDriverRender, driver);
  if (!prototype || !prototype->IsValid()) return;
  temporary_ = NewSurfaceHandle();
  if (!temporary_) return;
  temporary_->Create(effect_->GetWidth(), effect_->GetHeight(), prototype);
  if (!temporary_->IsValid()) return;
  const ApplicationRecord* application = header.application;
  if (Globals().fullScreen && application && !application->parent) {
    // A frame 800 wide on a screen of 1024 starts at 112.
    offset_ = {(Program().screenWidth - effect_->GetWidth()) / 2, (Program().screenHeight - effect_->GetHeight()) / 2};
  }
  // Set last, so after any failure above Begin returns null and End and Restore do nothing.
  ready_ = true;
}

QuestionSurfaces::~QuestionSurfaces() {
  // Also releases a surface that was made but did not become valid.
  if (temporary_) DeleteSurfaceHandle(temporary_);
}

cSurfaceHandle* QuestionSurfaces::Begin() {
  if (!ready_) return nullptr;
  if (!driver_) return window_;
  window_->BeginRendering(0, 0);
  temporary_->BeginRendering(0, 0);
  const ApplicationRecord* application = header_.application;
  const std::int32_t ink = FrameEffectNumber(*header_.frame);
  const Word parameter = application ? GetFrameEffectParameter(*application, *header_.frame) : 0;
  // The frame's effect is applied in this copy only; the copy to the window passes 0 for it. The
  // temporary surface's rendering is ended before it serves as a source.
  effect_->Blit(*temporary_, 0, 0, qvx::kBlitOpaque, ink, parameter, 0);
  temporary_->EndRendering();
  temporary_->Blit(*window_, offset_.x, offset_.y, qvx::kBlitOpaque, 0, 0, 0);
  return window_;
}

void QuestionSurfaces::End() {
  if (ready_ && driver_) window_->EndRendering();
}

void QuestionSurfaces::Restore() {
  if (!ready_ || !driver_) return;
  const ApplicationRecord* application = header_.application;
  window_->BeginRendering(0, 0);
  const std::int32_t ink = FrameEffectNumber(*header_.frame);
  const Word parameter = application ? GetFrameEffectParameter(*application, *header_.frame) : 0;
  effect_->Blit(*window_, offset_.x, offset_.y, qvx::kBlitOpaque, ink, parameter, 0);
  window_->EndRendering();
}

}  // namespace qvx::player
