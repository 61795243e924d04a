/*
 * Reads the chunks of an application's file into its ApplicationRecord. ReadApplicationChunk picks
 * a reader by the chunk's id, and a reader answers 0 or an error code. The ApplicationOpening
 * carries what one chunk leaves for a later one: texts still in 8 bits, the start of the region to
 * checksum, and whether the header and the authoring file path were read. Order matters: the name
 * and the about line must come before the authoring file path, which builds the key from them, and
 * chunks read with the key must follow it.
 */
#include <cstring>
#include <string_view>

#include "objects/movements/movement_plugin_loader.h"
#include "objects/extension_manager.h"
#include "qvx/memory.h"
#include "runner/application/application_opening.h"
#include "runner/banks/bank_items.h"
#include "runner/data/block_reader.h"
#include "runner/data/chunk_cipher.h"
#include "runner/data/chunk_ids.h"
#include "runner/data/heap_string.h"
#include "runner/data/load_errors.h"
#include "runner/definitions/object_definitions.h"
#include "runner/application/plugin_lists.h"
#include "runner/state/run_state.h"
#include "runner/data/wide_strings.h"
#include "shell/icon_from_dib.h"
#include "shell/locale_names.h"
#include "shell/pending_steps.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/visual_styles.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kThemeNonClientOnly = 1;
constexpr DWORD kPopupStyle = 0x80000000;
constexpr std::size_t kEffectFlagsOffset = 12;
// A mask of four bits; one of them set is enough.
constexpr std::uint32_t kEffectDrawsIntoSurface = 0xF;
constexpr std::uint32_t kEffectHasParameters = 0x100;

std::int32_t ReadBlock(ApplicationOpening& opening, const ChunkHeader& header, const std::uint8_t* key, void*& block,
                       std::uint32_t& size) {
  // What the field held is freed before the read, so a chunk that comes twice replaces its first
  // copy, and the old content is gone even when the read fails.
  FreeMemory(&block);
  return ReadChunkAlloc(opening.file, header, &block, key, &size);
}

// A string chunk into a wide record field, replacing what it held.
std::int32_t ReadWideField(ApplicationOpening& opening, const ChunkHeader& header, const std::uint8_t* key,
                           wchar_t*& field) {
  return ReadChunkString(opening.file, opening.application, header, key, field);
}

// The name and the about line of an 8-bit application stay 8-bit until
// the key is built from them.
std::int32_t ReadKeyText(ApplicationOpening& opening, const ChunkHeader& header, wchar_t*& field,
                         std::optional<std::string>& narrow) {
  // Once the authoring file path is read the key is already built, so a later name has no need to
  // wait in 8 bits and goes straight to its wide field.
  if (opening.application.wideStrings || opening.authoringFilePathRead) return ReadWideField(opening, header, nullptr, field);
  ChunkText text;
  if (const std::int32_t code = ReadChunkText(opening.file, opening.application, header, nullptr, text)) return code;
  // The record's field stays as it was; the filled optional marks the text as waiting for
  // WidenPendingTexts.
  narrow = std::move(text.narrow);
  return 0;
}

std::int32_t ReadApplicationHeader(ApplicationOpening& opening, const ChunkHeader& header, std::uint32_t body) {
  ApplicationRecord& application = opening.application;
  // A second header would size the frame tables anew under frames already
  // recorded.
  if (opening.headerRead) return kErrorFile;
  application.headerChecksum = 0;
  if (const std::int32_t code = ReadChunkInto(opening.file, header, &application.header, sizeof application.header,
                                              &application.headerChecksum, nullptr)) {
    return code;
  }
  opening.headerRead = true;
  // Program-wide options follow the top-level application alone; a sub-application's header leaves
  // them as they are.
  if (opening.topLevel && (application.header.flags2 & kHeaderCloseDoesNotQuit)) Options().noCloseCommand = true;
  // A negative frame count is no frames. Each frame is a chunk of its own
  // behind this one: a count the rest of the file cannot hold is damage,
  // and sizes no table.
  const std::uint32_t frames =
      application.header.frameCount > 0 ? static_cast<std::uint32_t>(application.header.frameCount) : 0;
  // Summed in 64 bits, since two 32-bit values near their limit would wrap and make the rest of
  // the file look larger than it is.
  const std::uint64_t headerEnd = std::uint64_t{body} + header.size;
  const std::uint64_t fileLength = GetFileLength(opening.file);
  // A header that claims to end past the file leaves 0 bytes, not a wrapped difference, and then a
  // single frame is refused. Were a chunk header 8 bytes long, 80 bytes left would allow 10 frames
  // and refuse 11.
  if (frames > (fileLength > headerEnd ? fileLength - headerEnd : 0) / sizeof(ChunkHeader)) return kErrorFile;
  if (frames) {
    if (!AllocateBlock(frames, application.frameOffsets)) return kErrorNotEnoughMemory;
    // An application marked for one frame gets no password table, so code using framePasswords
    // must expect none.
    if (!(application.header.flags2 & kHeaderOneFrameOnly) && !AllocateBlock(frames, application.framePasswords)) {
      return kErrorNotEnoughMemory;
    }
  }
  // Set only after the allocations succeeded, so the size never announces entries that could not
  // be allocated here.
  application.frameTableSize = frames;
  // The authoring file path may have come first and built its key here already; that buffer must
  // be kept, not replaced.
  if (!application.applicationKey && !AllocateBlock(kApplicationKeySize, application.applicationKey)) {
    return kErrorNotEnoughMemory;
  }
  // Limits visual styles to the window frames, leaving controls in the classic look. The setting
  // holds for the whole process, so a sub-application does not touch it, and the routine may be
  // absent.
  if (opening.topLevel && !(application.header.flags2 & kHeaderUnrestrictedVisualStyles)) {
    if (SetThemeAppPropertiesRoutine setTheme = VisualStylesRoutine()) setTheme(kThemeNonClientOnly);
  }
  if (application.header.flags1 & kHeaderStretchedWindow) application.frameSurfaceWanted = 1;
  return 0;
}

// A wide application adds its wide field, an 8-bit one the bytes as they stood in the file. An
// 8-bit text that is not waiting adds nothing.
void AppendKeyText(const ApplicationOpening& opening, std::uint8_t* key, const wchar_t* wide,
                   const std::optional<std::string>& narrow) {
  if (opening.application.wideStrings) {
    AppendTextAsBytes(key, wide);
  } else if (narrow) {
    AppendTextAsBytes(key, narrow->c_str());
  }
}

// Stores the path and builds the application key: name, about line, then path, sealed at the end.
// The order of the three is part of the result, so changing it gives another key and chunks read
// with it no longer decipher.
std::int32_t ReadAuthoringFilePath(ApplicationOpening& opening, const ChunkHeader& header) {
  ApplicationRecord& application = opening.application;
  ChunkText path;
  if (const std::int32_t code = ReadChunkText(opening.file, opening.application, header, nullptr, path)) return code;
  wchar_t* wide = HeapWideText(opening.application, path);
  if (!wide) return kErrorNotEnoughMemory;
  FreeBlock(application.authoringFilePath);
  application.authoringFilePath = wide;
  // From here on names are widened at once, and an authoring folder path no longer opens a region
  // to checksum.
  opening.authoringFilePathRead = true;
  // The key buffer may come before the header that normally brings it.
  if (!application.applicationKey && !AllocateBlock(kApplicationKeySize, application.applicationKey)) {
    return kErrorNotEnoughMemory;
  }
  std::uint8_t* key = application.applicationKey;
  // The texts are appended to what the buffer holds, so it has to start out empty, also when a
  // second path chunk builds the key anew.
  std::memset(key, 0, kApplicationKeySize);
  AppendKeyText(opening, key, application.name, opening.narrowName);
  AppendKeyText(opening, key, application.aboutLine, opening.narrowAboutLine);
  if (application.wideStrings) {
    AppendTextAsBytes(key, application.authoringFilePath);
  } else {
    AppendTextAsBytes(key, path.narrow.c_str());
  }
  SealApplicationKey(key);
  // Comes last because the key needs the original bytes, which widening discards.
  return WidenPendingTexts(opening);
}

// Stores the folder and, when it comes before the authoring file path, opens the region that
// CheckDataChecksum later verifies.
std::int32_t ReadAuthoringFolderPath(ApplicationOpening& opening, const ChunkHeader& header, std::uint32_t body) {
  if (const std::int32_t code = ReadWideField(opening, header, nullptr, opening.application.authoringFolderPath)) {
    return code;
  }
  if (!opening.authoringFilePathRead) {
    // The region includes this chunk's own header, hence the step back from the body.
    opening.checkedRegionStart = body - sizeof(ChunkHeader);
    // Assumed wrong until a checksum chunk shows otherwise, so a file that opens the region but
    // has no such chunk stays marked.
    opening.checksumMismatch = true;
  }
  return 0;
}

// Compares the stored checksum with one taken from the start of the folder path's chunk up to this
// chunk's header. Without an open region it does nothing. A difference is no error code: it is
// left in checksumMismatch for the caller to judge.
std::int32_t CheckDataChecksum(ApplicationOpening& opening, const ChunkHeader& header, std::uint32_t body) {
  if (!opening.checkedRegionStart) return 0;
  opening.checksumMismatch = false;
  std::uint32_t stored = 0;
  if (const std::int32_t code =
          ReadChunkInto(opening.file, header, &stored, sizeof stored, nullptr, opening.application.applicationKey)) {
    return code;
  }
  // The value is kept masked in the file, and the XOR brings back the plain checksum.
  stored ^= kApplicationDataSettings.dataChecksumMask;
  const std::uint32_t start = *opening.checkedRegionStart;
  const std::uint32_t end = body - sizeof(ChunkHeader);
  // Closes the region, so that a second checksum chunk is ignored unless another folder path opens
  // a new one.
  opening.checkedRegionStart.reset();
  // Moves the file back to the region, so the caller must not take the position afterwards as the
  // end of this chunk.
  SeekFileFromStart(opening.file, static_cast<std::int32_t>(start));
  if (ChecksumFileSection(opening.file, end - start) != stored) opening.checksumMismatch = true;
  return 0;
}

// A path that names its own place: a drive, a share, or the root.
bool IsAbsolutePath(std::wstring_view path) {
  // A colon in second place is enough, so "C:ext" counts as absolute as well as "C:\ext"; "ext\a"
  // does not.
  return (path.size() >= 2 && path[1] == L':') || (!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
}

// The application's own folder setting, taken as it stands when absolute
// and beside the application's file otherwise. What is loaded from it is
// still confined to it: the plug-ins' names are bare.
std::int32_t ReadExtensionFolder(ApplicationOpening& opening, const ChunkHeader& header) {
  ProgramOptions& options = Options();
  // A folder that is already set wins and the chunk is not even read. That holds between
  // applications too: the first one to set it decides for those opened later.
  if (options.extensionFolder && !options.extensionFolder->empty()) return 0;
  ChunkText text;
  if (const std::int32_t code = ReadChunkText(opening.file, opening.application, header, nullptr, text)) return code;
  wchar_t* name = HeapWideText(opening.application, text);
  if (!name) return kErrorNotEnoughMemory;
  std::wstring folder = name;
  FreeBlock(name);
  if (folder.empty()) return 0;
  if (!IsAbsolutePath(folder)) {
    const std::wstring file = opening.application.filePath ? opening.application.filePath : L"";
    // For the file "D:\games\demo.dat" and the folder "ext" this gives "D:\games\ext". If the
    // file's path has no backslash, the folder stays relative.
    const std::size_t slash = file.find_last_of(L'\\');
    if (slash != std::wstring::npos) folder = file.substr(0, slash + 1) + folder;
  }
  options.extensionFolder = folder;
  options.temporaryExtensionFolder = false;
  return 0;
}

// Handles three chunk kinds with one path: read the block, parse it into a PluginList, then hand
// that to the movement or the extension loader. The id decides both the layout to parse and the
// loader.
std::int32_t ReadPluginList(ApplicationOpening& opening, const ChunkHeader& header) {
  void* body = nullptr;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadBlock(opening, header, nullptr, body, size)) return code;
  PluginList list;
  const bool wide = opening.application.wideStrings;
  bool parsed;
  if (header.id == chunks::kMovementPluginsChunk) {
    parsed = ParseMovementPluginList(body, size, wide, list);
  } else {
    const auto form = header.id == chunks::kExtensionListChunk2 ? ExtensionListForm::New : ExtensionListForm::Old;
    parsed = ParseExtensionList(body, size, wide, form, list);
  }
  // Freed before the loaders run, so the parsed list must own its entries and not point into the
  // block.
  FreeMemory(&body);
  if (!parsed) return kErrorFile;
  if (header.id == chunks::kMovementPluginsChunk) {
    return LoadMovementPlugins(opening.application, list.slotCount, list.entries.data(), list.entries.size());
  }
  return LoadExtensions(opening.application, list.slotCount, list.entries.data(), list.entries.size());
}

// A sub-application keeps the sharing its descriptor gave, unless its
// definitions are never shared and the descriptor does not insist.
std::int32_t ReadObjectDefinitions(ApplicationOpening& opening, const ChunkHeader& header) {
  ApplicationRecord& application = opening.application;
  // The list is read straight from the file, never with the key.
  if (header.flags & kChunkEnciphered) return kErrorSilent;
  // These flags come from the application's header, so its chunk must be read before this one for
  // the setting to count. Sharing has to stop before the definitions load, or they would go into
  // the shared state.
  if ((application.header.flags3 & kHeaderNeverShareDefinitions) &&
      !(application.subApplicationFlags & kSubApplicationKeepsSharing)) {
    StopSharingRunState(application);
  }
  return LoadObjectDefinitionList(application, opening.file, header.size);
}

std::int32_t ReadFrameHandles(ApplicationOpening& opening, const ChunkHeader& header) {
  ApplicationRecord& application = opening.application;
  void* block = application.frameHandles;
  std::uint32_t size = 0;
  const std::int32_t code = ReadBlock(opening, header, application.applicationKey, block, size);
  // Stored back even when the read failed, because ReadBlock has already freed the old block and
  // the record must not keep pointing at it.
  application.frameHandles = static_cast<std::uint16_t*>(block);
  // An odd last byte is ignored: 7 bytes make 3 handles. Without a block the count is 0.
  application.frameHandleCount = application.frameHandles ? size / sizeof(std::uint16_t) : 0;
  return code;
}

// u16 count, count 4-byte value slots, count type bytes.
std::int32_t ReadGlobalValues(ApplicationOpening& opening, const ChunkHeader& header) {
  ApplicationRecord& application = opening.application;
  void* body = nullptr;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadBlock(opening, header, application.applicationKey, body, size)) return code;
  BlockReader reader(body, size);
  const std::uint16_t count = reader.U16();
  // Each value takes 5 bytes, 4 for the slot and 1 for the type, so a count of 3 needs 15 bytes
  // after the count word. The test comes before the record changes, and a damaged chunk leaves the
  // earlier block in place.
  if (!reader.Holds(count, sizeof(std::uint32_t) + 1)) {
    FreeMemory(&body);
    return kErrorFile;
  }
  FreeMemory(&application.globalValuesBlock);
  application.globalValuesBlock = body;
  return 0;
}

// u32 count, then count strings; an 8-bit application's are made wide.
std::int32_t ReadGlobalStrings(ApplicationOpening& opening, const ChunkHeader& header) {
  ApplicationRecord& application = opening.application;
  void* body = nullptr;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadBlock(opening, header, application.applicationKey, body, size)) return code;
  const bool wide = application.wideStrings;
  // Checked in the character size of the file, before any conversion: 2 bytes for a wide
  // application, 1 for an 8-bit one.
  bool fits = StringListFits(body, size, wide ? sizeof(char16_t) : 1);
  // The conversion may put another block in place of the body, so it gets the address, and the
  // body freed or stored below is the one it leaves. It runs only on a list that was found to fit.
  if (fits && !wide) fits = ConvertStringListToWide(&body, size);
  if (!fits) {
    FreeMemory(&body);
    return kErrorFile;
  }
  FreeMemory(&application.globalStringsBlock);
  application.globalStringsBlock = body;
  return 0;
}

std::int32_t ReadIcon(ApplicationOpening& opening, const ChunkHeader& header) {
  ApplicationRecord& application = opening.application;
  // Only a sub-application with a popup window reads its icon here; for others the chunk is passed
  // over without error.
  if (opening.topLevel || !(opening.windowStyle & kPopupStyle)) return 0;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadBlock(opening, header, nullptr, application.iconDib, size)) return code;
  // The old handle would leak if the new one were simply written over it.
  if (application.icon) DestroyIcon(application.icon);
  application.icon = CreateIconFromDib(application.iconDib, size);
  return 0;
}

// u32 count, count u32 entry offsets; each entry's flags word at byte 12.
std::int32_t ReadEffectBank(ApplicationOpening& opening, const ChunkHeader& header) {
  ApplicationRecord& application = opening.application;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadBlock(opening, header, nullptr, application.effectBank, size)) return code;
  BlockReader offsets(application.effectBank, size);
  const std::uint32_t count = offsets.U32();
  // The whole offset table must fit before the loop starts, so a huge count is refused at once
  // instead of being walked.
  if (!offsets.Holds(count, sizeof(std::uint32_t))) return kErrorFile;
  for (std::uint32_t i = 0; i < count; ++i) {
    // A fresh reader for every entry, while the other keeps its place in the offset table. An
    // entry at offset 40 has its flags at byte 52.
    BlockReader entry(application.effectBank, size);
    const std::uint32_t offset = offsets.U32();
    entry.Seek(offset);
    entry.Skip(kEffectFlagsOffset);
    const std::uint32_t flags = entry.U32();
    if (!entry.ok()) return kErrorFile;
    // The wishes are only ever switched on, so one effect is enough, and a stretched window's wish
    // from the header is not undone.
    if (flags & kEffectDrawsIntoSurface) application.frameSurfaceWanted = 1;
    if (flags & kEffectHasParameters) application.effectParameters = 1;
  }
  return 0;
}

// The template and the accelerators must lie inside the block.
std::int32_t ReadMenu(ApplicationOpening& opening, const ChunkHeader& header) {
  ApplicationRecord& application = opening.application;
  // A sub-application's menu is not read, and its record keeps none from this chunk.
  if (!opening.topLevel) return 0;
  std::uint32_t size = 0;
  if (const std::int32_t code = ReadBlock(opening, header, nullptr, application.menuBlock, size)) return code;
  BlockReader fields(application.menuBlock, size);
  fields.Skip(sizeof(std::uint32_t));
  // Two pairs of offset and length follow the first word, one for the template and one for the
  // accelerators.
  for (int part = 0; part < 2; ++part) {
    const std::uint32_t offset = fields.U32();
    const std::uint32_t length = fields.U32();
    // Written as a subtraction because offset + length could wrap. In a block of 100 bytes, offset
    // 90 with length 20 fails, as only 10 bytes remain. A length of 0 passes with whatever offset.
    if (length != 0 && (offset > size || length > size - offset)) fields.Fail();
  }
  return fields.ok() ? 0 : kErrorFile;
}

std::int32_t ReadExtendedHeader(ApplicationOpening& opening, const ChunkHeader& header) {
  ApplicationRecord& application = opening.application;
  void* block = nullptr;
  std::uint32_t size = 0;
  // Read into a local first, so that a failed read leaves the earlier extended header in place.
  if (const std::int32_t code = ReadBlock(opening, header, nullptr, block, size)) return code;
  FreeBlock(application.extendedHeader);
  // A block too short for its flags word is no extended header.
  if (size < sizeof(std::uint32_t)) {
    FreeMemory(&block);
    return 0;
  }
  application.extendedHeader = static_cast<std::uint32_t*>(block);
  return 0;
}

// Two words read straight from the file, never packed or enciphered.
std::int32_t ReadEncodingOptions(ApplicationOpening& opening, const ChunkHeader& header) {
  std::uint32_t options[2];
  // The direct read does not know where the chunk ends: a chunk under 8 bytes would take its words
  // from the one behind it. A longer chunk is accepted and its rest ignored.
  if (header.size < sizeof options) return kErrorFile;
  if (const std::uint32_t code = ReadFileBytes(opening.file, options, sizeof options)) {
    return static_cast<std::int32_t>(code);
  }
  opening.application.encodingOptionKept = options[0];
  opening.application.textFileEncoding = options[1];
  return 0;
}

std::int32_t ReadWord(ApplicationOpening& opening, const ChunkHeader& header, std::uint32_t& word) {
  return ReadChunkInto(opening.file, header, &word, sizeof word, nullptr, nullptr);
}

}  // namespace

// Turns the waiting 8-bit name and about line into wide record fields. Resetting each text
// afterwards makes a second call harmless, and texts converted before a lack of memory stay
// converted.
std::int32_t WidenPendingTexts(ApplicationOpening& opening) {
  ApplicationRecord& application = opening.application;
  for (auto [narrow, field] : {std::pair{&opening.narrowName, &application.name},
                               std::pair{&opening.narrowAboutLine, &application.aboutLine}}) {
    // Tests whether a text was read, not whether it has characters: one that was read but is empty
    // is still converted.
    if (!*narrow) continue;
    wchar_t* wide = AnsiToHeapWide(**narrow);
    if (!wide) return kErrorNotEnoughMemory;
    // The old field is freed only once its replacement exists, so running out of memory does not
    // lose it.
    FreeBlock(*field);
    *field = wide;
    narrow->reset();
  }
  return 0;
}

// Expects the file to stand right behind the chunk's header, since the position at entry is taken
// as the start of the body. The key is also fetched at entry and is null until the header or the
// authoring file path has allocated it.
std::int32_t ReadApplicationChunk(ApplicationOpening& opening, const ChunkHeader& header) {
  ApplicationRecord& application = opening.application;
  const std::uint8_t* key = application.applicationKey;
  const std::uint32_t body = GetFilePosition(opening.file);
  switch (header.id) {
    case chunks::kApplicationHeaderChunk:
      return ReadApplicationHeader(opening, header, body);
    case chunks::kApplicationNameChunk:
      return ReadKeyText(opening, header, application.name, opening.narrowName);
    case chunks::kAboutLineChunk:
      return ReadKeyText(opening, header, application.aboutLine, opening.narrowAboutLine);
    case chunks::kMenuChunk:
      return ReadMenu(opening, header);
    case chunks::kExtensionFolderChunk:
      return ReadExtensionFolder(opening, header);
    case chunks::kExtensionListChunk:
    case chunks::kExtensionListChunk2:
    case chunks::kMovementPluginsChunk:
      return ReadPluginList(opening, header);
    case chunks::kObjectDefinitionsChunk:
    case chunks::kObjectDefinitionsChunk2:
      return ReadObjectDefinitions(opening, header);
    case chunks::kFrameHandlesChunk:
      return ReadFrameHandles(opening, header);
    case chunks::kReservedBlockChunk:
      // Only the place and the size are noted; the content is left unread.
      Program().reservedBlockPosition = body;
      Program().reservedBlockSize = header.size;
      Program().reservedBlockSeen = true;
      return 0;
    case chunks::kAuthoringFilePathChunk:
      return ReadAuthoringFilePath(opening, header);
    case chunks::kAuthoringFolderPathChunk:
      return ReadAuthoringFolderPath(opening, header, body);
    case chunks::kHelpFileChunk:
      return ReadWideField(opening, header, key, application.helpFile);
    case chunks::kGlobalValuesChunk:
      return ReadGlobalValues(opening, header);
    case chunks::kGlobalStringsChunk:
      return ReadGlobalStrings(opening, header);
    case chunks::kIconChunk:
      return ReadIcon(opening, header);
    case chunks::kRefusedChunk:
      // The mere presence of this chunk refuses the application, whatever it contains.
      return kErrorIncompatibleVersion;
    case chunks::kEmbeddedFilesChunk:
      return ReadEmbeddedFiles(opening, header, body);
    case chunks::kMenuImagesChunk: {
      std::uint32_t size = 0;
      return ReadBlock(opening, header, nullptr, application.menuImages, size);
    }
    case chunks::kAboutTextChunk:
      return ReadWideField(opening, header, key, application.aboutText);
    case chunks::kDataChecksumChunk:
      return CheckDataChecksum(opening, header, body);
    case chunks::kEffectBankChunk:
      return ReadEffectBank(opening, header);
    case chunks::kExtendedHeaderChunk:
      return ReadExtendedHeader(opening, header);
    case chunks::kCodePageChunk:
      return ReadWord(opening, header, application.codePage);
    case chunks::kEncodingOptionsChunk:
      return ReadEncodingOptions(opening, header);
    case chunks::kLocaleChunk: {
      if (const std::int32_t code = ReadWord(opening, header, application.localeId)) return code;
      // Works from the record, so the locale id has to be stored first.
      SetApplicationLocale(application);
      return 0;
    }
    case chunks::kFrameChunk:
      return ReadFrameChunk(opening, header, body);
    default:
      // The distance from the first id is the bank's index: the id two above it means bank 2. The
      // offsets and the banks have ranges of their own that count alike.
      if (header.id >= chunks::kFirstBankOffsetsChunk && header.id <= chunks::kLastBankOffsetsChunk) {
        return ReadBankOffsets(application, header.id - chunks::kFirstBankOffsetsChunk, opening.file, header);
      }
      if (header.id >= chunks::kFirstBankChunk && header.id <= chunks::kLastBankChunk) {
        return RecordBankPosition(application, header.id - chunks::kFirstBankChunk, opening.file, body);
      }
      // An unknown id is no error, so a file with further kinds of chunks still opens.
      return 0;
  }
}

}  // namespace qvx::player
