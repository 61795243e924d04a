/*
 * Changes and reads the list of materials in the object's cache. Two rules hold across the
 * routines: a record's index field equals its place in the list, and each record has shader texts
 * of its own, released when it is overwritten or removed. Copying and removal therefore repair the
 * index fields and handle the texts explicitly.
 */
#include "material/material_list_routines.h"

#include <string_view>

#include "framework/address_words.h"
#include "framework/expression_reader.h"
#include "framework/parameters.h"
#include "framework/results.h"
#include "material/material_cache.h"

namespace qvx::material {

void AddNewMaterial(ObjectHeader* runData, Word, Word) {
  const char* name = extension::ReadTextParameter(runData);
  MaterialList& materials = *CacheOf(runData).materials;
  if (materials.Append(MaterialRecord{}) == nullptr) return;
  // The appended record is the last one: with three materials before the call, its index is 3.
  const std::size_t index = materials.Count() - 1;
  InitMaterialDefaults(runData, index);
  StoreText(materials.first[index].name, name);
}

void CopyMaterial(ObjectHeader* runData, Word, Word) {
  const std::int32_t from = extension::ReadIntegerParameter(runData);
  const std::int32_t to = extension::ReadIntegerParameter(runData);
  const MaterialRecord* source = MaterialAt(runData, from);
  MaterialRecord* target = MaterialAt(runData, to);
  if (source == nullptr || target == nullptr) return;
  // The texts are copied before anything is released, so copying a material onto itself also
  // works.
  char* vertexSource = CopyShaderSource(source->vertexShaderSource);
  char* pixelSource = CopyShaderSource(source->pixelShaderSource);
  // Keeps the target's old text pointers, which the assignment below overwrites, so that they can
  // be released at the end.
  MaterialRecord replaced = *target;
  if (target != source) *target = *source;
  // The assignment also brought over the source's index and text pointers; sharing those would
  // release the same texts twice.
  target->index = to;
  target->vertexShaderSource = vertexSource;
  target->pixelShaderSource = pixelSource;
  ReleaseShaderSources(replaced);
}

void RemoveMaterial(ObjectHeader* runData, Word, Word) {
  const std::int32_t index = extension::ReadIntegerParameter(runData);
  MaterialRecord* material = MaterialAt(runData, index);
  if (material == nullptr) return;
  // This must come before Erase, which drops the record and its pointers.
  ReleaseShaderSources(*material);
  MaterialList& materials = *CacheOf(runData).materials;
  materials.Erase(static_cast<std::size_t>(index));
  // After Erase this place holds the next record. Removing 1 of four materials turns indexes 2 and
  // 3 into 1 and 2; removing the last leaves nothing to renumber.
  for (MaterialRecord* later = materials.first + index; later != materials.last; ++later) --later->index;
}

void SetMaterialName(ObjectHeader* runData, Word, Word) {
  const std::int32_t index = extension::ReadIntegerParameter(runData);
  const char* name = extension::ReadTextParameter(runData);
  if (MaterialRecord* material = MaterialAt(runData, index)) StoreText(material->name, name);
}

Word GetMaterialRecordAddress(ObjectHeader* runData, Word p) {
  const MaterialRecord* material = MaterialAt(runData, extension::ReadIntegerArgument(runData, p));
  return material != nullptr ? extension::AddressToInteger(material) : -1;
}

Word GetMaterialCount(ObjectHeader* runData, Word) {
  return static_cast<Word>(CacheOf(runData).materials->Count());
}

Word FindMaterialIndexByName(ObjectHeader* runData, Word p) {
  const char* text = extension::ReadTextArgument(runData, p);
  // A string_view must not be built from null, so a null text searches for an empty name.
  const std::string_view name = text != nullptr ? std::string_view(text) : std::string_view();
  const MaterialList& materials = *CacheOf(runData).materials;
  for (std::size_t index = 0; index < materials.Count(); ++index) {
    if (TextOf(materials.first[index].name) == name) return static_cast<Word>(index);
  }
  return -1;
}

Word GetMaterialName(ObjectHeader* runData, Word p) {
  const MaterialRecord* material = MaterialAt(runData, extension::ReadIntegerArgument(runData, p));
  // An index outside the list gives an empty text, just as an unnamed material does.
  return extension::TextResult(runData, material != nullptr ? TextOf(material->name) : std::string_view());
}

}  // namespace qvx::material
