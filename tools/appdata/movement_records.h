// The bodies of the built-in movement records (from byte 12, after the
// header that EncodeMovements writes), as the authoring tool stores them;
// and paths, whose nodes are computed from the points they go through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"

namespace qvx::tools {

// Type 1: the limits, as x and y offsets from the place the object starts.
struct MouseBodySpec {
  std::int16_t left = 0;
  std::int16_t right = 0;
  std::int16_t top = 0;
  std::int16_t bottom = 0;
};
std::vector<std::uint8_t> EncodeMouseBody(const MouseBodySpec& spec);

// Type 3.
struct EightDirectionBodySpec {
  std::uint16_t maximumSpeed = 50;
  std::uint16_t acceleration = 50;
  std::uint16_t deceleration = 50;
  std::uint16_t word18 = 0;
  std::uint32_t allowedDirections = 0x11111111;  // the eight directions
};
std::vector<std::uint8_t> EncodeEightDirectionBody(const EightDirectionBodySpec& spec);

// Type 2; directions 0 to 3: 4, 8, 16 or 32 directions.
struct RaceCarBodySpec {
  std::uint16_t maximumSpeed = 50;
  std::uint16_t acceleration = 50;
  std::uint16_t deceleration = 50;
  std::uint16_t rotationSpeed = 50;
  std::uint16_t word20 = 0;
  std::uint16_t directions = 3;
  std::uint16_t reverseAllowed = 0;
};
std::vector<std::uint8_t> EncodeRaceCarBody(const RaceCarBodySpec& spec);

// Type 4; angle setting 0 to 2: 8, 16 or 32 directions.
struct BallBodySpec {
  std::uint16_t speed = 50;
  std::uint16_t randomizer = 0;
  std::uint16_t angleSetting = 2;
  std::uint16_t security = 0;
  std::uint16_t deceleration = 0;
};
std::vector<std::uint8_t> EncodeBallBody(const BallBodySpec& spec);

// Type 9; jump control 0 none, 1 up with left or right, 2 fire 1, 3 fire 2.
struct PlatformBodySpec {
  std::uint16_t maximumSpeed = 50;
  std::uint16_t acceleration = 50;
  std::uint16_t deceleration = 50;
  std::uint16_t jumpControl = 1;
  std::uint16_t gravity = 20;
  std::uint16_t jumpStrength = 40;
};
std::vector<std::uint8_t> EncodePlatformBody(const PlatformBodySpec& spec);

// Type 5. Each node is the segment from the previous point (the object's
// starting place for the first) to its own, relative to the starting
// place, travelled at its speed after its pause (20 ms units).
struct PathNodeSpec {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t speed = 8;
  std::uint16_t pause = 0;
  std::wstring name;  // cut to what fits the node's size byte
};
struct PathSpec {
  std::vector<PathNodeSpec> nodes;
  std::uint16_t minimumSpeed = 0;
  std::uint16_t maximumSpeed = 100;
  bool loop = false;
  bool reposition = false;
  bool reverse = false;
};
std::vector<std::uint8_t> EncodePathBody(StringWidth width, const PathSpec& spec);

// What a node stores of the segment (dx, dy): its length in pixels
// (rounded), its direction (0 to 31, rounded) and its unit steps x 16384.
struct SegmentMeasures {
  std::int16_t length;
  std::uint8_t direction;
  std::int16_t xStep;
  std::int16_t yStep;
};
SegmentMeasures MeasureSegment(std::int32_t dx, std::int32_t dy);

}  // namespace qvx::tools
