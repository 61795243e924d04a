// The actions, conditions and expressions of LumbrixIM, the image overlay, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/pending_routines.h"
#include "framework/registration.h"
#include "framework/routines.h"
#include "nodes/node_entries.h"

namespace qvx::nodes::image_overlay {

using namespace qvx::extension;

// Parameters that several entries share.
inline constexpr Parameter kReplacedImageParameter{kNumber, "Enter Index of Image to replace"};
inline constexpr Parameter kHotSpotXParameter{kNumber, "X Coordinate of hot spot (100000 for centre, 110000 for right)"};
inline constexpr Parameter kHotSpotYParameter{kNumber, "Y Coordinate of hot spot (100000 for centre, 110000 for bottom)"};

inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &PendingAction),
    Row(1, kRemoveFromEngine, &PendingAction),
    {2, 0, "Set Current Image to %0", {{kNumber, "Enter Index of Image to display (-1 for none)"}}, &PendingAction},
    {3, 0, "Load image from %0 into index %1",
     {{kFileOrText, "Enter filename"}, kReplacedImageParameter, kHotSpotXParameter, kHotSpotYParameter},
     &PendingAction},
    {4, 0, "(Deprecated) Load image from Overlay object %0 into index %1",
     {{kNumber, "Enter Fixed Value of Overlay"}, kReplacedImageParameter, kHotSpotXParameter, kHotSpotYParameter},
     &EmptyRoutine},
    Row(5, kSetObjectWidth, &PendingAction),
    Row(6, kSetObjectHeight, &PendingAction),
    {7, 0, "Set Destination X Coordinate to %0", {{kNumber, "Enter Destination X Coordinate"}}, &PendingAction},
    {8, 0, "Set Destination Y Coordinate to %0", {{kNumber, "Enter Destination Y Coordinate"}}, &PendingAction},
    {9, 0, "Set Destination Width to %0", {{kNumber, "Enter Destination Width"}}, &PendingAction},
    {10, 0, "Set Destination Height to %0", {{kNumber, "Enter Destination Height"}}, &PendingAction},
    {11, 0, "Load image from Surface object %0 (image: %1) into index %2",
     {{kNumber, "Enter Fixed Value of Surface object"}, {kNumber, "Enter Surface object's Image"},
      kReplacedImageParameter, kHotSpotXParameter, kHotSpotYParameter},
     &PendingAction},
});

inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &PendingCondition),
    {1, kTestedCondition, "%o : Current displayed image %0",
     {{kComparison, "Compare Current Displayed Image to a value"}}, &PendingCondition},
});

inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    {0, kIntegerResult, "DisplayedImage(", {}, &PendingIntegerExpression},
    {1, kIntegerResult, "ImageWidth(", {{kNumberArgument, "Enter Index of Image"}}, &PendingIntegerExpression},
    {2, kIntegerResult, "ImageHeight(", {{kNumberArgument, "Enter Index of Image"}}, &PendingIntegerExpression},
    Row(3, kIntegerResult, kObjWidth, &PendingIntegerExpression),
    Row(4, kIntegerResult, kObjHeight, &PendingIntegerExpression),
    {5, kIntegerResult, "DestinationX(", {}, &PendingIntegerExpression},
    {6, kIntegerResult, "DestinationY(", {}, &PendingIntegerExpression},
    {7, kIntegerResult, "DestinationWidth(", {}, &PendingIntegerExpression},
    {8, kIntegerResult, "DestinationHeight(", {}, &PendingIntegerExpression},
});

}  // namespace qvx::nodes::image_overlay
