// The speaker's tables (kind -2): one condition table serves both forms.
#include "events/dispatch/routine_tables.h"
#include "events/system/speaker_object.h"

namespace qvx::player {

// A routine entered under several numbers reads the number again from the record to choose what it
// does. An entry moved to a number its routine has no case for would do nothing in
// ActionControlChannel, yet set the pan in ActionSetMainValue, so the table and the cases have to
// change together.
const ActionTable<34> SpeakerActionRoutines = RoutinesByNumber<EngineAction, 34>(
    0, {{0, ActionPlaySample},           {1, ActionControlSamples},  {2, ActionPlayMusic},
        {3, ActionControlSamples},       {4, ActionPlaySample},      {5, ActionPlayMusic},
        {6, ActionControlSamples},       {7, ActionControlSamples},  {8, ActionControlSamples},
        {9, ActionControlSamples},       {10, ActionControlSamples}, {11, ActionPlaySampleOnChannel},
        {12, ActionPlaySampleOnChannel}, {13, ActionControlChannel}, {14, ActionControlChannel},
        {15, ActionControlChannel},      {16, ActionControlChannel}, {17, ActionControlChannel},
        {18, ActionControlChannel},      {19, ActionSetSoundValue},  {20, ActionSetMainValue},
        {21, ActionSetSoundValue},       {22, ActionSetMainValue},   {23, ActionSetSoundValue},
        {24, ActionControlSamples},      {25, ActionControlSamples}, {26, ActionPlayByName},
        {27, ActionPlayByName},          {28, ActionPlayByName},     {29, ActionPlayByName},
        {30, ActionControlChannel},      {31, ActionControlChannel}, {32, ActionControlChannel},
        {33, ActionSetSoundValue}});
// The routines take the trigger word and ignore it, so they are entered directly, without an
// adapter, and apply the negation themselves.
const TriggerConditionTable<9> SpeakerConditionRoutines = RoutinesByCondition<EngineTriggerCondition, 9>(
    -1, {{-1, SampleNotPlaying},
         {-2, MusicNotPlaying},
         {-3, NoSamplePlaying},
         {-4, NoMusicPlaying},
         {-5, SampleJustFinished},
         {-6, SampleIsPaused},
         {-7, MusicIsPaused},
         {-8, ChannelNotPlaying},
         {-9, ChannelIsPaused}});
// From 4 on, even numbers take a sound's name and odd ones a channel, in the order pan, position,
// duration, frequency. Volume stands apart at 1 and 2, and the main output at 0 and 3.
const ExpressionTable<12> SpeakerExpressionRoutines = RoutinesByNumber<EngineExpression, 12>(
    0, {{0, MainVolumeExpression},
        {1, NamedSoundExpression},
        {2, ChannelValueExpression},
        {3, MainPanExpression},
        {4, NamedSoundExpression},
        {5, ChannelValueExpression},
        {6, NamedSoundExpression},
        {7, ChannelValueExpression},
        {8, NamedSoundExpression},
        {9, ChannelValueExpression},
        {10, NamedSoundExpression},
        {11, ChannelValueExpression}});

}  // namespace qvx::player
