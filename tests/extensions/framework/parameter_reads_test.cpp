// Every routine of every plug-in reads exactly the parameters its row
// declares, each with the kind its code asks for, and none past the last:
// the event engine hands a routine only what the row declares. Each row is
// run with parameters typed from its codes, on an object outside any
// engine and, for the kinds that join one by "Add to Lumbrix Engine", again
// inside one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "extensions/framework/lumbrix_plugins.h"
#include "framework/edit_data.h"
#include "material/material_rows.h"
#include "nodes/billboard/billboard_rows.h"
#include "nodes/camera/camera_rows.h"
#include "nodes/light/light_rows.h"
#include "nodes/movement/movement_rows.h"
#include "nodes/overlays/image_overlay_rows.h"
#include "nodes/overlays/text_overlay_rows.h"
#include "nodes/primitive/primitive_rows.h"
#include "nodes/sky/sky_rows.h"
#include "nodes/static_mesh/static_mesh_rows.h"
#include "nodes/text/text_rows.h"
#include "qvx/run_service_table.h"
#include "support/image_plugin_frame.h"
#include "support/row_shapes.h"

namespace qvx::test {
namespace {

template <const auto& Actions, const auto& Conditions, const auto& Expressions>
constexpr auto kShapes = PluginShapesOf(Actions, Conditions, Expressions);

struct PluginRows {
  const char* name;
  std::span<const RowShape> actions;
  std::span<const RowShape> conditions;
  std::span<const RowShape> expressions;
};

template <const auto& Shapes>
constexpr PluginRows RowsOf(const char* name) {
  return {name, Shapes.actions, Shapes.conditions, Shapes.expressions};
}

#define QVX_ROWS(name, space) \
  RowsOf<kShapes<space::kActions, space::kConditions, space::kExpressions>>(name)

const PluginRows kPluginRows[] = {
    QVX_ROWS("LumbrixMA", material),          QVX_ROWS("LumbrixPR", nodes::primitive),
    QVX_ROWS("LumbrixCA", nodes::camera),     QVX_ROWS("LumbrixST", nodes::static_mesh),
    QVX_ROWS("LumbrixMO", nodes::movement),   QVX_ROWS("LumbrixLI", nodes::light),
    QVX_ROWS("LumbrixBI", nodes::billboard),  QVX_ROWS("LumbrixTX", nodes::text),
    QVX_ROWS("LumbrixSK", nodes::sky),        QVX_ROWS("LumbrixIM", nodes::image_overlay),
    QVX_ROWS("Lumbrix2T", nodes::text_overlay),
};

#undef QVX_ROWS

std::ostream& operator<<(std::ostream& out, const PluginRows& rows) { return out << rows.name; }

// Actions that do nothing, and read nothing, without a live engine: the
// turns about an axis of the mesh nodes and the sky, and the mesh edits.
bool ReadsNoneOutsideAnEngine(const char* plugin, const RowShape& action) {
  const bool mesh = std::strcmp(plugin, "LumbrixPR") == 0 || std::strcmp(plugin, "LumbrixST") == 0;
  const bool sky = std::strcmp(plugin, "LumbrixSK") == 0;
  for (const char* text : {"Set World Rotation to %0, %1, %2 by %3", "Set Local Rotation to %0, %1, %2 by %3"}) {
    if ((mesh || sky) && std::strcmp(action.text, text) == 0) return true;
  }
  for (const char* text :
       {"Set Mesh(%0),VertX(%1) to %2", "Set Mesh(%0),VertY(%1) to %2", "Set Mesh(%0),VertZ(%1) to %2",
        "Set Mesh(%0),Vert(%1) to %2, %3, %4", "Create Vert In Mesh(%0) @ %1,%2,%3",
        "Create Face In Mesh(%0) From Verts %1,%2,%3", "Delete Vertex(%0) from Mesh(%1)",
        "Delete Face In Mesh(%0) From Verts %1,%2,%3", "Delete Face In Mesh(%0) From Face ID %1",
        "Set Origin of Mesh(%0) to %1, %2, %3"}) {
    if (mesh && std::strcmp(action.text, text) == 0) return true;
  }
  return false;
}

bool IsReadAsEvaluated(std::int16_t code) { return code == 1 || code == 40 || code == 45 || code == 63; }

class ParameterReads : public ::testing::TestWithParam<PluginRows> {
 protected:
  void SetUp() override { ASSERT_TRUE(frame_.loaded()) << GetParam().name; }

  const LumbrixPlugin& Plugin() const {
    for (const LumbrixPlugin& plugin : kLumbrixPlugins) {
      if (std::strcmp(plugin.name, GetParam().name) == 0) return plugin;
    }
    ADD_FAILURE() << GetParam().name;
    return kLumbrixPlugins[0];
  }

  ObjectHeader* NewObject() {
    const LumbrixPlugin& plugin = Plugin();
    std::vector<std::byte> edit(plugin.editDataSize);
    extension::WriteEditField<std::uint32_t>(edit.data(), extension::kEditDataSizeOffset, plugin.editDataSize);
    extension::WriteEditField<std::uint32_t>(edit.data(), extension::kEditDataVersionOffset, plugin.editVersion);
    return frame_.Create(edit);
  }

  // A new object for each row; in the engine when `inEngine`, the kind
  // joining it by its row `add`.
  ObjectHeader* NewObjectFor(bool inEngine, const RowShape* add) {
    ObjectHeader* object = NewObject();
    EXPECT_NE(object, nullptr);
    if (object != nullptr && inEngine) frame_.Act(add->number, object, {engine_.object()});
    return object;
  }

  // Parameters typed from the row's codes: the engine for an object (another
  // object outside an engine), 0 for a number, the empty text; and in `read`
  // the codes of those the routine reads. Comparisons (23) and colours (24)
  // are the runtime's and are never read, nor are the parameters of the
  // entries that do nothing.
  std::vector<Value> ParametersOf(const RowShape& row, bool conditions, bool inEngine,
                                  std::vector<std::int16_t>& read) {
    std::vector<Value> values;
    for (std::size_t p = 0; p < row.parameters; ++p) {
      const std::int16_t code = row.codes[p];
      if (code == 23 || code == 24) continue;
      read.push_back(code);
      if (code == 1) {
        values.emplace_back(inEngine ? engine_.object() : other_);
      } else if (code == 22) {
        values.emplace_back(0);
      } else {
        values.emplace_back("");
      }
    }
    if (row.emptyRoutine) read.clear();
    if (!inEngine && !conditions && ReadsNoneOutsideAnEngine(GetParam().name, row)) read.clear();
    return values;
  }

  void RunEveryRow(bool inEngine, const RowShape* add) {
    FakeRuntime& runtime = frame_.runtime();
    const char* engineState = inEngine ? " in an engine" : " outside an engine";
    const auto runRoutines = [&](std::span<const RowShape> rows, bool conditions) {
      for (const RowShape& row : rows) {
        ObjectHeader* object = NewObjectFor(inEngine, add);
        if (object == nullptr) return;
        std::vector<std::int16_t> read;
        const std::vector<Value> values = ParametersOf(row, conditions, inEngine, read);
        const std::string where =
            std::string(conditions ? "condition " : "action ") + std::to_string(row.number) + " " + row.text + engineState;
        const int overreads = runtime.overreads;
        if (conditions) {
          frame_.Test(row.number, object, values);
        } else {
          frame_.Act(row.number, object, values);
        }
        EXPECT_EQ(runtime.overreads, overreads) << where;
        EXPECT_EQ(runtime.parameterKinds.size(), read.size()) << where;
        for (std::size_t p = 0; p < std::min(read.size(), runtime.parameterKinds.size()); ++p) {
          const Word kind = runtime.parameterKinds[p];
          if (IsReadAsEvaluated(read[p])) {
            EXPECT_EQ(kind, kParameterAsEvaluated) << where << ", parameter " << p;
          } else {
            EXPECT_TRUE(kind == kParameterInteger || kind == kParameterFloat) << where << ", parameter " << p;
          }
        }
        frame_.runtime().Destroy(object);
        runtime.EndCycle();
      }
    };
    runRoutines(GetParam().actions, false);
    runRoutines(GetParam().conditions, true);
    for (const RowShape& row : GetParam().expressions) {
      ObjectHeader* object = NewObjectFor(inEngine, add);
      if (object == nullptr) return;
      std::vector<Value> arguments;
      for (std::size_t p = 0; p < row.parameters; ++p) {
        if (row.codes[p] == 3) {
          arguments.emplace_back("");
        } else {
          arguments.emplace_back(0);
        }
      }
      const std::size_t expected = row.parameters;
      const std::string where = "expression " + std::to_string(row.number) + " " + row.text + engineState;
      const int overreads = runtime.overreads;
      frame_.Evaluate(row.number, object, arguments);
      EXPECT_EQ(runtime.overreads, overreads) << where;
      EXPECT_EQ(runtime.argumentsRead, expected) << where;
      EXPECT_EQ(runtime.argumentTypes.size(), expected) << where;
      for (std::size_t p = 0; p < std::min(expected, runtime.argumentTypes.size()); ++p) {
        const Word type = runtime.argumentTypes[p];
        if (row.codes[p] == 3) {
          EXPECT_EQ(type, kParameterText) << where << ", argument " << p;
        } else {
          EXPECT_TRUE(type == kParameterInteger || type == kParameterFloat) << where << ", argument " << p;
        }
      }
      frame_.runtime().Destroy(object);
      runtime.EndCycle();
    }
  }

  ImagePluginFrame frame_{GetParam().name};
  FakeEngine& engine_ = frame_.AddEngine();
  ObjectHeader* other_ = frame_.runtime().AddObject(sizeof(EngineRunData), 0x4F544852);
};

TEST_P(ParameterReads, EveryRowReadsExactlyItsParameters) {
  RunEveryRow(false, nullptr);
  for (const RowShape& row : GetParam().actions) {
    if (std::strncmp(row.text, "Add to Lumbrix Engine (%0)", 26) == 0) RunEveryRow(true, &row);
  }
}

INSTANTIATE_TEST_SUITE_P(Eleven, ParameterReads, ::testing::ValuesIn(kPluginRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvx::test
