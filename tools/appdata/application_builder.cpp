/*
 * Turns an ApplicationSpec into finished application data. The Encode functions build chunk bodies
 * as byte vectors, and WriteApplication hands them to one ApplicationDataWriter in file order.
 * That order carries dependencies: the header is finished before its checksum goes to the frames,
 * the key is set before the first chunk that uses it, and the data checksum comes after every
 * chunk it covers. OneFrameApplication fills a small spec that WriteApplication can take as it
 * stands.
 */
#include "appdata/application_builder.h"

#include <bit>
#include <cstring>

#include "qvx/media_app.h"
#include "runner/data/memory_checksum.h"

namespace qvx::tools {

namespace {

using tools::AppendBytes;

// The string without its terminator.
std::vector<std::uint8_t> TextBytes(StringWidth width, const std::wstring& text) {
  // EncodeString ends even an empty text with a terminator, so the subtraction below cannot go
  // under zero.
  std::vector<std::uint8_t> bytes = EncodeString(width, text);
  bytes.resize(bytes.size() - (width == StringWidth::Wide ? 2 : 1));
  return bytes;
}

}  // namespace

// Value-initialising the header zeroes the fields not set here. The frame count and two of the
// flags are settled later, in WriteApplication.
ApplicationHeader ApplicationSpec::DefaultHeader() {
  ApplicationHeader header{};
  header.graphicMode = 3;
  header.windowWidth = 640;
  header.windowHeight = 480;
  header.initialLives = 3;
  header.frameRate = 50;
  return header;
}

// The record is copied byte for byte, so its layout in memory is the layout of the chunk.
std::vector<std::uint8_t> EncodeApplicationHeader(const ApplicationHeader& header) {
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, header);
  return bytes;
}

// Body: u32 file count, then for each file a u16 name length, the name without terminator, a u32
// data size and the data.
std::vector<std::uint8_t> EncodeEmbeddedFiles(StringWidth width, const std::vector<EmbeddedFileSpec>& files) {
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, static_cast<std::uint32_t>(files.size()));
  for (const EmbeddedFileSpec& file : files) {
    const std::vector<std::uint8_t> name = TextBytes(width, file.name);
    // The length counts characters of the stored width, not bytes: a wide "a.txt" is 10 bytes and
    // 5 units. It is taken from the encoded name because code page conversion can change the
    // length.
    const std::size_t units = width == StringWidth::Wide ? name.size() / 2 : name.size();
    AppendValue(bytes, static_cast<std::uint16_t>(units));
    AppendBytes(bytes, name);
    AppendValue(bytes, static_cast<std::uint32_t>(file.data.size()));
    AppendBytes(bytes, file.data);
  }
  return bytes;
}

std::vector<std::uint8_t> EncodeMovementPluginList(StringWidth width, const std::vector<std::wstring>& names) {
  // Each entry opens with two u16 fields, its own size and the offset of its name, so the name
  // starts at 4. A narrow "ab" takes 3 bytes with its terminator and gives an entry size of 7; a
  // wide one takes 6 and gives 10.
  constexpr std::uint16_t kNameOffset = 4;
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, static_cast<std::uint16_t>(names.size()));
  for (const std::wstring& name : names) {
    const std::vector<std::uint8_t> text = EncodeString(width, name);
    AppendValue(bytes, static_cast<std::uint16_t>(kNameOffset + text.size()));
    AppendValue(bytes, kNameOffset);
    AppendBytes(bytes, text);
  }
  return bytes;
}

// Slots and types grow in step, one type byte per slot. The values 7 and 1.5 give the slots 7, 0
// and 0x3FF80000 with the types 0, 1, 0: 17 bytes in all with the count.
std::vector<std::uint8_t> EncodeGlobalValues(const std::vector<GlobalValue>& values) {
  std::vector<std::uint32_t> slots;
  std::vector<std::uint8_t> types;
  for (const GlobalValue& value : values) {
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
      slots.push_back(static_cast<std::uint32_t>(*integer));
      types.push_back(0);
      continue;
    }
    const auto bits = std::bit_cast<std::uint64_t>(std::get<double>(value));
    slots.push_back(static_cast<std::uint32_t>(bits));
    types.push_back(1);
    slots.push_back(static_cast<std::uint32_t>(bits >> 32));
    types.push_back(0);
  }
  std::vector<std::uint8_t> bytes;
  // The count is of slots, not of values, so a double adds two to it.
  AppendValue(bytes, static_cast<std::uint16_t>(slots.size()));
  for (std::uint32_t slot : slots) AppendValue(bytes, slot);
  AppendBytes(bytes, types);
  return bytes;
}

std::vector<std::uint8_t> EncodeGlobalStrings(StringWidth width, const std::vector<std::wstring>& strings) {
  std::vector<std::uint8_t> bytes;
  AppendValue(bytes, static_cast<std::uint32_t>(strings.size()));
  // The strings lie back to back with only their terminators between them, so a zero inside a text
  // would read as its end.
  for (const std::wstring& text : strings) AppendBytes(bytes, EncodeString(width, text));
  return bytes;
}

std::vector<std::uint8_t> EncodeExtendedHeader(std::uint32_t flags, std::uint16_t ratioPercentage) {
  constexpr std::size_t kExtendedHeaderSize = 32;
  constexpr std::size_t kRatioPercentageAt = 12;
  std::vector<std::uint8_t> extended;
  AppendValue(extended, flags);
  // Both resizes only ever grow the body: from 4 bytes to 12 here, then from 14 to 32, filling the
  // gaps with zeros.
  extended.resize(kRatioPercentageAt, 0);
  AppendValue(extended, ratioPercentage);
  extended.resize(kExtendedHeaderSize, 0);
  return extended;
}

ApplicationDataWriter WriteApplication(const ApplicationSpec& spec) {
  ApplicationDataWriter writer(spec.width, spec.kind);
  writer.fileHeader().authoringBuild = spec.authoringBuild;
  // Worked on as a copy, since the flags and the frame count below are derived from other fields
  // of the spec.
  ApplicationHeader header = spec.header;
  if (spec.banks.compressed) header.flags1 |= kHeaderCompressedBankItems;
  // The bit is cleared before it is set from the spec, so a header's own 0x04 has no effect: flags
  // 0x0006 become 0x0002 when oneFrameOnly is false.
  header.flags2 = static_cast<std::uint16_t>((header.flags2 & ~kHeaderOneFrameOnly) |
                                             (spec.oneFrameOnly ? kHeaderOneFrameOnly : 0));
  // A count set in the spec wins even when it differs from the number of frames written;
  // header.frameCount itself is always overwritten.
  header.frameCount = spec.frameCount.value_or(static_cast<std::int32_t>(spec.frames.size()));
  const std::vector<std::uint8_t> headerBytes = EncodeApplicationHeader(header);
  writer.AddChunk(kApplicationHeaderChunk, headerBytes);
  // Taken over the header's body alone, without its chunk header, and only once flags and count
  // are final. Every frame is encoded with it.
  const std::uint32_t headerChecksum = player::ChecksumMemory(headerBytes.data(), headerBytes.size(), 0);
  writer.AddString(kApplicationNameChunk, spec.name);
  writer.AddString(kAboutLineChunk, spec.aboutLine);
  // The checked region starts at the folder, before the key's last text;
  // without a checksum no region is opened.
  const ChunkRecord region = spec.dataChecksum ? writer.AddString(kAuthoringFolderPathChunk, spec.authoringFolderPath)
                                               : ChunkRecord{};
  writer.AddString(kAuthoringFilePathChunk, spec.authoringFilePath);
  // Without a checksum the folder follows the file path instead of preceding it.
  if (!spec.dataChecksum) writer.AddString(kAuthoringFolderPathChunk, spec.authoringFolderPath);
  // Everything written in keyedForm must come after this call, or it would be encoded with the
  // all-zero key.
  writer.SetKeyTexts(spec.name, spec.aboutLine, spec.authoringFilePath);
  if (spec.reservedBlock) writer.AddChunk(kReservedBlockChunk, std::vector<std::uint8_t>(16, 0));
  if (spec.extendedFlags) {
    writer.AddChunk(kExtendedHeaderChunk, EncodeExtendedHeader(*spec.extendedFlags, spec.extendedRatioPercentage));
  }
  // A slot count alone is enough to get the list written, even with no extensions in it.
  if (!spec.extensions.empty() || spec.extensionSlots) {
    writer.AddChunk(ExtensionListChunkId(spec.extensionListForm),
                    EncodeExtensionList(spec.width, spec.extensionSlots, spec.extensions, spec.extensionListForm));
  }
  if (!spec.movementPlugins.empty()) {
    writer.AddChunk(kMovementPluginsChunk, EncodeMovementPluginList(spec.width, spec.movementPlugins));
  }
  if (spec.helpFile) writer.AddString(kHelpFileChunk, *spec.helpFile, spec.keyedForm);
  if (spec.aboutText) writer.AddString(kAboutTextChunk, *spec.aboutText, spec.keyedForm);
  if (!spec.frameHandles.empty()) {
    std::vector<std::uint8_t> handles;
    // The handles carry no count; the body size gives it, 6 bytes for three handles.
    for (std::uint16_t handle : spec.frameHandles) AppendValue(handles, handle);
    writer.AddChunk(kFrameHandlesChunk, handles, spec.keyedForm);
  }
  // For the optional lists, present but empty still writes a chunk, here a body holding only a
  // zero count. The plain vectors write nothing when empty.
  if (spec.globalValues) writer.AddChunk(kGlobalValuesChunk, EncodeGlobalValues(*spec.globalValues), spec.keyedForm);
  if (spec.globalStrings) {
    writer.AddChunk(kGlobalStringsChunk, EncodeGlobalStrings(spec.width, *spec.globalStrings), spec.keyedForm);
  }
  if (spec.menu) writer.AddChunk(kMenuChunk, *spec.menu);
  if (spec.menuImages) writer.AddChunk(kMenuImagesChunk, EncodeMenuImages(*spec.menuImages));
  if (!spec.embeddedFiles.empty()) writer.AddChunk(kEmbeddedFilesChunk, EncodeEmbeddedFiles(spec.width, spec.embeddedFiles));
  if (spec.effectBank) writer.AddChunk(kEffectBankChunk, *spec.effectBank);
  if (!spec.definitions.empty()) {
    // Added raw because the encoder already receives the form and the key; the outer chunk itself
    // stays plain. The frames below work the same way.
    writer.AddRawChunk(kObjectDefinitionsChunk, kPlainBody,
                       EncodeDefinitions(spec.definitions, spec.width, spec.keyedForm, writer.key()));
  }
  for (const FrameSpec& frame : spec.frames) {
    writer.AddRawChunk(kFrameChunk, kPlainBody, EncodeFrame(frame, spec.width, spec.keyedForm, writer.key(), headerChecksum));
  }
  // Offsets are shifted only when both conditions hold: compressed items in build 284 get the
  // shift, in build 283 they do not.
  AddBankChunks(writer, spec.banks, spec.banks.compressed && writer.fileHeader().authoringBuild > 283);
  // Covers everything from the folder chunk's header up to this point, so a new chunk that should
  // be covered has to be added above.
  if (spec.dataChecksum) writer.AddDataChecksum(kDataChecksumChunk, region.offset, spec.keyedForm);
  writer.End();
  return writer;
}

ApplicationSpec OneFrameApplication(COLORREF background, std::int16_t width, std::int16_t height) {
  ApplicationSpec spec;
  spec.width = StringWidth::Wide;
  spec.header.graphicMode = kMode32Bit;
  spec.header.windowWidth = width;
  spec.header.windowHeight = height;
  spec.header.frameRate = 60;
  FrameSpec frame;
  frame.width = width;
  frame.height = height;
  frame.background = background;
  frame.virtualRect = RECT{0, 0, width, height};
  frame.layers = {LayerSpec{}};
  frame.events = EventsHeaderSpec{};
  // Replaces the default frame the spec starts with; appending would leave two.
  spec.frames = {frame};
  return spec;
}

}  // namespace qvx::tools
