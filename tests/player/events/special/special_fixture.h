// What the special object's tests share: the system objects' fixture with
// an application whose global tables the routines read and write, and
// calls of the expression functions with their arguments.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "events/expressions/temporary_strings.h"
#include "player/events/system/system_fixture.h"
#include "qvx/application_record.h"
#include "runner/state/global_values.h"
#include "runner/state/run_state.h"

namespace qvx::test {


// An argument of an expression function.
using Argument = std::variant<std::int32_t, double, std::wstring>;

class SpecialFixture : public SystemFixture {
 protected:
  SpecialFixture() { header.application = &application; }
  ~SpecialFixture() override {
    header.application = nullptr;
    player::FreeRunStateTables(application, false);
  }

  // Special expression n applied to its arguments, alone in a stream.
  RunValue Call(std::int16_t number, const std::vector<Argument>& arguments) {
    tools::Tokens tokens;
    tokens.System(kSpecial, number);
    bool first = true;
    for (const Argument& argument : arguments) {
      if (!first) tokens.Separator();
      first = false;
      if (const auto* integer = std::get_if<std::int32_t>(&argument)) {
        // A negative constant as the unary minus and its magnitude, as the
        // authoring tool writes it.
        if (*integer < 0 && *integer != INT32_MIN) {
          tokens.UnaryMinus().Integer(-*integer);
        } else {
          tokens.Integer(*integer);
        }
      } else if (const auto* real = std::get_if<double>(&argument)) {
        if (*real < 0) {
          tokens.UnaryMinus().Double(-*real);
        } else {
          tokens.Double(*real);
        }
      } else {
        tokens.String(std::get<std::wstring>(argument));
      }
    }
    tokens.Close();
    return Evaluate(tokens, player::kNoObjectList);
  }
  std::wstring TextOf(const RunValue& value) {
    EXPECT_EQ(value.type, kRunValueText);
    return value.type == kRunValueText && value.text ? value.text : L"<not a text>";
  }

  const RunValue& Global(std::int32_t i) { return player::GetGlobalValue(&application, i); }
  void SetGlobal(std::int32_t i, const RunValue& value) { player::SetGlobalValue(&application, i, value); }

  ApplicationRecord application{};
};

}  // namespace qvx::test
