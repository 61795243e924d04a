// Making play windows (created, wrapped, adopted, MDI), their failures, and
// how records and windows go again, with leak checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "app/media_app.h"
#include "library/windows/window_fixture.h"
#include "qvx/playfield_planes.h"
#include "sprites/sprite_pool.h"

namespace qvx::test {
namespace {

TEST_F(PlayWindowTest, APlayAreaGetsItsClientSizeListAndPool) {
  const WindowDescriptor d = ClientDescriptor(kPlayWindowPlayArea, 640, 480, kWindowStretch);
  PlayWindow* pw = Create(d);
  // Failed creations answer small codes instead of null, so a null check alone would let a bad
  // pointer through to the reads below.
  ASSERT_TRUE(Made(pw));
  const RECT client = ClientOf(pw->window);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_EQ(pw->clientWidth, 640);
  EXPECT_EQ(pw->clientHeight, 480);
  RECT outer{};
  GetWindowRect(pw->window, &outer);
  // The non-client size is what the frame adds around the client area. An outer width of 656, for
  // instance, would leave 16.
  EXPECT_EQ(pw->nonClientWidth, outer.right - outer.left - 640);
  EXPECT_EQ(pw->nonClientHeight, outer.bottom - outer.top - 480);
  // The stretch flag comes from the descriptor; creation adds the other two.
  EXPECT_EQ(pw->flags, kWindowStretch | kWindowKeepsDC | kWindowWide);
  ASSERT_NE(pw->updateList, nullptr);
  EXPECT_EQ(pw->updateList->count, 0u);
  ASSERT_NE(pw->spritePool, nullptr);
  ASSERT_NE(pw->spritePool->firstFree, nullptr);
  // The pool starts as one free block with room for 400 sprite blocks.
  EXPECT_EQ(pw->spritePool->firstFree->blockSize, 400 * lib::kSpriteBlockBytes);
  EXPECT_EQ(pw->parent, nullptr);
  EXPECT_NE(pw->keptDC, nullptr);
  EXPECT_EQ(pw->cursor, LoadCursorW(nullptr, IDC_ARROW));
  // The 8-bit mode has a palette: the background is its index, the
  // background colour's index the palette's last entry.
  EXPECT_LT(reinterpret_cast<std::uintptr_t>(pw->background), 256u);
  EXPECT_EQ(pw->backgroundColour, 0xFFFFFFu);
  EXPECT_EQ(pw->backgroundIndex, 255);
  EXPECT_EQ(pw->penWidthLessOne, 1);
  EXPECT_EQ(pw->backgroundMode, OPAQUE);
  EXPECT_EQ(pw->rasterOperation, R2_COPYPEN);
  // The record's address sits in the window's extra bytes at index 0, which ties a bare handle to
  // its record.
  EXPECT_EQ(reinterpret_cast<PlayWindow*>(GetWindowLongPtrW(pw->window, 0)), pw);
  EXPECT_EQ(FindPlayWindow(pw->window), pw);
  EXPECT_EQ(pw->mode, app->modeWord);
  DestroyPlayWindow(pw);
}

TEST_F(PlayWindowTest, KindsChooseTheirWindowAndFlags) {
  HWND existing = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(existing, nullptr);
  RECT outer{};
  GetWindowRect(existing, &outer);
  // The size column decides how much of the descriptor counts: at 84 the adopted window is used,
  // at 76 the same field is ignored and the library makes its own window.
  const struct {
    const char* what;
    std::int32_t kind;
    std::uint32_t size;
    bool adopt;
    bool ansi;
    std::uint16_t flags;
    bool ownWindow;
  } cases[] = {
      {"plain, wide", kPlayWindowPlain, 76, false, false, kWindowKeepsDC | kWindowWide, true},
      {"plain, ANSI", kPlayWindowPlain, 76, false, true, kWindowKeepsDC, true},
      {"wrapped", kPlayWindowWrapped, 76, false, false, kWindowKeepsDC | kWindowWide | kWindowWrapped, false},
      {"adopted", kPlayWindowPlain, 84, true, false, kWindowWide | kWindowAdopted, false},
      {"adoption beyond a basic record is not read", kPlayWindowPlain, 76, true, false,
       kWindowKeepsDC | kWindowWide, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WindowDescriptor d = ClientDescriptor(c.kind, 200, 100);
    d.size = c.size;
    // A wrapped record takes its window from the parent field, while an adopted one takes it from
    // adoptedWindow.
    if (c.kind == kPlayWindowWrapped) d.parent = existing;
    if (c.adopt) d.adoptedWindow = existing;
    // The ANSI entry point reads the class name and title as narrow strings, so both have to be
    // replaced together.
    if (c.ansi) {
      d.className = kAnsiClass;
      d.title = "play";
    }
    PlayWindow* pw = c.ansi ? CreatePlayWindowA(app, &d) : Create(d);
    ASSERT_TRUE(Made(pw));
    EXPECT_EQ(pw->flags, c.flags);
    EXPECT_EQ(pw->window == existing, !c.ownWindow);
    // The kept device context follows ownership, not the flag: the wrapped case carries
    // kWindowKeepsDC and still holds null.
    EXPECT_EQ(pw->keptDC != nullptr, c.ownWindow);
    EXPECT_EQ(pw->updateList, nullptr);
    ASSERT_NE(pw->spritePool, nullptr);
    EXPECT_EQ(pw->spritePool->firstFree, nullptr) << "an empty pool";
    // Wrapping ignores the 200 x 100 asked for and takes the existing window's outer size, frame
    // included. The adopted window does report the requested size.
    if (c.kind == kPlayWindowWrapped) {
      EXPECT_EQ(pw->clientWidth, outer.right - outer.left) << "the window's own size";
      EXPECT_EQ(pw->clientHeight, outer.bottom - outer.top);
    } else {
      EXPECT_EQ(pw->clientWidth, 200);
      EXPECT_EQ(pw->clientHeight, 100);
    }
    // Copied first, since the record is gone after the next call.
    const HWND window = pw->window;
    DestroyPlayWindow(pw);
    EXPECT_EQ(RecordCount(), 0);
    // The existing window serves several cases in turn, so it has to outlive each record made on
    // it.
    EXPECT_EQ(IsWindow(window) != 0, !c.ownWindow) << "only the library's own windows go";
  }
  DestroyWindow(existing);
}

// A basic record that ends right before an unreadable page.
TEST_F(PlayWindowTest, ABasicRecordIsNotReadPastItsEnd) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const std::size_t page = system.dwPageSize;
  // Two adjoining pages are needed: the descriptor ends at the last byte of the first, and the
  // second is made inaccessible below.
  auto* pages = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(pages, nullptr);
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));
  // The basic part stops where adoptedWindow begins, so that field is the first thing a read too
  // far would touch.
  constexpr std::size_t kBasicBytes = offsetof(WindowDescriptor, adoptedWindow);
  // Placed so that the byte after the basic part is the first of the guarded page; reading
  // adoptedWindow then faults instead of returning garbage.
  auto* descriptor = reinterpret_cast<WindowDescriptor*>(pages + page - kBasicBytes);
  const WindowDescriptor basic = ClientDescriptor(kPlayWindowPlain, 50, 40);
  // Copying the whole structure would itself run into the guarded page.
  std::memcpy(descriptor, &basic, kBasicBytes);
  // Called directly, so that the library reads from the guarded address itself.
  PlayWindow* pw = CreatePlayWindowW(app, descriptor);
  ASSERT_TRUE(Made(pw));
  EXPECT_EQ(pw->flags & kWindowAdopted, 0);
  DestroyPlayWindow(pw);
  // MEM_RELEASE requires a size of 0 and gives back the whole reservation, both pages at once.
  VirtualFree(pages, 0, MEM_RELEASE);
}

TEST_F(PlayWindowTest, AttachingWrapsTheWindowWithTheBlackBrush) {
  // A popup without a border has an outer size equal to its client size, so the width expected
  // below is exactly 120.
  HWND existing = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 120, 90, nullptr, nullptr, nullptr, nullptr);
  // The same window is attached twice in turn, which works because destroying the first record
  // leaves the window alone.
  for (const bool wide : {true, false}) {
    PlayWindow* pw = wide ? AttachPlayWindowW(app, existing) : AttachPlayWindowA(app, existing);
    ASSERT_TRUE(Made(pw));
    EXPECT_EQ(pw->window, existing);
    // The attached window is entered as both window and parent.
    EXPECT_EQ(pw->parent, existing);
    EXPECT_EQ(pw->flags, kWindowKeepsDC | kWindowWrapped | (wide ? kWindowWide : 0));
    EXPECT_EQ(pw->background, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(pw->clientWidth, 120);
    EXPECT_EQ(GetPlayWindowDC(pw), nullptr) << "a wrapped window keeps no device context";
    DestroyPlayWindow(pw);
  }
  EXPECT_TRUE(IsWindow(existing));
  DestroyWindow(existing);
}

TEST_F(PlayWindowTest, FailuresAnswerSmallCodesAndLeaveNothing) {
  const std::int32_t windows = ThreadWindowCount();
  WindowDescriptor d = ClientDescriptor(kPlayWindowPlayArea, 64, 48);
  // Code 1 stands for a missing application, code 2 for a window that could not be made.
  EXPECT_EQ(CreatePlayWindowW(nullptr, &d), reinterpret_cast<PlayWindow*>(1));
  d.className = L"NoSuchClassAnywhere";
  EXPECT_EQ(Create(d), reinterpret_cast<PlayWindow*>(2));
  // Rebuilt from scratch so that the unknown class name does not cause the next failure as well.
  d = ClientDescriptor(kPlayWindowPlain, 64, 48, kWindowMdiChild);
  d.parent = GetDesktopWindow();
  EXPECT_EQ(Create(d), reinterpret_cast<PlayWindow*>(2)) << "an MDI child needs a frame of this thread";
  EXPECT_EQ(RecordCount(), 0);
  EXPECT_EQ(ThreadWindowCount(), windows);
}

// A window that dies while it is made takes its record with it at
// WM_DESTROY; the creation must not free the record a second time.
TEST_F(PlayWindowTest, AWindowThatDiesWhileMadeFreesItsRecordOnce) {
  WindowDescriptor d = ClientDescriptor(kPlayWindowPlayArea, 64, 48);
  d.className = kRefusingClass;
  const auto attempt = [&] {
    // The list gathers handles across attempts, so it is emptied before each count.
    DestroyedWindows().clear();
    EXPECT_EQ(Create(d), reinterpret_cast<PlayWindow*>(2));
    EXPECT_EQ(DestroyedWindows().size(), 1u) << "the window saw WM_DESTROY";
  };
  // One attempt runs before the heap is measured, so that memory allocated once on first use is
  // not taken for a leak.
  attempt();
  const std::int64_t blocks = BusyHeapBlocks();
  const std::int32_t windows = ThreadWindowCount();
  // Several repeats against the same starting counts make a loss in each attempt add up.
  for (int i = 0; i < 3; ++i) attempt();
  EXPECT_EQ(BusyHeapBlocks(), blocks);
  EXPECT_EQ(ThreadWindowCount(), windows);
  EXPECT_EQ(RecordCount(), 0);
  // Freeing a block twice can damage the heap without changing the number of blocks, so its
  // structure is checked too.
  EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, nullptr));
}

TEST_F(PlayWindowTest, RecordsAndTheirResourcesGoWithTheirWindows) {
  const auto cycle = [&](bool destroyByWindow) {
    PlayWindow* pw = Create(ClientDescriptor(kPlayWindowPlayArea, 64, 48));
    // Gives the record a pen of its own, so that there is a GDI object to lose with it.
    SetWindowPen(pw, 0x00FF00, PS_SOLID, 3);
    // The handle is kept because the record cannot be read after its destruction. GetObjectType
    // answers 0 for a handle that no longer exists.
    const HGDIOBJ pen = pw->pen;
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(CreatePlayfieldMasks(pw, 0, 0, 3), 1);
    if (destroyByWindow) {
      DestroyWindow(pw->window);  // WM_DESTROY frees the record
    } else {
      DestroyPlayWindow(pw);
    }
    EXPECT_EQ(RecordCount(), 0);
    EXPECT_EQ(GetObjectType(pen), 0u) << "the pen went with the record";
  };
  cycle(false);
  const std::int64_t blocks = BusyHeapBlocks();
  const std::int32_t windows = ThreadWindowCount();
  // Both ways out run twice, in alternation, so a leak in either one shows in the counts below.
  for (const bool byWindow : {false, true, false, true}) cycle(byWindow);
  EXPECT_EQ(BusyHeapBlocks(), blocks);
  EXPECT_EQ(ThreadWindowCount(), windows);
}

TEST_F(PlayWindowTest, WrappedAndAdoptedRecordsGoOnlyThroughTheLibrary) {
  HWND existing = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  const auto cycle = [&](bool adopt, bool throughApplication) {
    // An application of its own, because half of the cycles destroy it while the record still
    // exists.
    MediaApp* own = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
    WindowDescriptor d = ClientDescriptor(adopt ? kPlayWindowPlain : kPlayWindowWrapped, 50, 50);
    // The longer size is needed for adoptedWindow to be read; with the basic size the adopting
    // case would get a new window.
    d.size = kWindowDescriptorAdoptingSize;
    if (adopt) d.adoptedWindow = existing;
    d.parent = adopt ? nullptr : existing;
    PlayWindow* pw = CreatePlayWindowW(own, &d);
    EXPECT_TRUE(Made(pw));
    SetWindowPen(pw, 0x0000FF, PS_SOLID, 1);
    const HGDIOBJ pen = pw->pen;
    if (throughApplication) {
      DestroyMediaApp(own);
    } else {
      DestroyPlayWindow(pw);
      // The record has left the application by now, so this must not free it again.
      DestroyMediaApp(own);
    }
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_TRUE(IsWindow(existing));
  };
  cycle(true, false);
  const std::int64_t blocks = BusyHeapBlocks();
  // Four combinations: adopted or wrapped, each ended through the application and through the
  // record.
  for (const bool adopt : {true, false}) {
    for (const bool throughApplication : {true, false}) cycle(adopt, throughApplication);
  }
  EXPECT_EQ(BusyHeapBlocks(), blocks);
  DestroyWindow(existing);
}

TEST_F(PlayWindowTest, AFrameDestroysItsChildWindowsFirst) {
  PlayWindow* frame = Create(ClientDescriptor(kPlayWindowPlain, 400, 300, kWindowMdiFrame));
  ASSERT_TRUE(Made(frame));
  ASSERT_NE(frame->mdiClient, nullptr);
  char name[16] = {};
  GetClassNameA(frame->mdiClient, name, sizeof name);
  EXPECT_STREQ(name, "MDIClient") << "made at WM_CREATE";
  EXPECT_EQ(GetDlgCtrlID(frame->mdiClient), 1);

  WindowDescriptor childDescriptor = ClientDescriptor(kPlayWindowPlain, 100, 80, kWindowMdiChild);
  // The descriptor names the frame, but the window is placed under the frame's MDI client. The
  // record still keeps the frame as its parent.
  childDescriptor.parent = frame->window;
  childDescriptor.style = WS_CHILD | WS_VISIBLE | WS_CAPTION;
  PlayWindow* mdiChild = Create(childDescriptor);
  ASSERT_TRUE(Made(mdiChild));
  EXPECT_EQ(mdiChild->mdiClient, frame->mdiClient);
  EXPECT_EQ(GetParent(mdiChild->window), frame->mdiClient);
  EXPECT_EQ(mdiChild->parent, frame->window);

  // A top-level window that names the frame as its parent goes too.
  WindowDescriptor ownedDescriptor = ClientDescriptor(kPlayWindowPlain, 50, 50);
  ownedDescriptor.parent = frame->window;
  PlayWindow* owned = Create(ownedDescriptor);
  ASSERT_TRUE(Made(owned));
  // The handles are saved now because the three records are freed along with the frame.
  const HWND frameWindow = frame->window, childWindow = mdiChild->window, ownedWindow = owned->window;

  DestroyedWindows().clear();
  DestroyPlayWindow(frame);
  const std::vector<HWND>& order = DestroyedWindows();
  // Gives a window's position in the order of destruction; one that is missing gets the list's
  // size, 3, and so cannot pass as earlier than the frame.
  const auto at = [&](HWND w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
  ASSERT_EQ(order.size(), 3u);
  // Both windows must go before the frame, but their order between themselves is left open.
  EXPECT_LT(at(childWindow), at(frameWindow));
  EXPECT_LT(at(ownedWindow), at(frameWindow));
  EXPECT_EQ(RecordCount(), 0);
  EXPECT_FALSE(IsWindow(frameWindow));
}

TEST_F(PlayWindowTest, DestroyingTheApplicationDestroysItsWindows) {
  MediaApp* own = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  const WindowDescriptor d = ClientDescriptor(kPlayWindowPlayArea, 64, 48);
  // Made directly on the separate application, so that destroying it leaves the fixture's
  // application untouched.
  PlayWindow* first = CreatePlayWindowW(own, &d);
  PlayWindow* second = CreatePlayWindowW(own, &d);
  ASSERT_TRUE(Made(first) && Made(second));
  // Taken before the application goes, because the records go with it.
  const HWND windows[] = {first->window, second->window};
  DestroyMediaApp(own);
  for (HWND w : windows) EXPECT_FALSE(IsWindow(w));
}

}  // namespace
}  // namespace qvx::test
