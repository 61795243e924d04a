// Loading a definition's property block: the stored layout rearranged, the
// movement plug-in objects made, and the texts of an 8-bit application
// made wide. Every offset and count the block holds is checked against it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "qvx/files.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "runner/data/block_reader.h"
#include "runner/data/chunk_ids.h"
#include "runner/data/chunk_reader.h"
#include "runner/data/load_errors.h"
#include "runner/definitions/object_definitions.h"
#include "runner/definitions/property_layout.h"
#include "objects/extension_slots.h"
#include "objects/movements/movement_plugin_loader.h"
#include "runner/data/paths.h"
#include "runner/data/unaligned.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

using chunks::kObjectPropertiesChunk;
// One past the last stored byte SwapStoredFields reads: its u16 at 36 ends at 38.
// LoadObjectDefinition refuses shorter blocks for kinds from kKindActive on, and ExtensionEditData
// finds nothing in them.
constexpr std::size_t kSwappedFieldsEnd = 38;
constexpr std::uint16_t kPluginMovement = 14;
constexpr std::size_t kMovementType = 2;
constexpr std::size_t kMovementObjectSlot = 12;
// Size of the fixed part of a plug-in movement, and where the plug-in's own data begins. The
// object slot at 12 takes one pointer, so even 8 bytes end at 20, below this offset.
constexpr std::size_t kMovementPluginData = 26;
constexpr std::uint32_t kStringModeNarrow = 1;
constexpr std::uint32_t kStringModeWide = 3;

// Sub-application kind data.
constexpr std::size_t kSubAppSecondField = 12;
constexpr std::size_t kSubAppTail = 20;
constexpr std::size_t kSubAppFileName = 28;
// Capacity of the name field in characters: 260 bytes in an 8-bit block, 520 bytes in a wide one.
constexpr std::size_t kSubAppNameUnits = 260;
// Widening a 260-character field adds 260 bytes, and there is room for two such fields: 2 * 260 =
// 520.
constexpr std::size_t kSubAppWidening = 520;
// Text kind data: the head up to the offsets; each entry's fields before
// its text.
constexpr std::size_t kTextHead = kTextEntryOffsets;
constexpr std::size_t kTextEntryHead = 8;

// Moves the stored u16 fields to the places the loaded layout gives them. The five values are read
// before the first write, so no store can destroy one still to be moved. It must run once per
// block read, as a second pass would shuffle fields already in place, and before anything that
// goes through the kProperty offsets written here.
void SwapStoredFields(std::uint8_t* block) {
  const auto at4 = Load<std::uint16_t>(block + 4);
  const auto at6 = Load<std::uint16_t>(block + 6);
  const auto at12 = Load<std::uint16_t>(block + 12);
  const auto at14 = Load<std::uint16_t>(block + 14);
  const auto at36 = Load<std::uint16_t>(block + 36);
  Store<std::uint16_t>(block + kPropertyMovements, at6);
  Store<std::uint16_t>(block + kPropertyAnimations, at4);
  Store<std::uint16_t>(block + kPropertyCleared10, at14);
  Store<std::uint16_t>(block + kPropertyStored14, 0);
  Store<std::uint16_t>(block + kPropertyKindData, at36);
  Store<std::uint16_t>(block + kPropertyEditData, at12);
}

// A view into the property block, built for one visit. `data` points into the block and is dead
// once ReplaceBlock or FreeBlock has run; `size` covers the whole entry, its 26-byte fixed part
// included.
struct Movement {
  std::uint8_t* data;
  std::uint32_t size;
  std::uint32_t identifier;
  std::uint32_t nameOffset;  // in the block
};

// The movements of type 14 whose entries lie inside the block, in order.
template <typename Visit>
void ForEachPluginMovement(std::uint8_t* block, std::size_t size, Visit&& visit) {
  ForEachMovement(block, size, [&](const MovementEntry& entry) {
    // This one test covers the later accesses: the type at 2, the object slot at 12, and the `size
    // - 26` passed to the create hook, which would wrap for a shorter entry. An entry of exactly
    // 26 bytes is visited with 0 bytes of plug-in data.
    if (entry.dataSize < kMovementPluginData) return;
    std::uint8_t* bytes = block + entry.dataOffset;
    if (Load<std::uint16_t>(bytes + kMovementType) != kPluginMovement) return;
    visit(Movement{bytes, entry.dataSize, entry.identifier, static_cast<std::uint32_t>(entry.nameOffset)});
  });
}

// A zero-terminated name at `offset`, made wide; empty when it runs out of
// the block.
std::wstring BlockName(const ApplicationRecord& application, const std::uint8_t* block, std::size_t size,
                       std::size_t offset) {
  BlockReader reader(block, size);
  if (!reader.Seek(offset)) return {};
  if (application.wideStrings) {
    const std::u16string text = reader.WideString();
    return std::wstring(text.begin(), text.end());
  }
  const std::string_view text = reader.NarrowString();
  // One wide unit per byte is enough room for the converted text, so a single call does; the
  // resize below trims what was not used. For an empty text the call returns 0 and the name stays
  // empty.
  std::wstring wide(text.size(), L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                         static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(std::max(length, 0)));
  return wide;
}

// Asks the create hook for an object per plug-in movement and keeps the pointer in the movement's
// own bytes, where ReleasePluginMovements finds it again. Without a create hook the slot is set to
// null, which release skips. The hook receives a pointer into the block, not a copy.
void CreatePluginMovements(ApplicationRecord& application, std::uint8_t* block, std::size_t size) {
  const MovementPluginHooks& hooks = MovementPlugins();
  ForEachPluginMovement(block, size, [&](const Movement& movement) {
    void* object = nullptr;
    if (hooks.create) {
      const std::wstring name = BlockName(application, block, size, movement.nameOffset);
      object = hooks.create(application, name.c_str(), movement.identifier, movement.data + kMovementPluginData,
                            movement.size - static_cast<std::uint32_t>(kMovementPluginData),
                            application.wideStrings ? kStringModeWide : kStringModeNarrow);
    }
    // Copied bytewise because the slot at 12 need not be aligned for a pointer.
    std::memcpy(movement.data + kMovementObjectSlot, &object, sizeof object);
  });
}

// The slots start empty: the stored bytes are no object.
void ClearPluginMovements(std::uint8_t* block, std::size_t size) {
  ForEachPluginMovement(block, size, [](const Movement& movement) {
    std::memset(movement.data + kMovementObjectSlot, 0, sizeof(void*));
  });
}

// Releases the objects whose pointers the slots hold and nulls each slot, so a second pass over
// the same block releases nothing. It relies on ClearPluginMovements or CreatePluginMovements
// having written the slots before.
void ReleasePluginMovements(std::uint8_t* block, std::size_t size) {
  const MovementPluginHooks& hooks = MovementPlugins();
  ForEachPluginMovement(block, size, [&](const Movement& movement) {
    void* object;
    std::memcpy(&object, movement.data + kMovementObjectSlot, sizeof object);
    if (object && hooks.release) hooks.release(object);
    object = nullptr;
    std::memcpy(movement.data + kMovementObjectSlot, &object, sizeof object);
  });
}

// A new block of `size` bytes replacing the definition's; null when memory
// runs out.
std::uint8_t* NewBlock(std::size_t size) {
  std::uint8_t* block = nullptr;
  return AllocateBlock(size, block) ? block : nullptr;
}

// Frees the memory only and does not release movement objects. A caller that has already created
// them must have copied their slots into `block` first.
void ReplaceBlock(ObjectDefinition& definition, std::uint8_t* block) {
  FreeBlock(definition.properties);
  definition.properties = block;
}

constexpr std::size_t kEditDataHead = 12;
constexpr std::size_t kEditDataVersion = 8;

// The edit data starts with its own u32 size, head included. At least four readable bytes are
// required here; the callers check the room.
std::uint32_t EditDataSize(const std::uint8_t* editData) { return Load<std::uint32_t>(editData); }

// UpdateEditStructure's new edit data: grown into a new block, or copied
// over the old in place. The new data must fit its handle and hold its head.
std::int32_t ReplaceEditData(ObjectDefinition& definition, std::size_t& size, HGLOBAL handle) {
  std::int32_t code = 0;
  const auto* updated = static_cast<const std::uint8_t*>(GlobalLock(handle));
  const std::size_t capacity = GlobalSize(handle);
  // An update that can't be locked, is shorter than its head, or claims more than its handle holds
  // is ignored: the old edit data stays and the result is still 0.
  if (updated && capacity >= kEditDataHead && EditDataSize(updated) >= kEditDataHead &&
      EditDataSize(updated) <= capacity) {
    const std::uint32_t newSize = EditDataSize(updated);
    std::uint8_t* old = definition.properties;
    const std::size_t offset = Load<std::uint16_t>(old + kPropertyEditData);
    const std::uint32_t oldSize = EditDataSize(old + offset);
    // Only growth needs a new block. With a 500-byte block, old data of 100 and new data of 140,
    // the new block has 540 bytes; at 100 or less the data is written over the old.
    if (newSize > oldSize) {
      const std::size_t grown = size + (newSize - oldSize);
      std::uint8_t* block = NewBlock(grown);
      if (block) {
        std::memcpy(block, old, offset);
        std::memcpy(block + offset, updated, newSize);
        ReplaceBlock(definition, block);
        // `size` is the caller's variable: PrepareBlock uses the grown value as the bound for the
        // movements that follow.
        size = grown;
      } else {
        code = kErrorNotEnoughMemory;
      }
    } else {
      std::memcpy(old + offset, updated, newSize);
    }
  }
  if (updated) GlobalUnlock(handle);
  // The handle belongs to this function once passed in, so it is freed on success, on an ignored
  // update and when memory runs out.
  GlobalFree(handle);
  return code;
}

// UpdateEditStructure when due, then LoadObject.
std::int32_t LoadExtensionObject(ApplicationRecord& application, ObjectDefinition& definition, std::size_t& size) {
  const ExtensionSlot* extension = ExtensionOfKind(application, definition.stored.kind);
  // A kind with no extension slot is not an error; the definition loads without the extension's
  // part.
  if (!extension) return 0;
  std::uint8_t* editData = ExtensionEditData(definition);
  if (!editData) return kErrorFile;
  if (extension->updateEditStructure) {
    const ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(application, definition.stored.kind);
    const std::uint32_t version = Load<std::uint32_t>(editData + kEditDataVersion);
    // An 8-bit application's edit data is offered for update whatever its version. In a wide
    // application only data older than the extension's editVersion is: version 2 against 3 is
    // updated, 3 against 3 is not.
    if (!application.wideStrings || (routines && version < routines->infos.editVersion)) {
      if (HGLOBAL updated = extension->updateEditStructure(&Globals(), editData)) {
        if (const std::int32_t code = ReplaceEditData(definition, size, updated)) return code;
        // ReplaceEditData may have freed the block `editData` pointed into, so it is looked up and
        // checked again before loadObject sees it.
        editData = ExtensionEditData(definition);
        if (!editData) return kErrorFile;
      }
    }
  }
  if (extension->loadObject) extension->loadObject(&Globals(), &definition, editData, 1);
  return 0;
}

void UpdateExtensionFileNames(ApplicationRecord& application, ObjectDefinition& definition) {
  const ExtensionSlot* extension = ExtensionOfKind(application, definition.stored.kind);
  std::uint8_t* editData = ExtensionEditData(definition);
  if (!extension || !extension->updateFileNames || !editData) return;
  exports::PathRelocator relocator;
  // The relocator's character width follows the extension, not the application: an 8-bit extension
  // gets the narrow routine even in a wide application.
  if (extension->wideStrings) {
    relocator.wide = RelocateStoredPathW;
  } else {
    relocator.narrow = RelocateStoredPathA;
  }
  extension->updateFileNames(&Globals(), 0, editData, relocator);
}

// An 8-bit sub-application's block, 520 bytes longer with its file name
// wide in place.
std::int32_t WidenSubApplication(ObjectDefinition& definition, std::size_t size) {
  std::uint8_t* old = definition.properties;
  const std::size_t kind = Load<std::uint16_t>(old + kPropertyKindData);
  const std::size_t nameEnd = kind + kSubAppFileName + kSubAppNameUnits;
  // The name lies behind the fields at 12 and 20, so this check also covers the two loads below.
  if (nameEnd > size) return kErrorFile;
  const std::uint32_t tail = Load<std::uint32_t>(old + kind + kSubAppTail);
  const bool secondField = Load<std::uint16_t>(old + kind + kSubAppSecondField) != 0;
  // What follows the name, or the second field, moves behind the wide name
  // and the room left for a wide second field.
  const std::size_t restFrom = kind + kSubAppFileName + (secondField ? 2 : 1) * kSubAppNameUnits;
  // Without a second field the rest moves from kind + 288 to kind + 548, by 260 bytes; with one,
  // from kind + 548 to kind + 1068, by 520. Neither exceeds the 520 bytes added, so the copy stays
  // inside the new block.
  const std::size_t restTo = kind + kSubAppFileName + (secondField ? 4 : 2) * kSubAppNameUnits;
  if (tail && restFrom > size) return kErrorFile;
  std::uint8_t* block = NewBlock(size + kSubAppWidening);
  if (!block) return kErrorNotEnoughMemory;
  std::memcpy(block, old, kind + kSubAppFileName);
  const auto* name = reinterpret_cast<const char*>(old + kind + kSubAppFileName);
  std::wstring wide(kSubAppNameUnits, L'\0');
  const int length = MultiByteToWideChar(CP_ACP, 0, name, static_cast<int>(strnlen(name, kSubAppNameUnits)),
                                         wide.data(), static_cast<int>(kSubAppNameUnits - 1));
  std::memcpy(block + kind + kSubAppFileName, wide.data(), static_cast<std::size_t>(std::max(length, 0)) * 2);
  if (tail) {
    std::memcpy(block + restTo, old + restFrom, size - restFrom);
    Store<std::uint32_t>(block + kind + kSubAppTail, tail + static_cast<std::uint32_t>(kSubAppWidening));
  }
  ReplaceBlock(definition, block);
  return 0;
}

// Expects a wide name, so for an 8-bit application it must come after WidenSubApplication, with
// the size already raised. The path is edited in a local array, which gives it proper alignment,
// and then written back over the same 520 bytes.
std::int32_t RelocateSubApplicationFile(const ApplicationRecord& application, ObjectDefinition& definition,
                                        std::size_t size) {
  std::uint8_t* block = definition.properties;
  const std::size_t name = Load<std::uint16_t>(block + kPropertyKindData) + kSubAppFileName;
  if (name + kSubAppNameUnits * 2 > size) return kErrorFile;
  wchar_t path[kSubAppNameUnits];
  std::memcpy(path, block + name, sizeof path);
  // The stored field may lack a terminator; the last unit is given up so that the path ends within
  // the array.
  path[kSubAppNameUnits - 1] = 0;
  RelocateStoredPath(application, path, kSubAppNameUnits);
  std::memcpy(block + name, path, sizeof path);
  return 0;
}

// An 8-bit text or question block: a copy of the kind data's head, a new
// offset table and the entries with wide texts appended to the block.
std::int32_t WidenTexts(ObjectDefinition& definition, std::size_t size) {
  const std::uint8_t* old = definition.properties;
  const std::size_t kind = Load<std::uint16_t>(old + kPropertyKindData);
  BlockReader head(old, size);
  if (!head.Seek(kind + kTextEntryCount)) return kErrorFile;
  const std::uint32_t count = head.U32();
  if (!head.Holds(count, sizeof(std::uint32_t))) return kErrorFile;
  // With no entries there is nothing to widen, and the block is kept as it is.
  if (count == 0) return 0;
  std::vector<std::uint8_t> entries;
  std::vector<std::uint32_t> offsets;
  // The new kind data starts at the old block's end, rounded up to an even offset: 501 becomes
  // 502, and 500 stays.
  const std::size_t newKind = (size + 1) & ~std::size_t{1};
  const std::size_t tableEnd = kTextHead + std::size_t{count} * 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    BlockReader entry(old, size);
    // `head` stands behind the count and advances by one table entry per pass, so it must be read
    // exactly once here. The offsets count from the kind data, not from the block's start.
    if (!entry.Seek(kind + std::size_t{head.U32()})) return kErrorFile;
    const auto fields = entry.Bytes(kTextEntryHead);
    const std::string_view text = entry.NarrowString();
    if (!entry.ok()) return kErrorFile;
    // New offsets also count from the kind data's start. If the first text is "Hi", its entry
    // takes 8 + 3 * 2 = 14 bytes, so the second offset is tableEnd + 14.
    offsets.push_back(static_cast<std::uint32_t>(tableEnd + entries.size()));
    entries.insert(entries.end(), fields.begin(), fields.end());
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // The extra unit is the terminator. The second call is told only `length` units, so it can't
    // overwrite that zero, and an empty text becomes a single zero unit.
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(wide.data());
    entries.insert(entries.end(), bytes, bytes + wide.size() * 2);
  }
  // The kind data's offset is stored as a u16, so a new place beyond 65535 can't be recorded and
  // the load fails. Nothing has been allocated or changed by then.
  if (newKind > 0xFFFF || kind + kTextHead > size) return kErrorFile;
  const std::size_t total = newKind + tableEnd + entries.size();
  std::uint8_t* block = NewBlock(total);
  if (!block) return kErrorNotEnoughMemory;
  // The old block is kept whole at its old offsets, so the other fields' offsets stay valid and
  // the movement objects already made carry over in their slots. The old narrow texts remain, but
  // the kind data offset no longer leads to them.
  std::memcpy(block, old, size);
  std::memcpy(block + newKind, old + kind, kTextHead);
  std::memcpy(block + newKind + kTextHead, offsets.data(), offsets.size() * 4);
  std::memcpy(block + newKind + tableEnd, entries.data(), entries.size());
  Store<std::uint16_t>(block + kPropertyKindData, static_cast<std::uint16_t>(newKind));
  Store<std::uint32_t>(block, static_cast<std::uint32_t>(total));
  ReplaceBlock(definition, block);
  return 0;
}

// The block and the movement objects made for it.
void FreePropertyBlock(ObjectDefinition& definition) {
  // Kinds below kKindActive skip the swap and the slot clearing in PrepareBlock, so their bytes
  // must not be searched for movement objects.
  if (definition.stored.kind >= kKindActive) {
    ReleasePluginMovements(definition.properties, GetMemorySize(definition.properties));
  }
  FreeBlock(definition.properties);
}

// Seeks to the definition's chunk, checks its id and reads the body into a new block whose length
// goes to `size`. A position of 0 means no chunk and is an error. definition.properties is set
// only after the read has succeeded.
std::int32_t ReadPropertyBlock(ApplicationRecord& application, ObjectDefinition& definition, std::uint32_t& size) {
  HANDLE file = application.file;
  if (!definition.propertyChunkPosition ||
      SeekFileFromStart(file, static_cast<std::int32_t>(definition.propertyChunkPosition)) !=
          definition.propertyChunkPosition) {
    return kErrorFile;
  }
  ChunkHeader header;
  if (const std::int32_t code = ReadChunkHeader(file, header)) return code;
  if (header.id != kObjectPropertiesChunk) return kErrorFile;
  void* block = nullptr;
  if (const std::int32_t code = ReadChunkAlloc(file, header, &block, application.applicationKey, &size)) return code;
  definition.properties = static_cast<std::uint8_t*>(block);
  return 0;
}

// Turns the bytes just read into the form the player uses, in a fixed order: swap, clear slots,
// extension load, movement objects, then file names or texts. `size` is a local copy that must
// follow each replacement of the block. On an error the caller frees whatever has been made so
// far.
std::int32_t PrepareBlock(ApplicationRecord& application, ObjectDefinition& definition, std::size_t size) {
  const std::uint16_t kind = definition.stored.kind;
  if (kind < kKindActive) return 0;
  SwapStoredFields(definition.properties);
  if (Globals().displayMode & kModeDisplayDriver) {
    std::uint8_t* flags = definition.properties + kPropertyObjectFlags;
    Store<std::uint32_t>(flags, Load<std::uint32_t>(flags) & ~kObjectFlagDriverCleared);
  }
  // Must come before the first step that can fail: LoadObjectDefinition then calls
  // FreePropertyBlock, which would pass leftover file bytes to the release hook as an object.
  ClearPluginMovements(definition.properties, size);
  const bool extension = kind >= kFirstExtensionKind;
  if (extension) {
    if (const std::int32_t code = LoadExtensionObject(application, definition, size)) return code;
  }
  // Waits for LoadExtensionObject, which may exchange the block and change `size`; the pointers
  // handed to the create hook refer to the exchanged block.
  CreatePluginMovements(application, definition.properties, size);
  if (extension) UpdateExtensionFileNames(application, definition);
  const bool narrow = !application.wideStrings;
  if (kind == kKindSubApplication) {
    if (narrow) {
      if (const std::int32_t code = WidenSubApplication(definition, size)) return code;
      // RelocateSubApplicationFile checks against the new length, so a block of 600 bytes counts
      // as 1120 from here on.
      size += kSubAppWidening;
    }
    return RelocateSubApplicationFile(application, definition, size);
  }
  if ((kind == kKindText || kind == kKindQuestion) && narrow) return WidenTexts(definition, size);
  return 0;
}

}  // namespace

std::uint8_t* ExtensionEditData(ObjectDefinition& definition) { return ExtensionEditData(definition.properties); }

// Works on the swapped layout only, since the offset is read from its loaded place. The size comes
// from the memory block itself, so the answer follows every replacement, and callers should ask
// again instead of keeping the pointer across one.
std::uint8_t* ExtensionEditData(std::uint8_t* block) {
  if (!block) return nullptr;
  const std::size_t size = GetMemorySize(block);
  if (size < kSwappedFieldsEnd) return nullptr;
  const std::size_t offset = Load<std::uint16_t>(block + kPropertyEditData);
  // An offset of 0 means no edit data. Testing offset > size first keeps the subtraction from
  // wrapping. In a 100-byte block with offset 80, 20 bytes remain: an edit size of 20 is accepted,
  // 24 gives null.
  if (offset == 0 || offset > size || size - offset < kEditDataHead) return nullptr;
  const std::uint32_t editSize = EditDataSize(block + offset);
  return editSize >= kEditDataHead && editSize <= size - offset ? block + offset : nullptr;
}

// One shared pair, handed out by reference so it can be exchanged. Release uses whichever hook is
// set at that moment, so exchange the pair only while no created object is waiting to be released.
MovementPluginHooks& MovementPlugins() {
  static MovementPluginHooks hooks{CreateMovementPluginObject, ReleaseMovementPluginObject};
  return hooks;
}

// Replaces whatever the definition held with a freshly read and prepared block. The run flags are
// set only at the end, so after an error kDefinitionLoaded is not added.
std::int32_t LoadObjectDefinition(ApplicationRecord& application, ObjectDefinition& definition) {
  if (definition.properties) UnloadObjectDefinition(application, definition);
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadPropertyBlock(application, definition, size)) return code;
  // Too short for the fields every kind from 2 on has: nothing was made.
  if (definition.stored.kind >= kKindActive && size < kSwappedFieldsEnd) {
    FreeBlock(definition.properties);
    return kErrorFile;
  }
  if (const std::int32_t code = PrepareBlock(application, definition, size)) {
    FreePropertyBlock(definition);
    return code;
  }
  definition.runFlags |= kDefinitionLoaded;
  // The new block holds references as stored in the file, so an earlier conversion no longer
  // counts and the definition must go through counting and converting again.
  definition.runFlags &= ~(kDefinitionConverted | kDefinitionToLoad | kDefinitionReload);
  return 0;
}

// The extension's unloadObject runs first because its edit data lies in the block freed next. The
// flags are cleared even when there is no block, so a repeated call does no harm.
void UnloadObjectDefinition(ApplicationRecord& application, ObjectDefinition& definition) {
  if (definition.properties) {
    const ExtensionSlot* extension = ExtensionOfKind(application, definition.stored.kind);
    std::uint8_t* editData = ExtensionEditData(definition);
    if (extension && extension->unloadObject && editData) extension->unloadObject(&Globals(), editData, 1);
    FreePropertyBlock(definition);
  }
  definition.runFlags &= ~(kDefinitionLoaded | kDefinitionConverted | kDefinitionToUnload);
}

}  // namespace qvx::player
