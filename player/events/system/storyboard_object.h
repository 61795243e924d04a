// The storyboard object (kind -3): the flow of frames and the frame as a
// whole. Most of its actions leave an end request in the run header that
// the frame cycle carries out once the cycle's events have run, so that a
// later request of the same cycle replaces an earlier one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/run_header.h"

namespace qvx::player {

// CenterDisplay's axes.
inline constexpr std::uint32_t kCentreHorizontally = 0x1;
inline constexpr std::uint32_t kCentreVertically = 0x2;
// How far outside the virtual area the display may go when centring is
// not confined to it (the destruction rectangle's margins).
inline constexpr std::int32_t kCentreMarginX = 480;
inline constexpr std::int32_t kCentreMarginY = 300;

// Asks the display to scroll so that (x, y) comes to the window's centre,
// seen through the layer's scroll coefficients (layer -1: none).
void CenterDisplay(RunHeader& header, std::int32_t x, std::int32_t y, std::int32_t layer, std::uint32_t axes);

// Conditions; one routine serves both forms unless a trigger is named.
bool StartOfFrame(RunHeader& header, std::byte* record);        // -1
bool PointOnObstacle(RunHeader& header, std::byte* record);     // -5
bool PointInLayerZone(RunHeader& header, std::byte* record);    // -6
bool VerticalBlankWaitOn(RunHeader& header, std::byte* record);  // -7
bool PauseJustEnded(RunHeader& header, std::byte* record);      // -8, loop form
bool PositionJustLoaded(RunHeader& header, std::byte* record);  // -9
bool PositionJustSaved(RunHeader& header, std::byte* record);   // -10

// Actions.
void ActionNextFrame(RunHeader& header, std::byte* record);           // 0
void ActionPreviousFrame(RunHeader& header, std::byte* record);       // 1
void ActionJumpToFrame(RunHeader& header, std::byte* record);         // 2
void ActionPause(RunHeader& header, std::byte* record);               // 3
void ActionEndApplication(RunHeader& header, std::byte* record);      // 4
void ActionRestartApplication(RunHeader& header, std::byte* record);  // 5
void ActionRestartFrame(RunHeader& header, std::byte* record);        // 6
void ActionCentreOnPosition(RunHeader& header, std::byte* record);    // 7
void ActionCentreHorizontally(RunHeader& header, std::byte* record);  // 8
void ActionCentreVertically(RunHeader& header, std::byte* record);    // 9
void ActionFillWindow(RunHeader& header, std::byte* record);          // 12
void ActionFillWindowRectangle(RunHeader& header, std::byte* record);  // 13
void ActionFullScreen(RunHeader& header, std::byte* record);          // 14
void ActionWindowed(RunHeader& header, std::byte* record);            // 15
void ActionSetFrameRate(RunHeader& header, std::byte* record);        // 16
void ActionPauseUntilKey(RunHeader& header, std::byte* record);       // 17
void ActionPauseUntilAnyKey(RunHeader& header, std::byte* record);    // 18
void ActionVerticalBlankOn(RunHeader& header, std::byte* record);     // 19
void ActionVerticalBlankOff(RunHeader& header, std::byte* record);    // 20
void ActionSetVirtualWidth(RunHeader& header, std::byte* record);     // 21
void ActionSetVirtualHeight(RunHeader& header, std::byte* record);    // 22
void ActionSetBackgroundColour(RunHeader& header, std::byte* record);  // 23
void ActionRemoveBackdropsAtPoint(RunHeader& header, std::byte* record);  // 24
void ActionClearLayerBackdrops(RunHeader& header, std::byte* record);     // 25
void ActionSetFrameWidth(RunHeader& header, std::byte* record);       // 26
void ActionSetFrameHeight(RunHeader& header, std::byte* record);      // 27
void ActionSavePosition(RunHeader& header, std::byte* record);        // 28
void ActionLoadPositionHere(RunHeader& header, std::byte* record);    // 29
void ActionLoadPositionAndFrame(RunHeader& header, std::byte* record);  // 30
void ActionPlayRecording(RunHeader& header, std::byte* record);       // 31
void ActionSetFrameInkEffect(RunHeader& header, std::byte* record);   // 32
void ActionSetFrameEffectParameter(RunHeader& header, std::byte* record);  // 33
void ActionSetFrameEffectImage(RunHeader& header, std::byte* record);      // 34
void ActionSetFrameTransparency(RunHeader& header, std::byte* record);     // 35
void ActionSetFrameRgbCoefficient(RunHeader& header, std::byte* record);   // 36

// Expressions.
void FrameIndexExpression(RunHeader& header);          // 0
void PlayerCountExpression(RunHeader& header);         // 1
void DisplayLeftExpression(RunHeader& header);         // 2
void DisplayRightExpression(RunHeader& header);        // 3
void DisplayTopExpression(RunHeader& header);          // 4
void DisplayBottomExpression(RunHeader& header);       // 5
void FrameWidthExpression(RunHeader& header);          // 6
void FrameHeightExpression(RunHeader& header);         // 7
void FrameNumberExpression(RunHeader& header);         // 8
void CollisionKindExpression(RunHeader& header);       // 9
void MeasuredFrameRateExpression(RunHeader& header);   // 10
void VirtualWidthExpression(RunHeader& header);        // 11
void VirtualHeightExpression(RunHeader& header);       // 12
void BackgroundColourExpression(RunHeader& header);    // 13
void DisplayModeExpression(RunHeader& header);         // 14
void DriverVersionExpression(RunHeader& header);       // 15
void FrameTransparencyExpression(RunHeader& header);   // 16
void FrameRgbCoefficientExpression(RunHeader& header);  // 17
void FrameEffectParameterExpression(RunHeader& header);  // 18

}  // namespace qvx::player
