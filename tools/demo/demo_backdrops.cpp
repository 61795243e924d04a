#include "demo/demo_backdrops.h"

#include "qvx/object_definition.h"

namespace qvx::tools {

namespace {

constexpr std::uint16_t kRectangleDefinition = 0;
constexpr std::uint16_t kBackImageDefinition = 1;
constexpr std::uint16_t kFrontImageDefinition = 2;
constexpr std::uint16_t kBackImage = 0;
constexpr std::uint16_t kFrontImage = 1;
// Drawn with the image's transparent colour left out.
constexpr std::uint32_t kInkTransparent = 0x10000000;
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
  PaintPixels(back.pixels, backWidth, backHeight, RECT{0, 0, backWidth / 2, backHeight / 2}, kTransparent);
  spec.banks.images = {back, SolidImage(static_cast<std::int16_t>(Width(kDemoFrontImage)),
                                        static_cast<std::int16_t>(Height(kDemoFrontImage)), kDemoFrontImageColour)};

  FrameSpec& frame = spec.frames.front();
  LayerSpec backLayer;
  backLayer.name = L"Background";
  backLayer.backdropCount = 2;
  backLayer.firstBackdrop = 0;
  LayerSpec frontLayer;
  frontLayer.name = L"Front";
  frontLayer.backdropCount = 1;
  frontLayer.firstBackdrop = 2;
  frame.layers = {backLayer, frontLayer};
  frame.instances = std::vector<StoredFrameInstance>{
      Instance(1, kRectangleDefinition, kDemoRectangle, 0),
      Instance(2, kBackImageDefinition, kDemoBackImage, 0),
      Instance(3, kFrontImageDefinition, kDemoFrontImage, 1),
  };
}

}  // namespace qvx::tools
