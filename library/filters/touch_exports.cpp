// An entry point that only reaches a few other exports with empty
// arguments, so that a module importing it keeps them bound.
#include "banks/resource_bank.h"
#include "qvx/compressed_streams.h"
#include "qvx/containers.h"
#include "qvx/files.h"
#include "qvx/image_files.h"
#include "qvx/streams.h"

void TouchLibraryExports() {
  CInputMemFile input;
  COutputMemFile output;
  CompressStream(&output, &input, 0, qvx::kDefaultCompression);
  qvx::lib::ComputeBankChecksum(nullptr, 0);
  TestFileExistsW(L"");
  PointerArray array;
  PointerArray_Init(&array);
  PointerArray_Free(&array);
}
