// The five rows of pixel routines and the five compressed-source rows.
#include "pixel/routine_table.h"

#include "pixel/formats.h"

namespace {

// Rows gain their routines as each depth's routines are built.
const PixelRoutineRow kRows[qvx::pixel::kFormatCount] = {};
const PixelRoutineRow kCompressedRows[qvx::pixel::kFormatCount] = {};

}  // namespace

namespace qvx::pixel {

const PixelRoutineRow* RoutineRowOf(std::int32_t formatIndex) { return &kRows[formatIndex]; }

const PixelRoutineRow* CompressedRoutineRowOf(std::int32_t formatIndex) { return &kCompressedRows[formatIndex]; }

}  // namespace qvx::pixel
