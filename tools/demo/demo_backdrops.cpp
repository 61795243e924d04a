/*
 * Adds three backdrops on two layers to the demo's first frame, and the sample points that check
 * them on screen. AddDemoBackdrops takes its definition handles and image numbers from the current
 * lengths of the lists in the specification, so it has to run after the objects' definitions and
 * images are in place. It then rebuilds the frame's instance array with the backdrops in front and
 * the objects renumbered behind them. Both functions work from the same rectangles and colours, so
 * a moved backdrop takes its sample points along.
 */
#include "demo/demo_backdrops.h"

#include "demo/demo_late_background.h"
#include "qvx/object_definition.h"

namespace qvx::tools {

namespace {

// Drawn with the image's transparent colour left out.
constexpr std::uint32_t kInkTransparent = 0x10000000;
// The back image's own colour must differ from this one, or the whole image would be left out.
constexpr COLORREF kTransparent = RGB(0, 0, 0);

std::int32_t Width(const RECT& rect) { return rect.right - rect.left; }
std::int32_t Height(const RECT& rect) { return rect.bottom - rect.top; }

BackdropPropertiesSpec HeadOf(const RECT& rect) {
  BackdropPropertiesSpec head;
  head.boxCollision = 1;
  head.width = Width(rect);
  head.height = Height(rect);
  return head;
}

DefinitionSpec Backdrop(std::uint16_t handle, std::uint16_t kind, const wchar_t* name,
                        std::vector<std::uint8_t> properties, std::uint32_t ink = 0) {
  DefinitionSpec definition;
  definition.handle = handle;
  definition.kind = kind;
  definition.name = name;
  definition.inkEffect = ink;
  definition.properties = std::move(properties);
  return definition;
}

// The rectangle gives only the position here; its size goes into the definition through HeadOf.
// Fields not set stay 0, among them the parent type, so the backdrop is made as the frame starts.
StoredFrameInstance Instance(std::uint16_t number, std::uint16_t definition, const RECT& rect, std::uint16_t layer) {
  StoredFrameInstance instance{};
  instance.number = number;
  instance.definitionHandle = definition;
  instance.x = rect.left;
  instance.y = rect.top;
  instance.layer = layer;
  return instance;
}

}  // namespace

void AddDemoBackdrops(ApplicationSpec& spec) {
  // After the demo's objects' definitions and images.
  const auto kRectangleDefinition = static_cast<std::uint16_t>(spec.definitions.size());
  // Handles follow list positions: with 12 definitions present the three new ones take 12, 13 and
  // 14, and must be pushed in that order.
  const auto kBackImageDefinition = static_cast<std::uint16_t>(kRectangleDefinition + 1);
  const auto kFrontImageDefinition = static_cast<std::uint16_t>(kRectangleDefinition + 2);
  const auto kBackImage = static_cast<std::uint16_t>(spec.banks.images.size());
  const auto kFrontImage = static_cast<std::uint16_t>(kBackImage + 1);
  ShapeRecord rectangle{};
  rectangle.borderSize = kDemoRectangleBorderSize;
  rectangle.borderColour = kDemoRectangleBorder;
  rectangle.shape = player::kShapeRectangle;
  rectangle.fillType = player::kFillSolid;
  rectangle.fill = kDemoRectangleFill;
  spec.definitions.push_back(Backdrop(kRectangleDefinition, kKindBackdrop, L"Rectangle",
                                      EncodeBackdropProperties(HeadOf(kDemoRectangle), rectangle)));
  spec.definitions.push_back(Backdrop(kBackImageDefinition, kKindQuickBackdrop, L"Back image",
                                      EncodeQuickBackdropProperties(HeadOf(kDemoBackImage), kBackImage),
                                      kInkTransparent));
  spec.definitions.push_back(Backdrop(kFrontImageDefinition, kKindQuickBackdrop, L"Front image",
                                      EncodeQuickBackdropProperties(HeadOf(kDemoFrontImage), kFrontImage)));

  const auto backWidth = static_cast<std::int16_t>(Width(kDemoBackImage));
  const auto backHeight = static_cast<std::int16_t>(Height(kDemoBackImage));
  ImageItemSpec back = SolidImage(backWidth, backHeight, kDemoBackImageColour, kTransparent);
  // The top-left quarter takes the transparent colour, and with the transparent ink above the
  // frame's background shows through it.
  PaintPixels(back.pixels, backWidth, backHeight, RECT{0, 0, backWidth / 2, backHeight / 2}, kTransparent);
  spec.banks.images.push_back(back);
  spec.banks.images.push_back(SolidImage(static_cast<std::int16_t>(Width(kDemoFrontImage)),
                                         static_cast<std::int16_t>(Height(kDemoFrontImage)), kDemoFrontImageColour));

  // The frame must already be in the list, and with its objects, as instances added later would
  // not be renumbered here.
  FrameSpec& frame = spec.frames.front();
  LayerSpec backLayer;
  backLayer.name = L"Background";
  backLayer.backdropCount = 2;
  backLayer.firstBackdrop = 0;
  LayerSpec frontLayer;
  frontLayer.name = L"Front";
  frontLayer.backdropCount = 1;
  frontLayer.firstBackdrop = 2;
  // Replaces whatever layers the frame had. The first layer covers instances 0 and 1 and the
  // second covers instance 2, which must agree with the array below and the layer each entry
  // names.
  frame.layers = {backLayer, frontLayer};
  // The layers' ranges of backdrops open the instance array; the objects
  // follow, numbered after them.
  std::vector<StoredFrameInstance> instances{
      Instance(0, kRectangleDefinition, kDemoRectangle, 0),
      Instance(1, kBackImageDefinition, kDemoBackImage, 0),
      Instance(2, kFrontImageDefinition, kDemoFrontImage, 1),
  };
  // The loop runs over a copy, and a frame without instances gives an empty one. The first object
  // becomes number 3, the next 4, and so on, so each number equals its place in the array;
  // definition handles and layers stay as they were.
  for (StoredFrameInstance object : frame.instances.value_or(std::vector<StoredFrameInstance>{})) {
    object.number = static_cast<std::uint16_t>(instances.size());
    instances.push_back(object);
  }
  frame.instances = std::move(instances);
}

void AddDemoBackdropSamples(std::vector<DemoSample>& samples) {
  samples.push_back({kDemoRectangle.left + 1, kDemoRectangle.top + 1, {kDemoRectangleBorder}, L"the rectangle's border"});
  samples.push_back({(kDemoRectangle.left + kDemoRectangle.right) / 2, (kDemoRectangle.top + kDemoRectangle.bottom) / 2,
                     {kDemoRectangleFill}, L"the rectangle's inside"});
  samples.push_back(
      {kDemoBackImage.right - 8, kDemoBackImage.bottom - 8, {kDemoBackImageColour}, L"the first layer's image"});
  // This point has to fall in the transparent quarter, so half the image's width and height must
  // each exceed 8. It accepts the late background colour too, because the background is what shows
  // here.
  samples.push_back({kDemoBackImage.left + 8, kDemoBackImage.top + 8, {kDemoBackground},
                     L"the transparent part of that image", true, 0, {}, kDemoLateBackground});
  samples.push_back({(kDemoFrontImage.left + kDemoFrontImage.right) / 2,
                     (kDemoFrontImage.top + kDemoFrontImage.bottom) / 2, {kDemoFrontImageColour},
                     L"the second layer's image"});
}

}  // namespace qvx::tools
