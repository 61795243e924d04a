// MIDI music through the (fake) MCI sequencer, with a window procedure that
// answers the sequencer's notification as the runtime program's windows
// do: StopSound(app, 2, -1) for every notification but "aborted".
#include <gtest/gtest.h>

#include <string>

#include "library/sound/sound_fixture.h"
#include "sound/sound_system.h"

namespace {

using qvx::test::SoundTest;
using qvx::test::TestSound;

// A window procedure gets no pointer to the test, so the fixture leaves the app here for it. While
// this is null, notifications are counted but not answered.
MediaApp* g_notified = nullptr;
int g_notifications = 0;

// The -1 reports the natural end of a piece, which may start the next loop, whereas the tests pass
// 0 to stop for good. An aborted piece must not be answered, or a pause or stop would be taken for
// an end.
LRESULT CALLBACK RuntimeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == MM_MCINOTIFY) {
    ++g_notifications;
    if (wParam != MCI_NOTIFY_ABORTED && g_notified) StopSound(g_notified, qvx::kSoundKindMidi, -1);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class Midi : public SoundTest {
 protected:
  Midi() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RuntimeWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QvxMidiTestWindow";
    // The constructor runs for each test, and registering the class again fails while the first
    // registration stays in force, so the result is not checked.
    RegisterClassW(&windowClass);
    runtime_ = CreateWindowExW(0, L"QvxMidiTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    g_notified = app_;
    g_notifications = 0;
  }
  ~Midi() override {
    // Cleared before the window goes, so that a late notification finds no app to act on.
    g_notified = nullptr;
    DestroyWindow(runtime_);
  }

  // The name travels as a pointer inside a word. The wide name flag tells the player to read it as
  // text and not as a bank number, and the kind sits in the upper bits of the same flags.
  std::int32_t PlayFile(const wchar_t* name, std::uint32_t flags = 0, std::int32_t loops = 0) {
    return qvx::PlaySoundW(manager_, app_, reinterpret_cast<qvx::Word>(name), runtime_,
                           flags | qvx::kPlayWideName | (qvx::kSoundKindMidi << qvx::kPlayKindShift), loops, 0);
  }

  // The piece ends; the window answers.
  void EndPiece() {
    // The notification waits in the message queue, so nothing reacts to the end until Pump
    // delivers it.
    ASSERT_TRUE(system_.sequencer.FinishPiece());
    Pump();
  }
  static void Pump() {
    // PeekMessage returns at once when the queue is empty, so this drains it without blocking.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  qvx::test::FakeSequencer& Sequencer() { return system_.sequencer; }
  HWND runtime_ = nullptr;
};

TEST_F(Midi, APieceOpensTheSequencerAndPlaysWithNotification) {
  ASSERT_EQ(PlayFile(L"C:\\music\\theme.mid"), 0);
  const qvx::test::MciCommand* open = Sequencer().Last(MCI_OPEN);
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->wide);
  EXPECT_EQ(open->deviceType, L"sequencer");
  EXPECT_EQ(open->element, L"C:\\music\\theme.mid");
  EXPECT_EQ(open->flags, static_cast<DWORD_PTR>(MCI_OPEN_TYPE | MCI_OPEN_ELEMENT));
  const qvx::test::MciCommand* play = Sequencer().Last(MCI_PLAY);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->callback, runtime_);
  // MCI_FROM with a start of 0 makes the piece begin at its beginning wherever the sequencer stood
  // before.
  EXPECT_EQ(play->flags, static_cast<DWORD_PTR>(MCI_NOTIFY | MCI_FROM));
  EXPECT_EQ(play->from, 0u);
  EXPECT_EQ(app_->midi.device, 7);
  EXPECT_EQ(app_->midi.flags & qvx::kPlayWideName, qvx::kPlayWideName);
  // The spelling differs in case only, and names are compared without regard to case.
  EXPECT_EQ(IsSoundPlaying(app_, reinterpret_cast<qvx::Word>(L"c:\\MUSIC\\Theme.mid")), 1);
  // Played once, the end closes it.
  EndPiece();
  EXPECT_EQ(Sequencer().Count(MCI_CLOSE), 1);
  EXPECT_EQ(app_->midi.device, -1);
  EXPECT_EQ(IsSoundPlaying(app_, 0), 0);
}

TEST_F(Midi, ThreeLoopsPlayThreeTimesThenClose) {
  // The count is the total: the call plays once, the first two ends each play again, and the third
  // end closes.
  ASSERT_EQ(PlayFile(L"loop.mid", qvx::kPlayLoops, 3), 0);
  EndPiece();
  EndPiece();
  EXPECT_EQ(Sequencer().Count(MCI_PLAY), 3);
  // The replays reuse the open device, so nothing is closed between the loops.
  EXPECT_EQ(Sequencer().Count(MCI_CLOSE), 0);
  EXPECT_EQ(Sequencer().Last(MCI_PLAY)->from, 0u);
  EndPiece();
  EXPECT_EQ(Sequencer().Count(MCI_PLAY), 3);
  EXPECT_EQ(Sequencer().Count(MCI_CLOSE), 1);
  EXPECT_EQ(IsSoundPlaying(app_, 0), 0);
}

TEST_F(Midi, ZeroLoopsPlayUntilStopped) {
  ASSERT_EQ(PlayFile(L"loop.mid", qvx::kPlayLoops, 0), 0);
  for (int i = 0; i < 5; ++i) EndPiece();
  // The first play and one more for each of the five ends.
  EXPECT_EQ(Sequencer().Count(MCI_PLAY), 6);
  // 2 stands for music and 1 for a sample; asking for sound 0 means whichever is playing.
  EXPECT_EQ(IsSoundPlaying(app_, 0), 2);
  StopSound(app_, qvx::kSoundKindMidi, 0);
  Pump();  // the stop's "aborted" notification changes nothing
  EXPECT_EQ(Sequencer().Count(MCI_CLOSE), 1);
  EXPECT_EQ(Sequencer().Count(MCI_PLAY), 6);
  // Five ends and at least the aborted one from the stop, which is counted although it is not
  // answered.
  EXPECT_GE(g_notifications, 6);
}

TEST_F(Midi, PausingKeepsThePositionForTheResume) {
  ASSERT_EQ(PlayFile(L"a.mid"), 0);
  // Sets what the fake reports as its position; the pause must fetch it and keep it in the app.
  Sequencer().position = 4321;
  ASSERT_EQ(PauseSound(app_, qvx::kSoundKindMidi, 0), 0);
  Pump();  // "aborted": ignored
  EXPECT_EQ(app_->midi.paused, 1);
  EXPECT_EQ(app_->midi.position, 4321);
  EXPECT_EQ(Sequencer().Count(MCI_STOP), 1);
  EXPECT_EQ(IsSoundPaused(app_, 0), 2);
  EXPECT_EQ(IsSoundPaused(app_, reinterpret_cast<qvx::Word>(L"A.MID")), 2);
  EXPECT_EQ(PauseSound(app_, qvx::kSoundKindMidi, 0), 0);
  EXPECT_EQ(Sequencer().Count(MCI_STOP), 1) << "pausing twice does nothing";

  ASSERT_EQ(ResumeSound(app_, qvx::kSoundKindMidi, 0), 0);
  // The resume hands the kept position to the sequencer and then clears it, so a later play cannot
  // pick it up by mistake.
  EXPECT_EQ(Sequencer().Last(MCI_PLAY)->from, 4321u);
  EXPECT_EQ(app_->midi.paused, 0);
  EXPECT_EQ(app_->midi.position, 0);
  EXPECT_EQ(IsSoundPaused(app_, 0), 0);
}

TEST_F(Midi, AResumeFromTheStartPlaysFromWhereTheSequencerStands) {
  ASSERT_EQ(PlayFile(L"a.mid"), 0);
  Sequencer().position = 0;
  PauseSound(app_, qvx::kSoundKindMidi, 0);
  ASSERT_EQ(ResumeSound(app_, qvx::kSoundKindMidi, 0), 0);
  // A kept position of 0 is not sent: MCI_FROM is absent, unlike in the first play.
  EXPECT_EQ(Sequencer().Last(MCI_PLAY)->flags, static_cast<DWORD_PTR>(MCI_NOTIFY));
}

TEST_F(Midi, ErrorsComeBackAsTheirCodes) {
  // First the open fails, so there is no device to close. In the second half the open succeeds and
  // the play fails, so the device has to be closed again.
  Sequencer().openError = MCIERR_FILE_NOT_FOUND;
  EXPECT_EQ(PlayFile(L"gone.mid"), static_cast<std::int32_t>(MCIERR_FILE_NOT_FOUND));
  EXPECT_EQ(IsSoundPlaying(app_, 0), 0);
  Sequencer().openError = 0;
  Sequencer().playError = MCIERR_HARDWARE;
  EXPECT_EQ(PlayFile(L"a.mid"), static_cast<std::int32_t>(MCIERR_HARDWARE));
  EXPECT_EQ(Sequencer().Count(MCI_CLOSE), 1) << "a failed play closes the device";
  EXPECT_EQ(app_->midi.device, -1);
}

TEST_F(Midi, AReservedPieceGivesWayOnlyToForce) {
  ASSERT_EQ(PlayFile(L"first.mid", qvx::kPlayReserve), 0);
  // The refusal is -1, apart from the positive MCI error codes, and it comes before anything is
  // opened: the last open is still the first piece.
  EXPECT_EQ(PlayFile(L"second.mid"), -1);
  EXPECT_EQ(Sequencer().Last(MCI_OPEN)->element, L"first.mid");
  ASSERT_EQ(PlayFile(L"second.mid", qvx::kPlayForce), 0);
  EXPECT_EQ(Sequencer().Last(MCI_OPEN)->element, L"second.mid");
  // The forced piece closes the one it replaces.
  EXPECT_EQ(Sequencer().Count(MCI_CLOSE), 1);
}

TEST_F(Midi, ABankPieceIsOpenedByTheNameItsDataHolds) {
  // The size passed on leaves out the terminator, so the bank has to go by the length to find the
  // end of the name.
  const std::string name = "bank.mid";
  const std::int32_t number = AddSoundA(app_, qvx::kSoundKindMidi, "Tune", name.c_str(),
                                        static_cast<std::uint32_t>(name.size()));  // not terminated
  ASSERT_EQ(qvx::PlaySoundA(manager_, app_, number, runtime_, qvx::kPlayLoops, 2, 0), 0);
  EXPECT_FALSE(Sequencer().Last(MCI_OPEN)->wide);
  // The fake keeps names as wide text even when the command came through the ANSI call.
  EXPECT_EQ(Sequencer().Last(MCI_OPEN)->element, L"bank.mid");
  EXPECT_EQ(IsSoundPlaying(app_, number), 1);
  EXPECT_EQ(IsSoundPlaying(app_, number + 1), 0);
  // With the device gone, the end plays it again through the play operation.
  app_->midi.device = -1;
  EndPiece();
  EXPECT_EQ(Sequencer().Count(MCI_OPEN), 2);
  EXPECT_EQ(Sequencer().Last(MCI_OPEN)->element, L"bank.mid");
  // Two plays were asked for, and the replay uses up one of them.
  EXPECT_EQ(app_->midi.loops, 1);
  EndPiece();
  EXPECT_EQ(IsSoundPlaying(app_, 0), 0);
}

TEST_F(Midi, AReplayReopensAFileFromACopyOfItsName) {
  const std::wstring name = L"C:\\music\\a rather long name for a piece of music.mid";
  ASSERT_EQ(PlayFile(name.c_str(), qvx::kPlayLoops, 0), 0);
  // Pretends the device was lost, so the end of the piece has to open the file again by name and
  // cannot just replay.
  app_->midi.device = -1;
  EndPiece();
  EXPECT_EQ(Sequencer().Last(MCI_OPEN)->element, name);
  EXPECT_EQ(IsSoundPlaying(app_, reinterpret_cast<qvx::Word>(name.c_str())), 1);
}

TEST_F(Midi, ASampleAndAPieceTogether) {
  const std::int32_t sample = AddSample(TestSound::Counting(100000));
  ASSERT_EQ(qvx::PlaySoundW(manager_, app_, sample, nullptr, 0, 0, 0), 0);
  ASSERT_EQ(PlayFile(L"a.mid"), 0);
  // The two answers combine as bits: 1 for the sample and 2 for the music.
  EXPECT_EQ(IsSoundPlaying(app_, 0), 3);
  PauseSound(app_, qvx::kSoundKindMidi, 0);
  PauseSound(app_, qvx::kSoundKindSample, 0);
  EXPECT_EQ(IsSoundPaused(app_, 0), 3);
  DestroyMediaApp(app_);
  // Both pointers are cleared because the app is already destroyed; neither the window procedure
  // nor the teardown may use it again.
  g_notified = app_ = nullptr;
  EXPECT_EQ(Sequencer().Count(MCI_CLOSE), 1);
}

// Runs without the fixture, so no fake sequencer steps in. The file does not exist either, so the
// play must fail with a positive code and leave no device behind.
TEST(MidiSystem, WithoutASequencerThePlayReportsTheSystemsError) {
  MediaApp* app = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  const std::int32_t result =
      qvx::PlaySoundW(nullptr, app, reinterpret_cast<qvx::Word>(L"C:\\no\\such\\piece.mid"), nullptr,
                      qvx::kPlayWideName | (qvx::kSoundKindMidi << qvx::kPlayKindShift), 0, 0);
  EXPECT_GT(result, 0);
  EXPECT_EQ(app->midi.device, -1);
  DestroyMediaApp(app);
}

}  // namespace
