// The list of definitions read at open, the handle map, the frame-load
// steps and the iterators.
#include <algorithm>
#include <cstring>

#include "qvx/files.h"
#include "qvx/memory.h"
#include "runner/data/block_reader.h"
#include "runner/data/chunk_ids.h"
#include "runner/data/chunk_reader.h"
#include "runner/data/heap_string.h"
#include "runner/data/load_errors.h"
#include "runner/definitions/object_definitions.h"
#include "runner/data/wide_strings.h"

namespace qvx::player {

namespace {

// The handle map's entry of a handle that no definition has; list
// positions stay below it, so a list holds at most 0xFFFF definitions.
constexpr std::uint16_t kNoDefinition = 0xFFFF;

Word QVX_STDCALL ResetCurrentImage(std::uint16_t* reference, std::int32_t, Word, Word) {
  std::uint16_t stored;
  std::memcpy(&stored, reference + 1, sizeof stored);
  std::memcpy(reference, &stored, sizeof stored);
  return 0;
}

std::span<std::uint8_t> EffectRecordBytes(ObjectDefinition& definition) {
  if (!definition.effectRecord) return {};
  return {reinterpret_cast<std::uint8_t*>(definition.effectRecord), GetMemorySize(definition.effectRecord)};
}

// Every image parameter's current image from its stored one.
void ResetEffectImages(const ApplicationRecord& application, ObjectDefinition& definition) {
  EnumEffectRecordImages(application, EffectRecordBytes(definition), ResetCurrentImage, 0, 0);
}

std::int32_t ReadName(ApplicationRecord& application, HANDLE file, const ChunkHeader& header,
                      ObjectDefinition& definition) {
  void* block = nullptr;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadChunkAlloc(file, header, &block, application.applicationKey, &size)) return code;
  BlockReader reader(block, size);
  wchar_t* name;
  if (application.wideStrings) {
    std::u16string text;
    for (std::uint32_t i = 0; i + 1 < size; i += 2) {
      const std::uint16_t unit = reader.U16();
      if (unit == 0) break;
      text.push_back(static_cast<char16_t>(unit));
    }
    name = NewHeapString(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
  } else {
    const auto* bytes = static_cast<const char*>(block);
    name = AnsiToHeapWide(std::string_view(bytes, strnlen(bytes, size)));
  }
  FreeMemory(&block);
  if (!name) return kErrorNotEnoughMemory;
  FreeBlock(definition.name);
  definition.name = name;
  return 0;
}

void FreeDefinition(ApplicationRecord& application, ObjectDefinition*& definition) {
  if (!definition) return;
  UnloadObjectDefinition(application, *definition);
  FreeBlock(definition->name);
  FreeBlock(definition->effectRecord);
  FreeBlock(definition);
}

// One definition's chunk stream from `position`, up to its end chunk
// inside [position, end). Moves `position` behind it.
std::int32_t ReadDefinitionStream(ApplicationRecord& application, HANDLE file, std::uint32_t& position,
                                  std::uint32_t end, std::int32_t capacity, ObjectDefinition*& current) {
  for (;;) {
    if (end - position < sizeof(ChunkHeader) || position >= end) return kErrorFile;
    SeekFileFromStart(file, static_cast<std::int32_t>(position));
    ChunkHeader header;
    if (const std::int32_t code = ReadChunkHeader(file, header)) return code;
    const std::uint32_t body = position + sizeof header;
    if (header.size > end - body) return kErrorFile;
    position = body + header.size;
    if (header.id == kEndChunk) return 0;
    std::int32_t code = 0;
    switch (header.id) {
      case chunks::kObjectHeaderChunk: {
        // A definition beyond the count is refused.
        if (application.definitionCount >= capacity) return kErrorFile;
        auto*& slot = application.definitions[application.definitionCount];
        if (!AllocateBlock(1, slot)) return kErrorNotEnoughMemory;
        current = slot;
        ++application.definitionCount;
        code = ReadChunkInto(file, header, &current->stored, sizeof current->stored, nullptr,
                             application.applicationKey);
        break;
      }
      case chunks::kObjectNameChunk:
        if (current) code = ReadName(application, file, header, *current);
        break;
      case chunks::kObjectPropertiesChunk:
        if (current) current->propertyChunkPosition = body - sizeof header;
        break;
      case chunks::kObjectEffectChunk:
        if (current) {
          void* block = nullptr;
          code = ReadChunkAlloc(file, header, &block, nullptr);
          if (code == 0) {
            FreeBlock(current->effectRecord);
            current->effectRecord = static_cast<std::uint32_t*>(block);
            ResetEffectImages(application, *current);
          }
        }
        break;
      default:
        break;
    }
    if (code) return code;
  }
}

std::int32_t ReadDefinitionList(ApplicationRecord& application, HANDLE file, std::uint32_t body, std::uint32_t size) {
  std::uint32_t count = 0;
  if (size < sizeof count) return kErrorFile;
  if (const std::uint32_t code = ReadFileBytes(file, &count, sizeof count)) return static_cast<std::int32_t>(code);
  if (count == 0) return 0;
  // Each definition's stream holds at least its end chunk.
  if (count > kNoDefinition || count > (size - sizeof count) / sizeof(ChunkHeader)) return kErrorFile;
  if (!AllocateBlock(count, application.definitions)) return kErrorNotEnoughMemory;
  std::uint32_t position = body + sizeof count;
  const std::uint32_t end = body + size;
  for (std::uint32_t i = 0; i < count; ++i) {
    ObjectDefinition* current = nullptr;
    if (const std::int32_t code = ReadDefinitionStream(application, file, position, end,
                                                       static_cast<std::int32_t>(count), current)) {
      return code;
    }
  }
  std::uint32_t mapSize = 0;
  for (std::int32_t i = 0; i < application.definitionCount; ++i) {
    mapSize = std::max<std::uint32_t>(mapSize, application.definitions[i]->stored.handle + 1u);
  }
  if (mapSize && !AllocateBlock(mapSize, application.definitionHandleMap, false)) return kErrorNotEnoughMemory;
  std::fill_n(application.definitionHandleMap, mapSize, kNoDefinition);
  application.definitionHandleMapSize = static_cast<std::int32_t>(mapSize);
  for (std::int32_t i = 0; i < application.definitionCount; ++i) {
    application.definitionHandleMap[application.definitions[i]->stored.handle] = static_cast<std::uint16_t>(i);
  }
  return 0;
}


}  // namespace

std::int32_t LoadObjectDefinitionList(ApplicationRecord& application, HANDLE file, std::uint32_t size) {
  FreeObjectDefinitions(application);
  const std::uint32_t body = GetFilePosition(file);
  const std::int32_t code = ReadDefinitionList(application, file, body, size);
  if (code) FreeObjectDefinitions(application);
  return code;
}

void FreeObjectDefinitions(ApplicationRecord& application) {
  for (ObjectDefinition*& definition : DefinitionsOf(application)) FreeDefinition(application, definition);
  FreeBlock(application.definitions);
  FreeBlock(application.definitionHandleMap);
  application.definitionCount = 0;
  application.definitionHandleMapSize = 0;
  application.definitionIterator = 0;
}

ObjectDefinition* FindDefinitionByHandle(ApplicationRecord& application, std::uint32_t handle) {
  if (!application.definitionHandleMap || handle >= static_cast<std::uint32_t>(application.definitionHandleMapSize)) {
    return nullptr;
  }
  const std::uint16_t position = application.definitionHandleMap[handle];
  return position < application.definitionCount ? application.definitions[position] : nullptr;
}

ObjectDefinition* SelectDefinitionByHandle(ApplicationRecord& application, std::uint32_t handle) {
  ObjectDefinition* definition = FindDefinitionByHandle(application, handle);
  if (definition) application.definitionIterator = application.definitionHandleMap[handle];
  return definition;
}

void MarkDefinitionsForUnload(ApplicationRecord& application) {
  for (ObjectDefinition* definition : DefinitionsOf(application)) {
    if (definition->runFlags & kDefinitionLoaded) definition->runFlags |= kDefinitionToUnload;
    definition->instanceCount = 0;
  }
}

void MarkFrameDefinitionsUsed(ApplicationRecord& application, std::span<const FrameInstanceUse> instances,
                              std::uint32_t frameFlags) {
  for (const FrameInstanceUse& instance : instances) {
    ObjectDefinition* definition = FindDefinitionByHandle(application, instance.definitionHandle);
    if (!definition) continue;
    std::uint32_t& flags = definition->runFlags;
    if (flags & kDefinitionReload) {
      flags = (flags & ~(kDefinitionLoaded | kDefinitionConverted)) | kDefinitionToLoad | kDefinitionToUnload;
    } else {
      flags &= ~kDefinitionToUnload;
      if (!(flags & kDefinitionLoaded)) flags |= kDefinitionToLoad;
    }
    ++definition->instanceCount;
    if (definition->stored.kind >= kKindActive) {
      if (instance.parentType == 0 && !(definition->stored.flags & kDefinitionNotNeededAtStart)) {
        flags |= kDefinitionNeededAtStart;
      }
    } else if (frameFlags & kFrameBackdropsUsedAtStart) {
      flags |= kDefinitionNeededAtStart;
    }
  }
}

std::int32_t LoadFrameDefinitions(ApplicationRecord& application, bool& transitions) {
  for (ObjectDefinition* definition : DefinitionsOf(application)) {
    if (definition->runFlags & kDefinitionToUnload) UnloadObjectDefinition(application, *definition);
  }
  for (ObjectDefinition* definition : DefinitionsOf(application)) {
    if (!(definition->runFlags & kDefinitionToLoad)) continue;
    if (const std::int32_t code = LoadObjectDefinition(application, *definition)) return code;
    ResetEffectImages(application, *definition);
  }
  for (ObjectDefinition* definition : DefinitionsOf(application)) {
    if ((definition->runFlags & kDefinitionLoaded) && definition->stored.kind >= kKindActive) {
      BlockReader block(definition->properties, GetMemorySize(definition->properties));
      block.Seek(kPropertyFadeIn);
      const std::uint32_t fadeIn = block.U32();
      const std::uint32_t fadeOut = block.U32();
      if ((block.ok() && (fadeIn || fadeOut)) || definition->stored.kind == kKindQuestion) transitions = true;
    }
    definition->runCounter = 0;
  }
  return 0;
}

void MarkFrameDefinitions(ApplicationRecord& application, std::span<const FrameInstanceUse> instances) {
  for (ObjectDefinition* definition : DefinitionsOf(application)) definition->runFlags &= ~kDefinitionUsed;
  for (const FrameInstanceUse& instance : instances) {
    if (ObjectDefinition* definition = FindDefinitionByHandle(application, instance.definitionHandle)) {
      definition->runFlags |= kDefinitionUsed;
    }
  }
}

ObjectDefinition* FirstFrameDefinition(ApplicationRecord& application, std::span<const FrameInstanceUse> instances) {
  MarkFrameDefinitions(application, instances);
  application.definitionIterator = -1;
  return NextFrameDefinition(application);
}

ObjectDefinition* NextFrameDefinition(ApplicationRecord& application) {
  while (++application.definitionIterator < application.definitionCount) {
    ObjectDefinition* definition = application.definitions[application.definitionIterator];
    if (definition->stored.kind >= kKindActive && (definition->runFlags & kDefinitionUsed)) return definition;
  }
  return nullptr;
}

std::int32_t CountFrameObjectDefinitions(ApplicationRecord& application) {
  std::int32_t count = 0;
  for (const ObjectDefinition* definition : DefinitionsOf(application)) {
    if (definition && definition->stored.kind >= kKindActive && (definition->runFlags & kDefinitionUsed)) ++count;
  }
  return count;
}

}  // namespace qvx::player
