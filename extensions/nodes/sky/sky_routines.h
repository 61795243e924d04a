// The sky's own routines: its type, its images from files or Surface
// objects, the dome's settings, the rotation about an axis, and its run
// object's parts. Every change is stored first and then, with a live
// engine, followed by the sky's update (request 8 naming its run data).
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/results.h"
#include "nodes/sky/sky_run_data.h"
#include "qvx/abi.h"
#include "qvx/edit_data_items.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

struct RuntimeGlobals;

namespace qvx::nodes::sky {

std::int32_t CreateSky(ObjectHeader* sky, const std::byte* editData, const ObjectCreateParams* params);
// Removal from a live engine, then every image the sky added is deleted.
void DestroySky(ObjectHeader* sky, Bool32 fast);

// "Load Top Image from %0"...: the face's image from a file.
template <Face F>
Word QVX_STDCALL LoadSkyFaceFromFile(ObjectHeader* sky, Word, Word);
// "Load Top Image from Surface object %0 (image: %1)"...
template <Face F>
Word QVX_STDCALL LoadSkyFaceFromSurfaceObject(ObjectHeader* sky, Word, Word);

// "Sky Type: Skybox" and "Sky Type: Skydome".
template <std::int16_t Type>
Word QVX_STDCALL SetSkyTypeTo(ObjectHeader* sky, Word, Word);
// "Sky type: %0": a dome for any value but 0.
Word QVX_STDCALL SetSkyType(ObjectHeader* sky, Word, Word);
// "%o : Is a skybox".
Word QVX_STDCALL IsSkybox(ObjectHeader* sky, Word, Word);

// "Set Skydome Horizontal Resolution to %0"...: negative values give 0.
template <std::int32_t DomeSettings::*Resolution>
Word QVX_STDCALL SetDomeResolution(ObjectHeader* sky, Word, Word);
// "Set Skydome Texture Height percentage to %0"...: clamped into 0..1.
template <float DomeSettings::*Fraction>
Word QVX_STDCALL SetDomeFraction(ObjectHeader* sky, Word, Word);

template <std::int32_t DomeSettings::*Resolution>
Word DomeResolution(ObjectHeader* sky, Word) {
  return SkyOf(sky).dome.*Resolution;
}

template <float DomeSettings::*Fraction>
Word DomeFraction(ObjectHeader* sky, Word) {
  return extension::FloatResult(sky, SkyOf(sky).dome.*Fraction);
}

// "Set World Rotation to %0, %1, %2 by %3" and "Set Local Rotation to %0,
// %1, %2 by %3", the angle sent as a whole number.
Word QVX_STDCALL RotateSkyInWorld(ObjectHeader* sky, Word, Word);
Word QVX_STDCALL RotateSkyLocally(ObjectHeader* sky, Word, Word);

}  // namespace qvx::nodes::sky

extern "C" {

// EnumElts: the seven image fields in order (those the block holds). At
// the first failure `undo` (when given) is called for the failed field and
// every one before it, last first, and the failure is returned; else 0.
qvx::Word QVX_STDCALL EnumerateSkyImages(RuntimeGlobals* globals, std::byte* editData, qvx::BankItemRoutine item,
                                         qvx::BankItemRoutine undo, qvx::Word user1, qvx::Word user2);

}  // extern "C"
