// An object definition as the runtime keeps it: the stored header, the name,
// the property block while it is loaded, and the frame-load bookkeeping.
// Extensions receive a definition in LoadObject, so its layout is a binary
// contract; the property block's in-memory offsets are too, since every
// object kind reads its own fields there.
#pragma once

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

namespace qvx {

inline constexpr std::uint16_t kKindBackdrop = 0;
inline constexpr std::uint16_t kKindQuickBackdrop = 1;
inline constexpr std::uint16_t kKindActive = 2;
inline constexpr std::uint16_t kKindText = 3;
inline constexpr std::uint16_t kKindQuestion = 4;
inline constexpr std::uint16_t kKindScore = 5;
inline constexpr std::uint16_t kKindLives = 6;
inline constexpr std::uint16_t kKindCounter = 7;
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

// The property block in memory (after the swaps of kinds 2 and above);
// offsets from its start, which holds its u32 size.
inline constexpr std::size_t kPropertyMovements = 4;    // u16 offset
inline constexpr std::size_t kPropertyAnimations = 6;   // u16 offset
inline constexpr std::size_t kPropertyCleared10 = 10;   // u16, the stored u16 at 14
inline constexpr std::size_t kPropertyKindData = 12;    // u16 offset
inline constexpr std::size_t kPropertyStored14 = 14;    // u16, cleared
inline constexpr std::size_t kPropertyObjectFlags = 16;  // u32
inline constexpr std::size_t kPropertyEditData = 36;    // u16 offset
inline constexpr std::size_t kPropertyValues = 38;
inline constexpr std::size_t kPropertyStrings = 40;
inline constexpr std::size_t kPropertySecondFlags = 42;
inline constexpr std::size_t kPropertyIdentifier = 46;
inline constexpr std::size_t kPropertyFadeIn = 54;   // u32 offset, 0 = none
inline constexpr std::size_t kPropertyFadeOut = 58;  // u32 offset, 0 = none
inline constexpr std::uint32_t kObjectFlagDriverCleared = 0x1000;

}  // namespace qvx
