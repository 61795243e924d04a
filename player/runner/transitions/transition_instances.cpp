/*
 * Prepares everything an object's appearing or disappearing needs: the transition object from the
 * library, and surfaces for its start state, end state and drawing. CreateTransitionInstance makes
 * the object first, because its answer decides which surfaces are needed, then puts the image into
 * the visible state and lets PrepareOtherState fill the opposite one. Any failure goes through
 * FreeTransitionInstance, which copes with a half-built instance. With a display driver the
 * surfaces are render targets and are cleared by an empty rendering pass.
 */
#include "runner/transitions/transition_instances.h"

#include <new>

#include "qvx/media_app.h"
#include "qvx/runtime_globals.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "runner/data/unaligned.h"
#include "runner/frames/transition_records.h"
#include "runner/transitions/transition_calls.h"
#include "runner/transitions/transition_libraries.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Blit callback that ignores both pixel colours and returns the one passed along, so each pixel
// the transparent blit draws gets the record's colour.
COLORREF32 WINAPI OpaqueToColour(COLORREF32, COLORREF32, Word colour) { return static_cast<COLORREF32>(colour); }

// The state that is not the object's image: the object's shape in the
// colour, the whole surface in the colour, or nothing (the background).
void PrepareOtherState(TransitionInstance& instance, cSurfaceHandle& image, cSurfaceHandle& other,
                       const std::uint8_t* record) {
  const bool hasColour = Load<std::uint32_t>(record + kTransitionFlagsAt) & kTransitionHasColour;
  const auto colour = Load<COLORREF32>(record + kTransitionColourAt);
  if (hasColour && instance.keepShape) {
    // The copy gives the other surface the image's shape before the colour replaces its pixels.
    image.CopyTo(other);
    if (image.HasAlphaChannel()) {
      other.Fill(colour);
    } else {
      image.BlitWithCallback(other, OpaqueToColour, static_cast<Word>(colour), qvx::kBlitTransparent);
    }
  } else if (hasColour) {
    other.Fill(colour);
  } else {
    ClearSurface(other);
    // An appearing object starts from the background and a disappearing one ends in it, so the
    // flag marks whichever surface was only cleared.
    if (instance.mode == kTransitionAppears) {
      instance.startIsBackground = true;
    } else {
      instance.endIsBackground = true;
    }
  }
}

void CopyImage(cSurfaceHandle& image, cSurfaceHandle& into) {
  if (DisplayDriverDraws()) {
    // The empty pass clears the render target, as in ClearSurface, before the image goes in.
    into.BeginRendering(1, 0);
    into.EndRendering();
  }
  image.CopyTo(into);
}

}  // namespace

cSurfaceHandle* NewSurface(std::int32_t width, std::int32_t height, const cSurfaceHandle* prototype) {
  if (!prototype) return nullptr;
  cSurfaceHandle* surface = NewSurfaceHandle();
  if (!surface) return nullptr;
  surface->Create(width, height, prototype);
  // DeleteSurface takes the pointer by reference and nulls it, so the return below yields null for
  // a surface that could not be created.
  if (!surface->IsValid()) DeleteSurface(surface);
  return surface;
}

void DeleteSurface(cSurfaceHandle*& surface) {
  if (surface) DeleteSurfaceHandle(surface);
  surface = nullptr;
}

cSurfaceHandle* RenderTargetPrototype(std::int32_t depth) {
  cSurfaceHandle* prototype = nullptr;
  if (!GetSurfacePrototype(&prototype, depth, kTypeDriverRender, DisplayDriverOfMode())) return nullptr;
  return prototype;
}

void ClearSurface(cSurfaceHandle& surface) {
  if (DisplayDriverDraws()) {
    surface.BeginRendering(1, 0);
    surface.EndRendering();
  } else {
    surface.Fill(0);
  }
}

TransitionInstance* CreateTransitionInstance(const std::uint8_t* record, cSurfaceHandle& image, std::uint16_t mode,
                                             bool keepShape) {
  // The braces zero every member, which lets FreeTransitionInstance run at any later point of
  // failure.
  auto* instance = new (std::nothrow) TransitionInstance{};
  if (!instance) return nullptr;
  instance->mode = mode;
  instance->keepShape = keepShape;
  instance->object = CreateTransitionObject(record);
  if (!instance->object) {
    FreeTransitionInstance(instance);
    return nullptr;
  }
  const bool driver = DisplayDriverDraws();
  // The object is asked only when a driver draws; the software display therefore always gets a
  // work surface.
  instance->drawsDirectly = driver && TransitionDrawsDirectly(instance->object, true);
  const std::int32_t width = image.GetWidth();
  const std::int32_t height = image.GetHeight();
  // A null render target prototype needs no test here: NewSurface returns null for it and the
  // creation fails below.
  const cSurfaceHandle* prototype = driver ? RenderTargetPrototype(image.GetDepth()) : &image;
  bool made = true;
  // The software display ends up with four surfaces, a driver with three, and a driver with direct
  // drawing with two: start and end.
  if (!instance->drawsDirectly) made = (instance->work = NewSurface(width, height, prototype)) != nullptr;
  if (made && !driver) made = (instance->background = NewSurface(width, height, prototype)) != nullptr;
  made = made && (instance->start = NewSurface(width, height, prototype)) && (instance->end = NewSurface(width, height, prototype));
  if (!made) {
    FreeTransitionInstance(instance);
    return nullptr;
  }
  if (instance->work) ClearSurface(*instance->work);
  const bool appears = mode == kTransitionAppears;
  cSurfaceHandle& visible = appears ? *instance->end : *instance->start;
  CopyImage(image, visible);
  // A disappearing object is still fully visible at the beginning, so the work surface starts with
  // its image; for an appearing one it stays cleared.
  if (!appears && instance->work) CopyImage(image, *instance->work);
  PrepareOtherState(*instance, image, appears ? *instance->start : *instance->end, record);
  return instance;
}

void FreeTransitionInstance(TransitionInstance* instance) {
  if (!instance) return;
  // The object is deleted before the surfaces it works on.
  DeleteTransitionObject(instance->object);
  DeleteSurface(instance->background);
  DeleteSurface(instance->work);
  DeleteSurface(instance->start);
  DeleteSurface(instance->end);
  delete instance;
}

}  // namespace qvx::player
