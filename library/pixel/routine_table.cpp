// The five rows of pixel routines, the five compressed-source rows and the
// companion tables, indexed by FormatIndex. The opaque blit is the shared
// row copier in every plain row; each depth's other members join as the
// depth is built.
#include "pixel/routine_table.h"

#include "pixel/formats.h"
#include "pixel/pixel32.h"
#include "pixel/row_copy.h"

namespace {

namespace p32 = qvx::pixel::p32;
using qvx::pixel::BlitOpaqueRoutine;
using qvx::pixel::kFormatCount;

constexpr PixelRoutineRow kRow32 = {
    .setPixel = p32::SetPixel,
    .getPixel = p32::GetPixel,
    .fill = p32::Fill,
    .blitTransparent = p32::BlitTransparent,
    .blitTransparentInk = p32::BlitTransparentInk,
    .blitOpaque = BlitOpaqueRoutine,
    .blitOpaqueInk = p32::BlitOpaqueInk,
    .blitTransparentCallback = p32::BlitTransparentCallback,
    .blitOpaqueCallback = p32::BlitOpaqueCallback,
    .mirrorRows = p32::MirrorRows,
    .replaceColor = p32::ReplaceColor,
    .convertRows = p32::ConvertRows,
    .compressedSize = p32::CompressedSize,
    .compress = p32::Compress,
};

constexpr PixelRoutineRow kRowCopierOnly = {.blitOpaque = BlitOpaqueRoutine};

const PixelRoutineRow kRows[kFormatCount] = {kRowCopierOnly, kRowCopierOnly, kRowCopierOnly, kRowCopierOnly,
                                             kRow32};
const PixelRoutineRow* const kRowPointers[kFormatCount] = {&kRows[0], &kRows[1], &kRows[2], &kRows[3], &kRows[4]};

const CompressedRoutineRow kCompressedRows[kFormatCount] = {
    {}, {}, {}, {},
    {
        .blitTransparent = p32::CompressedBlitTransparent,
        .blitTransparentInk = p32::CompressedBlitTransparentInk,
        .blitOpaque = p32::CompressedBlitOpaque,
        .blitOpaqueInk = p32::CompressedBlitOpaqueInk,
    },
};

const PixelFetchRoutine kFetchRoutines[kFormatCount] = {nullptr, nullptr, nullptr, nullptr, p32::FetchPixel};
const StretchRowRoutine kStretchRoutines[kFormatCount] = {nullptr, nullptr, nullptr, nullptr, p32::StretchRow};
const StretchRowClippedRoutine kStretchClippedRoutines[kFormatCount] = {nullptr, nullptr, nullptr, nullptr,
                                                                        p32::StretchRowClipped};

// Indexed by the destination format. The converter into 8 bits needs the
// shared palettes' nearest-colour search and joins with them.
const PixelConverterTable kConverters32 = {
    {nullptr, p32::ConvertTo15, p32::ConvertTo16, p32::ConvertTo24, p32::ConvertTo32, nullptr}};
const PixelConverterTable kNoConverters = {};
const PixelConverterTable* const kConverterTables[kFormatCount] = {&kNoConverters, &kNoConverters, &kNoConverters,
                                                                   &kNoConverters, &kConverters32};

constexpr bool IsFormat(std::int32_t formatIndex) { return formatIndex >= 0 && formatIndex < kFormatCount; }

}  // namespace

namespace qvx::pixel {

const PixelRoutineRow* RoutineRowOf(std::int32_t formatIndex) {
  return IsFormat(formatIndex) ? kRowPointers[formatIndex] : nullptr;
}

const CompressedRoutineRow* CompressedRoutineRowOf(std::int32_t formatIndex) {
  return IsFormat(formatIndex) ? &kCompressedRows[formatIndex] : nullptr;
}

bool IsCompressedRoutineRow(const PixelRoutineRow* row) {
  for (const CompressedRoutineRow& compressed : kCompressedRows) {
    if (row == &compressed) return true;
  }
  return false;
}

PixelFetchRoutine PixelFetchRoutineOf(std::int32_t formatIndex) {
  return IsFormat(formatIndex) ? kFetchRoutines[formatIndex] : nullptr;
}

StretchRowRoutine StretchRowRoutineOf(std::int32_t formatIndex) {
  return IsFormat(formatIndex) ? kStretchRoutines[formatIndex] : nullptr;
}

StretchRowClippedRoutine StretchRowClippedRoutineOf(std::int32_t formatIndex) {
  return IsFormat(formatIndex) ? kStretchClippedRoutines[formatIndex] : nullptr;
}

const PixelConverterTable* PixelConverterTableOf(std::int32_t formatIndex) {
  return IsFormat(formatIndex) ? kConverterTables[formatIndex] : nullptr;
}

}  // namespace qvx::pixel
