// Rich text: reading and laying out a document of 1 MB of RTF in 10 000
// paragraphs (goal: under 100 ms together), a format change over 100
// paragraphs, finding every match of a word in 1 MB of text, and a paint
// of the view. Fonts are
// measured with fixed measures (as the layout tests do), so the figures are
// the reader's and the layout's own.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "harness.h"
#include "objects/rtf/rtf_document.h"
#include "objects/rtf/rtf_layout.h"
#include "objects/rtf/rtf_reader.h"
#include "objects/rtf/rtf_search.h"
#include "player/objects/rtf/rtf_fixture.h"

namespace {

using namespace qvx::player;

// 10 000 paragraphs of about 100 bytes: words, a bold group, a colour, a tab.
std::string MegabyteOfRtf() {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\pard\\fs20 ";
  for (int p = 0; p < 10000; ++p) {
    rtf += "Paragraph " + std::to_string(p) +
           " holds {\\b bold words} and \\cf1 red\\cf0  text,\\tab a tab, {\\i italic} and plain words\\par\n";
  }
  rtf += "}";
  return rtf;
}

double Milliseconds(double seconds) { return seconds * 1000.0; }

}  // namespace

int main() {
  qvx::player::test::FixedMetrics metrics;
  const std::string rtf = MegabyteOfRtf();
  const auto* bytes = qvx::player::test::TextBytes(rtf);

  double load = 1e300;
  for (int run = 0; run < 7; ++run) {
    RtfDocument* document = CreateRtfDocument();
    const double start = bench::Seconds();
    LoadRtfDocument(*document, nullptr, bytes, rtf.size());
    load = std::min(load, bench::Seconds() - start);
    DestroyRtfDocument(document);
  }

  RtfDocument* document = CreateRtfDocument();
  LoadRtfDocument(*document, nullptr, bytes, rtf.size());
  std::size_t textBytes = 0;
  for (const RtfParagraph& paragraph : document->texts[0].paragraphs) textBytes += paragraph.text.size();

  RtfRange hundred;
  hundred.start = {0, 100, 0, 0, 3};
  hundred.end = {0, 199, 0, 0, 20};
  bool on = true;
  const double format = bench::FastestSeconds(
      [&] {
        RtfFormatChange change;
        change.mask = kRtfItalic;
        change.values = on ? kRtfItalic : 0;
        on = !on;
        RtfRect redraw;
        ApplyRtfFormat(*document, redraw, hundred, change);
      },
      11);

  std::size_t matches = 0;
  const double findAll = bench::FastestSeconds(
      [&] {
        document->ranges.clear();
        StartRtfSearch(*document, "bold", false, kRtfFindAll);
        FindRtfText(*document);
        matches = document->ranges.size();
      },
      11);

  // A paint of the view (640 x 480) into a 32-bit DIB section: the text of
  // each segment widened and drawn.
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 640, -480, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const double paint = bench::FastestSeconds([&] { DrawRtfDocument(*document, dc, 0x0E); }, 21);
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DestroyRtfDocument(document);

  std::printf("rtf\tread and lay out %zu bytes of RTF, 10000 paragraphs\t%.2f ms\t(goal < 100 ms)\n", rtf.size(),
              Milliseconds(load));
  std::printf("rtf\tformat change over 100 paragraphs\t%.3f ms\n", Milliseconds(format));
  std::printf("rtf\tfind all over %zu bytes of text (%zu matches)\t%.2f ms\n", textBytes, matches,
              Milliseconds(findAll));
  std::printf("rtf\tpaint of a 640 x 480 view\t%.3f ms\n", Milliseconds(paint));
  return 0;
}
