/*
 * Exercises the host routines an extension calls during a run: handing out string buffers, copying
 * parts of the application's path and subclassing an object's windows. The tests call them
 * directly, mostly with an object record tied to the fixture's run header. Buffers are checked
 * through the temporary string pool in the event state, which FreeTemporaryStrings empties. Tests
 * that change shared state, such as the extension slots, the current application or the global
 * atoms, undo it before they end.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "events/expressions/temporary_strings.h"
#include "host/host_run_services.h"
#include "objects/extension_slots.h"
#include "player/runner/header/run_header_fixture.h"
#include "qvx/memory.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

class HostRunServicesTest : public test::RunHeaderFixture {
 protected:
  // The reference is bound before the body runs, so its address can be stored in the object. Kind
  // 2 lies below 32, the kind of extension slot 0, so the object belongs to no slot until a test
  // changes its kind.
  HostRunServicesTest() : header(MakeRunHeader()) {
    object.runHeader = &header;
    object.kind = 2;
  }

  EventState& Events() { return header.state->events; }

  RunHeader& header;
  ObjectHeader object{};
};

TEST_F(HostRunServicesTest, AStringBufferLastsTheCycleInThePool) {
  const std::int32_t pooled = Events().temporaryCount;
  auto* buffer = reinterpret_cast<std::uint8_t*>(GetStringBuffer(&object, 0, 100));
  ASSERT_NE(buffer, nullptr);
  EXPECT_GE(GetMemorySize(buffer), 104u) << "n + 4 bytes";
  // Writes all n + 4 bytes, so the space past the requested 100 is used as well as measured.
  std::fill_n(buffer, 104, std::uint8_t{0xAB});
  auto* second = reinterpret_cast<std::uint8_t*>(GetStringBuffer2(nullptr, 6, 0));
  ASSERT_NE(second, nullptr);
  EXPECT_GE(GetMemorySize(second), 10u) << "slot 14 takes n second";
  ASSERT_EQ(Events().temporaryCount, pooled + 2);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(Events().temporaryStrings[pooled]), buffer);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(Events().temporaryStrings[pooled + 1]), second);
  FreeTemporaryStrings(Events());
  EXPECT_EQ(Events().temporaryCount, 0);
}

// n + 4 computed in the word's width would wrap round to a few bytes that
// the caller, told it has n, would overrun: such an n gets no buffer.
TEST_F(HostRunServicesTest, ACountWhoseBufferSizeWouldWrapGetsNone) {
  // Adding 4 to the three sizes below wraps to 3, 2 and 0. The last, top - 3, is the smallest that
  // wraps: top - 4 would still fit exactly.
  const auto top = static_cast<Word>(std::numeric_limits<std::uintptr_t>::max());
  for (Word size : {top, static_cast<Word>(top - 1), static_cast<Word>(top - 3)}) {
    EXPECT_EQ(GetStringBuffer(&object, 0, size), 0) << size;
    EXPECT_EQ(GetStringBuffer2(nullptr, size, 0), 0) << size;
  }
  EXPECT_EQ(Events().temporaryCount, 0) << "nothing pooled";
}

TEST_F(HostRunServicesTest, WithoutARunHeaderThereIsNoBuffer) {
  // The object keeps its own run header pointer, so the 0 shows that the pool is reached through
  // the global one.
  Globals().runHeader = nullptr;
  EXPECT_EQ(GetStringBuffer(&object, 0, 10), 0);
  Globals().runHeader = &header;
}

TEST_F(HostRunServicesTest, ThePathsPartsAreWideOrEightBitAsTheExtensionTakesThem) {
  application.filePath = L"D:\\Games\\Demo\\caf\u00E9.game";
  // The slot index is the kind less 32: kind 32 reads slot 0 and gets wide text, kind 33 reads
  // slot 1 and gets 8-bit text. Kind 2 has no slot and gets wide text too.
  ExtensionSlot slots[2]{};
  slots[0].wideStrings = 1;
  slots[1].wideStrings = 0;
  slots[0].module = slots[1].module = GetModuleHandleW(nullptr);
  application.extensions = slots;
  application.extensionCount = 2;
  const struct {
    Word part;
    std::wstring expected;
  } parts[] = {{1, L"D:"}, {2, L"\\Games\\Demo\\"}, {3, L"D:\\Games\\Demo\\"}, {4, L"caf\u00E9"}, {9, L""}};
  for (const auto& p : parts) {
    for (std::int16_t kind : {std::int16_t{2}, std::int16_t{32}}) {
      object.kind = kind;
      wchar_t buffer[MAX_PATH];
      // The filler leaves no terminator in the buffer, so the comparison depends on the routine
      // writing one.
      std::fill(std::begin(buffer), std::end(buffer), L'#');
      EXPECT_EQ(GetApplicationPath(&object, p.part, reinterpret_cast<Word>(buffer)), 0);
      EXPECT_EQ(std::wstring(buffer), p.expected) << p.part << " for kind " << kind;
    }
    object.kind = 33;
    char narrow[MAX_PATH];
    std::fill(std::begin(narrow), std::end(narrow), '#');
    GetApplicationPath(&object, p.part, reinterpret_cast<Word>(narrow));
    wchar_t back[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, narrow, -1, back, MAX_PATH);
    EXPECT_EQ(std::wstring(back), p.expected) << p.part << " in 8 bits";
    EXPECT_EQ(std::strlen(narrow), p.expected.size()) << "one byte a character in the system code page";
  }
  // The slots are a local array, so the application must let go of them before the test returns.
  application.extensions = nullptr;
  application.extensionCount = 0;
}

TEST_F(HostRunServicesTest, ThePathIsTheObjectsApplicationsWhicheverIsCurrent) {
  application.filePath = L"C:\\Mine\\game.ccn";
  ApplicationRecord other{};
  other.filePath = L"E:\\Theirs\\other.ccn";
  SetCurrentApplication(&other);
  wchar_t buffer[MAX_PATH] = {};
  GetApplicationPath(&object, 4, reinterpret_cast<Word>(buffer));
  EXPECT_STREQ(buffer, L"game");
  EXPECT_EQ(CurrentApplication(), &other) << "put back";
  // The other record is local, so it must not stay current after the test.
  SetCurrentApplication(&application);
  EXPECT_EQ(GetApplicationPath(&object, 4, 0), 0) << "no buffer";
}

// An object record with its window list inside it.
struct WindowedObject {
  ObjectHeader header;
  // The list is a count with the handles right after it; windowListOffset gives the distance from
  // the start of the record to this count.
  std::uint32_t count;
  HWND windows[1];
};

TEST_F(HostRunServicesTest, SubclassingGoesToTheObjectsWindowsWithItsNumber) {
  // The window properties are keyed by these atoms, so the atoms are made before subclassing and
  // deleted after the window is gone.
  CreateGlobalAtoms();
  HWND window = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  WindowedObject windowed{};
  windowed.header.runHeader = &header;
  windowed.header.recordSize = sizeof(WindowedObject);
  windowed.header.windowListOffset = offsetof(WindowedObject, count);
  windowed.count = 1;
  windowed.windows[0] = window;
  EXPECT_EQ(SubclassWindows(&windowed.header, 7, 0), 0);
  EXPECT_EQ(GetPropW(window, MAKEINTATOM(Atoms().krdp)), &windowed.header);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(GetPropW(window, MAKEINTATOM(Atoms().knum))), 7);
  EXPECT_EQ(SubclassWindows(nullptr, 7, 0), 0);
  DestroyWindow(window);
  DeleteGlobalAtoms();
}

}  // namespace
}  // namespace qvx::player
