// Fill objects: how to paint an area, with one colour, a two-colour
// gradient or a tiled image. Shapes, the surface handle's fill operations
// and the runtime program's shape objects paint through CFillData's table.
//
// The runtime program builds these objects in its own memory (on its stack)
// through the exported constructors and calls the exported tables, and it
// derives fills of its own from CFillData: the slot order, the field lists
// and the i686 sizes are a contract.
//
// FillRect takes handle coordinates of the target with x2 and y2 exclusive.
// The avoid-black flag keeps painted colours off pure black, the transparent
// colour of the temporaries that shapes compose through.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/shared_bodies.h"
#include "qvx/surface_descriptor.h"

class cSurfaceHandle;

namespace qvx {

// What the library paints where it means black.
inline constexpr COLORREF32 kNearBlack = 8;  // red 8, dark but not black

}  // namespace qvx

class CFillData {
 public:
  // Bit 0 of flags frees the object (library heap) after destroying it.
  virtual void* DeletingDestructor(std::uint32_t flags);
  // Stores a new origin of the pattern; answers the previous one packed, x
  // in the low 16 bits and y above. The base stores nothing and answers 0.
  virtual std::uint32_t SetOrigin(std::int32_t x, std::int32_t y) QVX_SYMBOL(QVX_BODY_RETURN_ZERO_2);
  // Paints the target's whole area as part of a pattern spanning width x
  // height; the base paints FillRect over the target and ignores the size.
  virtual qvx::Bool32 FillSurface(cSurfaceHandle* target, std::int32_t width, std::int32_t height,
                                  qvx::Bool32 avoidBlack) QVX_SYMBOL("CFillData_FillSurface");
  virtual qvx::Bool32 FillRect(cSurfaceHandle* target, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                               std::int32_t y2, qvx::Bool32 avoidBlack) = 0;

  // Not virtual: deletion goes through slot 0.
  ~CFillData() = default;

 protected:
  CFillData() = default;
  CFillData(const CFillData&) = default;
  CFillData& operator=(const CFillData&) = default;
};

class CFillFlat : public CFillData {
 public:
  // Black is kept as kNearBlack.
  explicit CFillFlat(COLORREF32 colour);
  CFillFlat(const CFillFlat&) = default;
  CFillFlat& operator=(const CFillFlat&) = default;
  ~CFillFlat() = default;

  void* DeletingDestructor(std::uint32_t flags) override;
  qvx::Bool32 FillRect(cSurfaceHandle* target, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       qvx::Bool32 avoidBlack) override QVX_SYMBOL("CFillFlat_FillRect");

  // Stores the colour as given, black included.
  void SetColor(COLORREF32 newColour) QVX_SYMBOL("CFillFlat_SetColor");

  COLORREF32 colour;
};

// A gradient in bands of one colour each, as many as the largest channel
// difference (at least one), from colour1 at the top to colour2 at the
// bottom (direction non-zero) or from the left to the right (0). Painting
// goes through the target's device context, or through a display driver's
// four-corner fill.
class CFillDir : public CFillData {
 public:
  // Black colours are kept as kNearBlack.
  CFillDir(COLORREF32 colour1, COLORREF32 colour2, std::int32_t direction, std::int32_t originX,
           std::int32_t originY);
  CFillDir(const CFillDir&) = default;
  CFillDir& operator=(const CFillDir&) = default;
  ~CFillDir() = default;

  void* DeletingDestructor(std::uint32_t flags) override;
  std::uint32_t SetOrigin(std::int32_t x, std::int32_t y) override QVX_SYMBOL("CFillDir_SetOrigin");
  // The part of the gradient that the origin selects, the gradient spread
  // over width x height.
  qvx::Bool32 FillSurface(cSurfaceHandle* target, std::int32_t width, std::int32_t height,
                          qvx::Bool32 avoidBlack) override QVX_SYMBOL("CFillDir_FillSurface");
  // The whole gradient over the rectangle; 0 when the target has no device
  // context (and no driver).
  qvx::Bool32 FillRect(cSurfaceHandle* target, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       qvx::Bool32 avoidBlack) override QVX_SYMBOL("CFillDir_FillRect");

  // Store the values as given, black included.
  void SetColors(COLORREF32 newColour1, COLORREF32 newColour2) QVX_SYMBOL("CFillDir_SetColors");
  void SetDirection(std::int32_t newDirection) QVX_SYMBOL("CFillDir_SetDirection");

  std::int32_t originX;
  std::int32_t originY;
  COLORREF32 colour1;
  COLORREF32 colour2;
  std::int32_t direction;  // non-zero: vertical
};

// An image tiled so that target pixel (x, y) shows image pixel
// ((x + originX) mod width, (y + originY) mod height).
class CFillMosaic : public CFillData {
 public:
  // The image is not owned.
  CFillMosaic(cSurfaceHandle* image, std::int32_t originX, std::int32_t originY);
  CFillMosaic(const CFillMosaic&) = default;
  CFillMosaic& operator=(const CFillMosaic&) = default;
  ~CFillMosaic() = default;

  void* DeletingDestructor(std::uint32_t flags) override;
  std::uint32_t SetOrigin(std::int32_t x, std::int32_t y) override QVX_SYMBOL("CFillMosaic_SetOrigin");
  // 0 without an image.
  qvx::Bool32 FillRect(cSurfaceHandle* target, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       qvx::Bool32 avoidBlack) override QVX_SYMBOL("CFillMosaic_FillRect");

  cSurfaceHandle* image;
  std::int32_t originX;
  std::int32_t originY;
};

// The exported layouts: the table pointer, then the fields from +4.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
QVX_ASSERT_SIZE_I686(CFillData, 4);
QVX_ASSERT_SIZE_I686(CFillFlat, 8);
QVX_ASSERT_OFFSET_I686(CFillFlat, colour, 4);
QVX_ASSERT_SIZE_I686(CFillDir, 24);
QVX_ASSERT_OFFSET_I686(CFillDir, originX, 4);
QVX_ASSERT_OFFSET_I686(CFillDir, originY, 8);
QVX_ASSERT_OFFSET_I686(CFillDir, colour1, 12);
QVX_ASSERT_OFFSET_I686(CFillDir, colour2, 16);
QVX_ASSERT_OFFSET_I686(CFillDir, direction, 20);
QVX_ASSERT_SIZE_I686(CFillMosaic, 16);
QVX_ASSERT_OFFSET_I686(CFillMosaic, image, 4);
QVX_ASSERT_OFFSET_I686(CFillMosaic, originX, 8);
QVX_ASSERT_OFFSET_I686(CFillMosaic, originY, 12);
#pragma GCC diagnostic pop

// The exported tables (slot 0 of each), the value stored in objects; for
// other modules (inside the library see QVX_DECLARE_TABLE_HEAD).
QVXS2_API const void* const CFillData_vtable[];
QVXS2_API const void* const CFillDir_vtable[];
QVXS2_API const void* const CFillFlat_vtable[];
QVXS2_API const void* const CFillMosaic_vtable[];

// Constructors for objects in the caller's memory; each returns the object.
QVXS2_API QVX_THISCALL CFillFlat* CFillFlat_Construct(CFillFlat* self, COLORREF32 colour);
QVXS2_API QVX_THISCALL CFillDir* CFillDir_Construct(CFillDir* self, COLORREF32 colour1, COLORREF32 colour2,
                                                    std::int32_t direction, std::int32_t originX,
                                                    std::int32_t originY);
QVXS2_API QVX_THISCALL CFillMosaic* CFillMosaic_Construct(CFillMosaic* self, cSurfaceHandle* image,
                                                          std::int32_t originX, std::int32_t originY);
// Copy constructors: every field as it is.
QVXS2_API QVX_THISCALL CFillFlat* CFillFlat_CopyConstruct(CFillFlat* self, const CFillFlat* source);
QVXS2_API QVX_THISCALL CFillDir* CFillDir_CopyConstruct(CFillDir* self, const CFillDir* source);
QVXS2_API QVX_THISCALL CFillMosaic* CFillMosaic_CopyConstruct(CFillMosaic* self, const CFillMosaic* source);
// Destructors (not freeing): each leaves CFillData's table in the object.
QVXS2_API QVX_THISCALL void CFillData_Destruct(CFillData* self);
QVXS2_API QVX_THISCALL void CFillFlat_Destruct(CFillFlat* self);
QVXS2_API QVX_THISCALL void CFillDir_Destruct(CFillDir* self);
QVXS2_API QVX_THISCALL void CFillMosaic_Destruct(CFillMosaic* self);

// A colour of 0 becomes kNearBlack; returns `colour`.
QVXS2_API COLORREF32* AvoidBlackColor(COLORREF32* colour);
