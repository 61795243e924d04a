// What the fill classes share: their destruction, which leaves the base
// table in the object as every exported destructor of theirs does.
#pragma once

#include <cstdint>

#include "qvx/fills.h"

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

// The exported destructor of a fill class.
template <typename Fill>
void DestructFill(Fill* self) {
  self->~Fill();
  LeaveBaseFillTable(self);
}

}  // namespace qvx::lib
