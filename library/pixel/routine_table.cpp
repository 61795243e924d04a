// The five rows of pixel routines, the five compressed-source rows and the
// companion tables, indexed by FormatIndex. The opaque blit is the shared
// row copier in every plain row.
#include "pixel/routine_table.h"

#include "pixel/formats.h"
#include "pixel/pixel16.h"
#include "pixel/pixel24.h"
#include "pixel/pixel32.h"
#include "pixel/pixel8.h"
#include "pixel/row_copy.h"

namespace {

namespace p8 = qvx::pixel::p8;
namespace p16 = qvx::pixel::p16;
namespace p24 = qvx::pixel::p24;
namespace p32 = qvx::pixel::p32;
using qvx::pixel::BlitOpaqueRoutine;
using qvx::pixel::kFormatCount;

constexpr PixelRoutineRow kRow8 = {
    .setPixel = p8::SetPixel,
    .getPixel = p8::GetPixel,
    .fill = p8::Fill,
    .blitTransparent = p8::BlitTransparent,
    .blitTransparentInk = p8::BlitTransparentInk,
    .blitOpaque = BlitOpaqueRoutine,
    .blitOpaqueInk = p8::BlitOpaqueInk,
    .blitTransparentCallback = p8::BlitTransparentCallback,
    .blitOpaqueCallback = p8::BlitOpaqueCallback,
    .mirrorRows = p8::MirrorRows,
    .replaceColor = p8::ReplaceColorEntry,
    .convertRows = p8::ConvertRows,
    .compressedSize = p8::CompressedSize,
    .compress = p8::Compress,
};

constexpr PixelRoutineRow kRow15 = {
    .setPixel = p16::SetPixel15,
    .getPixel = p16::GetPixel15,
    .fill = p16::Fill15,
    .blitTransparent = p16::BlitTransparent,
    .blitTransparentInk = p16::BlitTransparentInk,
    .blitOpaque = BlitOpaqueRoutine,
    .blitOpaqueInk = p16::BlitOpaqueInk,
    .blitTransparentCallback = p16::BlitTransparentCallback15,
    .blitOpaqueCallback = p16::BlitOpaqueCallback15,
    .mirrorRows = p16::MirrorRows,
    .replaceColor = p16::ReplaceColor,
    .convertRows = p16::ConvertRows,
    .compressedSize = p16::CompressedSize,
    .compress = p16::Compress,
};

constexpr PixelRoutineRow kRow16 = {
    .setPixel = p16::SetPixel16,
    .getPixel = p16::GetPixel16,
    .fill = p16::Fill16,
    .blitTransparent = p16::BlitTransparent,
    .blitTransparentInk = p16::BlitTransparentInk,
    .blitOpaque = BlitOpaqueRoutine,
    .blitOpaqueInk = p16::BlitOpaqueInk,
    .blitTransparentCallback = p16::BlitTransparentCallback16,
    .blitOpaqueCallback = p16::BlitOpaqueCallback16,
    .mirrorRows = p16::MirrorRows,
    .replaceColor = p16::ReplaceColor,
    .convertRows = p16::ConvertRows,
    .compressedSize = p16::CompressedSize,
    .compress = p16::Compress,
};

constexpr PixelRoutineRow kRow24 = {
    .setPixel = p24::SetPixel,
    .getPixel = p24::GetPixel,
    .fill = p24::Fill,
    .blitTransparent = p24::BlitTransparent,
    .blitTransparentInk = p24::BlitTransparentInk,
    .blitOpaque = BlitOpaqueRoutine,
    .blitOpaqueInk = p24::BlitOpaqueInk,
    .blitTransparentCallback = p24::BlitTransparentCallback,
    .blitOpaqueCallback = p24::BlitOpaqueCallback,
    .mirrorRows = p24::MirrorRows,
    .replaceColor = p24::ReplaceColor,
    .convertRows = p24::ConvertRows,
    .compressedSize = p24::CompressedSize,
    .compress = p24::Compress,
};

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

const PixelRoutineRow kRows[kFormatCount] = {kRow8, kRow15, kRow16, kRow24, kRow32};
const PixelRoutineRow* const kRowPointers[kFormatCount] = {&kRows[0], &kRows[1], &kRows[2], &kRows[3], &kRows[4]};

// The 15- and 16-bit compressed rows hold the same shared routines.
const CompressedRoutineRow kCompressedRows[kFormatCount] = {
    {
        .blitTransparent = p8::CompressedBlitTransparent,
        .blitTransparentInk = p8::CompressedBlitTransparentInk,
        .blitOpaque = p8::CompressedBlitOpaque,
        .blitOpaqueInk = p8::CompressedBlitOpaqueInk,
    },
    {
        .blitTransparent = p16::CompressedBlitTransparent,
        .blitTransparentInk = p16::CompressedBlitTransparentInk,
        .blitOpaque = p16::CompressedBlitOpaque,
        .blitOpaqueInk = p16::CompressedBlitOpaqueInk,
    },
    {
        .blitTransparent = p16::CompressedBlitTransparent,
        .blitTransparentInk = p16::CompressedBlitTransparentInk,
        .blitOpaque = p16::CompressedBlitOpaque,
        .blitOpaqueInk = p16::CompressedBlitOpaqueInk,
    },
    {
        .blitTransparent = p24::CompressedBlitTransparent,
        .blitTransparentInk = p24::CompressedBlitTransparentInk,
        .blitOpaque = p24::CompressedBlitOpaque,
        .blitOpaqueInk = p24::CompressedBlitOpaqueInk,
    },
    {
        .blitTransparent = p32::CompressedBlitTransparent,
        .blitTransparentInk = p32::CompressedBlitTransparentInk,
        .blitOpaque = p32::CompressedBlitOpaque,
        .blitOpaqueInk = p32::CompressedBlitOpaqueInk,
    },
};

const PixelFetchRoutine kFetchRoutines[kFormatCount] = {p8::FetchPixel, p16::FetchPixel, p16::FetchPixel,
                                                        p24::FetchPixel, p32::FetchPixel};
const StretchRowRoutine kStretchRoutines[kFormatCount] = {p8::StretchRow, p16::StretchRow, p16::StretchRow,
                                                          p24::StretchRow, p32::StretchRow};
const StretchRowClippedRoutine kStretchClippedRoutines[kFormatCount] = {
    p8::StretchRowClipped, p16::StretchRowClipped, p16::StretchRowClipped, p24::StretchRowClipped,
    p32::StretchRowClipped};

// Per source format, indexed by the destination format, then a null entry.
const PixelConverterTable kConverterTables[kFormatCount] = {
    {{p8::ConvertTo8, p8::ConvertTo15, p8::ConvertTo16, p8::ConvertTo24, p8::ConvertTo32, nullptr}},
    {{p16::Convert15To8, p16::ConvertNothing, p16::Convert15To16, p16::Convert15To24, p16::Convert15To32, nullptr}},
    {{p16::Convert16To8, p16::Convert16To15, p16::ConvertNothing, p16::Convert16To24, p16::Convert16To32, nullptr}},
    {{p24::ConvertTo8, p24::ConvertTo15, p24::ConvertTo16, p24::ConvertTo24, p24::ConvertTo32, nullptr}},
    {{p32::ConvertTo8, p32::ConvertTo15, p32::ConvertTo16, p32::ConvertTo24, p32::ConvertTo32, nullptr}},
};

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
  return IsFormat(formatIndex) ? &kConverterTables[formatIndex] : nullptr;
}

}  // namespace qvx::pixel
