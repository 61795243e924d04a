// Writes a whole application as the authoring tool lays it out: header,
// texts, the key and the checked region, the reserved block, the extended
// header, plug-in lists, help and about texts, frame handles, global values
// and strings, the menu, embedded files, the frames with their headers,
// passwords and palettes, and the data checksum. Each part is optional;
// the encoders of the bodies serve tests that write chunks of their own.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"
#include "qvx/application_record.h"

namespace qvx::tools {

enum ApplicationChunkId : std::uint16_t {
  kApplicationHeaderChunk = 0x2223,
  kApplicationNameChunk = 0x2224,
  kMenuChunk = 0x2226,
  kExtensionFolderChunk = 0x2227,
  kExtensionListChunk = 0x2228,
  kFrameHandlesChunk = 0x222B,
  kReservedBlockChunk = 0x222C,
  kAuthoringFilePathChunk = 0x222E,
  kAuthoringFolderPathChunk = 0x222F,
  kHelpFileChunk = 0x2230,
  kGlobalValuesChunk = 0x2232,
  kGlobalStringsChunk = 0x2233,
  kExtensionListChunk2 = 0x2234,
  kIconChunk = 0x2235,
  kRefusedChunk = 0x2236,
  kEmbeddedFilesChunk = 0x2238,
  kMenuImagesChunk = 0x2239,
  kAboutTextChunk = 0x223A,
  kAboutLineChunk = 0x223B,
  kMovementPluginsChunk = 0x223E,
  kDataChecksumChunk = 0x2242,
  kEffectBankChunk = 0x2243,
  kExtendedHeaderChunk = 0x2245,
  kCodePageChunk = 0x2246,
  kEncodingOptionsChunk = 0x224D,
  kLocaleChunk = 0x2251,
  kFrameChunk = 0x3333,
  kFrameHeaderChunk = 0x3334,
  kFramePasswordChunk = 0x3336,
  kFramePaletteChunk = 0x3337,
};

inline constexpr std::uint32_t kFrameHasPassword = 0x40;

using Palette = std::array<PALETTEENTRY, 256>;

struct FrameSpec {
  std::int32_t width = 640;
  std::int32_t height = 480;
  std::optional<std::wstring> password;
  std::optional<Palette> palette;
};

struct EmbeddedFileSpec {
  std::wstring name;
  std::vector<std::uint8_t> data;
};

struct PluginSpec {
  std::uint16_t slot;
  std::wstring name;
  std::wstring secondString;
};

struct ApplicationSpec {
  StringWidth width = StringWidth::Narrow;
  std::uint32_t kind = kTopLevelApplicationKind;
  // The frame count is filled from `frames` unless set here.
  ApplicationHeader header = DefaultHeader();
  std::optional<std::int32_t> frameCount;
  std::wstring name = L"Application";
  std::wstring aboutLine = L"About it";
  std::wstring authoringFilePath = L"C:\\Authoring\\application.src";
  std::wstring authoringFolderPath = L"C:\\Authoring\\";
  std::optional<std::wstring> aboutText;
  std::optional<std::wstring> helpFile;
  bool reservedBlock = true;
  std::optional<std::uint32_t> extendedFlags;
  std::vector<PluginSpec> extensions;
  std::uint16_t extensionSlots = 0;
  std::vector<std::wstring> movementPlugins;
  std::vector<std::uint16_t> frameHandles;
  std::optional<std::vector<std::int32_t>> globalValues;
  std::optional<std::vector<std::wstring>> globalStrings;
  std::optional<std::vector<std::uint8_t>> menu;
  std::vector<EmbeddedFileSpec> embeddedFiles;
  std::vector<FrameSpec> frames{FrameSpec{}};
  // The form of the chunks read with the key.
  std::uint16_t keyedForm = kEncipheredBody;
  bool dataChecksum = true;

  static ApplicationHeader DefaultHeader();
};

ApplicationDataWriter WriteApplication(const ApplicationSpec& spec);

// Bodies.
std::vector<std::uint8_t> EncodeApplicationHeader(const ApplicationHeader& header);
std::vector<std::uint8_t> EncodeFrameHeader(std::int32_t width, std::int32_t height, std::uint32_t flags);
std::vector<std::uint8_t> EncodePalette(const Palette& palette);
std::vector<std::uint8_t> EncodeEmbeddedFiles(StringWidth width, const std::vector<EmbeddedFileSpec>& files);
std::vector<std::uint8_t> EncodeExtensionList(StringWidth width, std::uint16_t slots,
                                              const std::vector<PluginSpec>& entries);
std::vector<std::uint8_t> EncodeMovementPluginList(StringWidth width, const std::vector<std::wstring>& names);
std::vector<std::uint8_t> EncodeGlobalValues(const std::vector<std::int32_t>& values);
std::vector<std::uint8_t> EncodeGlobalStrings(StringWidth width, const std::vector<std::wstring>& strings);
// A menu chunk of a template and accelerators (either may be empty).
std::vector<std::uint8_t> EncodeMenu(const std::vector<std::uint8_t>& menuTemplate,
                                     const std::vector<std::uint8_t>& accelerators);
// A frame chunk's body: sub-chunks in their forms, then the end chunk.
std::vector<std::uint8_t> EncodeFrame(const FrameSpec& frame, StringWidth width, std::uint16_t keyedForm,
                                      const MaskedKey& key);

// A palette with every colour different from its neighbours'.
Palette RampPalette();

}  // namespace qvx::tools
