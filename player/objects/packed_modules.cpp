#include "objects/packed_modules.h"

#include <cstring>
#include <string>

#include "qvx/files.h"
#include "qvx/memory.h"
#include "runner/data/chunk_reader.h"
#include "runner/data/heap_string.h"
#include "runner/data/load_errors.h"
#include "runner/data/paths.h"
#include "runner/data/temp_folders.h"
#include "shell/error_messages.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {

// Kept by name, in initialised data: the authoring tool finds it in the
// file by its first six bytes.
extern "C" {
extern PackedModulesStamp qvxModulesStamp;
__attribute__((used)) PackedModulesStamp qvxModulesStamp = {
    kPackedModulesMarker, {kPackedModulesTag[0], kPackedModulesTag[1]}, kPackedModulesVersion, 0, 0};
}

namespace {

constexpr std::int32_t kExtractedFilesStep = 10;

volatile PackedModulesStamp& Stamp() { return qvxModulesStamp; }

// A chunk body: its name, then the module's bytes, freed when it goes.
class ModuleBody {
 public:
  ~ModuleBody() { FreeMemory(&block_); }
  std::int32_t Read(HANDLE file, const ChunkHeader& header) {
    return ReadChunkAlloc(file, header, &block_, nullptr, &size_);
  }
  const wchar_t* name() const { return static_cast<const wchar_t*>(block_); }
  const std::uint8_t* bytes() const { return static_cast<const std::uint8_t*>(block_); }
  std::uint32_t size() const { return size_; }

 private:
  void* block_ = nullptr;
  std::uint32_t size_ = 0;
};

// Writes one module into `folder` (ending with a backslash).
std::int32_t WriteModule(const std::wstring& folder, const ModuleBody& body) {
  const std::uint32_t start = PackedModuleDataOffset(body.bytes(), body.size());
  if (start == 0) return kErrorFile;
  const std::wstring name(body.name());
  // The name stays in the folder and the path fits its buffer, or the
  // module is refused as one that cannot be written.
  const std::wstring path = folder + name;
  if (!IsBareFileName(name) || path.size() >= MAX_PATH) return kErrorFile;
  if (const std::int32_t code = RecordExtractedFile(path.c_str())) return code;
  HANDLE file = CreateNewFileW(path.c_str());
  if (file == INVALID_HANDLE_VALUE) return kErrorFile;
  const std::uint32_t written = WriteFileBytes(file, body.bytes() + start, body.size() - start);
  CloseFileHandle(file);
  return written == 0 ? 0 : kErrorFile;
}

std::int32_t ExtractFrom(HANDLE file, const std::wstring& folder, std::uint32_t offset, std::uint16_t count) {
  for (std::uint16_t i = 0; i < count; ++i) {
    SeekFileFromStart(file, static_cast<std::int32_t>(offset));
    ChunkHeader header;
    if (const std::int32_t code = ReadChunkHeader(file, header)) return code;
    // An empty chunk does not move on: the next module is read from here.
    if (header.size == 0) continue;
    const std::uint32_t body = offset + sizeof header;
    if (header.size > UINT32_MAX - body) return kErrorFile;
    offset = body + header.size;
    ModuleBody module;
    if (const std::int32_t code = module.Read(file, header)) return code;
    if (const std::int32_t code = WriteModule(folder, module)) return code;
  }
  return 0;
}

// The extension folder, made a new temporary one when none is set; one that
// cannot be made is a start-up failure, reported as the others are.
bool EnsureExtensionFolder() {
  ProgramOptions& options = Options();
  if (options.extensionFolder) return true;
  wchar_t* folder = nullptr;
  if (const std::int32_t code = CreateTempFolder(&folder)) {
    if (ReportsErrors()) ShowErrorMessage(Globals().mainWindow, code);
    return false;
  }
  options.extensionFolder = folder;
  options.temporaryExtensionFolder = true;
  FreeBlock(folder);
  return true;
}

}  // namespace

PackedModulesStamp ModulesStamp() {
  const volatile PackedModulesStamp& stamp = Stamp();
  PackedModulesStamp copy;
  copy.marker = stamp.marker;
  copy.tag[0] = stamp.tag[0];
  copy.tag[1] = stamp.tag[1];
  copy.version = stamp.version;
  copy.offset = stamp.offset;
  copy.count = stamp.count;
  return copy;
}

void SetModulesStamp(std::uint32_t offset, std::uint16_t count) {
  Stamp().offset = offset;
  Stamp().count = count;
}

std::uint32_t PackedModuleDataOffset(const void* body, std::uint32_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(body);
  for (std::uint32_t i = 0; i + 1 < size; i += 2) {
    if (bytes[i] == 0 && bytes[i + 1] == 0) return i + 2;
  }
  return 0;
}

std::int32_t ExtractModules(const wchar_t* programFile, std::uint32_t offset, std::uint16_t count) {
  HANDLE file = OpenExistingFileW(programFile, 0);
  if (file == INVALID_HANDLE_VALUE) return kErrorOpeningFile;
  std::wstring folder = Options().extensionFolder.value_or(std::wstring());
  if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
  const std::int32_t code = folder.size() < MAX_PATH ? ExtractFrom(file, folder, offset, count) : kErrorFile;
  CloseFileHandle(file);
  return code;
}

bool ExtractEmbeddedModules() {
  const PackedModulesStamp stamp = ModulesStamp();
  if (stamp.count == 0) return true;
  if (!EnsureExtensionFolder()) return false;
  const std::int32_t code = ExtractModules(ProgramFileName().c_str(), stamp.offset, stamp.count);
  // The library's read and open errors show as the file error.
  if (code != 0 && ReportsErrors()) ShowErrorMessage(Globals().mainWindow, code);
  return code == 0;
}

std::int32_t RecordExtractedFile(const wchar_t* path) {
  RuntimeGlobals& globals = Globals();
  if (globals.extractedFileCount >= globals.extractedFileCapacity) {
    const std::int32_t capacity = globals.extractedFileCapacity + kExtractedFilesStep;
    const bool grown = globals.extractedFiles ? ReallocateBlock(capacity, globals.extractedFiles)
                                              : AllocateBlock(capacity, globals.extractedFiles);
    if (!grown) return kErrorNotEnoughMemory;
    globals.extractedFileCapacity = capacity;
  }
  wchar_t* copy = NewHeapString(path);
  if (!copy) return kErrorNotEnoughMemory;
  globals.extractedFiles[globals.extractedFileCount++] = copy;
  return 0;
}

void DeleteExtractedFiles() {
  RuntimeGlobals& globals = Globals();
  for (std::int32_t i = 0; i < globals.extractedFileCount; ++i) {
    DeleteFileW(globals.extractedFiles[i]);
    FreeBlock(globals.extractedFiles[i]);
  }
  FreeBlock(globals.extractedFiles);
  globals.extractedFileCount = 0;
  globals.extractedFileCapacity = 0;
}

}  // namespace qvx::player
