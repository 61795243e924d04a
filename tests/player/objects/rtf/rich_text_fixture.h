// Rich-text objects made by the object table from definitions in memory,
// over a play window whose surface has a device context, with the
// expression services and slot 11 played by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appdata/definition_chunks.h"
#include "objects/rtf/rich_text_object.h"
#include "objects/rtf/rich_text_routines.h"
#include "player/objects/object_fixture.h"
#include "qvx/surface_handle.h"
#include "runner/header/run_services.h"
#include "qvx/surface_library.h"
#include "shell/program_state.h"

namespace qvx::test {

inline constexpr std::uint16_t kRichTextHandle = 5;

// The expression arguments the next routine reads, in order.
inline std::vector<Word>& ExpressionArguments() {
  // A static inside an inline function is one object for the whole program, so every test source
  // that includes this header shares the same list.
  static std::vector<Word> arguments;
  return arguments;
}
inline std::size_t& NextArgumentIndex() {
  static std::size_t index = 0;
  return index;
}
// Starts the reading over, so a routine has to call it before NextArgument. With {58, 36} it
// returns 58 and leaves the index at 1, and NextArgument then returns 36. An empty list gives 0.
inline Word QVX_STDCALL FirstArgument(ObjectHeader*, Word, Word) {
  NextArgumentIndex() = 0;
  return ExpressionArguments().empty() ? 0 : ExpressionArguments()[NextArgumentIndex()++];
}
inline Word QVX_STDCALL NextArgument(ObjectHeader*, Word, Word) {
  // The index moves on even past the end, where each further argument reads as 0.
  const std::size_t index = NextArgumentIndex()++;
  return index < ExpressionArguments().size() ? ExpressionArguments()[index] : 0;
}
// Slot 11 as the focus service does it: the windows of the object's list
// get the object as their "krdp" property.
inline Word QVX_STDCALL SubclassWindows(ObjectHeader* object, Word, Word) {
  // The list is found by its byte offset within the object's record. Empty slots are passed over,
  // and a window that already has the property keeps it.
  const auto* list = reinterpret_cast<const player::RichTextWindowList*>(reinterpret_cast<std::uint8_t*>(object) +
                                                                        object->windowListOffset);
  for (HWND window : {list->horizontal, list->vertical}) {
    if (window && !GetPropW(window, MAKEINTATOM(player::Atoms().krdp))) {
      SetPropW(window, MAKEINTATOM(player::Atoms().krdp), object);
    }
  }
  return 0;
}
// One buffer serves all calls. Each call clears it and may move it, so a result holds only until
// the next one and has to be copied before that.
inline Word QVX_STDCALL StringBuffer(ObjectHeader*, Word, Word size) {
  static std::vector<std::uint8_t> buffer;
  buffer.assign(static_cast<std::size_t>(size) + 4, 0);
  return reinterpret_cast<Word>(buffer.data());
}

class RichTextFixture : public ObjectFixture {
 protected:
  static constexpr std::int32_t kWindowWidth = 320;
  static constexpr std::int32_t kWindowHeight = 240;

  // The surface has to exist before it is attached to the play window, and the tests draw through
  // that attachment.
  void SetUp() override {
    player::CreateGlobalAtoms();
    MakeFramePlayWindow(kWindowWidth, kWindowHeight);
    cSurfaceHandle* prototype = nullptr;
    ASSERT_TRUE(GetSurfacePrototype(&prototype, 32, kTypeDibSectionWithDC, kDriverBuiltIn));
    ASSERT_NE(surface.Create(kWindowWidth, kWindowHeight, prototype), nullptr);
    // This grey is what a test finds wherever no object has drawn.
    surface.Fill(0x00808080);
    ASSERT_EQ(AttachWindowSurface(application.framePlayWindow, &surface), 1);
    ExpressionArguments().clear();
  }
  // Objects go first, while their window and surface are still there. runHeader is null when a
  // test ended before its run began. The surface is detached before the fixture's member is
  // destroyed.
  void TearDown() override {
    if (frame.runHeader) player::DestroyAllObjects(*frame.runHeader);
    DetachWindowSurface(application.framePlayWindow);
  }

  // A run with one rich-text definition; the services the tests play.
  RunHeader& StartRichText(const std::string& rtf, std::uint32_t flags = 0, std::uint16_t width = 100,
                           std::uint16_t height = 60, std::uint32_t objectFlags = 0) {
    DefinitionSpec spec;
    spec.handle = kRichTextHandle;
    spec.kind = 8;  // rich text
    spec.identifier = player::kRichTextIdentifier;
    spec.objectFlags = objectFlags;
    spec.kindData = tools::EncodeRichTextKindData(flags, 0x00FFFFFF, width, height, rtf);
    AddDefinition(spec);
    RunHeader& header = StartRun();
    header.frameWindow = GetPlayWindowHandle(application.framePlayWindow);
    // Fills the whole table, so the test's own four services have to be put in afterwards or they
    // would be overwritten.
    player::FillServiceTable(header.services);
    header.services.getFirstExpressionParameter = FirstArgument;
    header.services.getNextExpressionParameter = NextArgument;
    header.services.subclassWindows = SubclassWindows;
    header.services.getStringBuffer = StringBuffer;
    return header;
  }

  // Gives null when the creation fails, which Create reports with a negative number.
  ObjectHeader* MakeRichText(std::int32_t x = 10, std::int32_t y = 20) {
    const std::int32_t number = Create(kRichTextHandle, -1, x, y);
    return number >= 0 ? Object(number) : nullptr;
  }

  static player::RichTextFields& Fields(ObjectHeader* object) { return *player::RichTextFieldsOf(object); }
  static player::RtfDocument& Document(ObjectHeader* object) { return *Fields(object).document; }

  // Calls the routine straight from the action table, without an event around it. Texts are passed
  // as pointers in a Word.
  static Word Act(ObjectHeader* object, std::int32_t number, Word p1 = 0, Word p2 = 0) {
    return player::RichTextAction(number)(object, p1, p2);
  }
  // Replaces the argument list at each call, so nothing is left over from the expression before.
  // The result is cut to 32 bits, which rules this helper out for expressions that return a text
  // pointer.
  static std::int32_t Expression(ObjectHeader* object, std::int32_t number, std::vector<Word> arguments = {}) {
    ExpressionArguments() = std::move(arguments);
    return static_cast<std::int32_t>(player::RichTextExpression(number)(object, 0));
  }

  // Has to outlive its attachment to the window, which TearDown ends.
  cSurfaceHandle surface;
};

}  // namespace qvx::test
