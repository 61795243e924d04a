// Forwarders that turn handle coordinates into surface coordinates: a point
// loses its handle's origin (the destination's for destination points, this
// handle's for source points); sizes are never converted.
#include "qvx/surface_handle.h"

namespace {

}  // namespace

// With a destination origin of (10, 20), the point (15, 25) becomes (5, 5) on the destination
// surface. The source point is shifted by this handle's origin instead, so the two handles may
// have different origins. Nothing is clipped here; the rectangle goes to the implementation as
// given.
qvx::Bool32 cSurfaceHandle::BlitRect(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                                     std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t mode,
                                     std::int32_t ink, qvx::Word parameter, std::uint32_t flags) {
  return implementation->Blit(dest.implementation, x - dest.originX, y - dest.originY, sourceX - originX,
                              sourceY - originY, width, height, mode, ink, parameter, flags);
}

// The source rectangle has the full size of this surface and starts at handle point (0, 0), which
// is surface point (-originX, -originY). With a zero origin that is the whole surface.
qvx::Bool32 cSurfaceHandle::Blit(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t mode,
                                 std::int32_t ink, qvx::Word parameter, std::uint32_t flags) {
  return implementation->Blit(dest.implementation, x - dest.originX, y - dest.originY, -originX, -originY,
                              implementation->width, implementation->height, mode, ink, parameter, flags);
}

qvx::Bool32 cSurfaceHandle::CopyTo(cSurfaceHandle& dest) {
  // Driver textures take an upload of the whole surface.
  const std::int32_t type = dest.GetType();
  // The direction of the call turns round here: the destination's implementation does the work and
  // receives this surface as its source. Neither origin takes part.
  if (type == qvx::kTypeDriverTexture || type == qvx::kTypeDriverImageTexture) {
    return dest.implementation->CopyFromSurface(implementation);
  }
  // Handle point (0, 0) of the source lands on handle point (0, 0) of the destination. The mode is
  // fixed to opaque, and the flag asks for the alpha to be copied as well.
  return implementation->Blit(dest.implementation, -dest.originX, -dest.originY, -originX, -originY,
                              implementation->width, implementation->height, qvx::kBlitOpaque, 0, 0, qvx::kBlitCopyAlpha);
}

// Destination points are fractional, so the origin is converted to float before it is subtracted:
// 10.5 with an origin of 4 gives 6.5. Source points stay whole numbers, and the numbered values
// pass through unchanged and in order.
std::int32_t cSurfaceHandle::BlitEx(cSurfaceHandle& dest, float x, float y, qvx::Word value1, qvx::Word value2,
                                    std::int32_t sourceX, std::int32_t sourceY, qvx::Word value5, qvx::Word value6,
                                    qvx::Word value7, qvx::Word value8, qvx::Word value9, qvx::Word value10,
                                    qvx::Word value11, qvx::Word value12) {
  return implementation->BlitEx(dest.implementation, x - static_cast<float>(dest.originX),
                                y - static_cast<float>(dest.originY), value1, value2, sourceX - originX,
                                sourceY - originY, value5, value6, value7, value8, value9, value10, value11, value12);
}

// The callback and its user value are handed on as they are and not kept in the handle. Points are
// shifted as in BlitRect.
qvx::Bool32 cSurfaceHandle::BlitRectWithCallback(cSurfaceHandle& dest, std::int32_t x, std::int32_t y,
                                                 std::int32_t sourceX, std::int32_t sourceY, std::int32_t width,
                                                 std::int32_t height, std::int32_t mode, SurfacePixelCallback callback,
                                                 qvx::Word user) {
  return implementation->BlitWithCallback(dest.implementation, x - dest.originX, y - dest.originY, sourceX - originX,
                                          sourceY - originY, width, height, mode, callback, user);
}

// The rectangle starts at surface point (0, 0) on both sides and has the size of this surface. The
// origins are not applied, unlike in BlitRectWithCallback.
qvx::Bool32 cSurfaceHandle::BlitWithCallback(cSurfaceHandle& dest, SurfacePixelCallback callback, qvx::Word user,
                                             std::int32_t mode) {
  return implementation->BlitWithCallback(dest.implementation, 0, 0, 0, 0, implementation->width,
                                          implementation->height, mode, callback, user);
}

qvx::Bool32 cSurfaceHandle::FilterBlit(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                                       std::int32_t sourceY, std::int32_t width, std::int32_t height,
                                       std::int32_t kernelWidth, std::int32_t kernelHeight, std::int32_t hotSpotX,
                                       std::int32_t hotSpotY, SurfaceFilterFunction filter, qvx::Word user) {
  // Kernel size and hot spot are not surface points, so no origin is taken from them. The
  // implementation takes two hot-spot pairs, and the same one is given for both.
  return implementation->FilterBlit(dest.implementation, x - dest.originX, y - dest.originY, sourceX - originX,
                                    sourceY - originY, width, height, kernelWidth, kernelHeight, hotSpotX, hotSpotY,
                                    hotSpotX, hotSpotY, filter, user);
}

// The two sizes are independent and their ratio sets the scale: a source width of 10 and a
// destination width of 20 doubles the picture across. Just the two starting points are shifted.
qvx::Bool32 cSurfaceHandle::StretchRect(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t destWidth,
                                        std::int32_t destHeight, std::int32_t sourceX, std::int32_t sourceY,
                                        std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t mode,
                                        std::int32_t ink, qvx::Word parameter, std::uint32_t flags) {
  return implementation->Stretch(dest.implementation, x - dest.originX, y - dest.originY, destWidth, destHeight,
                                 sourceX - originX, sourceY - originY, sourceWidth, sourceHeight, mode, ink,
                                 parameter, flags);
}

// The caller chooses the destination rectangle; the source has this surface's full size and starts
// at handle point (0, 0).
qvx::Bool32 cSurfaceHandle::Stretch(cSurfaceHandle& dest, std::int32_t x, std::int32_t y, std::int32_t destWidth,
                                    std::int32_t destHeight, std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                                    std::uint32_t flags) {
  return implementation->Stretch(dest.implementation, x - dest.originX, y - dest.originY, destWidth, destHeight,
                                 -originX, -originY, implementation->width, implementation->height, mode, ink,
                                 parameter, flags);
}

// Both sizes are read from the surfaces, so the scale follows from their dimensions. The mode is
// fixed to opaque with no ink or parameter, which leaves the flags as the caller's one choice.
qvx::Bool32 cSurfaceHandle::StretchAll(cSurfaceHandle& dest, std::uint32_t flags) {
  return implementation->Stretch(dest.implementation, -dest.originX, -dest.originY, dest.implementation->width,
                                 dest.implementation->height, -originX, -originY, implementation->width,
                                 implementation->height, qvx::kBlitOpaque, 0, 0, flags);
}

// This conversion runs the other way, from surface to handle, so the origin is added after the
// implementation has filled in the values. The x and y pointers must not be null, because they are
// changed here.
void cSurfaceHandle::GetClipRect(std::int32_t* x, std::int32_t* y, std::int32_t* width, std::int32_t* height) const {
  implementation->GetClipRect(x, y, width, height);
  *x += originX;
  *y += originY;
}

// The inverse of GetClipRect: with an origin of 10, an x of 15 is passed down as 5, and a stored 5
// is reported as 15. Changing one of the two means changing the other.
void cSurfaceHandle::SetClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  implementation->SetClipRect(x - originX, y - originY, width, height);
}

// The implementation's result is returned as it is, so a caller can tell a failed read from a
// black pixel.
qvx::Bool32 cSurfaceHandle::GetPixel(std::int32_t x, std::int32_t y, COLORREF32* colour) const {
  return implementation->GetPixel(x - originX, y - originY, colour);
}

qvx::Bool32 cSurfaceHandle::GetPixelRGB(std::int32_t x, std::int32_t y, std::uint8_t* red, std::uint8_t* green,
                                        std::uint8_t* blue) const {
  COLORREF32 colour = 0;
  // On failure the three outputs are left untouched, so the caller has to look at the result
  // before using them. On success each cast keeps the low eight bits: 0x00302010 gives red 0x10,
  // green 0x20 and blue 0x30.
  if (!implementation->GetPixel(x - originX, y - originY, &colour)) return 0;
  *red = static_cast<std::uint8_t>(colour);
  *green = static_cast<std::uint8_t>(colour >> 8);
  *blue = static_cast<std::uint8_t>(colour >> 16);
  return 1;
}

qvx::Bool32 cSurfaceHandle::GetPixelRaw(std::int32_t x, std::int32_t y, std::uint32_t* value) const {
  return implementation->GetPixelRaw(x - originX, y - originY, value);
}

// There is no result, so the caller does not learn whether the pixel was written.
void cSurfaceHandle::SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) {
  implementation->SetPixel(x - originX, y - originY, colour);
}

// The channels are packed into one colour first, so this takes the same route as SetPixel.
void cSurfaceHandle::SetPixelRGB(std::int32_t x, std::int32_t y, std::uint8_t red, std::uint8_t green,
                                 std::uint8_t blue) {
  implementation->SetPixel(x - originX, y - originY, qvx::Rgb(red, green, blue));
}

// The index is passed down as given, with no palette lookup here.
void cSurfaceHandle::SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index) {
  implementation->SetPixelIndex(x - originX, y - originY, index);
}

// With an origin of (10, 10), a fill at (10, 10) begins at the first pixel of the surface. Width
// and height are lengths and stay as they are.
qvx::Bool32 cSurfaceHandle::FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                     COLORREF32 colour) {
  return implementation->FillRect(x - originX, y - originY, width, height, colour);
}

qvx::Bool32 cSurfaceHandle::FillRectRGB(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                        std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return implementation->FillRect(x - originX, y - originY, width, height, qvx::Rgb(red, green, blue));
}

// Takes a raw value in place of a colour, so no colour is matched on the way down.
qvx::Bool32 cSurfaceHandle::FillRectIndex(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                          std::uint8_t value) {
  return implementation->FillRectIndex(x - originX, y - originY, width, height, value);
}

// Starts at surface point (0, 0) and not at a handle point, so the whole surface is covered
// whatever the origin is.
qvx::Bool32 cSurfaceHandle::Fill(COLORREF32 colour) {
  return implementation->FillRect(0, 0, implementation->width, implementation->height, colour);
}

// Goes through Fill, so a change to the area filled there applies here too.
qvx::Bool32 cSurfaceHandle::FillRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return Fill(qvx::Rgb(red, green, blue));
}

// Covers the same area as Fill, again without regard to the origin.
qvx::Bool32 cSurfaceHandle::FillIndex(std::uint8_t value) {
  return implementation->FillRectIndex(0, 0, implementation->width, implementation->height, value);
}

// The corner colours are passed as a pointer and are neither copied nor checked here, so the array
// has to stay valid during the call.
qvx::Bool32 cSurfaceHandle::FillRectWithFillDriver(std::int32_t x, std::int32_t y, std::int32_t width,
                                                   std::int32_t height, const COLORREF32* corners, std::int32_t flag) {
  return implementation->FillWithFillData(x - originX, y - originY, width, height, corners, flag);
}

// The rectangle is given in handle coordinates and just its starting point is shifted, as in
// FillRect.
qvx::Bool32 cSurfaceHandle::ReverseXRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  return implementation->ReverseX(x - originX, y - originY, width, height);
}

qvx::Bool32 cSurfaceHandle::ReverseYRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  return implementation->ReverseY(x - originX, y - originY, width, height);
}

// The rectangle has the surface's full size and starts at handle point (0, 0). With a zero origin
// that is the whole surface; otherwise it begins at (-originX, -originY).
qvx::Bool32 cSurfaceHandle::ReverseX() {
  return implementation->ReverseX(-originX, -originY, implementation->width, implementation->height);
}

// Uses the same rectangle as ReverseX without arguments, so the two have to be kept in step.
qvx::Bool32 cSurfaceHandle::ReverseY() {
  return implementation->ReverseY(-originX, -originY, implementation->width, implementation->height);
}
