/*
 * Loads real transition libraries from a folder beside the program and checks the path from a
 * transition record to a running object. FindTransitionLibrary turns a name into a cached library
 * entry, CreateTransitionObject asks that library for an object by identifier, and
 * CreateTransitionInstance adds the surfaces the object works on. The probe log records what the
 * library was asked to do, so the tests can compare the exact calls. The cache is global state and
 * is emptied after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appdata/frame_chunks.h"
#include "player/objects/probe_log.h"
#include "player/program_environment.h"
#include "qvx/runtime_globals.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "runner/transitions/transition_calls.h"
#include "runner/transitions/transition_instances.h"
#include "runner/transitions/transition_libraries.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

std::wstring TransitionFolder() { return ProgramFolder() + L"\\transitions"; }

// Encodes a record with a duration of 300. Without a colour the record carries none, which the
// instance tests use to ask for a background instead of a filled surface.
std::vector<std::uint8_t> Record(std::uint32_t identifier, const std::wstring& library,
                                 std::optional<COLORREF> colour = std::nullopt,
                                 tools::StringWidth width = tools::StringWidth::Narrow) {
  tools::TransitionSpec spec;
  spec.identifier = identifier;
  spec.library = library;
  spec.colour = colour;
  spec.duration = 300;
  std::vector<std::uint8_t> bytes = tools::EncodeTransition(width, spec);
  // The loader marks a wide application's names.
  if (width == tools::StringWidth::Wide) bytes[12] |= 0x2;
  return bytes;
}

class TransitionLibrariesTest : public test::ProgramEnvironment {
 protected:
  TransitionLibrariesTest() { Options().extensionFolder = TransitionFolder(); }
  // The cached entries would otherwise spoil the library counts of the next test. This body runs
  // before log is destroyed, so the log still exists while the libraries are unloaded.
  ~TransitionLibrariesTest() override { FreeTransitionLibraries(); }

  test::ProbeLog log;
};

// One library named in several ways is loaded once and found without
// regard to case or to the extension the record gives.
TEST_F(TransitionLibrariesTest, OneLibraryNamedSeveralWaysLoadsOnce) {
  TransitionLibraryEntry* first = FindTransitionLibrary(L"qvxfade_log");
  ASSERT_NE(first, nullptr);
  for (const wchar_t* name : {L"QVXFADE_LOG", L"qvxfade_log.tfx", L"QvxFade_Log.DLL"}) {
    // Comparing entry pointers shows that the cached entry itself came back, not a second one with
    // an equal name.
    EXPECT_EQ(FindTransitionLibrary(name), first) << testing::PrintToString(std::wstring(name));
  }
  EXPECT_EQ(Globals().transitionLibraryCount, 1);
  // The first lookup gave no extension, and the entry holds the name with ".dll". Whatever
  // extension a later name has is replaced by it, which is why ".tfx" finds the same entry.
  EXPECT_STREQ(first->name, L"qvxfade_log.dll");
  // A name that is only the beginning of a cached one must not match it, so this adds a second
  // entry.
  ASSERT_NE(FindTransitionLibrary(L"qvxfade"), nullptr);
  EXPECT_EQ(Globals().transitionLibraryCount, 2);
  EXPECT_TRUE(platform.messageBoxes.empty());

  FreeTransitionLibraries();
  EXPECT_EQ(Globals().transitionLibraryCount, 0);
  EXPECT_EQ(Globals().transitionLibraries, nullptr);
  // The module handle must be gone as well: emptying the cache without unloading the library would
  // pass the two checks above.
  EXPECT_EQ(GetModuleHandleW((TransitionFolder() + L"\\qvxfade_log.dll").c_str()), nullptr);
}

// What cannot be had: a missing library says so while errors are reported,
// a name that would leave the folder and a library without the export are
// refused silently; nothing is cached.
TEST_F(TransitionLibrariesTest, MissingForeignOrExportlessLibrariesAreRefused) {
  EXPECT_EQ(FindTransitionLibrary(L"Fades"), nullptr);
  EXPECT_EQ(platform.messageBoxes, std::vector<std::wstring>{L"Cannot find Fades.dll!"});
  platform.messageBoxes.clear();
  for (const wchar_t* name : {L"..\\transitions\\qvxfade_log", L"C:qvxfade_log", L"sub\\qvxfade_log"}) {
    EXPECT_EQ(FindTransitionLibrary(name), nullptr) << testing::PrintToString(std::wstring(name));
  }
  Options().extensionFolder = ProgramFolder();
  EXPECT_EQ(FindTransitionLibrary(L"QVXS2"), nullptr) << "the library has no CreateTransition";
  // Reporting is still on here, so an empty list also shows that the library was found in this
  // folder; a missing one would have added its "Cannot find" message.
  EXPECT_TRUE(platform.messageBoxes.empty()) << testing::PrintToString(platform.messageBoxes);
  EXPECT_EQ(Globals().transitionLibraryCount, 0);

  // With the report flags off the same missing name fails in the same way but shows nothing.
  Options().reportFlags = 0;
  Options().extensionFolder = TransitionFolder();
  EXPECT_EQ(FindTransitionLibrary(L"Fades"), nullptr);
  EXPECT_TRUE(platform.messageBoxes.empty());
}

// The record's identifier and library name (8-bit or UTF-16) reach the
// library; an identifier it does not know gives no object.
TEST_F(TransitionLibrariesTest, RecordsMakeObjectsOfTheirLibrary) {
  for (const tools::StringWidth width : {tools::StringWidth::Narrow, tools::StringWidth::Wide}) {
    const std::vector<std::uint8_t> record = Record(0, L"qvxfade_log", std::nullopt, width);
    TransitionObject* object = CreateTransitionObject(record.data());
    ASSERT_NE(object, nullptr);
    StartTransition(object, 300);
    EXPECT_FALSE(TransitionFinished(object));
    EXPECT_EQ(TransitionProgress(object), 0);
    SetTransitionProgress(object, 300);
    EXPECT_TRUE(TransitionFinished(object));
    DeleteTransitionObject(object);
    // The four lines come from creating the object, starting it, setting its progress and deleting
    // it, in that order. Asking for the progress or whether it has finished leaves no line.
    EXPECT_EQ(log.Take(), (Lines{"fade create 0", "fade 8 300", "fade 13 300", "fade 0"}));
  }
  // The log line below proves that the library was asked and refused, rather than not found. The
  // temporary record lives until the end of the whole expression, so its data is valid during the
  // call.
  EXPECT_EQ(CreateTransitionObject(Record(7, L"qvxfade_log").data()), nullptr);
  EXPECT_EQ(log.Take(), Lines{"fade create 7"});
  // Both widths of the name and the refused identifier went through one cached library.
  EXPECT_EQ(Globals().transitionLibraryCount, 1);
}

// Adds an 8 by 6 image whose two left columns are transparent. The tests probe it at (0, 0),
// inside those columns, and at (5, 3), in the opaque part.
class TransitionInstanceTest : public TransitionLibrariesTest {
 protected:
  static constexpr COLORREF kImageColour = RGB(200, 10, 10);
  static constexpr COLORREF kTransparent = RGB(0, 0, 0);
  static constexpr COLORREF kGiven = RGB(10, 200, 10);

  void SetUp() override {
    cSurfaceHandle* prototype = nullptr;
    ASSERT_TRUE(GetSurfacePrototype(&prototype, 32, kTypeMemory, kDriverBuiltIn));
    image = NewSurface(8, 6, prototype);
    ASSERT_NE(image, nullptr);
    image->Fill(kImageColour);
    // The left two columns are transparent.
    image->FillRect(0, 0, 2, 6, kTransparent);
    image->SetTransparentColor(kTransparent);
  }
  void TearDown() override { DeleteSurface(image); }

  static COLORREF At(cSurfaceHandle* surface, std::int32_t x, std::int32_t y) {
    std::uint8_t red = 0, green = 0, blue = 0;
    // CLR_INVALID has bits set above the three colour bytes, so it equals no RGB value: a missing
    // surface or an unreadable pixel fails the comparison instead of crashing the test.
    if (!surface || !surface->GetPixelRGB(x, y, &red, &green, &blue)) return CLR_INVALID;
    return RGB(red, green, blue);
  }

  cSurfaceHandle* image = nullptr;
};

// The surfaces of an instance by mode, colour and shape: the image's state
// is a copy of it; the other is the colour over the shape, the colour
// everywhere, or cleared and marked as the background.
TEST_F(TransitionInstanceTest, TheOtherStateIsPreparedByColourAndShape) {
  // The two probe points tell the fills apart. A colour without the shape covers both; with the
  // shape (0, 0) stays transparent; without a colour both are black and the state counts as
  // background, even when keepShape is set.
  const struct {
    std::uint16_t mode;
    std::optional<COLORREF> colour;
    bool keepShape;
    COLORREF otherOpaque;       // at (5, 3)
    COLORREF otherTransparent;  // at (0, 0)
    bool background;
  } cases[] = {
      {kTransitionAppears, std::nullopt, false, RGB(0, 0, 0), RGB(0, 0, 0), true},
      {kTransitionAppears, kGiven, false, kGiven, kGiven, false},
      {kTransitionAppears, kGiven, true, kGiven, kTransparent, false},
      {kTransitionDisappears, std::nullopt, true, RGB(0, 0, 0), RGB(0, 0, 0), true},
      {kTransitionDisappears, kGiven, true, kGiven, kTransparent, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " colour " << c.colour.has_value() << " shape "
                                    << c.keepShape);
    const std::vector<std::uint8_t> record = Record(0, L"qvxfade_log", c.colour);
    TransitionInstance* instance = CreateTransitionInstance(record.data(), *image, c.mode, c.keepShape);
    ASSERT_NE(instance, nullptr);
    const bool appears = c.mode == kTransitionAppears;
    // An appearing object ends as the image and a disappearing one starts as it. The opposite
    // state is the one that colour and shape decide.
    cSurfaceHandle* visible = appears ? instance->end : instance->start;
    cSurfaceHandle* other = appears ? instance->start : instance->end;
    EXPECT_EQ(At(visible, 5, 3), kImageColour);
    EXPECT_EQ(At(visible, 0, 0), kTransparent);
    EXPECT_EQ(At(other, 5, 3), c.otherOpaque);
    EXPECT_EQ(At(other, 0, 0), c.otherTransparent);
    EXPECT_EQ(appears ? instance->startIsBackground : instance->endIsBackground, c.background);
    // The state that shows the image is not marked as background in any of the cases.
    EXPECT_FALSE(appears ? instance->endIsBackground : instance->startIsBackground);
    ASSERT_NE(instance->work, nullptr) << "the cross-fade does not draw directly";
    ASSERT_NE(instance->background, nullptr) << "software display keeps what lies under the object";
    // For an appearing object the work surface is black here even in the cases whose start state
    // is green, so it must not be taken for a copy of the start state.
    EXPECT_EQ(At(instance->work, 5, 3), appears ? RGB(0, 0, 0) : kImageColour);
    EXPECT_EQ(instance->work->GetWidth(), 8);
    EXPECT_EQ(instance->start->GetHeight(), 6);
    FreeTransitionInstance(instance);
  }
}

// A record whose library cannot be had leaves no instance behind.
TEST_F(TransitionInstanceTest, NoObjectNoInstance) {
  Options().reportFlags = 0;
  // The first record fails because its library is missing, the second because the library is found
  // but makes no object for identifier 3.
  EXPECT_EQ(CreateTransitionInstance(Record(0, L"Fades").data(), *image, kTransitionAppears, false), nullptr);
  EXPECT_EQ(CreateTransitionInstance(Record(3, L"qvxfade_log").data(), *image, kTransitionAppears, false), nullptr);
}

}  // namespace
}  // namespace qvx::player
