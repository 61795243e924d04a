/*
 * Keeps the sky's type, face images and dome settings in its run data and passes changes on to the
 * engine. An action stores its value first and then calls UpdateNode, so the engine finds the new
 * state. Images loaded at run time are tracked in addedImages, apart from those named by the edit
 * data: a new load drops the face's earlier one, and destruction releases the rest. The last
 * routine works on edit data alone, without a sky object.
 */
#include "nodes/sky/sky_routines.h"

#include <new>

#include "framework/edit_data.h"
#include "framework/parameters.h"
#include "images/added_images.h"
#include "images/bank_images.h"
#include "images/enumerated_images.h"
#include "images/surface_object.h"
#include "nodes/node_engine.h"
#include "nodes/node_transform.h"

namespace qvx::nodes::sky {

namespace {

// Into 0..1; NaN too gives 0, so that the engine always reads a fraction.
float Fraction(float value) {
  // Every comparison with NaN is false, so the negated test catches it; with value < 0 a NaN would
  // pass both lines unchanged.
  if (!(value >= 0.0f)) return 0.0f;
  return value > 1.0f ? 1.0f : value;
}

// Ahead of a load into a face: its image goes when the sky added it; true
// when it did.
bool DropFaceImage(ObjectHeader* sky, Face face) {
  SkyRunData& run = SkyOf(sky);
  // The list is dereferenced, so this needs a sky whose creation succeeded.
  return images::DeleteAddedBankImage(sky, *run.addedImages, run.engine, run.images[face]);
}

void FinishFaceLoad(ObjectHeader* sky, Face face, bool deleted, std::uint16_t number) {
  SkyRunData& run = SkyOf(sky);
  images::StoreLoadedImage(run.images[face], *run.addedImages, deleted, number);
  UpdateNode(sky);
}

Word StoreType(ObjectHeader* sky, std::int16_t type) {
  SkyOf(sky).type = type;
  UpdateNode(sky);
  return 0;
}

}  // namespace

std::int32_t CreateSky(ObjectHeader* sky, const std::byte* editData, const ObjectCreateParams* params) {
  SkyRunData& run = SkyOf(sky);
  const extension::EditDataView edit(editData);
  sky->x = params->x;
  sky->y = params->y;
  run.type = edit.Read<std::int16_t>(edit::kType);
  // Image numbers are 16 bits wide and packed, so face 3 is read at kImages + 6.
  for (std::size_t face = 0; face < kFaceCount; ++face) {
    run.images[face] = edit.Read<std::uint16_t>(edit::kImages + 2 * face);
  }
  edit.Copy(edit::kDome, &run.dome, sizeof run.dome);
  // The same clamp as in SetDomeFraction, so both fractions are in range before the engine first
  // reads them.
  run.dome.textureHeight = Fraction(run.dome.textureHeight);
  run.dome.sphere = Fraction(run.dome.sphere);
  run.visible = edit.Read<std::uint8_t>(edit::kVisible);
  // The nothrow form gives null instead of an exception, and 1 then reports the failure where
  // success returns 0.
  run.addedImages = new (std::nothrow) images::AddedImageList{};
  if (run.addedImages == nullptr) return 1;
  run.autoAdd = edit.Read<std::uint8_t>(edit::kAutoAdd);
  edit.Copy(edit::kRotation, run.rotation.data(), sizeof run.rotation);
  edit.Copy(edit::kScale, run.scale.data(), sizeof run.scale);
  return 0;
}

void DestroySky(ObjectHeader* sky, Bool32) {
  // The engine lets go of the sky before the images it draws are released.
  RemoveNodeOnDestroy(sky);
  images::ReleaseAddedImages(sky, SkyOf(sky).addedImages, SkyOf(sky).engine);
}

template <Face F>
Word QVX_STDCALL LoadSkyFaceFromFile(ObjectHeader* sky, Word, Word) {
  const char* file = extension::ReadTextParameter(sky);
  const bool deleted = DropFaceImage(sky, F);
  FinishFaceLoad(sky, F, deleted, images::AddImageFileToBank(sky, file, 0, 0));
  return 0;
}

template <Face F>
Word QVX_STDCALL LoadSkyFaceFromSurfaceObject(ObjectHeader* sky, Word, Word) {
  // Parameters are read in sequence, the Surface object first and then its image; swapping the
  // lines swaps their meaning.
  const std::int32_t surfaceObject = extension::ReadIntegerParameter(sky);
  const std::int32_t image = extension::ReadIntegerParameter(sky);
  const bool deleted = DropFaceImage(sky, F);
  FinishFaceLoad(sky, F, deleted, images::AddSurfaceObjectImageToBank(sky, surfaceObject, image, 0, 0));
  return 0;
}

// The loader templates are defined only in this file, so each face that a row uses must be
// instantiated here for the program to link.
#define QVX_SKY_FACE_LOADERS(face)                                                  \
  template Word QVX_STDCALL LoadSkyFaceFromFile<face>(ObjectHeader*, Word, Word); \
  template Word QVX_STDCALL LoadSkyFaceFromSurfaceObject<face>(ObjectHeader*, Word, Word);
QVX_SKY_FACE_LOADERS(kTop)
QVX_SKY_FACE_LOADERS(kBottom)
QVX_SKY_FACE_LOADERS(kLeft)
QVX_SKY_FACE_LOADERS(kRight)
QVX_SKY_FACE_LOADERS(kFront)
QVX_SKY_FACE_LOADERS(kBack)
QVX_SKY_FACE_LOADERS(kDome)
#undef QVX_SKY_FACE_LOADERS

template <std::int16_t Type>
Word QVX_STDCALL SetSkyTypeTo(ObjectHeader* sky, Word, Word) {
  return StoreType(sky, Type);
}

template Word QVX_STDCALL SetSkyTypeTo<kSkybox>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetSkyTypeTo<kSkydome>(ObjectHeader*, Word, Word);

Word QVX_STDCALL SetSkyType(ObjectHeader* sky, Word, Word) {
  // Any nonzero number means the dome, so 2 and -1 do as well as 1.
  return StoreType(sky, extension::ReadIntegerParameter(sky) != 0 ? kSkydome : kSkybox);
}

Word QVX_STDCALL IsSkybox(ObjectHeader* sky, Word, Word) { return SkyOf(sky).type == kSkybox ? 1 : 0; }

template <std::int32_t DomeSettings::*Resolution>
Word QVX_STDCALL SetDomeResolution(ObjectHeader* sky, Word, Word) {
  const std::int32_t value = extension::ReadIntegerParameter(sky);
  // Negative values become 0, so -5 stores 0; there is no upper limit.
  SkyOf(sky).dome.*Resolution = value < 0 ? 0 : value;
  UpdateNode(sky);
  return 0;
}

template Word QVX_STDCALL SetDomeResolution<&DomeSettings::horizontalResolution>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetDomeResolution<&DomeSettings::verticalResolution>(ObjectHeader*, Word, Word);

template <float DomeSettings::*F>
Word QVX_STDCALL SetDomeFraction(ObjectHeader* sky, Word, Word) {
  // 1.7 is stored as 1 and -0.2 as 0.
  SkyOf(sky).dome.*F = Fraction(extension::ReadFloatParameter(sky));
  UpdateNode(sky);
  return 0;
}

template Word QVX_STDCALL SetDomeFraction<&DomeSettings::textureHeight>(ObjectHeader*, Word, Word);
template Word QVX_STDCALL SetDomeFraction<&DomeSettings::sphere>(ObjectHeader*, Word, Word);

Word QVX_STDCALL RotateSkyInWorld(ObjectHeader* sky, Word, Word) {
  return RotateNodeByAxisAngle(sky, RotationFrame::kWorld, AngleForm::kIntegerAt56);
}

Word QVX_STDCALL RotateSkyLocally(ObjectHeader* sky, Word, Word) {
  return RotateNodeByAxisAngle(sky, RotationFrame::kLocal, AngleForm::kIntegerAt56);
}

}  // namespace qvx::nodes::sky

// Passes the address of each image number in the edit data to the bank's routines, with undo as
// the way back when a field fails.
qvx::Word QVX_STDCALL EnumerateSkyImages(RuntimeGlobals*, std::byte* editData, qvx::BankItemRoutine item,
                                         qvx::BankItemRoutine undo, qvx::Word user1, qvx::Word user2) {
  using namespace qvx::nodes::sky;
  // A block shorter than its fields has only those it holds whole.
  const qvx::extension::EditDataView view(editData);
  // Counting stops at the first field that does not fit: with five bytes from kImages on, two
  // fields count and the odd byte is ignored.
  std::size_t count = 0;
  while (count < kFaceCount && view.Holds(edit::kImages + 2 * count, 2)) ++count;
  // Gives a pointer into the block itself, not a copy, so a number written through it lands in the
  // edit data.
  const auto field = [editData](std::size_t face) {
    return reinterpret_cast<std::uint16_t*>(editData + edit::kImages + 2 * face);
  };
  return qvx::images::EnumerateImageFields(count, field, item, undo, user1, user2, qvx::images::UndoFrom::kFailedField);
}
