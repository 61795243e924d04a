// The surface base: its exported constructor and destructor, the format a
// depth or a prototype gives, the base class's own operations, and the
// shared empty surface.
#include <gtest/gtest.h>

#include <cstring>

#include "pixel/routine_table.h"
#include "qvx/memory.h"
#include "support/recording_surface.h"
#include "surfaces/error_surface.h"
#include "surfaces/factory/processor_features.h"
#include "palettes/shared_palette.h"

namespace qvx::test {
namespace {

// A surface that takes every default of the base class.
class BareSurface final : public cSurfaceImplementation {
 public:
  // Returning null here is all this class adds, so calls on a BareSurface run the base class's
  // code. The tests use it for formats, palette references and default answers, and use
  // RecordingSurface where they must see which virtual call the base makes. Fields are often
  // filled with marker values first, to show which of them an operation overwrites. Surfaces still
  // run the base destructor at the end of their scope, so borrowed or made-up pointers have to be
  // cleared or left unowned by then.
  cSurfaceImplementation* CreateSimilar(std::int32_t, std::int32_t) override { return nullptr; }
};

TEST(SurfaceBase, ConstructorZeroesTheFieldsButTheRoutinesAndTakesTheFeatureWord) {
  const std::uint32_t saved = qvx::lib::ProcessorFeatureWord();
  qvx::lib::SetProcessorFeatureWord(0x5);
  alignas(cSurfaceImplementation) unsigned char storage[sizeof(cSurfaceImplementation)];
  // The fill makes untouched bytes visible: fields that were zeroed differ from 0xAB, while the
  // routines pointer must still consist of it.
  std::memset(storage, 0xAB, sizeof storage);
  auto* surface = reinterpret_cast<cSurfaceImplementation*>(storage);
  EXPECT_EQ(cSurfaceImplementation_Construct(surface), surface);
  // The feature word is shared state. It is put back before the checks, so a failing check cannot
  // leave the test value behind for later tests.
  qvx::lib::SetProcessorFeatureWord(saved);

  EXPECT_EQ(surface->width, 0);
  EXPECT_EQ(surface->clipBottom, 0);
  EXPECT_EQ(surface->flags, 0x5u);
  EXPECT_EQ(surface->palette, nullptr);
  EXPECT_EQ(surface->alphaRowStep, 0);
  const auto* routines = reinterpret_cast<const unsigned char*>(&surface->routines);
  for (std::size_t i = 0; i < sizeof surface->routines; ++i) EXPECT_EQ(routines[i], 0xAB);
}

TEST(SurfaceBase, DestructorFreesOnlyAnOwnedAlphaPlane) {
  CallLog log;
  for (bool owned : {true, false}) {
    RecordingSurface surface(log, 4, 4);
    std::uint8_t* plane = nullptr;
    // The plane comes from the library's allocator because in the owned case the destructor is
    // what frees it.
    ASSERT_TRUE(qvx::AllocateBlock(16, plane));
    surface.alphaAllocation = surface.alpha = plane;
    if (owned) surface.flags |= qvx::kAlphaOwned;
    cSurfaceImplementation_Destruct(&surface);
    EXPECT_EQ(surface.alpha == nullptr, owned);
    EXPECT_EQ(surface.alphaAllocation == nullptr, owned);
    // Not being owned, the plane is still allocated after the destructor call and is the test's to
    // free.
    if (!owned) qvx::FreeBlock(plane);
    // The surface is destroyed once more when it leaves the scope. In the unowned case alpha would
    // still point at the plane just freed, so it is cleared first.
    surface.alpha = nullptr;
  }
}

TEST(SurfaceBase, SetDepthTakesTheFormatOfTheDepth) {
  const struct {
    std::int32_t depth, format, bytes;
  } rows[] = {{8, 0, 1}, {15, 1, 2}, {16, 2, 2}, {24, 3, 3}, {32, 4, 4}};
  BareSurface surface;
  for (const auto& row : rows) {
    surface.SetDepth(row.depth);
    EXPECT_EQ(surface.depth, row.depth);
    EXPECT_EQ(surface.formatIndex, row.format);
    EXPECT_EQ(surface.bytesPerPixel, row.bytes);
    EXPECT_EQ(surface.routines, qvx::pixel::RoutineRowOf(row.format));
  }
  // Set by hand to show that SetDepthAndPalette resets the orientation as well as the format.
  surface.orientation = -1;
  EXPECT_EQ(surface.SetDepthAndPalette(24), 1);
  EXPECT_EQ(surface.orientation, 0);
  EXPECT_EQ(surface.palette, nullptr);
}

TEST(SurfaceBase, EightBitSurfacesHoldOneReferenceToTheThreadsPalette) {
  SharedPalette* screen = GetThreadScreenPalette();
  ASSERT_NE(screen, nullptr);
  // The count is read after the test took its own reference, so the numbers below are relative to
  // that.
  const std::int32_t references = screen->referenceCount;
  {
    BareSurface prototype;
    EXPECT_EQ(prototype.SetDepthAndPalette(8), 1);
    EXPECT_EQ(prototype.palette, screen);
    EXPECT_EQ(screen->referenceCount, references + 1);
    // Were the held palette not released or recognised, each repeated call would leave the count
    // one too high.
    prototype.SetDepthAndPalette(8);  // again: still one reference
    EXPECT_EQ(screen->referenceCount, references + 1);
    {
      BareSurface made;
      made.InitFromPrototype(&prototype, 2, 2, 4);
      EXPECT_EQ(made.palette, screen);
      // One reference is the prototype's and one belongs to the new surface, which drops its own
      // at the end of the inner scope.
      EXPECT_EQ(screen->referenceCount, references + 2);
    }
    EXPECT_EQ(screen->referenceCount, references + 1);
    // A deeper depth keeps no palette.
    EXPECT_EQ(prototype.SetDepthAndPalette(24), 1);
    EXPECT_EQ(prototype.palette, nullptr);
    EXPECT_EQ(screen->referenceCount, references);
    // Back at 8 bits the surface holds a reference again, so the check after the scope proves that
    // the destructor releases it.
    prototype.SetDepthAndPalette(8);
  }
  EXPECT_EQ(screen->referenceCount, references);
  ReleaseSharedPalette(screen);
}

TEST(SurfaceBase, InitFromPrototypeTakesTheFormatAndNoMemory) {
  BareSurface prototype;
  prototype.SetDepth(16);
  prototype.orientation = -1;
  prototype.transparentColor = 0x00F8FC00;
  prototype.transparentValue = 0x07E0;
  // A width unlike the one requested shows that the size comes from the arguments, not from the
  // prototype.
  prototype.width = 99;
  BareSurface made;
  std::uint8_t block[4];
  // All four pointers start out non-null, so the null checks below prove they are cleared. The
  // block is on the stack and not flagged as owned, so nothing may free it.
  made.pixels = made.allocation = made.alpha = made.alphaAllocation = block;
  made.alphaPitch = made.alphaRowStep = 4;

  EXPECT_EQ(made.InitFromPrototype(&prototype, 7, 5, 16), 1);
  EXPECT_EQ(made.width, 7);
  EXPECT_EQ(made.height, 5);
  EXPECT_EQ(made.clipLeft, 0);
  EXPECT_EQ(made.clipTop, 0);
  EXPECT_EQ(made.clipRight, 7);
  EXPECT_EQ(made.clipBottom, 5);
  EXPECT_EQ(made.depth, 16);
  EXPECT_EQ(made.formatIndex, prototype.formatIndex);
  EXPECT_EQ(made.bytesPerPixel, 2);
  EXPECT_EQ(made.routines, prototype.routines);
  EXPECT_EQ(made.transparentColor, 0x00F8FC00u);
  EXPECT_EQ(made.transparentValue, 0x07E0u);
  EXPECT_EQ(made.orientation, -1);
  EXPECT_EQ(made.pitch, 16);
  // The pitch argument stays positive and the prototype's orientation gives the step its sign: 16
  // with orientation -1 becomes -16, and with 0 it stays 16.
  EXPECT_EQ(made.rowStep, -16);  // bottom-up like the prototype
  EXPECT_EQ(made.pixels, nullptr);
  EXPECT_EQ(made.allocation, nullptr);
  EXPECT_EQ(made.alpha, nullptr);
  EXPECT_EQ(made.alphaAllocation, nullptr);
  EXPECT_EQ(made.alphaRowStep, 0);

  prototype.orientation = 0;
  made.InitFromPrototype(&prototype, 7, 5, 16);
  EXPECT_EQ(made.rowStep, 16);
}

TEST(SurfaceBase, ClipRectLockAndSize) {
  CallLog log;
  RecordingSurface empty(log, 0, 0);
  // Clearing goes through the table's SetClipRect, here the recorder's.
  empty.cSurfaceImplementation::ClearClipRect();
  EXPECT_EQ(LastCallOf(log, &empty).operation, "SetClipRect");
  EXPECT_EQ(LastCallOf(log, &empty).arguments, (std::vector<double>{0, 0, 0, 0}));

  BareSurface surface;
  surface.width = 20;
  surface.height = 10;
  surface.depth = 24;
  surface.clipLeft = 2;
  surface.clipTop = 3;
  surface.clipRight = 12;
  surface.clipBottom = 9;
  std::int32_t x = 0, y = 0, w = 0, h = 0;
  surface.GetClipRect(&x, &y, &w, &h);
  // The clip is stored as edges but reported as a size: 12 - 2 = 10 wide and 9 - 3 = 6 high.
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{2, 3, 10, 6}));
  EXPECT_EQ(surface.GetSize(&x, &y, &w), 1);
  // The third value is the depth, not a row length.
  EXPECT_EQ((std::vector<int>{x, y, w}), (std::vector<int>{20, 10, 24}));

  // Lock answers whether there is a pixel block, so it changes from 0 to 1 once allocation is set.
  EXPECT_EQ(surface.Lock(), 0);
  std::uint8_t block[4];
  surface.allocation = block;
  EXPECT_EQ(surface.Lock(), 1);
}

TEST(SurfaceBase, DefaultOperationsAnswerAsTheTableSays) {
  BareSurface surface;
  // A made-up address is enough because the calls below only hand the pointer back. It must be
  // cleared at the end, or the destructor would try to release a palette that does not exist.
  SharedPalette* palette = reinterpret_cast<SharedPalette*>(0x1000);
  surface.palette = palette;
  surface.transparentColor = 0x123456;
  surface.transparentValue = 0x654321;
  DisplayDriverInfo info{};
  info.size = 36;
  EXPECT_EQ(surface.Reserved3(), 0);
  EXPECT_EQ(surface.Reserved10(), -1);
  EXPECT_EQ(surface.GetKind(), 1);
  EXPECT_EQ(surface.AttachWindow(nullptr), 1);
  EXPECT_EQ(surface.GetRenderSurface(), &surface);
  EXPECT_EQ(surface.GetDC(), nullptr);
  EXPECT_EQ(surface.GetDCOrigin(), 0u);
  EXPECT_EQ(surface.IsScreenDC(), 0);
  EXPECT_EQ(surface.SetDisplayMode(nullptr, 640, 480, 16), 0);
  EXPECT_EQ(surface.Resize(5, 5), 0);
  EXPECT_EQ(surface.GetDriverInfo(&info), 0);
  // The unsupported query leaves the caller's structure as it was.
  EXPECT_EQ(info.size, 36u);
  EXPECT_EQ(surface.CopyFromDC(0, 0, nullptr, 0, 0, 1, 1, 0, 0, 0), 0);
  EXPECT_EQ(surface.StretchFromDC(0, 0, 1, 1, nullptr, 0, 0, 1, 1, 0, 0, 0), 0);
  EXPECT_EQ(surface.FillWithFillData(0, 0, 1, 1, nullptr, 0), 0);
  EXPECT_EQ(surface.BlitFrom(&surface, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(surface.StretchFrom(&surface, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(surface.ApplyEffect(nullptr, 1, 2), 0);
  EXPECT_EQ(surface.GetPalette(), palette);
  EXPECT_EQ(surface.GetTransparentColor(), 0x123456u);
  EXPECT_EQ(surface.GetTransparentValue(), 0x654321u);
  surface.palette = nullptr;
}

TEST(SurfaceBase, BlitExHandsEverythingToTheDestination) {
  CallLog log;
  RecordingSurface dest(log, 4, 4);
  // A result unlike the usual 0 and 1 shows that the destination's answer is passed back
  // unchanged.
  dest.result = 7;
  BareSurface source;
  EXPECT_EQ(source.BlitEx(&dest, 1.5f, 2.5f, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14), 7);
  const RecordedCall call = LastCallOf(log, &dest);
  EXPECT_EQ(call.operation, "BlitExFrom");
  // The source puts itself in front and forwards the other arguments in order. 1.5 and 2.5 have
  // exact float values, so comparing them as doubles is exact.
  EXPECT_EQ(call.arguments,
            (std::vector<double>{AsNumber(&source), 1.5, 2.5, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_EQ(source.BlitEx(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
}

TEST(ErrorSurface, AnswersNothingAndHasOneMoreEntry) {
  cSurfaceImplementation* shared = qvx::lib::SharedErrorSurface();
  std::int32_t x = 1, y = 2, w = 3, h = 4;
  shared->GetClipRect(&x, &y, &w, &h);
  // The outputs keep what the caller put in, so callers cannot count on a rectangle from this
  // surface.
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(shared->CreateSimilar(4, 4), nullptr);
  // Some answers differ from the base defaults checked above: 0 instead of -1 here, and 0 instead
  // of 1 from AttachWindow.
  EXPECT_EQ(shared->Reserved10(), 0);
  EXPECT_EQ(shared->SetDepthAndPalette(8), 0);
  EXPECT_EQ(shared->AttachWindow(nullptr), 0);
  EXPECT_EQ(shared->GetKind(), 1);
  EXPECT_EQ(shared->GetBlackIndex(), 0);
  shared->SetDepth(24);
  // SetDepth has no effect, so no user can change the one surface that the others share.
  EXPECT_EQ(shared->depth, 0);

  // The entry after RemoveReleaseCallback takes four arguments and answers 0.
  using Extra = Word(QVX_THISCALL*)(void*, Word, Word, Word, Word);
  // Reads slot 101, counted from 0, through the table pointer at the start of the object. As this
  // is a plain function pointer, the object has to be passed explicitly as the first argument.
  Extra extra = reinterpret_cast<Extra>((*reinterpret_cast<void***>(shared))[101]);
  EXPECT_EQ(extra(shared, 1, 2, 3, 4), 0);
}

}  // namespace
}  // namespace qvx::test
