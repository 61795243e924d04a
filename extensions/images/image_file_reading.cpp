#include "images/image_file_reading.h"

#include <windows.h>

#include <cstring>

#include "qvx/files.h"
#include "qvx/image_files.h"
#include "qvx/run_header.h"
#include "qvx/runtime_globals.h"
#include "qvx/streams.h"

namespace qvx::images {

bool LoadImageFileIntoSurface(ObjectHeader* runData, cSurfaceHandle* surface, const char* fileName,
                              std::uint32_t importerFlags) {
  if (fileName == nullptr || fileName[0] == '\0') return false;
  // Cutting a longer name would open another file: refuse it.
  if (strnlen(fileName, kMaxImageFileName + 1) > kMaxImageFileName) return false;

  const RuntimeGlobals& globals = *runData->runHeader->globals;
  std::uint32_t size = 0;
  HANDLE file = globals.openEmbeddedFileA(fileName, &size, 0);
  if (file == INVALID_HANDLE_VALUE) return false;

  bool loaded = false;
  // A window of length 0 would read on to the end of the application file.
  if (size != 0) {
    const std::uint32_t start = GetFilePosition(file);
    alignas(CInputBufFile) unsigned char storage[sizeof(CInputBufFile)];
    CInputBufFile* stream = CInputBufFile_Construct(reinterpret_cast<CInputBufFile*>(storage));
    if (stream->AttachRange(file, start, size) == 0) {
      loaded = LoadImageFromStream(globals.imageFilters, stream, surface, nullptr, importerFlags) != 0;
    }
    CInputBufFile_Destruct(stream);
  }
  globals.closeEmbeddedFile(file);
  return loaded;
}

}  // namespace qvx::images
