// The actions, conditions and expressions of LumbrixIM, the image overlay, in the order
// of their numbers: {number, flags, text, parameters, routine}.
#pragma once

#include <array>

#include "framework/expression_reader.h"
#include "framework/registration.h"
#include "framework/routines.h"
#include "nodes/node_entries.h"
#include "nodes/overlays/image_overlay_routines.h"
#include "nodes/overlays/overlay_base.h"

namespace qvx::nodes::image_overlay {

using namespace qvx::extension;
using R = Rectangle;

// Parameters that several entries share.
inline constexpr Parameter kReplacedImageParameter{kNumber, "Enter Index of Image to replace"};
// The load routines pass hot spot values on unchanged, so the special numbers in the text are not
// interpreted by them.
inline constexpr Parameter kHotSpotXParameter{kNumber, "X Coordinate of hot spot (100000 for centre, 110000 for right)"};
inline constexpr Parameter kHotSpotYParameter{kNumber, "Y Coordinate of hot spot (100000 for centre, 110000 for bottom)"};
// A slot of the overlay's own list, counted from 0, not a number in the image bank.
inline constexpr Parameter kImageIndexArgument{kNumberArgument, "Enter Index of Image"};

// Each row's parameters must stand in the order in which its routine reads them: action 11 lists
// object, image, slot and the two hot spot coordinates, just as its routine fetches them. The text
// may show fewer than there are, as action 3 shows two of four. The deprecated action 4 keeps its
// row with an empty routine, so the actions after it keep their numbers. The edge pairs given to
// the templates must be among those instantiated beside the routines.
inline constexpr auto kActions = std::to_array<ActionRow>({
    Row(0, kAddToEngine, &AddOverlayToEngine),
    Row(1, kRemoveFromEngine, &RemoveOverlayFromEngine),
    {2, 0, "Set Current Image to %0", {{kNumber, "Enter Index of Image to display (-1 for none)"}},
     &SetOverlayCurrentImage},
    {3, 0, "Load image from %0 into index %1",
     {{kFileOrText, "Enter filename"}, kReplacedImageParameter, kHotSpotXParameter, kHotSpotYParameter},
     &LoadOverlayImageFromFile},
    {4, 0, "(Deprecated) Load image from Overlay object %0 into index %1",
     {{kNumber, "Enter Fixed Value of Overlay"}, kReplacedImageParameter, kHotSpotXParameter, kHotSpotYParameter},
     &EmptyRoutine},
    Row(5, kSetObjectWidth, &SetOverlayObjectWidth),
    Row(6, kSetObjectHeight, &SetOverlayObjectHeight),
    {7, 0, "Set Destination X Coordinate to %0", {{kNumber, "Enter Destination X Coordinate"}},
     &MoveDestination<&R::left, &R::right>},
    {8, 0, "Set Destination Y Coordinate to %0", {{kNumber, "Enter Destination Y Coordinate"}},
     &MoveDestination<&R::top, &R::bottom>},
    {9, 0, "Set Destination Width to %0", {{kNumber, "Enter Destination Width"}},
     &SetDestinationExtent<&R::left, &R::right>},
    {10, 0, "Set Destination Height to %0", {{kNumber, "Enter Destination Height"}},
     &SetDestinationExtent<&R::top, &R::bottom>},
    {11, 0, "Load image from Surface object %0 (image: %1) into index %2",
     {{kNumber, "Enter Fixed Value of Surface object"}, {kNumber, "Enter Surface object's Image"},
      kReplacedImageParameter, kHotSpotXParameter, kHotSpotYParameter},
     &LoadOverlayImageFromSurfaceObject},
});

// The two routines answer differently: the first returns 1 or 0, the second the stored index,
// which is meant for its comparison parameter and can be -1.
inline constexpr auto kConditions = std::to_array<ConditionRow>({
    Row(0, kTestedCondition, kAddedToEngine, &IsOverlayInEngine),
    {1, kTestedCondition, "%o : Current displayed image %0",
     {{kComparison, "Compare Current Displayed Image to a value"}}, &CurrentImageCondition},
});

// The wrapper adapts plain routines that take the object and a word, so the same functions can be
// written without the table's calling details. ImageWidth and ImageHeight read their slot through
// that word, while the entries without arguments ignore it. The width and height of the
// destination are worked out from a pair of edges, whereas X and Y are single fields.
inline constexpr auto kExpressions = std::to_array<ExpressionRow>({
    {0, kIntegerResult, "DisplayedImage(", {}, &ExpressionWrapper<&CurrentImage>},
    {1, kIntegerResult, "ImageWidth(", {kImageIndexArgument}, &ExpressionWrapper<&SlotImageWidth>},
    {2, kIntegerResult, "ImageHeight(", {kImageIndexArgument}, &ExpressionWrapper<&SlotImageHeight>},
    Row(3, kIntegerResult, kObjWidth, &ExpressionWrapper<&OverlayObjectWidth>),
    Row(4, kIntegerResult, kObjHeight, &ExpressionWrapper<&OverlayObjectHeight>),
    {5, kIntegerResult, "DestinationX(", {}, &ExpressionWrapper<&DestinationStart<&R::left>>},
    {6, kIntegerResult, "DestinationY(", {}, &ExpressionWrapper<&DestinationStart<&R::top>>},
    {7, kIntegerResult, "DestinationWidth(", {}, &ExpressionWrapper<&DestinationExtent<&R::left, &R::right>>},
    {8, kIntegerResult, "DestinationHeight(", {}, &ExpressionWrapper<&DestinationExtent<&R::top, &R::bottom>>},
});

}  // namespace qvx::nodes::image_overlay
