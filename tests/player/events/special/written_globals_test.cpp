// A written application's global values and strings changed by its own
// events over four game cycles, from its wide and its 8-bit form: a
// counter of cycles by a fast form, a string made of expression
// functions, a fast comparison gating a general addition, and a string
// comparison gating a value set from an expression that reads a value
// by its index from 1.
#include <gtest/gtest.h>

#include <string>

#include "appdata/application_builder.h"
#include "appdata/event_chunks.h"
#include "library/services/temp_file.h"
#include "player/objects/written_definitions.h"
#include "player/program_environment.h"
#include "runner/state/global_values.h"
#include "shell/application_run.h"

namespace qvx::player {
namespace {

using tools::ComparisonParameter;
using tools::ExpressionParameter;
using tools::GroupSpec;
using tools::Record;
using tools::RecordSpec;
using tools::Tokens;
using tools::WordParameter;

constexpr std::int16_t kSpecial = -1;

RecordSpec EveryCycle(RecordSpec condition) {
  condition.flags = kConditionEveryCycle;
  return condition;
}

tools::ApplicationSpec Application(tools::StringWidth width) {
  tools::ApplicationSpec spec = test::SmallApplication();
  spec.width = width;
  spec.globalValues = std::vector<tools::GlobalValue>{0, 31};
  tools::FrameSpec frame = test::SmallFrame();
  tools::EventsHeaderSpec events;
  // upper("ab") + hex(value 2), and value 1 (counted from 1) * 10.
  Tokens text;
  text.System(kSpecial, 52).String(L"ab").Close().Operator(kOperatorAdd);
  text.System(kSpecial, 16).System(kSpecial, 2).Integer(2).Close().Close();
  Tokens tenfold;
  tenfold.System(kSpecial, 2).Integer(1).Close().Operator(kOperatorMultiply).Integer(10);
  events.groups = {
      GroupSpec{0,
                {EveryCycle(Record(kSpecial, -1))},
                {Record(kSpecial, 31, {WordParameter(5, 0), ExpressionParameter(22, Tokens().Integer(1))}),
                 Record(kSpecial, 19, {WordParameter(5, 0), ExpressionParameter(45, text)})}},
      GroupSpec{0,
                {EveryCycle(Record(kSpecial, -33, {WordParameter(5, 0), ExpressionParameter(22, Tokens().Integer(2))}))},
                {Record(kSpecial, 5, {ExpressionParameter(52, Tokens().Integer(3)),
                                      ExpressionParameter(22, Tokens().Double(0.5))})}},
      GroupSpec{0,
                {EveryCycle(Record(kSpecial, -20, {WordParameter(5, 0), ComparisonParameter(46, 0, Tokens(L"\"AB0x1F\""))}))},
                {Record(kSpecial, 3, {ExpressionParameter(52, Tokens().Integer(4)), ExpressionParameter(22, tenfold)})}},
  };
  frame.events = events;
  spec.frames = {frame};
  return spec;
}

class WrittenGlobals : public test::ProgramEnvironment {
 protected:
  WrittenGlobals() { platform.stepPerRead = 5; }

  struct Tables {
    RunValue values[4];
    std::wstring string;
  };
  // The tables after four game cycles (the first step enters the frame
  // and runs its first cycle).
  Tables Run(tools::StringWidth width) {
    Tables tables{};
    const test::TempFile file(tools::WriteApplication(Application(width)).bytes());
    ApplicationRecord* application = test::OpenAsTheProgram(file.path());
    EXPECT_NE(application, nullptr);
    if (!application) return tables;
    EXPECT_EQ(BeginApplicationRun(*application), 1);
    for (int step = 0; step < 4; ++step) EXPECT_EQ(StepApplication(*application, false), 1);
    for (std::int32_t i = 0; i < 4; ++i) tables.values[i] = GetGlobalValue(application, i);
    tables.string = GetGlobalString(application, 0);
    EndApplicationRun(*application);
    CloseApplication(application);
    return tables;
  }
};

TEST_F(WrittenGlobals, FourCyclesChangeTheTablesAlikeInBothWidths) {
  for (const tools::StringWidth width : {tools::StringWidth::Wide, tools::StringWidth::Narrow}) {
    const Tables tables = Run(width);
    const char* form = width == tools::StringWidth::Wide ? "wide" : "8-bit";
    EXPECT_EQ(tables.values[0].type, kRunValueInteger) << form;
    EXPECT_EQ(tables.values[0].integer, 4) << form << ": one per cycle";
    EXPECT_EQ(tables.values[1].integer, 31) << form;
    // Added to in cycles 3 and 4, when value 0 had passed 2.
    EXPECT_EQ(tables.values[2].type, kRunValueDouble) << form;
    EXPECT_EQ(tables.values[2].real, 1.0) << form;
    // Set in every cycle once the string was made, after value 0 rose.
    EXPECT_EQ(tables.values[3].type, kRunValueInteger) << form;
    EXPECT_EQ(tables.values[3].integer, 40) << form;
    EXPECT_EQ(tables.string, L"AB0x1F") << form;
  }
}

}  // namespace
}  // namespace qvx::player
