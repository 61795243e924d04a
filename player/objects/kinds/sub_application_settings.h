// What a sub-application definition stores for its child: size, start
// frame, flags and the file to run, read field by field from the kind data
// (which the loader has widened, so the name is always 16-bit), and the
// window style the flags ask for.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/object_header.h"

namespace qvx::player {

// Offsets in the kind data.
inline constexpr std::size_t kSubApplicationWidthAt = 4;
inline constexpr std::size_t kSubApplicationHeightAt = 8;
inline constexpr std::size_t kSubApplicationStartFrameAt = 14;
inline constexpr std::size_t kSubApplicationFlagsAt = 16;
inline constexpr std::size_t kSubApplicationFileAt = 28;
inline constexpr std::size_t kSubApplicationFileUnits = 260;

// Flags of the settings (the child's descriptor carries them on).
inline constexpr std::uint32_t kSubApplicationStretch = 0x10;  // implies kSubApplicationKeepSize
inline constexpr std::uint32_t kSubApplicationPopup = 0x20;
inline constexpr std::uint32_t kSubApplicationCaption = 0x40;
inline constexpr std::uint32_t kSubApplicationCaptionExtra = 0x80;
inline constexpr std::uint32_t kSubApplicationBorder = 0x100;
inline constexpr std::uint32_t kSubApplicationSizingFrame = 0x200;
inline constexpr std::uint32_t kSubApplicationSystemMenu = 0x400;
inline constexpr std::uint32_t kSubApplicationModal = 0x1000;
inline constexpr std::uint32_t kSubApplicationDialogFrame = 0x2000;
inline constexpr std::uint32_t kSubApplicationOwnFrames = 0x4000;
inline constexpr std::uint32_t kSubApplicationClipSiblings = 0x40000;
inline constexpr std::uint32_t kSubApplicationStaysPut = 0x100000;
inline constexpr std::uint32_t kSubApplicationDocked = 0x200000;
inline constexpr std::uint32_t kSubApplicationIntoParentSurface = 0x4000000;

struct SubApplicationSettings {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t startFrame = 0;
  std::uint32_t flags = 0;
  wchar_t file[kSubApplicationFileUnits] = {};  // always terminated
};

// The settings of the object's definition; false when its block is too
// short to hold them.
bool ReadSubApplicationSettings(const ObjectHeader& object, SubApplicationSettings& settings);

// Writes the name (cut to 259 units and terminated) into the definition's
// settings and clears kSubApplicationOwnFrames there, so that later starts
// run that file; false when the block cannot hold them.
bool StoreSubApplicationFile(ObjectHeader& object, const wchar_t* name);

struct SubApplicationWindowStyle {
  DWORD style;
  std::int32_t extra;
};
SubApplicationWindowStyle WindowStyleOfSubApplication(std::uint32_t flags);

}  // namespace qvx::player
