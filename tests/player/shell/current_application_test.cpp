/*
 * Checks how the current application is switched, how the list of open applications keeps its
 * order, and how a window handle leads back to an application. A recorder takes the place of the
 * window library, so activations can be read back as a list of pointers. The current application,
 * the open list and the main window are process-wide state, so the fixture clears them after each
 * test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/current_application.h"
#include "shell/play_windows.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

class ActivationRecorder final : public PlayWindowOperations {
 public:
  std::uintptr_t Create(MediaApp*, const WindowDescriptor&) override { return 2; }
  void Destroy(PlayWindow*) override {}
  std::uint16_t Flags(PlayWindow*) override { return 0; }
  HWND Handle(PlayWindow*) override { return nullptr; }
  HWND MdiClient(PlayWindow*) override { return nullptr; }
  std::uint32_t Control(PlayWindow*, std::int32_t, std::uint32_t, std::int32_t) override { return 0; }
  void PaintToScreen(PlayWindow*) override {}
  void ActivateSurface(PlayWindow* window) override { activated.push_back(window); }
  void RefreshSurface(PlayWindow*) override {}

  std::vector<PlayWindow*> activated;
};

// Multiples of 0x1000 give distinct non-null addresses, so Fake(5) is 0x5000. No object lives
// there: the pointers may be compared but not followed.
template <typename T>
T* Fake(int n) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(0x1000 * n));
}

class CurrentApplicationTest : public ::testing::Test {
 protected:
  CurrentApplicationTest() {
    first.frameWindow = Fake<HWND__>(1);
    first.framePlayWindow = Fake<PlayWindow>(2);
    second.frameWindow = Fake<HWND__>(3);
    second.framePlayWindow = Fake<PlayWindow>(4);
  }
  // The body runs before the members are destroyed, so this last switch still finds the recorder
  // and both records alive.
  ~CurrentApplicationTest() override {
    SetCurrentApplication(nullptr);
    ClearOpenApplications();
    Globals().mainWindow = nullptr;
  }

  ActivationRecorder windows;
  // Declared after windows and therefore destroyed before it, so the scope does not outlive the
  // recorder it refers to.
  ScopedPlayWindows scope{windows};
  ApplicationRecord first{};
  ApplicationRecord second{};
};

TEST_F(CurrentApplicationTest, SwitchingMovesTheCurrentWindowsAndTellsTheLibrary) {
  EXPECT_EQ(SetCurrentApplication(&first), nullptr);
  EXPECT_EQ(Globals().frameWindow, first.frameWindow);
  EXPECT_EQ(Globals().framePlayWindow, first.framePlayWindow);
  EXPECT_EQ(SetCurrentApplication(&first), &first) << "the current one changes nothing";
  // Two calls but one entry: selecting the record that is already current sends no second
  // activation.
  EXPECT_EQ(windows.activated, (std::vector<PlayWindow*>{first.framePlayWindow}));

  // Non-null values are planted first, so the null checks below can only pass if the switch
  // replaces them.
  Globals().frame = Fake<FrameRecord>(5);
  Globals().runHeader = Fake<RunHeader>(6);
  EXPECT_EQ(SetCurrentApplication(&second), &first);
  EXPECT_EQ(Globals().frame, nullptr) << "no frame loaded: no current frame";
  EXPECT_EQ(Globals().runHeader, nullptr);

  EXPECT_EQ(SetCurrentApplication(nullptr), &second);
  EXPECT_EQ(Globals().application, nullptr);
  EXPECT_EQ(Globals().frameWindow, nullptr);
  EXPECT_EQ(Globals().framePlayWindow, nullptr);
  EXPECT_EQ(windows.activated.back(), nullptr) << "the library hears of no window";
}

TEST_F(CurrentApplicationTest, TheOpenListGrowsAndShrinksInOrder) {
  std::vector<ApplicationRecord> records(25);
  for (ApplicationRecord& record : records) AddOpenApplication(&record);
  EXPECT_EQ(OpenApplicationCount(), 25);
  RemoveOpenApplication(&records[3]);
  RemoveOpenApplication(&records[3]);
  EXPECT_EQ(OpenApplicationCount(), 24) << "a record not in the list changes nothing";
  // Removal closes the gap: index 3 now holds the former records[4], and 24 is one past the last
  // of 24 entries.
  EXPECT_EQ(OpenApplicationAt(3), &records[4]);
  EXPECT_EQ(OpenApplicationAt(24), nullptr);
  for (ApplicationRecord& record : records) RemoveOpenApplication(&record);
  EXPECT_EQ(OpenApplicationCount(), 0);
}

TEST_F(CurrentApplicationTest, TheMainWindowBelongsToTheTopmostApplication) {
  second.parent = &first;
  AddOpenApplication(&first);
  AddOpenApplication(&second);
  SetCurrentApplication(&second);
  // No record has this handle as its own frame window. It is found through mainWindow, and the
  // parent link leads from the current record, second, up to first.
  Globals().mainWindow = Fake<HWND__>(9);
  EXPECT_EQ(FindApplicationOfWindow(Fake<HWND__>(9)), &first);
  EXPECT_EQ(FindApplicationOfWindow(second.frameWindow), &second);
  EXPECT_EQ(FindApplicationOfWindow(Fake<HWND__>(7)), nullptr);
}

}  // namespace
}  // namespace qvx::player
