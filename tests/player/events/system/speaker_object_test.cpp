// The speaker object over the recorded sound calls: what each play action
// asks of the sound player (flags, loops, channels, names bounded by their
// field), the switches and channel bounds the controls respect, the
// conditions over scripted answers, "sample just finished" once per stop,
// and the expressions on channels and named sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qvx/memory.h"
#include "shell/current_application.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "player/events/system/system_fixture.h"
#include "support/recording_sound_calls.h"

namespace qvx::test {
namespace {

using tools::ExpressionParameter;
using tools::FileNameParameter;
using tools::ParameterSpec;
using tools::RawParameter;
using tools::Record;
using tools::RecordSpec;
using tools::SoundParameter;
using tools::Tokens;
using tools::WordParameter;
using Names = std::vector<std::string>;

// Object type of the speaker object, in records and in expression tokens alike.
constexpr std::int16_t kSpeaker = -2;
// A made-up address, there to be recognised when it turns up as a call's object. The tests compare
// it and do not read through it.
MediaApp* const kLibrary = reinterpret_cast<MediaApp*>(0x5000);

// A sample parameter has kind 6 and a music parameter kind 7. Flag 1 in the parameter reaches the
// sound player as 0x02 in the flags of the call.
ParameterSpec Sample(std::uint16_t number, std::uint16_t flags = 0) { return SoundParameter(6, number, flags, L"s"); }
ParameterSpec Music(std::uint16_t number, std::uint16_t flags = 0) { return SoundParameter(7, number, flags, L"m"); }

class SpeakerObject : public SystemFixture {
 protected:
  // The options, the globals and the current application are shared by the whole process, so the
  // constructor sets each one the tests depend on and the destructor puts it back. Both switches
  // start on.
  SpeakerObject() {
    player::Options() = player::ProgramOptions{};
    player::Options().noHardwareSound = true;
    RuntimeGlobals& globals = player::Globals();
    globals.soundFlags = player::kSoundSamplesOn | player::kSoundMusicOn;
    globals.soundFilters = sound.soundFilters;
    globals.mediaApp = kLibrary;
    player::SetCurrentApplication(&application);
  }
  // Runs before the members are destroyed, so the names can still be reached through the
  // application record and the globals let go of pointers into this fixture before it is gone.
  ~SpeakerObject() override {
    player::SetCurrentApplication(nullptr);
    // The play-by-name actions leave allocated blocks in the record. The record is a plain member
    // that does not free them, so it is done here.
    for (wchar_t*& name : application.channelFileNames) FreeBlock(name);
    FreeBlock(application.musicName);
    RuntimeGlobals& globals = player::Globals();
    globals.soundFlags = 0;
    globals.soundFilters = nullptr;
    // The constructor does not set this one; it is cleared so that a sound manager made during one
    // test is not used by the next.
    globals.soundPlayer = nullptr;
    globals.mediaApp = nullptr;
    player::Options() = player::ProgramOptions{};
  }
  // Assigns the whole word, so it also turns music on. MusicOff likewise turns samples on again,
  // which is why the two can be called one after the other.
  static void SamplesOff() { player::Globals().soundFlags = player::kSoundMusicOn; }
  static void MusicOff() { player::Globals().soundFlags = player::kSoundSamplesOn; }

  // The calls an action made, the sound manager's set-up left out.
  Names ActionCalls(const RecordSpec& spec) {
    // Forgets earlier calls first, so the names returned belong to this one action. The recorder's
    // own list keeps the set-up calls that are filtered out of the result.
    sound.calls.clear();
    Act(spec);
    Names names;
    for (const auto& call : sound.calls) {
      if (call.name != "NewSoundManager" && call.name != "RegisterSoundManager") names.push_back(call.name);
    }
    return names;
  }
  // Expects exactly one call of that name and returns it. Without such a call it returns an empty
  // record, so the caller's further checks fail instead of reading through a null pointer. Callers
  // should read the result before they clear the recorded calls.
  const RecordingSoundCalls::Call& Only(const std::string& name) {
    EXPECT_EQ(sound.Count(name), 1) << name;
    static const RecordingSoundCalls::Call none{};
    const RecordingSoundCalls::Call* call = sound.Last(name);
    return call ? *call : none;
  }

  RecordingSoundCalls sound;
  ApplicationRecord application{};
};

TEST_F(SpeakerObject, PlayActionsPassFlagsLoopsAndChannels) {
  // What the call must carry when the action plays; rows that play nothing leave the rest at its
  // defaults. Looping actions add 0x10 to the flags, so a looped sample with parameter flag 1
  // gives 0x12. Action 12 takes sample, channel and loops in that order: Integer(4), Integer(2)
  // means channel 4, 2 loops. Channel 0 in the call stands for actions that name no channel.
  struct Case {
    std::int16_t action;
    std::vector<ParameterSpec> parameters;
    bool plays;
    Word sound = 0;
    std::uint32_t flags = 0;
    std::int32_t loops = 0, channel = 0;
    bool music = false;
  } cases[] = {
      {0, {Sample(5)}, true, 5, 0x00, 0, 0, false},
      {0, {Sample(5, 1)}, true, 5, 0x02, 0, 0, false},
      {4, {Sample(5, 1), Integer(3)}, true, 5, 0x12, 3, 0, false},
      {4, {Sample(5), Integer(3)}, true, 5, 0x10, 3, 0, false},
      {2, {Music(9)}, true, 9, 0x00, 0, 0, true},
      {5, {Music(9, 1), Integer(2)}, true, 9, 0x12, 2, 0, true},
      {11, {Sample(5), Integer(32)}, true, 5, 0x00, 0, 32, false},
      {11, {Sample(5, 1), Integer(1)}, true, 5, 0x02, 0, 1, false},
      {11, {Sample(5), Integer(33)}, false},
      {11, {Sample(5), Integer(0)}, false},
      {12, {Sample(5, 1), Integer(4), Integer(2)}, true, 5, 0x12, 2, 4, false},
      {12, {Sample(5), Integer(-1), Integer(2)}, false},
      // A sample parameter too short for its number: nothing.
      {0, {RawParameter(6, {5})}, false},
  };
  for (const Case& c : cases) {
    // Calls have to be cleared for each row, because Only counts those of the whole list.
    sound.calls.clear();
    Act(Record(kSpeaker, c.action, c.parameters));
    SCOPED_TRACE(c.action);
    if (!c.plays) {
      EXPECT_EQ(sound.Count("PlaySound"), 0);
      // There is no call to look at for these rows.
      continue;
    }
    const auto& call = Only("PlaySound");
    EXPECT_EQ(call.sound, c.sound);
    EXPECT_EQ(call.flags, c.flags);
    EXPECT_EQ(call.loops, c.loops);
    EXPECT_EQ(call.channel, c.channel);
    EXPECT_EQ(call.object == nullptr, c.music) << "music plays without the sound manager";
  }
  // The switches: samples off plays no sample, music off no music.
  SamplesOff();
  EXPECT_EQ(ActionCalls(Record(kSpeaker, 0, {Sample(5)})), Names());
  // Samples are still off here, and the music plays all the same: each switch rules its own kind.
  EXPECT_EQ(ActionCalls(Record(kSpeaker, 2, {Music(9)})), Names({"PlaySound"}));
  MusicOff();
  EXPECT_EQ(ActionCalls(Record(kSpeaker, 2, {Music(9)})), Names());
}

TEST_F(SpeakerObject, SoundsByNameAreBoundedByTheirFieldAndEndInIt) {
  Act(Record(kSpeaker, 28, {FileNameParameter(40, L"boom.wav"), Integer(3)}));
  // A sound played by name carries 0x10080 and a music 0x20080; looping adds the same 0x10 as for
  // sounds played by number.
  EXPECT_EQ(Only("PlaySound").flags, 0x10080u);
  EXPECT_EQ(Only("PlaySound").channel, 3);
  // Channels count from 1 and the table from 0, so channel 3 keeps its name in entry 2. The
  // assertion stops the test before a null name is read.
  ASSERT_NE(application.channelFileNames[2], nullptr);
  EXPECT_STREQ(application.channelFileNames[2], L"boom.wav");
  sound.calls.clear();
  // The name may also be computed: the expression joins its two strings to "a.wav". The channel,
  // 1, comes before the loops, 4.
  Act(Record(kSpeaker, 29, {ExpressionParameter(45, Tokens(L"\"a\" + \".wav\"")), Integer(1), Integer(4)}));
  EXPECT_EQ(Only("PlaySound").flags, 0x10090u);
  EXPECT_EQ(Only("PlaySound").loops, 4);
  EXPECT_STREQ(application.channelFileNames[0], L"a.wav");
  sound.calls.clear();
  Act(Record(kSpeaker, 26, {FileNameParameter(40, L"theme.mid")}));
  EXPECT_EQ(Only("PlaySound").flags, 0x20080u);
  // Music has no channel, so its name goes to a single field of the record. In action 27 below,
  // the one integer is therefore the number of loops.
  EXPECT_STREQ(application.musicName, L"theme.mid");
  sound.calls.clear();
  Act(Record(kSpeaker, 27, {FileNameParameter(40, L"loop.mid"), Integer(5)}));
  EXPECT_EQ(Only("PlaySound").flags, 0x20090u);
  EXPECT_EQ(Only("PlaySound").loops, 5);
  // A channel outside 1 to 32: nothing.
  sound.calls.clear();
  Act(Record(kSpeaker, 28, {FileNameParameter(40, L"x.wav"), Integer(33)}));
  EXPECT_EQ(sound.Count("PlaySound"), 0);

  // A field of 260 units without an end, in a parameter of that size, and
  // one cut short by the parameter: the name ends inside either.
  const std::vector<std::uint8_t> full(2 * 260, 'a');
  Act(Record(kSpeaker, 28, {RawParameter(40, full), Integer(2)}));
  ASSERT_NE(application.channelFileNames[1], nullptr);
  EXPECT_EQ(std::wstring(application.channelFileNames[1]), std::wstring(259, L'\x6161'));
  // Five bytes hold two whole units, "bc", and half of a third, which is dropped. It plays on
  // channel 2 again, so the new short name must also replace the long one.
  Act(Record(kSpeaker, 28, {RawParameter(40, {'b', 0, 'c', 0, 'd'}), Integer(2)}));
  EXPECT_STREQ(application.channelFileNames[1], L"bc");
}

TEST_F(SpeakerObject, ControlsRespectTheSwitchesAndTheChannelRange) {
  // The calls expected with samples on or off; music stays on in every row. With samples off, the
  // rows show pausing, resuming and panning stopped, while positions, volumes, the channel lock
  // and stopping everything still reach the sound player.
  struct Case {
    std::int16_t action;
    std::vector<ParameterSpec> parameters;
    bool samplesOn;
    Names calls;
  } cases[] = {
      {1, {}, false, {"StopSound"}},
      {3, {}, true, {"StopSound"}},
      // Sound 0 stops every sample even with samples off; another does not.
      {6, {Sample(0)}, false, {"StopSound"}},
      {6, {Sample(5)}, false, {}},
      {6, {Sample(5)}, true, {"StopSound"}},
      {7, {Sample(5)}, true, {"PauseSound"}},
      {7, {Sample(5)}, false, {}},
      {8, {Sample(5)}, true, {"ResumeSound"}},
      {24, {}, true, {"PauseSound"}},
      {25, {}, false, {}},
      {13, {Integer(3)}, true, {"PauseChannel"}},
      {13, {Integer(3)}, false, {}},
      {14, {Integer(32)}, true, {"ResumeChannel"}},
      {15, {Integer(33)}, true, {}},
      {15, {Integer(0)}, true, {}},
      {16, {Integer(2), Integer(1500)}, false, {"SetChannelPosition"}},
      {17, {Integer(2), Integer(80)}, false, {"SetChannelVolume"}},
      {18, {Integer(2), Integer(-50)}, false, {}},
      {18, {Integer(2), Integer(-50)}, true, {"SetChannelPan"}},
      {30, {Integer(7)}, false, {"LockChannel"}},
      {31, {Integer(33)}, true, {}},
      {32, {Integer(7), Integer(22050)}, true, {"SetChannelFrequency"}},
      {19, {Sample(5), Integer(250)}, false, {"SetSoundPosition"}},
      {21, {Sample(5), Integer(40)}, true, {"SetSoundVolume"}},
      {23, {Sample(5), Integer(40)}, false, {}},
      {23, {Sample(5), Integer(40)}, true, {"SetSoundPan"}},
      {33, {Sample(5), Integer(11025)}, true, {"SetSoundFrequency"}},
      {20, {Integer(60)}, false, {"SetMainVolume"}},
      {22, {Integer(-10)}, true, {"SetMainPan"}},
  };
  for (const Case& c : cases) {
    // Sets the switches anew for each row. The last row leaves samples on, and the checks after
    // the loop need that: action 6 with sound 5 would otherwise make no call.
    player::Globals().soundFlags = (c.samplesOn ? player::kSoundSamplesOn : 0) | player::kSoundMusicOn;
    EXPECT_EQ(ActionCalls(Record(kSpeaker, c.action, c.parameters)), c.calls) << c.action << " " << c.samplesOn;
  }
  // The arguments: kind, sound, channel and value where each goes.
  ActionCalls(Record(kSpeaker, 6, {Sample(5)}));
  // Kind 1 means samples and kind 2, as action 3 shows below, music. The index is into the
  // unfiltered list, so a set-up call recorded during the same action would shift it.
  EXPECT_EQ(sound.calls[0].flags, 1u);
  EXPECT_EQ(sound.calls[0].sound, 5);
  EXPECT_EQ(sound.calls[0].object, kLibrary);
  ActionCalls(Record(kSpeaker, 3));
  EXPECT_EQ(sound.calls[0].flags, 2u);
  ActionCalls(Record(kSpeaker, 17, {Integer(2), Integer(80)}));
  EXPECT_EQ(sound.calls[0].channel, 2);
  // The recorder keeps the value of a setter in its loops field, whatever the value means: here
  // the volume, 80.
  EXPECT_EQ(sound.calls[0].loops, 80);
  ActionCalls(Record(kSpeaker, 30, {Integer(7)}));
  // For the channel lock the same field holds 1 for action 30 and 0 for action 31.
  EXPECT_EQ(sound.calls[0].loops, 1);
  ActionCalls(Record(kSpeaker, 31, {Integer(7)}));
  EXPECT_EQ(sound.calls[0].loops, 0);
  ActionCalls(Record(kSpeaker, 21, {Sample(5), Integer(40)}));
  EXPECT_EQ(sound.calls[0].flags, 1u);
  EXPECT_EQ(sound.calls[0].sound, 5);
  EXPECT_EQ(sound.calls[0].loops, 40);
  ActionCalls(Record(kSpeaker, 9));
  // The same call as for pausing a sample; the kind, 2, is what makes it the music.
  EXPECT_EQ(sound.calls[0].name, "PauseSound");
  EXPECT_EQ(sound.calls[0].flags, 2u);
  MusicOff();
  EXPECT_EQ(ActionCalls(Record(kSpeaker, 10)), Names());
}

TEST_F(SpeakerObject, ConditionsReadTheScriptedStates) {
  // In the switches, 0x8000 is samples and 0x4000 music, so 0xC000 is both. In an answer about all
  // sounds, bit 1 stands for samples and bit 2 for music: with 3, condition -3 fails because a
  // sample plays, and with 2 it holds. A kind switched off counts as not playing, whatever the
  // answer; the paused-sample condition -6 holds even with both switches off.
  struct Case {
    RecordSpec condition;
    std::uint32_t switches;
    std::int32_t answer;  // of the state asked
    bool holds;
  } cases[] = {
      {Record(kSpeaker, -1, {Sample(5)}), 0xC000, 1, false},
      {Record(kSpeaker, -1, {Sample(5)}), 0xC000, 0, true},
      {Negated(Record(kSpeaker, -1, {Sample(5)})), 0xC000, 1, true},
      {Record(kSpeaker, -1, {Sample(0)}), 0xC000, 1, true},  // sound 0: always
      {Record(kSpeaker, -1, {Sample(5)}), 0x4000, 1, true},  // samples off: every sample
      {Record(kSpeaker, -2, {Music(9)}), 0xC000, 1, false},
      {Record(kSpeaker, -2, {Music(9)}), 0x8000, 1, true},
      {Record(kSpeaker, -3), 0xC000, 2, true},  // only music plays
      {Record(kSpeaker, -3), 0xC000, 3, false},
      {Record(kSpeaker, -4), 0xC000, 1, true},
      {Record(kSpeaker, -4), 0xC000, 2, false},
      {Record(kSpeaker, -4), 0x8000, 2, true},
      {Record(kSpeaker, -6, {Sample(5)}), 0, 1, true},
      {Record(kSpeaker, -6, {Sample(5)}), 0xC000, 2, false},
      {Record(kSpeaker, -7), 0xC000, 2, true},
      {Record(kSpeaker, -7), 0x8000, 2, false},
      {Negated(Record(kSpeaker, -7)), 0xC000, 1, true},
      {Record(kSpeaker, -8, {Integer(5)}), 0xC000, 1, false},
      {Record(kSpeaker, -8, {Integer(5)}), 0x4000, 1, true},
      {Record(kSpeaker, -8, {Integer(0)}), 0xC000, 1, true},
      {Record(kSpeaker, -8, {Integer(33)}), 0xC000, 1, true},
      {Record(kSpeaker, -9, {Integer(32)}), 0xC000, 1, true},
      {Record(kSpeaker, -9, {Integer(33)}), 0xC000, 1, false},
      {Negated(Record(kSpeaker, -9, {Integer(33)})), 0xC000, 1, true},
  };
  for (const Case& c : cases) {
    player::Globals().soundFlags = c.switches;
    // Gives the same answer to all four questions, so a row need not say which one its condition
    // asks.
    for (const char* state : {"IsSoundPlaying", "IsSoundPaused", "IsChannelPlaying", "IsChannelPaused"}) {
      sound.answers[state] = c.answer;
    }
    EXPECT_EQ(Holds(c.condition), c.holds) << c.condition.number << " " << c.switches << " " << c.answer;
    // The trigger form of these conditions has to agree with the plain one.
    EXPECT_EQ(Triggered(c.condition), c.holds) << c.condition.number;
  }
  // Channels outside the range ask nothing.
  sound.calls.clear();
  // The results do not matter here, just that no call was recorded for either channel.
  Holds(Record(kSpeaker, -8, {Integer(33)}));
  Holds(Record(kSpeaker, -9, {Integer(0)}));
  EXPECT_TRUE(sound.calls.empty());
}

TEST_F(SpeakerObject, SampleJustFinishedHoldsOnceAfterEachStop) {
  // The condition remembers in its second parameter that the sample was playing, so the record has
  // to stay in place between evaluations; one built afresh each time would forget it.
  std::byte* finished = Keep(Record(kSpeaker, -5, {Sample(5), WordParameter(3, 0)}));
  // A record of its own: were both forms to share one, the first evaluation after a stop would use
  // up the change before the second saw it.
  std::byte* notFinished = Keep(Negated(Record(kSpeaker, -5, {Sample(5), WordParameter(3, 0)})));
  // The steps follow one another. A 1 is remembered, the first 0 after it holds and clears the
  // memory, and the next 0 no longer holds. In the last pair the sample has stopped, but with
  // samples off it counts as playing; the stop is reported once they are on again.
  struct Step {
    std::int32_t playing;
    std::uint32_t switches;
    bool holds;
  } steps[] = {
      {0, 0xC000, false},  // never played
      {1, 0xC000, false}, {1, 0xC000, false}, {0, 0xC000, true}, {0, 0xC000, false},
      {1, 0xC000, false},
      // Samples off: the sample counts as playing, whatever is asked.
      {0, 0x4000, false}, {0, 0xC000, true},
  };
  for (const Step& s : steps) {
    player::Globals().soundFlags = s.switches;
    sound.answers["IsSoundPlaying"] = s.playing;
    EXPECT_EQ(Holds(finished), s.holds) << s.playing;
    EXPECT_EQ(Holds(notFinished), !s.holds) << s.playing;
  }
  // No second parameter to keep the state in: false either way, and the
  // record is not written past its end.
  sound.answers["IsSoundPlaying"] = 1;
  std::byte* bare = Keep(Record(kSpeaker, -5, {Sample(5)}));
  EXPECT_FALSE(Holds(bare));
  sound.answers["IsSoundPlaying"] = 0;
  EXPECT_FALSE(Holds(bare));
  // Negation does not turn this into true, unlike in the record above that can keep its state.
  EXPECT_FALSE(Holds(Negated(Record(kSpeaker, -5, {Sample(5)}))));
}

TEST_F(SpeakerObject, ExpressionsAskChannelsInRangeAndSoundsInTheBank) {
  // Every getter gets a different answer, so a value read from the wrong one would show.
  sound.answers = {{"GetMainVolume", 70}, {"GetMainPan", -20}, {"GetChannelVolume", 55}, {"GetChannelDuration", 9000},
                   {"GetSoundVolume", 44},  {"GetSoundDuration", 1234}};
  // The bank knows a single name, "boom", as sound 7.
  sound.soundNumbers[L"boom"] = 7;
  // Closes the argument list, evaluates it and insists on an integer; the two helpers below differ
  // just in the argument they put in front.
  auto of = [&](Tokens& tokens) {
    const RunValue value = Evaluate(tokens.Close(), -1);
    EXPECT_EQ(value.type, kRunValueInteger);
    return value.integer;
  };
  auto with = [&](std::int16_t number, std::int32_t argument) {
    Tokens tokens;
    tokens.System(kSpeaker, number).Integer(argument);
    return of(tokens);
  };
  auto named = [&](std::int16_t number, const wchar_t* name) {
    Tokens tokens;
    tokens.System(kSpeaker, number).String(name);
    return of(tokens);
  };
  EXPECT_EQ(IntegerExpression(kSpeaker, 0), 70);
  EXPECT_EQ(IntegerExpression(kSpeaker, 3), -20);
  EXPECT_EQ(sound.Last("GetMainPan")->flags, 1u);
  EXPECT_EQ(with(2, 2), 55);
  EXPECT_EQ(sound.Last("GetChannelVolume")->channel, 2);
  EXPECT_EQ(with(9, 32), 9000);
  // Cleared so that the empty list below proves the two channels out of range, 0 and 33, were
  // answered without a call.
  sound.calls.clear();
  EXPECT_EQ(with(2, 0), 0);
  EXPECT_EQ(with(9, 33), 0);
  EXPECT_TRUE(sound.calls.empty());
  EXPECT_EQ(named(1, L"boom"), 44);
  // The name is first looked up, and the number found, 7, is what the getter is asked about.
  EXPECT_EQ(sound.Last("GetSoundVolume")->sound, 7);
  EXPECT_EQ(sound.Last("GetSoundVolume")->flags, 1u);
  EXPECT_EQ(sound.Last("FindSoundW")->flags, 1u);
  EXPECT_EQ(named(8, L"boom"), 1234);
  // Not in the bank, or no string: 0, and no getter asked.
  sound.calls.clear();
  EXPECT_EQ(named(1, L"bang"), 0);
  // An integer where a name belongs is looked up as an empty string, which the bank does not have.
  EXPECT_EQ(with(1, 5), 0);
  EXPECT_EQ(sound.Names(), Names({"FindSoundW", "FindSoundW"}));
  EXPECT_EQ(sound.calls[1].text, L"");
}

}  // namespace
}  // namespace qvx::test
