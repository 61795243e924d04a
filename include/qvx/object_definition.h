// An object definition as the runtime keeps it: the stored header, the name,
// the property block while it is loaded, and the frame-load bookkeeping.
// Extensions receive a definition in LoadObject, so its layout is a binary
// contract; the property block's in-memory offsets are too, since every
// object kind reads its own fields there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"

// The 16 bytes of an object header chunk, stored as read.
struct StoredDefinitionHeader {
  std::uint16_t handle;
  std::uint16_t kind;  // ObjectKind: 0 and 1 backdrops, 2-9 built in, 32 and above extensions
  std::uint16_t flags;
  std::uint16_t unread6;
  std::uint32_t inkEffect;  // low 16 bits 13: an effect of the application's effect bank
  std::uint32_t unread12;
};
QVX_ASSERT_SIZE(StoredDefinitionHeader, 16);
QVX_ASSERT_OFFSET(StoredDefinitionHeader, inkEffect, 8);

struct ObjectDefinition {
  StoredDefinitionHeader stored;
  wchar_t* name;
  std::uint8_t* properties;  // null while not loaded
  std::uint32_t propertyChunkPosition;  // of the property chunk's header
  std::uint32_t runFlags;
  std::uint16_t runCounter;
  std::uint16_t instanceCount;
  std::uint32_t* effectRecord;  // index, parameter count, parameters
  void* effectObject;
};
QVX_ASSERT_SIZE_I686(ObjectDefinition, 44);
QVX_ASSERT_OFFSET_I686(ObjectDefinition, name, 16);
QVX_ASSERT_OFFSET_I686(ObjectDefinition, properties, 20);
QVX_ASSERT_OFFSET_I686(ObjectDefinition, propertyChunkPosition, 24);
QVX_ASSERT_OFFSET_I686(ObjectDefinition, runFlags, 28);
QVX_ASSERT_OFFSET_I686(ObjectDefinition, runCounter, 32);
QVX_ASSERT_OFFSET_I686(ObjectDefinition, instanceCount, 34);
QVX_ASSERT_OFFSET_I686(ObjectDefinition, effectRecord, 36);
QVX_ASSERT_OFFSET_I686(ObjectDefinition, effectObject, 40);

// The fixed head of a property block in memory, after the swaps of kinds 2
// and above (offsets from the block's start; the offsets it holds count
// from there too). Blocks are read field by field, never through this.
#pragma pack(push, 2)
struct ObjectPropertiesHead {
  std::uint32_t size;
  std::uint16_t movements;   // stored at 6
  std::uint16_t animations;  // stored at 4
  std::uint16_t unread8;
  std::uint16_t storedAt14;
  std::uint16_t kindData;  // stored at 36
  std::uint16_t cleared;   // 0 after the swaps
  std::uint32_t objectFlags;
  std::uint16_t qualifiers[8];  // the qualifiers the definition belongs to; 0xFFFF ends
  std::uint16_t editData;  // stored at 12
  std::uint16_t values;
  std::uint16_t strings;
  std::uint16_t secondFlags;
  std::uint16_t unread44;
  std::uint32_t identifier;
  std::uint32_t unread50;
  std::uint32_t fadeIn;  // transition offsets, 0 = none
  std::uint32_t fadeOut;
};
#pragma pack(pop)
QVX_ASSERT_SIZE(ObjectPropertiesHead, 62);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, movements, 4);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, animations, 6);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, storedAt14, 10);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, kindData, 12);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, objectFlags, 16);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, editData, 36);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, values, 38);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, strings, 40);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, secondFlags, 42);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, identifier, 46);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, fadeIn, 54);
QVX_ASSERT_OFFSET(ObjectPropertiesHead, fadeOut, 58);

namespace qvx {

inline constexpr std::uint16_t kKindBackdrop = 0;
inline constexpr std::uint16_t kKindQuickBackdrop = 1;
inline constexpr std::uint16_t kKindActive = 2;
inline constexpr std::uint16_t kKindText = 3;
inline constexpr std::uint16_t kKindQuestion = 4;
inline constexpr std::uint16_t kKindScore = 5;
inline constexpr std::uint16_t kKindLives = 6;
inline constexpr std::uint16_t kKindCounter = 7;
inline constexpr std::uint16_t kKindRichText = 8;
inline constexpr std::uint16_t kKindSubApplication = 9;

// Stored flags.
inline constexpr std::uint16_t kDefinitionOnDemand = 0x1;
inline constexpr std::uint16_t kDefinitionNotNeededAtStart = 0x40;

// Run-time flags.
inline constexpr std::uint32_t kDefinitionLoaded = 0x1;
inline constexpr std::uint32_t kDefinitionConverted = 0x2;
inline constexpr std::uint32_t kDefinitionToLoad = 0x4;
inline constexpr std::uint32_t kDefinitionToUnload = 0x8;
inline constexpr std::uint32_t kDefinitionUsed = 0x10;
inline constexpr std::uint32_t kDefinitionReload = 0x20;
inline constexpr std::uint32_t kDefinitionNeededAtStart = 0x40;

// Offsets in the property block as the object kinds read it (kinds 2 and
// above, after the runtime's swaps).
inline constexpr std::size_t kPropertyMovements = offsetof(ObjectPropertiesHead, movements);
inline constexpr std::size_t kPropertyAnimations = offsetof(ObjectPropertiesHead, animations);
inline constexpr std::size_t kPropertyCleared10 = offsetof(ObjectPropertiesHead, storedAt14);
inline constexpr std::size_t kPropertyKindData = offsetof(ObjectPropertiesHead, kindData);
inline constexpr std::size_t kPropertyStored14 = offsetof(ObjectPropertiesHead, cleared);
inline constexpr std::size_t kPropertyObjectFlags = offsetof(ObjectPropertiesHead, objectFlags);
inline constexpr std::size_t kPropertyQualifiers = offsetof(ObjectPropertiesHead, qualifiers);
inline constexpr std::size_t kPropertyEditData = offsetof(ObjectPropertiesHead, editData);
inline constexpr std::size_t kPropertyValues = offsetof(ObjectPropertiesHead, values);
inline constexpr std::size_t kPropertyStrings = offsetof(ObjectPropertiesHead, strings);
inline constexpr std::size_t kPropertySecondFlags = offsetof(ObjectPropertiesHead, secondFlags);
inline constexpr std::size_t kPropertyIdentifier = offsetof(ObjectPropertiesHead, identifier);
inline constexpr std::size_t kPropertyFadeIn = offsetof(ObjectPropertiesHead, fadeIn);
inline constexpr std::size_t kPropertyFadeOut = offsetof(ObjectPropertiesHead, fadeOut);
inline constexpr std::uint32_t kObjectFlagDriverCleared = 0x1000;

}  // namespace qvx
