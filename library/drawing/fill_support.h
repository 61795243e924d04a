// What the fill classes share: their destruction, which leaves the base
// table in the object as every exported destructor of theirs does, and the
// origin setter of those that keep an origin.
#pragma once

#include <cstdint>

#include "qvx/fills.h"
#include "surfaces/gdi/dc_surface.h"

namespace qvx::lib {

// Writes CFillData's table into an object whose own destructor has run:
// callers that keep the memory see a plain CFillData afterwards.
void LeaveBaseFillTable(CFillData* self);

// Frees a fill object's memory (library heap).
void FreeFillMemory(void* self);

// The body of every fill class's slot 0.
template <typename Fill>
void* DestroyFill(Fill* self, std::uint32_t flags) {
  self->~Fill();
  LeaveBaseFillTable(self);
  if (flags & 1) FreeFillMemory(self);
  return self;
}

// SetOrigin of the fills that keep an origin: the previous one packed as
// device-context origins are, x in the low 16 bits.
template <typename Fill>
std::uint32_t ReplaceFillOrigin(Fill& fill, std::int32_t x, std::int32_t y) {
  const std::uint32_t previous = PackDCOrigin(fill.originX, fill.originY);
  fill.originX = x;
  fill.originY = y;
  return previous;
}

// The exported destructor of a fill class.
template <typename Fill>
void DestructFill(Fill* self) {
  self->~Fill();
  LeaveBaseFillTable(self);
}

}  // namespace qvx::lib
