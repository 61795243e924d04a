/*
 * Encodes the bodies of the built-in movements. Five of them are plain runs of 16-bit words, one
 * with a 32-bit mask behind. A path takes more work: its points become a chain of segments, each
 * measured by MeasureSegment and stored with a name cut by NodeName. The chain depends on the
 * order of the nodes, since each one is stored relative to the one before.
 */
#include "appdata/movement_records.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qvx::tools {

namespace {

// Bytes of a node before its name: four single bytes and six words. Keep it in step with what
// EncodePathBody appends.
constexpr std::size_t kNodeHead = 16;
// A node's size is stored in one byte.
constexpr std::size_t kLargestNode = 255;

// Every argument becomes one word, in the order given. Negative limits keep their two's complement
// bits: -5 is stored as 0xFFFB.
template <typename... Words>
std::vector<std::uint8_t> Words16(Words... words) {
  std::vector<std::uint8_t> body;
  (AppendValue(body, static_cast<std::uint16_t>(words)), ...);
  return body;
}

// The name in the data's width with its terminator, cut to fit a node.
std::vector<std::uint8_t> NodeName(StringWidth width, const std::wstring& name) {
  const std::size_t unit = width == StringWidth::Wide ? 2 : 1;
  const std::size_t room = kLargestNode - kNodeHead;
  // One unit is kept back for the terminator. Of the 239 bytes of room, wide text uses up to 118
  // units plus terminator, 238 bytes; 8-bit text up to 238 plus 1.
  std::vector<std::uint8_t> bytes = EncodeString(width, std::wstring_view(name).substr(0, room / unit - 1));
  if (bytes.size() > room) {
    // 8-bit text of several bytes a character.
    bytes.resize(room);
    // The cut took the terminator away, so the last byte kept becomes the new one.
    bytes.back() = 0;
  }
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeMouseBody(const MouseBodySpec& spec) {
  return Words16(spec.left, spec.right, spec.top, spec.bottom);
}

std::vector<std::uint8_t> EncodeEightDirectionBody(const EightDirectionBodySpec& spec) {
  std::vector<std::uint8_t> body = Words16(spec.maximumSpeed, spec.acceleration, spec.deceleration, spec.word18);
  AppendValue(body, spec.allowedDirections);
  return body;
}

std::vector<std::uint8_t> EncodeRaceCarBody(const RaceCarBodySpec& spec) {
  return Words16(spec.maximumSpeed, spec.acceleration, spec.deceleration, spec.rotationSpeed, spec.word20,
                 spec.directions, spec.reverseAllowed);
}

std::vector<std::uint8_t> EncodeBallBody(const BallBodySpec& spec) {
  return Words16(spec.speed, spec.randomizer, spec.angleSetting, spec.security, spec.deceleration);
}

std::vector<std::uint8_t> EncodePlatformBody(const PlatformBodySpec& spec) {
  return Words16(spec.maximumSpeed, spec.acceleration, spec.deceleration, spec.jumpControl, spec.gravity,
                 spec.jumpStrength);
}

SegmentMeasures MeasureSegment(std::int32_t dx, std::int32_t dy) {
  const double length = std::hypot(dx, dy);
  SegmentMeasures measures{};
  measures.length = static_cast<std::int16_t>(std::lround(length));
  // 32 directions counter-clockwise from the right, screen y down.
  const double turns = std::atan2(-static_cast<double>(dy), dx) / (2 * std::numbers::pi);
  // The mask wraps negative turns into 0 to 31, and a full 32 back to 0. For (3, 4), down and to
  // the right, the rounded value is -5, which gives 27.
  measures.direction = static_cast<std::uint8_t>(std::lround(turns * 32) & 31);
  // A segment of no length keeps zero steps, which avoids dividing by zero. For (3, 4) the length
  // is 5 and the steps are 9830 and 13107, cut towards zero.
  if (length > 0) {
    measures.xStep = static_cast<std::int16_t>(std::trunc(dx * 16384.0 / length));
    measures.yStep = static_cast<std::int16_t>(std::trunc(dy * 16384.0 / length));
  }
  return measures;
}

std::vector<std::uint8_t> EncodePathBody(StringWidth width, const PathSpec& spec) {
  std::vector<std::uint8_t> body;
  AppendValue(body, static_cast<std::uint16_t>(spec.nodes.size()));
  AppendValue(body, spec.minimumSpeed);
  AppendValue(body, spec.maximumSpeed);
  body.push_back(spec.loop ? 1 : 0);
  body.push_back(spec.reposition ? 1 : 0);
  body.push_back(spec.reverse ? 1 : 0);
  // Pads the path's head to 10 bytes.
  body.push_back(0);
  std::int32_t fromX = 0;
  std::int32_t fromY = 0;
  // Each node holds the size of the one before and its own, so the chain can be walked both ways;
  // the first has 0 for the former.
  std::uint8_t previousSize = 0;
  for (const PathNodeSpec& node : spec.nodes) {
    const std::vector<std::uint8_t> name = NodeName(width, node.name);
    const auto size = static_cast<std::uint8_t>(kNodeHead + name.size());
    // Points are relative to the starting place, segments to the previous point: (10, 0) then (10,
    // 20) are stored as (10, 0) and (0, 20).
    const std::int32_t dx = node.x - fromX;
    const std::int32_t dy = node.y - fromY;
    const SegmentMeasures measures = MeasureSegment(dx, dy);
    body.push_back(previousSize);
    body.push_back(size);
    body.push_back(node.speed);
    body.push_back(measures.direction);
    AppendValue(body, static_cast<std::int16_t>(dx));
    AppendValue(body, static_cast<std::int16_t>(dy));
    AppendValue(body, measures.xStep);
    AppendValue(body, measures.yStep);
    AppendValue(body, measures.length);
    AppendValue(body, node.pause);
    body.insert(body.end(), name.begin(), name.end());
    previousSize = size;
    fromX = node.x;
    fromY = node.y;
  }
  return body;
}

}  // namespace qvx::tools
