// Whether an object may stand at a position (the play-area sides and the
// backdrop obstacles its events stop it at, and the objects it stops or
// bounces against), and the bisection for the last free position on a
// segment.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::player {

// Conditions whose events the movements answer (the high word of the
// event code): entering and leaving the play area, touching a backdrop
// obstacle, and touching another object.
inline constexpr std::int16_t kEnteredPlayArea = -11;
inline constexpr std::int16_t kLeftPlayArea = -12;
inline constexpr std::int16_t kTouchedBackdrop = -13;
inline constexpr std::int16_t kTouchedObject = -14;

// The obstacle types the backdrop test is asked about: any obstacle, and
// obstacles proper.
inline constexpr std::int32_t kAnyObstacle = 0;
inline constexpr std::int32_t kObstaclesOnly = 1;

// The condition of the event being handled.
std::int16_t ConditionOfEvent(const ObjectHeader* object);

// Frame coordinates. bottomRows (0 all) and obstacleType go to the
// backdrop test; with `ignoreOwnDefinition` the object's own definition's
// instances never block it. True when free.
bool TestPositionFree(ObjectHeader* object, std::int32_t x, std::int32_t y, std::int32_t bottomRows,
                      std::int32_t obstacleType, bool ignoreOwnDefinition);
// The same with all rows and obstacle type 1, as the back-offs test.
bool TestPositionFreeForBackOff(ObjectHeader* object, std::int32_t x, std::int32_t y, bool ignoreOwnDefinition);

// The free position nearest (x0, y0) on the segment to (x1, y1), by
// halving; coordinates relative to the display origin; the object is not
// moved. True when one was found; otherwise (x, y) is the last middle.
bool FindLastFreePosition(ObjectHeader* object, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                          std::int32_t bottomRows, std::int32_t obstacleType, std::int32_t& x, std::int32_t& y);
bool FindLastFreePositionForBackOff(ObjectHeader* object, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                    std::int32_t y1, bool ignoreOwnDefinition, std::int32_t& x, std::int32_t& y);

// Service slots 37 and 35, in frame coordinates.
Word QVX_CDECL TestPositionFreeService(ObjectHeader* object, std::int32_t x, std::int32_t y, std::int32_t bottomRows,
                                       std::int32_t obstacleType, Bool32 ignoreOwnDefinition);
Word QVX_CDECL FindFreePositionOnSegment(ObjectHeader* object, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                         std::int32_t y1, std::int32_t bottomRows, std::int32_t obstacleType,
                                         std::int32_t* x, std::int32_t* y);

}  // namespace qvx::player
