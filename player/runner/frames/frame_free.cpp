/*
 * Tears down a loaded frame and frees its record, leaving the application with a valid current
 * frame or none. The frame is made current while its parts are released, and the one that was
 * current before is put back at the end. Its drawing surface is not freed but passes to the
 * application.
 */
#include "objects/display/frame_effect.h"
#include "objects/display/frame_surfaces.h"
#include "qvx/effect.h"
#include "qvx/memory.h"
#include "qvx/palettes.h"
#include "qvx/sprites.h"
#include "qvx/surface_handle.h"
#include "runner/cycle/frame_transitions.h"
#include "runner/frames/frame_events.h"
#include "runner/frames/frame_loader.h"
#include "runner/frames/frame_parts.h"
#include "runner/header/run_header_setup.h"

namespace qvx::player {

namespace {

void ReleaseSubApplicationPalette(FrameRecord& frame) {
  if (!frame.subApplicationPalette) return;
  // The field is untyped, so the display depth at this moment decides whether it is freed as plain
  // memory or released as a shared palette.
  if (DisplayIs8Bit()) {
    FreeMemory(&frame.subApplicationPalette);
  } else {
    ReleaseSharedPalette(static_cast<SharedPalette*>(frame.subApplicationPalette));
    frame.subApplicationPalette = nullptr;
  }
}

// The application keeps the last frame's surface for the next frame's
// first picture.
void HandOverFrameSurface(ApplicationRecord& application, FrameRecord& frame) {
  if (!frame.frameSurface) return;
  // Deleted first, since the assignment below overwrites the only handle kept here; a frame
  // without a surface leaves the older one in place.
  if (application.frameSurface) DeleteSurfaceHandle(application.frameSurface);
  application.frameSurface = frame.frameSurface;
  frame.frameSurface = nullptr;
}

}  // namespace

void FreeFrame(ApplicationRecord& application, FrameRecord* frame) {
  if (!frame) return;
  // Null when the frame being freed is itself current, so the last call never passes on the freed
  // record.
  FrameRecord* const previous = application.currentFrame == frame ? nullptr : application.currentFrame;
  SetCurrentFrame(application, frame);
  ResetFrameEventState(*frame);
  FreeRunHeader(*frame);
  DiscardFrameTransition(*frame);
  FreeBlock(frame->fadeIn);
  FreeBlock(frame->fadeOut);
  // The layers delete their backdrops' sprites while the play window still
  // has them; then every other sprite goes.
  ResetFrameLayers(application, *frame, true);
  if (application.framePlayWindow) DeleteAllSprites(application.framePlayWindow);
  FreeBlock(frame->name);
  FreeBlock(frame->palette);
  FreeFrameInstances(*frame);
  FreeBlock(frame->layers);
  frame->layerCount = 0;
  FreeBlock(frame->layerEffects);
  FreeFrameEffect(*frame);
  FreeBlock(frame->frameEffect);
  FreeFrameEffectSurface(*frame);
  FreeBlock(frame->subApplications);
  frame->subApplicationCount = frame->subApplicationCapacity = 0;
  ReleaseSubApplicationPalette(*frame);
  FreeBlock(frame->text);
  HandOverFrameSurface(application, *frame);
  HandleList_Free(&frame->effectHandles);
  FreeBlock(frame);
  SetCurrentFrame(application, previous);
}

}  // namespace qvx::player
