// The bank step of a frame load: switching between two frames of N
// compressed 32 x 32 images, half of them shared, so that each switch
// releases N / 2 images and loads N / 2 others. Printed: the step's time
// for N = 1000 and 2000 and their ratio, and the library's inflate of the
// loaded items' streams from memory, the floor the step cannot go under.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "appdata/application_builder.h"
#include "harness.h"
#include "library/services/temp_file.h"
#include "qvx/compressed_streams.h"
#include "qvx/files.h"
#include "qvx/media_app.h"
#include "runner/application/application_loader.h"
#include "runner/banks/bank_items.h"
#include "runner/banks/bank_usage.h"
#include "runner/data/inflate.h"
#include "runner/definitions/object_definitions.h"
#include "shell/program_options.h"
#include "shell/program_state.h"
#include "shell/window_classes.h"
#include "support/fake_platform.h"

namespace {

using namespace qvx;
using namespace qvx::player;

// Each definition owns a consecutive run of images: definition 3 uses images 300 to 399.
constexpr int kImagesPerDefinition = 100;

struct Figures {
  double switchSeconds;
  double inflateSeconds;
};

// The order matters: all definitions are first marked for unloading, then those of the coming
// frame are marked as used, and only then does the load act on the marks.
void MarkAndLoad(ApplicationRecord& application, const std::vector<FrameInstanceUse>& instances) {
  MarkDefinitionsForUnload(application);
  MarkFrameDefinitionsUsed(application, instances, 0);
  bool transitions = false;
  LoadFrameDefinitions(application, transitions);
}

// For 1000 images a frame, 1500 are written in 15 definitions. Frame A takes definitions 0 to 9
// and frame B 5 to 14, so 5 to 9, or 500 images, are shared. The count should be a multiple of
// 200, or the divisions round and the shares are no longer exact.
Figures Measure(int imagesPerFrame) {
  const int total = imagesPerFrame * 3 / 2;
  tools::ApplicationSpec spec;
  spec.authoringBuild = 284;
  spec.banks.compressed = true;
  for (int i = 0; i < total; ++i) {
    tools::ImageItemSpec image;
    // Gives each image a value of its own, from 1 up to the total.
    image.transparentColour = static_cast<std::uint32_t>(i + 1);
    spec.banks.images.emplace_back(image);
  }
  const int definitions = total / kImagesPerDefinition;
  for (int d = 0; d < definitions; ++d) {
    std::vector<std::uint16_t> images;
    for (int i = 0; i < kImagesPerDefinition; ++i) images.push_back(static_cast<std::uint16_t>(d * kImagesPerDefinition + i));
    tools::PropertyBlockSpec block;
    block.animations = tools::EncodeAnimations({{images}});
    tools::DefinitionSpec definition;
    definition.handle = static_cast<std::uint16_t>(d);
    definition.properties = tools::EncodePropertyBlock(block);
    spec.definitions.push_back(definition);
  }
  // Frame A: the first two thirds of the definitions; frame B: the last two.
  std::vector<FrameInstanceUse> frameA, frameB;
  for (int d = 0; d < definitions; ++d) {
    if (d < definitions * 2 / 3) frameA.push_back({static_cast<std::uint16_t>(d), 0});
    if (d >= definitions / 3) frameB.push_back({static_cast<std::uint16_t>(d), 0});
  }
  const tools::ApplicationDataWriter data = tools::WriteApplication(spec);
  qvx::test::TempFile file(data.bytes());
  ApplicationRecord* application = OpenApplication(file.path().c_str(), 0, nullptr, nullptr, 0x42000000, 4);
  if (!application) {
    std::printf("frame banks: the application did not open\n");
    return {};
  }
  bool onA = false;
  const FrameBankView view;
  // Each call changes to the other frame. The definitions are marked and loaded before the clock
  // starts, so the time returned is that of LoadFrameBanks alone.
  auto step = [&] {
    onA = !onA;
    MarkAndLoad(*application, onA ? frameA : frameB);
    const double start = bench::Seconds();
    LoadFrameBanks(*application, view);
    return bench::Seconds() - start;
  };
  // The first step has no earlier frame to release and loads all of frame A, so its time is
  // dropped. The 41 that follow are true switches, starting with the one to frame B.
  step();
  double fastest = 1e300;
  for (int r = 0; r < 41; ++r) fastest = std::min(fastest, step());

  // The library inflating, from memory, the streams of the images a switch
  // loads: the part of the step no reader can avoid.
  const ApplicationBank& bank = application->banks[kImageBank];
  struct Stream {
    std::uint32_t size;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Stream> streams;
  // The first half of frame A's images belongs to A alone: for 1000 these are images 0 to 499, the
  // ones a switch to A loads. A switch to B loads as many others, from the end of the bank.
  for (int i = 0; i < imagesPerFrame / 2; ++i) {
    HANDLE handle = application->file;
    SeekFileFromStart(handle, static_cast<std::int32_t>(bank.offsets[i]));
    // Two sizes stand before each stream: the first is used as the inflated size, the second as
    // the number of compressed bytes to read next.
    std::uint32_t sizes[2];
    ReadFileBytes(handle, sizes, sizeof sizes);
    Stream stream{sizes[0], std::vector<std::uint8_t>(sizes[1])};
    ReadFileBytes(handle, stream.bytes.data(), sizes[1]);
    streams.push_back(std::move(stream));
  }
  std::vector<std::uint8_t> out;
  auto inflateAll = [&] {
    for (const Stream& stream : streams) {
      out.resize(stream.size);
      InflateMemory(out.data(), stream.size, stream.bytes.data(), static_cast<std::uint32_t>(stream.bytes.size()));
    }
  };
  // An untimed pass lets `out` grow to the size it needs, so the timed passes do not pay for its
  // allocation.
  inflateAll();
  double inflate = 1e300;
  for (int r = 0; r < 21; ++r) {
    const double start = bench::Seconds();
    inflateAll();
    inflate = std::min(inflate, bench::Seconds() - start);
  }
  // The streams were read through the application's own file handle, so it is closed only once
  // they are all in memory.
  CloseApplication(application);
  return {fastest, inflate};
}

}  // namespace

int wmain() {
  qvx::test::FakePlatform platform;
  RegisterWindowClasses();
  // Both measurements open their applications while this media app is in place, and it is
  // destroyed only after the last figure is printed.
  Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
  const Figures small = Measure(1000);
  const Figures large = Measure(2000);
  std::printf("frame banks: switch, 1000 images (500 shared)   %8.2f ms\n", small.switchSeconds * 1e3);
  std::printf("frame banks: switch, 2000 images (1000 shared)  %8.2f ms\n", large.switchSeconds * 1e3);
  std::printf("frame banks: 2000 / 1000                        %8.2f\n", large.switchSeconds / small.switchSeconds);
  std::printf("frame banks: inflate alone, the 500 loaded      %8.2f ms (%.0f %% of the switch)\n",
              small.inflateSeconds * 1e3, 100.0 * small.inflateSeconds / small.switchSeconds);
  std::printf("frame banks: inflate alone, the 1000 loaded     %8.2f ms (%.0f %% of the switch)\n",
              large.inflateSeconds * 1e3, 100.0 * large.inflateSeconds / large.switchSeconds);
  DestroyMediaApp(Globals().mediaApp);
  return 0;
}
