// Writes a whole application as the authoring tool lays it out: header,
// texts, the key and the checked region, the reserved block, the extended
// header, plug-in lists, help and about texts, frame handles, global values
// and strings, the menu, embedded files, the frames (frame_chunks.h),
// and the data checksum. Each part is optional;
// the encoders of the bodies serve tests that write chunks of their own.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "appdata/application_data_writer.h"
#include "appdata/bank_chunks.h"
#include "appdata/definition_chunks.h"
#include "appdata/extension_lists.h"
#include "appdata/frame_chunks.h"
#include "appdata/menu_chunks.h"
#include "qvx/application_record.h"
#include "runner/data/chunk_ids.h"

namespace qvx::tools {

// The chunk ids, as the loader names them.
using namespace player::chunks;

// A global value as the application starts with it.
using GlobalValue = std::variant<std::int32_t, double>;

struct EmbeddedFileSpec {
  std::wstring name;
  std::vector<std::uint8_t> data;
};

struct ApplicationSpec {
  StringWidth width = StringWidth::Narrow;
  std::uint32_t kind = kTopLevelApplicationKind;
  // Inside the builds whose frame instances are trusted.
  std::uint32_t authoringBuild = player::kSignedInstanceBuilds.first;
  // The frame count is filled from `frames` unless set here.
  ApplicationHeader header = DefaultHeader();
  std::optional<std::int32_t> frameCount;
  // Flag word 2 bit 0x04: the run ends after its first frame whatever the
  // frame asks for, and the frames' passwords are not read. Only this field
  // writes the bit, never `header`.
  bool oneFrameOnly = false;
  std::wstring name = L"Application";
  std::wstring aboutLine = L"About it";
  std::wstring authoringFilePath = L"C:\\Authoring\\application.src";
  std::wstring authoringFolderPath = L"C:\\Authoring\\";
  std::optional<std::wstring> aboutText;
  std::optional<std::wstring> helpFile;
  bool reservedBlock = true;
  std::optional<std::uint32_t> extendedFlags;  // with them, the extended header is written
  // Of the extended header: the tolerance of the full-screen mode's
  // aspect ratio, in percent of the screen's.
  std::uint16_t extendedRatioPercentage = 0;
  std::vector<PluginSpec> extensions;
  std::uint16_t extensionSlots = 0;
  ExtensionListForm extensionListForm = ExtensionListForm::New;
  std::vector<std::wstring> movementPlugins;
  std::vector<std::uint16_t> frameHandles;
  std::optional<std::vector<GlobalValue>> globalValues;
  std::optional<std::vector<std::wstring>> globalStrings;
  std::optional<std::vector<std::uint8_t>> menu;
  std::optional<std::vector<MenuImageSpec>> menuImages;
  std::vector<EmbeddedFileSpec> embeddedFiles;
  std::vector<FrameSpec> frames{FrameSpec{}};
  std::vector<DefinitionSpec> definitions;
  std::optional<std::vector<std::uint8_t>> effectBank;
  BankSpec banks;  // its layout sets the header's compressed-items flag
  // The form of the chunks read with the key.
  std::uint16_t keyedForm = kEncipheredBody;
  bool dataChecksum = true;

  static ApplicationHeader DefaultHeader();
};

ApplicationDataWriter WriteApplication(const ApplicationSpec& spec);

// A wide application of one empty frame of one layer in `background`, its
// window the frame's size, in 32-bit colour at 60 frames a second.
ApplicationSpec OneFrameApplication(COLORREF background, std::int16_t width, std::int16_t height);

// Bodies.
std::vector<std::uint8_t> EncodeApplicationHeader(const ApplicationHeader& header);
// The 32-byte extended header: its flags word, and at 12 the full-screen
// ratio percentage; the rest zero.
std::vector<std::uint8_t> EncodeExtendedHeader(std::uint32_t flags, std::uint16_t ratioPercentage);
std::vector<std::uint8_t> EncodeEmbeddedFiles(StringWidth width, const std::vector<EmbeddedFileSpec>& files);
std::vector<std::uint8_t> EncodeMovementPluginList(StringWidth width, const std::vector<std::wstring>& names);
// A double is read as the 8 bytes from its 4-byte slot on: its low word
// fills its slot and its high word the next one, an integer entry of its
// own that the writer adds. So each double takes two entries.
std::vector<std::uint8_t> EncodeGlobalValues(const std::vector<GlobalValue>& values);
std::vector<std::uint8_t> EncodeGlobalStrings(StringWidth width, const std::vector<std::wstring>& strings);

}  // namespace qvx::tools
