// Rotation through handles: the angle is reduced to [0, 360), quarter turns
// go to Rotate90 with the direction flag, a half turn is a copy mirrored both
// ways, any other angle goes to Rotate; the RotateBy helpers make the
// destination first, also when it is the source's own handle.
#include <algorithm>

#include "library/surfaces/handle/handle_fixture.h"

namespace qvx::test {
namespace {

class Rotation : public HandlePair {};

struct Expected {
  std::string operation;  // on `own`: Rotate90, Rotate, or Blit (the half turn)
  double argument;        // direction flag, or the angle given to Rotate
};

Expected Dispatch(double reduced) {
  if (reduced == 90) return {"Rotate90", 0};
  if (reduced == 270) return {"Rotate90", 1};
  if (reduced == 180) return {"Blit", 0};
  return {"Rotate", reduced};
}

void CheckDispatch(const CallLog& log, const RecordingSurface* own, const RecordingSurface* other,
                   const Expected& expected) {
  const RecordedCall call = LastCallOf(log, own);
  ASSERT_EQ(call.operation, expected.operation);
  if (expected.operation == "Rotate90") {
    EXPECT_EQ(call.arguments, (std::vector<double>{AsNumber(other), expected.argument}));
  } else if (expected.operation == "Rotate") {
    EXPECT_EQ(call.arguments, (std::vector<double>{AsNumber(other), expected.argument, 1, 0xABCDEF, 1}));
  } else {
    // The copy, then both mirrors over the whole destination.
    EXPECT_EQ(call.arguments, (std::vector<double>{AsNumber(other), -3, -5, -10, -20, 40, 30, 0, 0, 0, 2}));
    std::vector<std::string> mirrors;
    for (const RecordedCall& c : log) {
      if (c.receiver == other) {
        mirrors.push_back(c.operation);
        EXPECT_EQ(c.arguments, (std::vector<double>{-3, -5, 50, 60}));
      }
    }
    EXPECT_EQ(mirrors, (std::vector<std::string>{"ReverseX", "ReverseY"}));
  }
}

TEST_F(Rotation, WholeDegreesAreReducedAndDispatched) {
  const std::pair<std::int32_t, double> angles[] = {
      {90, 90},   {-270, 90},  {450, 90}, {270, 270}, {-90, 270}, {180, 180}, {-180, 180}, {540, 180},
      {45, 45},   {405, 45},   {-45, 315}, {0, 0},    {360, 0},   {-360, 0},  {750, 30},
  };
  for (const auto& [angle, reduced] : angles) {
    SCOPED_TRACE(angle);
    log.clear();
    EXPECT_EQ(self.RotateQuarter(dest, angle, 1, 0xABCDEF, 1), own->result);
    CheckDispatch(log, own, other, Dispatch(reduced));
  }
}

TEST_F(Rotation, FractionalDegreesAreReducedByTheFloatingRemainder) {
  const std::pair<double, double> angles[] = {
      {90.0, 90}, {-90.0, 270}, {450.0, 90}, {-180.0, 180}, {30.5, 30.5}, {-30.5, 329.5}, {720.25, 0.25},
  };
  for (const auto& [angle, reduced] : angles) {
    SCOPED_TRACE(angle);
    log.clear();
    self.Rotate(dest, angle, 1, 0xABCDEF, 1);
    CheckDispatch(log, own, other, Dispatch(reduced));
  }
}

TEST_F(Rotation, RotatedSizeSwapsForQuarterTurns) {
  const std::pair<float, bool> angles[] = {{90, true}, {-90, true}, {270, true}, {450, true},
                                           {180, false}, {0, false}, {-180, false}};
  for (const auto& [angle, swapped] : angles) {
    std::int32_t w = 40, h = 30;
    self.GetRotatedSize(&w, &h, angle);
    EXPECT_EQ(w, swapped ? 30 : 40) << angle;
    EXPECT_EQ(h, swapped ? 40 : 30) << angle;
  }
}

TEST_F(Rotation, RotatingIntoItsOwnHandleKeepsTheImageUntilTheNewOneExists) {
  RotateByIntArguments arguments{&self, -90, 1, 0x11};
  self.lastError = 3;
  EXPECT_EQ(self.RotateByInt(&arguments), own->result);
  RecordingSurface* rotated = own->lastCreated;
  ASSERT_NE(rotated, nullptr);
  std::vector<std::string> sequence;
  for (const RecordedCall& call : log) {
    if (call.receiver == own) sequence.push_back(call.operation);
  }
  EXPECT_EQ(sequence, (std::vector<std::string>{"CreateSimilar", "Rotate90", "Release"}));
  EXPECT_EQ(log.front().arguments, (std::vector<double>{30, 40}));  // swapped size
  EXPECT_EQ(LastCallOf(log, own).operation, "Release");
  EXPECT_EQ(self.implementation, rotated);
  EXPECT_EQ(self.GetLastError(), 0u);
}

TEST_F(Rotation, HalfTurnIntoAnotherHandleMakesItAtTheSameSize) {
  RotateByDoubleArguments arguments{&dest, 180.0, 0, 0x22};
  self.RotateByDouble(&arguments);
  RecordingSurface* rotated = own->lastCreated;
  ASSERT_NE(rotated, nullptr);
  EXPECT_EQ(dest.implementation, rotated);
  EXPECT_EQ(log.front().arguments, (std::vector<double>{40, 30}));
  // Copied at the destination's origin, which the new surface takes over.
  const RecordedCall blit = LastCallOf(log, own);
  EXPECT_EQ(blit.arguments, (std::vector<double>{AsNumber(rotated), -3, -5, -10, -20, 40, 30, 0, 0, 0, 2}));
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [&](const RecordedCall& c) { return c.receiver == other && c.operation == "Release"; }),
            1);
}

}  // namespace
}  // namespace qvx::test
