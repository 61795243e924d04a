// The five rows of pixel routines, the five compressed-source rows and the
// companion tables, indexed by FormatIndex. An entry is a shared template
// instantiated over the depth's storage format and colour conversions, or a
// routine of the depth's own where its work is its own (pixel8.h,
// pixel16.h, pixel32.h and the ink code tables). The opaque blit is the
// shared row copier in every plain row.
#include "pixel/routine_table.h"

#include "pixel/alpha32.h"
#include "pixel/compressed_blit.h"
#include "pixel/formats.h"
#include "pixel/ink24_codes.h"
#include "pixel/ink32_codes.h"
#include "pixel/ink8_codes.h"
#include "pixel/ink_blit.h"
#include "pixel/pixel16.h"
#include "pixel/pixel24.h"
#include "pixel/pixel32.h"
#include "pixel/pixel8.h"
#include "pixel/pixel_format.h"
#include "pixel/pixel_rows.h"
#include "pixel/row_copy.h"
#include "pixel/run_form_writer.h"
#include "pixel/stretch_row.h"

namespace {

using namespace qvx::pixel;

// Callbacks of 24- and 32-bit pixels see the raw value with red and blue
// exchanged; the callback's colour is stored so, the fourth byte 0.
using PixelWordColours = CodecColours<ColorrefOfPixel, PixelFormOf>;
template <class L>
using LayoutColours = CodecColours<L::Expand, L::Pack>;

constexpr PixelRoutineRow kRow8 = {
    .setPixel = p8::SetPixel,
    .getPixel = GetPixelOf<Pixels8, SameValue>,
    .fill = FillOf<Pixels8, SameValue>,
    .blitTransparent = BlitTransparentOf<Pixels8, p8::AlphaBlit>,
    .blitTransparentInk = TransparentInkBlitOf<p8::InkBlits>,
    .blitOpaque = BlitOpaqueRoutine,
    .blitOpaqueInk = OpaqueInkBlitOf<kFormat8, p8::OpaqueColourInkRect>,
    .blitTransparentCallback = CallbackBlitOf<Pixels8, true, p8::PaletteColours>,
    .blitOpaqueCallback = CallbackBlitOf<Pixels8, false, p8::PaletteColours>,
    .mirrorRows = MirrorRowsOf<Pixels8>,
    .replaceColor = p8::ReplaceColorEntry,
    .convertRows = ConvertRowsOf<kFormat8>,
    .compressedSize = CompressedSizeOf<Pixels8>,
    .compress = CompressOf<Pixels8>,
};

// The 15- and 16-bit rows differ only where a colour is packed or expanded:
// there each takes its own layout, whatever the descriptor's depth says.
// The blits compare and copy whole words, the unused top bit of 5-5-5
// included, against the low 16 bits of the transparent value.
template <class L>
constexpr PixelRoutineRow Row16() {
  return {
      .setPixel = SetPixelOf<Pixels16, L::Pack>,
      .getPixel = GetPixelOf<Pixels16, L::Expand>,
      .fill = FillOf<Pixels16, L::Pack>,
      .blitTransparent = BlitTransparentOf<Pixels16, AlphaBlitThrough<p16::AlphaKernelFor>, 0xFFFF>,
      .blitTransparentInk = p16::BlitTransparentInk,
      .blitOpaque = BlitOpaqueRoutine,
      .blitOpaqueInk = OpaqueInkBlitOf<kFormat16>,
      .blitTransparentCallback = CallbackBlitOf<Pixels16, true, LayoutColours<L>>,
      .blitOpaqueCallback = CallbackBlitOf<Pixels16, false, LayoutColours<L>>,
      .mirrorRows = MirrorRowsOf<Pixels16>,
      .replaceColor = p16::ReplaceColor,
      .convertRows = p16::ConvertRows,
      .compressedSize = CompressedSizeOf<Pixels16, 0xFFFF>,
      .compress = CompressOf<Pixels16, 0xFFFF>,
  };
}

constexpr PixelRoutineRow kRow24 = {
    .setPixel = SetPixelOf<Pixels24, PixelFormOf>,
    .getPixel = GetPixelOf<Pixels24, ColorrefOfPixel>,
    .fill = FillOf<Pixels24, PixelFormOf>,
    .blitTransparent = BlitTransparentOf<Pixels24, AlphaBlitThrough<p24::AlphaKernelFor>>,
    .blitTransparentInk = TransparentInkBlitOf<p24::InkBlits>,
    .blitOpaque = BlitOpaqueRoutine,
    .blitOpaqueInk = OpaqueInkBlitOf<kFormat24>,
    .blitTransparentCallback = CallbackBlitOf<Pixels24, true, PixelWordColours>,
    .blitOpaqueCallback = CallbackBlitOf<Pixels24, false, PixelWordColours>,
    .mirrorRows = MirrorRowsOf<Pixels24>,
    .replaceColor = ReplaceColorOf<Pixels24, PixelFormOf>,
    .convertRows = ConvertRowsOf<kFormat24>,
    .compressedSize = CompressedSizeOf<Pixels24>,
    .compress = CompressOf<Pixels24>,
};

// Whole 32-bit words are compared with the transparent value, so a pixel
// whose fourth byte is not 0 is stored; colour replacement ignores the
// fourth byte in the match and sets it to 0.
constexpr PixelRoutineRow kRow32 = {
    .setPixel = p32::SetPixel,
    .getPixel = GetPixelOf<Pixels32, ColorrefOfPixel>,
    .fill = FillOf<Pixels32, PixelFormOf>,
    .blitTransparent = BlitTransparentOf<Pixels32, AlphaBlitThrough<p32::AlphaKernelFor>>,
    .blitTransparentInk = TransparentInkBlitOf<p32::InkBlits>,
    .blitOpaque = BlitOpaqueRoutine,
    .blitOpaqueInk = OpaqueInkBlitOf<kFormat32>,
    .blitTransparentCallback = CallbackBlitOf<Pixels32, true, PixelWordColours>,
    .blitOpaqueCallback = CallbackBlitOf<Pixels32, false, PixelWordColours>,
    .mirrorRows = MirrorRowsOf<Pixels32>,
    .replaceColor = ReplaceColorOf<Pixels32, PixelFormOf, 0x00FFFFFF>,
    .convertRows = ConvertRowsOf<kFormat32>,
    .compressedSize = CompressedSizeOf<Pixels32>,
    .compress = CompressOf<Pixels32>,
};

const PixelRoutineRow kRows[kFormatCount] = {kRow8, Row16<Layout555>(), Row16<Layout565>(), kRow24, kRow32};
const PixelRoutineRow* const kRowPointers[kFormatCount] = {&kRows[0], &kRows[1], &kRows[2], &kRows[3], &kRows[4]};

// The ops 3 to 6 of a compressed source of storage format F whose inks are
// those of format kInkFormat; the 15- and 16-bit rows hold the same routines.
template <class F, std::int32_t kInkFormat>
constexpr CompressedRoutineRow CompressedRow() {
  return {
      .blitTransparent = CompressedBlitTransparentOf<F>,
      .blitTransparentInk = CompressedBlitTransparentInkOf<F, kInkFormat>,
      .blitOpaque = CompressedBlitOpaqueOf<F>,
      .blitOpaqueInk = CompressedBlitOpaqueInkOf<F, kInkFormat>,
  };
}

const CompressedRoutineRow kCompressedRows[kFormatCount] = {
    CompressedRow<Pixels8, kFormat8>(),   CompressedRow<Pixels16, kFormat16>(), CompressedRow<Pixels16, kFormat16>(),
    CompressedRow<Pixels24, kFormat24>(), CompressedRow<Pixels32, kFormat32>(),
};

// Raw values, never converted.
const PixelFetchRoutine kFetchRoutines[kFormatCount] = {FetchPixelOf<Pixels8>, FetchPixelOf<Pixels16>,
                                                        FetchPixelOf<Pixels16>, FetchPixelOf<Pixels24>,
                                                        FetchPixelOf<Pixels32>};
const StretchRowRoutine kStretchRoutines[kFormatCount] = {StretchRowOf<1>, StretchRowOf<2>, StretchRowOf<2>,
                                                          StretchRowOf<3>, StretchRowOf<4>};
const StretchRowClippedRoutine kStretchClippedRoutines[kFormatCount] = {
    StretchRowClippedOf<1>, StretchRowClippedOf<2>, StretchRowClippedOf<2>, StretchRowClippedOf<3>,
    StretchRowClippedOf<4>};

// Per source format, indexed by the destination format, then a null entry.
const PixelConverterTable kConverterTables[kFormatCount] = {
    {{ConvertNothing, p8::ConvertTo15, p8::ConvertTo16, p8::ConvertTo24, p8::ConvertTo32, nullptr}},
    {{p16::Convert15To8, ConvertNothing, p16::Convert15To16, p16::Convert15To24, p16::Convert15To32, nullptr}},
    {{p16::Convert16To8, p16::Convert16To15, ConvertNothing, p16::Convert16To24, p16::Convert16To32, nullptr}},
    {{p24::ConvertTo8, p24::ConvertTo15, p24::ConvertTo16, ConvertNothing, p24::ConvertTo32, nullptr}},
    {{p32::ConvertTo8, p32::ConvertTo15, p32::ConvertTo16, p32::ConvertTo24, ConvertNothing, nullptr}},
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
