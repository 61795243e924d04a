// The play-field planes of a window, reached through the window.
#include "qvx/playfield_planes.h"
#include "windows/play_window.h"

using qvx::lib::PlanesOf;

// The planes are made for the client size the window record holds at this call, which attaching a
// surface sets to that surface's size. A null window gives 0 and makes nothing.
qvx::Bool32 CreatePlayfieldMasks(PlayWindow* pw, std::int32_t marginX, std::int32_t marginY, std::uint32_t planes) {
  return pw ? PlanesOf(pw).Create(pw->clientWidth, pw->clientHeight, marginX, marginY, planes) : 0;
}

// Takes the edges of a rectangle where CreatePlayfieldMasks takes margins; the client size still
// goes along with them.
qvx::Bool32 CreatePlayfieldMasksRect(PlayWindow* pw, std::int32_t left, std::int32_t top, std::int32_t right,
                                     std::int32_t bottom, std::uint32_t planes) {
  return pw ? PlanesOf(pw).CreateRect(pw->clientWidth, pw->clientHeight, left, top, right, bottom, planes) : 0;
}

void FreePlayfieldMasks(PlayWindow* pw) {
  if (pw) PlanesOf(pw).Free();
}

void ClearPlayfieldMasks(PlayWindow* pw, std::uint32_t value) {
  if (pw) PlanesOf(pw).Clear(value);
}

qvx::Bool32 FillPlayfieldMaskRect(PlayWindow* pw, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                  std::uint32_t value) {
  return pw ? PlanesOf(pw).FillRect(x1, y1, x2, y2, value) : 0;
}

// The mask goes on as given: the window alone is tested here, and a null one stamps nothing.
void StampMaskInPlanes(PlayWindow* pw, const CollisionMask* mask, std::int32_t x, std::int32_t y,
                       std::uint32_t planes, std::uint32_t value) {
  if (pw) PlanesOf(pw).StampMask(mask, x, y, planes, value);
}

void StampMaskTopInPlatformPlane(PlayWindow* pw, const CollisionMask* mask, std::int32_t x, std::int32_t y) {
  if (pw) PlanesOf(pw).StampMaskTop(mask, x, y);
}

// With a null window the result is 0 and neither columns nor rows is written, so a caller cannot
// count on their contents then.
qvx::Bool32 ScrollPlayfieldMasks(PlayWindow* pw, std::int32_t dx, std::int32_t dy, RECT* columns, RECT* rows) {
  return pw ? PlanesOf(pw).Scroll(dx, dy, columns, rows) : 0;
}

void SetPlayfieldMaskClip(PlayWindow* pw, const RECT* clip) {
  if (pw) PlanesOf(pw).SetClip(clip);
}

void SetPlayfieldMaskOrigin(PlayWindow* pw, std::int32_t x, std::int32_t y) {
  if (pw) PlanesOf(pw).SetOrigin(x, y);
}

// A null window answers 0, so the result alone does not tell it from a 0 given by the planes.
qvx::Bool32 TestPlayfieldPoint(PlayWindow* pw, std::int32_t x, std::int32_t y, std::int32_t plane) {
  return pw ? PlanesOf(pw).TestPoint(x, y, plane) : 0;
}

qvx::Bool32 TestPlayfieldRect(PlayWindow* pw, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, std::int32_t plane) {
  return pw ? PlanesOf(pw).TestRect(x, y, width, height, plane) : 0;
}

// The low 16 bits of the value are what reaches the planes: 0x10001 arrives as 1.
std::uint32_t SetFineCollision(PlayWindow* pw, std::uint32_t value) {
  return pw ? PlanesOf(pw).SetFineCollision(static_cast<std::uint16_t>(value)) : 0;
}
