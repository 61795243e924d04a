// The layers of a large frame: a 640 x 480 window over a 4096 x 4096
// frame of 5000 backdrop items on two layers (rectangles on the first,
// images shown as sprites on the second), with whole-frame collision
// planes. Timed: a full redraw; a scroll of 4 pixels per cycle (strips
// moved and redrawn), goal under 1 ms; a point test of the second layer
// through its tile index and, with the layer made to wrap (which leaves the
// index out), without it, goal under 1 us with it; 500 backdrops pasted
// onto a layer, each looked for among those before it.
#include <windows.h>

#include <cstdio>
#include <random>
#include <vector>

#include "appdata/application_builder.h"
#include "harness.h"
#include "library/services/temp_file.h"
#include "objects/display/backdrop_record.h"
#include "objects/display/backdrop_walks.h"
#include "objects/display/frame_surfaces.h"
#include "objects/display/layer_backdrops.h"
#include "objects/display/layer_geometry.h"
#include "objects/display/layer_redraw.h"
#include "qvx/media_app.h"
#include "qvx/object_definition.h"
#include "runner/application/application_loader.h"
#include "runner/banks/bank_items.h"
#include "runner/header/run_header_state.h"
#include "shell/application_run.h"
#include "shell/main_window.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/fake_platform.h"

namespace {

using namespace qvx;
using namespace qvx::player;

constexpr std::int32_t kFrameSide = 4096;
constexpr std::int32_t kItems = 5000;
constexpr std::int32_t kItemSide = 32;

// Describes the application in memory; wmain writes it to a file and opens it. The fixed seed
// places the items alike in every run, so figures of different runs can be compared.
tools::ApplicationSpec LargeFrame() {
  tools::ApplicationSpec spec;
  spec.width = tools::StringWidth::Wide;
  spec.header.graphicMode = kMode32Bit;
  spec.header.windowWidth = 640;
  spec.header.windowHeight = 480;
  spec.header.frameRate = 60;
  tools::BackdropPropertiesSpec head;
  // One head serves both definitions, so rectangles and images share obstacle type, box collision
  // and size, and the two layers differ only in how their items are drawn.
  head.obstacleType = 1;
  head.boxCollision = 1;
  head.width = head.height = kItemSide;
  ::ShapeRecord rectangle{};
  rectangle.borderSize = 2;
  rectangle.borderColour = RGB(200, 200, 40);
  rectangle.shape = kShapeRectangle;
  rectangle.fillType = kFillSolid;
  rectangle.fill = RGB(160, 40, 40);
  tools::DefinitionSpec shape;
  shape.handle = 1;
  shape.kind = kKindBackdrop;
  shape.properties = tools::EncodeBackdropProperties(head, rectangle);
  tools::DefinitionSpec image;
  image.handle = 2;
  image.kind = kKindQuickBackdrop;
  // Image 0 is the first of the bank, the solid image put there two lines below.
  image.properties = tools::EncodeQuickBackdropProperties(head, 0);
  spec.definitions = {shape, image};
  spec.banks.images = {tools::SolidImage(kItemSide, kItemSide, RGB(40, 160, 80))};
  tools::FrameSpec frame;
  frame.width = frame.height = kFrameSide;
  frame.virtualRect = RECT{0, 0, kFrameSide, kFrameSide};
  frame.flags = kFrameWholeFramePlanes;
  frame.events = tools::EventsHeaderSpec{};
  std::mt19937 random(7);
  std::vector<tools::StoredFrameInstance> instances;
  for (std::int32_t i = 0; i < kItems; ++i) {
    // The first 2500 instances go to layer 0 and the rest to layer 1. They have to stay grouped in
    // this order, because each layer names its backdrops as one run of the instance list.
    const auto layer = static_cast<std::uint16_t>(i < kItems / 2 ? 0 : 1);
    // Layer + 1 is also the definition's handle: 1, the rectangle, on the first layer and 2, the
    // image, on the second. Positions are drawn below 4096 - 32 = 4064, so the furthest item ends
    // at 4063 + 32 = 4095, inside the frame.
    instances.push_back(tools::StoredFrameInstance{static_cast<std::uint16_t>(i + 1),
                                                   static_cast<std::uint16_t>(layer + 1),
                                                   static_cast<std::int32_t>(random() % (kFrameSide - kItemSide)),
                                                   static_cast<std::int32_t>(random() % (kFrameSide - kItemSide)), 0,
                                                   0, layer, 0});
  }
  frame.instances = instances;
  // The last two numbers are the layer's backdrop count and its first instance: 2500 from 0, then
  // 2500 from 2500. They must agree with the split made in the loop above.
  frame.layers = {{L"Back", 0x10, 1, 1, kItems / 2, 0}, {L"Front", 0x10, 1, 1, kItems / 2, kItems / 2}};
  spec.frames = {frame};
  return spec;
}

}  // namespace

int wmain() {
  qvx::test::FakePlatform platform;
  // The fake clock moves on as it is read, so the start of the frame sees time pass although
  // nothing here advances it.
  platform.stepPerRead = 5;
  RegisterWindowClasses();
  Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  UpdateScreenSize();
  const tools::ApplicationDataWriter data = tools::WriteApplication(LargeFrame());
  qvx::test::TempFile file(data.bytes());
  ApplicationRecord* application =
      OpenApplication(file.path().c_str(), 0, nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS, 4);
  // The order matters: each test relies on the one before it, and the frame and its run header are
  // there only once the run has begun and stepped. The references taken below need both.
  if (!application || BeginApplicationRun(*application) != 1 || StepApplication(*application, false) != 1 ||
      !application->currentFrame || !application->currentFrame->runHeader) {
    std::printf("layers: the large frame did not start\n");
    return 1;
  }
  FrameRecord& frame = *application->currentFrame;
  RunHeader& header = *frame.runHeader;

  const double redraw = bench::FastestSeconds([&] { RedrawLayers(header, kRedrawAll); }, 11);
  std::printf("layers: full redraw, %d items on two layers           %9.3f ms\n", kItems, redraw * 1e3);

  std::int32_t x = 0;
  std::int32_t step = 4;
  const double scroll = bench::FastestSeconds([&] {
    // Turns round at the ends, so each call moves the view by exactly 4 pixels. The furthest x is
    // 4096 - 640 = 3456: there 3460 would be too far, the step becomes -4 and x goes to 3452. At 0
    // it turns back to 4.
    if (x + step < 0 || x + step > kFrameSide - 640) step = -step;
    x += step;
    // The height stays at 1000, so the scroll is purely horizontal. Any extra work of the first
    // call to get there drops out of the fastest time.
    header.state->scrollRequest = {x, 1000};
    ScrollFrame(header);
  });
  std::printf("layers: a scroll of 4 pixels (goal under 1 ms)            %9.3f ms\n", scroll * 1e3);

  // Drawn before the timing, so that the random generator is not part of the figure. The points
  // lie within the 640 x 480 window.
  std::vector<POINT> points;
  std::mt19937 random(11);
  for (int i = 0; i < 4096; ++i) {
    points.push_back({static_cast<LONG>(random() % 640), static_cast<LONG>(random() % 480)});
  }
  std::size_t next = 0;
  int hits = 0;
  auto test = [&] {
    const POINT& point = points[next++ % points.size()];
    // The sum is printed at the end, which keeps the results in use.
    hits += IsPointOnBackdropObstacle(header, point.x, point.y, 1, false);
  };
  const double indexed = bench::FastestSeconds(test);
  frame.layers[1].stored.flags |= kLayerWrapsX;
  const double walked = bench::FastestSeconds(test);
  // Taken off again, so that the pastes below meet the layer as it was loaded.
  frame.layers[1].stored.flags &= ~kLayerWrapsX;
  std::printf("layers: a point test through the tile index (goal < 1 us) %9.3f us\n", indexed * 1e6);
  std::printf("layers: a point test walking all %d items            %9.3f us\n", kItems / 2, walked * 1e6);

  // Records name an image by its handle, so the handle of bank item 0 is looked up once, outside
  // the timing.
  const std::uint16_t image = BankItemHandle(*application, kImageBank, 0);
  const double pastes = bench::FastestSeconds(
      [&] {
        for (std::int32_t i = 0; i < 500; ++i) {
          BackdropRecord record{};
          // 97 is odd and so shares no factor with 4096: the 500 x values are all different, for
          // instance 43 * 97 = 4171 gives 75. No record repeats an earlier one, so the search for
          // it finds no match.
          record.x = (i * 97) % kFrameSide;
          record.y = (i * 61) % kFrameSide;
          record.image = image;
          record.layer = 1;
          record.maskCollision = 1;
          AddLayerBackdrop(header, record);
        }
        // Clearing belongs to the timed work and is in the figure. Without it each round would
        // search through the pastes of the rounds before and take longer.
        ClearLayerBackdrops(header, 1);
      },
      5);
  std::printf("layers: 500 backdrops pasted onto a layer                 %9.3f ms\n", pastes * 1e3);
  std::printf("layers: (%d points touched)\n", hits);

  // The frame and header references must not be used from here on. The media application goes
  // last, after the application that ran with it.
  EndApplicationRun(*application);
  CloseApplication(application);
  DestroyMediaApp(Globals().mediaApp);
  return 0;
}
