// Text on surfaces: drawn straight into a DIB section's device context, or
// with an effect through a key-coloured temporary surface, which must put
// the same pixels in the same place; refused inks and surfaces without a
// device context.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "library/surfaces/gdi/gdi_surface_support.h"
#include "qvx/surface_handle.h"
#include "support/memory_surface.h"
#include "support/recording_surface.h"

namespace qvx::test {
namespace {

// Runs TextOut and DrawText on a canvas and judges them by the pixels read back, or in the last
// test by a log of calls. The ink argument picks the route: 0 draws directly, while an effect
// fills a temporary surface with its key, draws the text there, blits the result and releases the
// surface. Glyph shapes depend on the installed fonts, so the pixel tests use low thresholds or
// compare two canvases instead of expecting an exact image.
constexpr COLORREF32 kWhite = 0x00FFFFFF;
// A COLORREF holds blue in its high byte, so this is 0x0000FF as a raw pixel.
constexpr COLORREF32 kBlue = 0x00FF0000;

class Font {
 public:
  // Without antialiasing a glyph pixel is either the full text colour or untouched, so the tests
  // may count exact raw values.
  Font()
      : font_(CreateFontW(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma")) {}
  ~Font() { DeleteObject(font_); }
  HFONT get() const { return font_; }

 private:
  HFONT font_;
};

// A 24-bit DIB section filled with one colour.
struct Canvas {
  cSurfaceHandle handle;
  // Borrowed from the handle and valid only as long as it; nothing here releases it.
  cSurfaceImplementation* s = nullptr;
  Canvas(std::int32_t w, std::int32_t h, COLORREF32 colour) {
    MakeDibSurface(handle, w, h, 24);
    s = handle.GetSurfaceImplementation();
    s->FillRect(0, 0, w, h, colour);
  }
  std::vector<std::uint32_t> Pixels() {
    std::vector<std::uint32_t> out;
    // EXPECT, because ASSERT can only be used in functions returning void. The pixels are read
    // between Lock and Unlock, row by row, so (x, y) ends up at y * width + x, which Only relies
    // on.
    EXPECT_TRUE(s->Lock());
    for (std::int32_t y = 0; y < s->height; ++y)
      for (std::int32_t x = 0; x < s->width; ++x) out.push_back(RawPixel(*s, x, y));
    s->Unlock();
    return out;
  }
  // Columns [from, to) of every row hold only `raw`.
  bool Only(std::int32_t from, std::int32_t to, std::uint32_t raw) {
    const std::vector<std::uint32_t> p = Pixels();
    for (std::int32_t y = 0; y < s->height; ++y)
      for (std::int32_t x = from; x < to; ++x)
        if (p[static_cast<std::size_t>(y) * s->width + x] != raw) return false;
    return true;
  }
};

TEST(SurfaceText, PlainTextIsDrawnWithinItsClip) {
  Font font;
  Canvas canvas(64, 24, kWhite);
  const RECT clip{0, 0, 12, 24};
  // Four bold W's need more than the 12 columns of the clip, so text that ignored it would show to
  // the right.
  EXPECT_NE(canvas.s->TextOutW(L"WWWW", 4, 1, 2, TA_LEFT | TA_TOP, &clip, kBlue, font.get(), 0, 0, 0, 0), 0);
  const std::vector<std::uint32_t> p = canvas.Pixels();
  EXPECT_GT(std::count(p.begin(), p.end(), 0x0000FFu), 5) << "blue (raw 0000FF) pixels";
  EXPECT_TRUE(canvas.Only(12, 64, 0xFFFFFF)) << "nothing right of the clip";

  RECT box{20, 2, 60, 22};
  EXPECT_NE(canvas.s->DrawTextW(L"Hi", -1, &box, DT_LEFT | DT_TOP, 0, font.get(), 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_FALSE(canvas.Only(20, 60, 0xFFFFFF));
  EXPECT_TRUE(canvas.Only(60, 64, 0xFFFFFF));
}

// OR-ing blue text onto black gives what drawing it plainly gives, at the
// same place, also with a DC origin: the keyed surface hides only its key.
TEST(SurfaceText, TextWithAnEffectLandsWhereThePlainTextLands) {
  Font font;
  for (const bool drawText : {false, true}) {
    SCOPED_TRACE(drawText ? "DrawText" : "TextOut");
    Canvas plain(80, 30, 0), effect(80, 30, 0);
    for (Canvas* c : {&plain, &effect}) c->s->SetDCOrigin(5, 3);
    // Ink 5 is the OR: the key's pixels are skipped and blue | 0 is blue again, so both canvases
    // must match.
    const std::int32_t ink[] = {0, 5};
    Canvas* canvases[] = {&plain, &effect};
    for (int i = 0; i < 2; ++i) {
      RECT area{10, 6, 70, 28};
      const std::int32_t result =
          drawText ? canvases[i]->s->DrawTextA("Wave", 4, &area, DT_LEFT | DT_TOP, kBlue, font.get(), 0, ink[i], 0,
                                               0, 2, 0, 0)
                   : canvases[i]->s->TextOutA("Wave", 4, 12, 7, TA_LEFT | TA_TOP, &area, kBlue, font.get(), 0,
                                              ink[i], 0, 0);
      EXPECT_NE(result, 0);
    }
    const std::vector<std::uint32_t> expected = plain.Pixels();
    // Guards against two empty canvases passing as equal.
    EXPECT_GT(std::count(expected.begin(), expected.end(), 0x0000FFu), 10);
    EXPECT_EQ(effect.Pixels(), expected);
  }
}

TEST(SurfaceText, ABlendMixesTheTextWithWhatIsThere) {
  Font font;
  Canvas canvas(64, 24, kWhite);
  RECT area{0, 0, 64, 24};
  // Parameter 64 mixes about half and half. Blue is 0xFF both in white and in the text, so only
  // red and green fall, to about 0x80.
  EXPECT_NE(canvas.s->DrawTextW(L"MM", 2, &area, 0, kBlue, font.get(), 0, 1, 64, 0, 0, 0, 0), 0);
  const std::vector<std::uint32_t> p = canvas.Pixels();
  const auto mixed = std::count_if(p.begin(), p.end(), [](std::uint32_t v) {
    const std::uint32_t red = v >> 16 & 0xFF, blue = v & 0xFF;
    return blue == 0xFF && red > 0x40 && red < 0xC0;
  });
  EXPECT_GT(mixed, 10);
  EXPECT_EQ(std::count(p.begin(), p.end(), 0x0000FFu), 0) << "no pixel of pure text colour";
}

TEST(SurfaceText, InksTheBlitRefusesAreRefusedAndInvisibleInksDrawNothing) {
  Font font;
  Canvas canvas(40, 20, kWhite);
  RECT area{0, 0, 40, 20};
  // The first three inks return 0. The last two return 1 and still leave the canvas white: a blend
  // parameter of 128, for one, keeps only the destination.
  const struct {
    std::int32_t ink;
    Word parameter;
    std::int32_t result;
  } cases[] = {{7, 0, 0}, {14, 0, 0}, {0xFFF, 0, 0}, {1, 128, 1}, {0x1000, 0x00FFFFFF, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(canvas.s->TextOutW(L"WW", 2, 0, 0, 0, &area, kBlue, font.get(), 0, c.ink, c.parameter, 0), c.result)
        << "ink " << c.ink;
    EXPECT_EQ(canvas.s->DrawTextW(L"WW", 2, &area, 0, kBlue, font.get(), 0, c.ink, c.parameter, 0, 0, 0, 0),
              c.result)
        << "ink " << c.ink;
  }
  EXPECT_TRUE(canvas.Only(0, 40, 0xFFFFFF));
}

TEST(SurfaceText, MeasuringGoesThroughTheDeviceContextWhateverTheInk) {
  Font font;
  Canvas canvas(40, 20, kWhite);
  // Empty on purpose: DT_CALCRECT keeps left and top and moves right and bottom. A keyed surface
  // for this box would be 0 x 0, so ink 2 must not lead to one.
  RECT box{3, 4, 3, 4};
  EXPECT_GT(canvas.s->DrawTextA("Wide", 4, &box, DT_CALCRECT | DT_SINGLELINE, kBlue, font.get(), 0, 2, 0, 1, 0, 0, 0),
            0);
  EXPECT_GT(box.right, 3 + 10);
  EXPECT_GT(box.bottom, 4 + 5);
  EXPECT_TRUE(canvas.Only(0, 40, 0xFFFFFF)) << "measuring draws nothing";
}

TEST(SurfaceText, SurfacesWithoutADeviceContextTakeNoText) {
  SurfacePtr memory = NewMemorySurface(24, 32, 16);
  RECT area{0, 0, 32, 16};
  EXPECT_EQ(memory->TextOutW(L"W", 1, 0, 0, 0, &area, kBlue, nullptr, 0, 0, 0, 0), 0);
  // Ink 1 asks for an effect, which has to be refused just as plain text is.
  EXPECT_EQ(memory->TextOutW(L"W", 1, 0, 0, 0, &area, kBlue, nullptr, 0, 1, 40, 0), 0);
  EXPECT_EQ(memory->DrawTextW(L"W", 1, &area, 0, kBlue, nullptr, 0, 0, 0, 1, 0, 0, 0), 0);
  for (std::int32_t y = 0; y < 16; ++y)
    for (std::int32_t x = 0; x < 32; ++x) ASSERT_EQ(RawPixel(*memory, x, y), 0u);
}

// The temporary surface's key: the text colour inverted, except that
// DrawText keeps black text on a key of 8.
TEST(SurfaceText, KeyColoursOfTheTemporarySurface) {
  // The key must differ from the text colour, or the blit would hide the text too. Inverting
  // 0x123456 gives 0xEDCBA9.
  const struct {
    bool drawText;
    COLORREF32 colour, key;
  } cases[] = {{true, 0, 0x000008}, {false, 0, 0xFFFFFF}, {true, 0x123456, 0xEDCBA9}, {false, 0x00FF00, 0xFF00FF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.drawText ? "DrawText " : "TextOut ") << std::hex << c.colour);
    CallLog log;
    RecordingSurface target(log, 64, 32);
    RECT area{4, 6, 40, 20};
    if (c.drawText) {
      // Naming the base class bypasses the override in RecordingSurface, so the real routine runs
      // and the calls it makes are logged.
      target.cSurfaceImplementation::DrawTextA("Hi", 2, &area, DT_CENTER, c.colour, nullptr, 0, 3, 0, 1, 7, 8, 9);
    } else {
      target.cSurfaceImplementation::TextOutA("Hi", 2, 9, 10, TA_LEFT, &area, c.colour, nullptr, 0, 3, 0, 1);
    }
    RecordingSurface* keyed = target.lastCreated;
    // Only compared with null, since the log checked below ends with its release.
    ASSERT_NE(keyed, nullptr);
    std::vector<std::string> onKeyed;
    for (const RecordedCall& call : log) {
      if (call.receiver == &target) {
        if (call.operation == "CreateSimilar") {
          EXPECT_EQ(call.arguments, (std::vector<double>{36, 14}));
        }
        continue;
      }
      onKeyed.push_back(call.operation);
      const std::vector<double>& a = call.arguments;
      if (call.operation == "FillRect") {
        EXPECT_EQ(a, (std::vector<double>{0, 0, 36, 14, double(c.key)}));
      }
      if (call.operation == "SetTransparentColor") {
        EXPECT_EQ(a[0], c.key);
      }
      if (call.operation == "Blit") {
        // Onto the target at the rectangle's corner, transparently, with
        // the effect (XOR) and the flags.
        EXPECT_EQ(a, (std::vector<double>{AsNumber(&target), 4, 6, 0, 0, 36, 14, 1, 3, 0, 1}));
      }
      if (call.operation == "DrawTextA") {
        EXPECT_EQ(a[1], 2);
        // The effect, its parameter and the flags arrive as 0, since the blit applies them; 7, 8
        // and 9 pass through unchanged.
        EXPECT_EQ(std::vector<double>(a.begin() + 3, a.end()),
                  (std::vector<double>{DT_CENTER, double(c.colour), 0, 1, 0, 0, 0, 7, 8, 9}));
      }
      if (call.operation == "TextOutA") {
        // (9, 10) less the area's corner (4, 6) gives (5, 4) on the keyed surface.
        EXPECT_EQ(std::vector<double>(a.begin() + 1, a.begin() + 5), (std::vector<double>{2, 5, 4, TA_LEFT}));
        EXPECT_EQ(std::vector<double>(a.begin() + 6, a.end()), (std::vector<double>{double(c.colour), 0, 1, 0, 0, 0}));
      }
    }
    // The order matters: filling after the text would erase it, and the key must be set before the
    // blit that leaves it out.
    const std::vector<std::string> expected{"FillRect", "SetTransparentColor", c.drawText ? "DrawTextA" : "TextOutA",
                                            "Blit", "Release"};
    EXPECT_EQ(onKeyed, expected);
  }
}

}  // namespace
}  // namespace qvx::test
