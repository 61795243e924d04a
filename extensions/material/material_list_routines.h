// The list of materials as events change and read it: adding, copying,
// removing and naming materials. Indexes are positions in the list, from 0.
#pragma once

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::material {

// Actions (run data, p1, p2).
// A fresh material, named, at the end of the list; names need not be unique.
void AddNewMaterial(ObjectHeader* runData, Word, Word);
// Every field of one material over another, which gets copies of its shader
// texts of its own and keeps its own index; nothing for an index outside.
void CopyMaterial(ObjectHeader* runData, Word, Word);
// The later materials move down a place and their index fields follow.
void RemoveMaterial(ObjectHeader* runData, Word, Word);
void SetMaterialName(ObjectHeader* runData, Word, Word);

// Expression bodies (run data, p).
// The record's address as an integer, valid until the list next changes; -1
// for an index outside the list.
Word GetMaterialRecordAddress(ObjectHeader* runData, Word p);
Word GetMaterialCount(ObjectHeader* runData, Word p);
// The first material whose name equals the text byte for byte; -1 for none.
Word FindMaterialIndexByName(ObjectHeader* runData, Word p);
Word GetMaterialName(ObjectHeader* runData, Word p);

}  // namespace qvx::material
