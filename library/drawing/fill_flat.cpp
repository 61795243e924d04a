// The fill base class, the one-colour fill and the black rule they share.
#include <cstring>
#include <new>

#include "drawing/drawing_geometry.h"
#include "drawing/fill_support.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"

QVX_EXPORT_VTABLE(CFillData_vtable, 9CFillData);
QVX_EXPORT_VTABLE(CFillFlat_vtable, 9CFillFlat);

QVX_DECLARE_TABLE_HEAD(fillDataTableHead, 9CFillData);

namespace qvx::lib {

void LeaveBaseFillTable(CFillData* self) {
  qvx::SetTableFromHead(self, fillDataTableHead);
}

// FreeMemory gets the address of this function's own parameter, so the caller's pointer keeps its
// old value.
void FreeFillMemory(void* self) { FreeMemory(&self); }

}  // namespace qvx::lib

// Changes the colour in place and returns the same pointer; only exactly 0 is replaced.
COLORREF32* AvoidBlackColor(COLORREF32* colour) {
  if (*colour == 0) *colour = qvx::kNearBlack;
  return colour;
}

void* CFillData::DeletingDestructor(std::uint32_t flags) { return qvx::lib::DestroyFill(this, flags); }

// The two unnamed sizes are ignored: the whole target is filled from (0, 0).
qvx::Bool32 CFillData::FillSurface(cSurfaceHandle* target, std::int32_t, std::int32_t, qvx::Bool32 avoidBlack) {
  return FillRect(target, 0, 0, target->GetWidth(), target->GetHeight(), avoidBlack);
}

void CFillData_Destruct(CFillData* self) { qvx::lib::DestructFill(self); }

CFillFlat::CFillFlat(COLORREF32 newColour) : colour(newColour) { AvoidBlackColor(&colour); }

void* CFillFlat::DeletingDestructor(std::uint32_t flags) { return qvx::lib::DestroyFill(this, flags); }

qvx::Bool32 CFillFlat::FillRect(cSurfaceHandle* target, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                std::int32_t y2, qvx::Bool32 avoidBlack) {
  // SetColor stores 0 unchanged, unlike the constructor, so black can still arrive here; it
  // becomes near-black only when the caller asks for that.
  const COLORREF32 painted = colour == 0 && avoidBlack ? qvx::kNearBlack : colour;
  // Corners become extents: x1 10 and x2 25 give width 15. Corners far apart can differ by more
  // than 32 bits hold, hence the clamp.
  return target->FillRect(x1, y1, qvx::lib::ClampToInt32(std::int64_t{x2} - x1),
                          qvx::lib::ClampToInt32(std::int64_t{y2} - y1), painted);
}

void CFillFlat::SetColor(COLORREF32 newColour) { colour = newColour; }

// Builds the object in memory the caller supplies; nothing is allocated.
CFillFlat* CFillFlat_Construct(CFillFlat* self, COLORREF32 colour) { return new (self) CFillFlat(colour); }

CFillFlat* CFillFlat_CopyConstruct(CFillFlat* self, const CFillFlat* source) { return new (self) CFillFlat(*source); }

void CFillFlat_Destruct(CFillFlat* self) { qvx::lib::DestructFill(self); }
