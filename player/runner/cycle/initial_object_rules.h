// What decides whether a frame instance makes an object as a run starts or
// as a fade-in ends, shared by the two.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"
#include "runner/frames/frame_record.h"

namespace qvx::player {

// Object flags: "no object at start" and "made while a fade-in plays".
inline constexpr std::uint32_t kObjectNotAtStart = 0x20000;
inline constexpr std::uint32_t kObjectDuringTransition = 0x08;

// Creation flags of the objects a frame starts with.
inline constexpr std::uint16_t kCreateAtStart = 8;
inline constexpr std::uint16_t kCreateText = 4;

// The instance's definition's property block, or null.
const std::uint8_t* PropertiesOf(ApplicationRecord& application, const FrameInstance& instance);

std::uint16_t SecondFlags(const std::uint8_t* properties);
std::uint32_t ObjectFlags(const std::uint8_t* properties);

// An extension whose definition's second name string is set is asked for
// its routines again after each of its objects made at start, with that
// string current.
void RefreshExtensionInfos(ApplicationRecord& application, std::int16_t kind);

// Held back during a fade-in: extension objects that do not ask to exist
// while the transition plays.
bool HeldBackByFadeIn(std::int16_t kind, const std::uint8_t* properties);

}  // namespace qvx::player
