#include "nodes/movement/waypoints.h"

#include <cstdlib>

namespace qvx::nodes::movement {

namespace {

// As the C library's atof reads a number: up to the first character that
// cannot continue it, so a "," or "|" ends it as a terminator would.
float NumberAt(const char* text) { return static_cast<float>(std::strtod(text, nullptr)); }

}  // namespace

void ParseWaypoints(const char* text, std::vector<Vector3>& points) {
  if (text == nullptr) return;
  int count = 0;
  float numbers[2] = {};
  const char* number = text;
  for (const char* c = text;; ++c) {
    if (*c == ',' && count < 2) {
      numbers[count++] = NumberAt(number);
      number = c + 1;
    } else if (*c == '|' || *c == '\0') {
      if (count == 2) points.push_back({numbers[0], numbers[1], NumberAt(number)});
      if (*c == '\0') return;
      count = 0;
      number = c + 1;
    }
  }
}

}  // namespace qvx::nodes::movement
