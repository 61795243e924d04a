/*
 * Chooses the colour depth and display driver for an application and creates the surface prototype
 * that fits them. ChooseDisplayMode sends its requests through a callback and takes each returned
 * value as the mode obtained, which may differ from the one asked for. SetDisplayMode stores the
 * result in Globals(), where PrepareSurfacePrototype reads it, so the prototype has to be prepared
 * afterwards.
 */
#include "shell/display_mode.h"

#include "qvx/media_app.h"
#include "qvx/surface_handle.h"
#include "qvx/surface_library.h"
#include "shell/exe_stamp.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::uint32_t kDriverBits = kModeDisplayDriver | kModeDirect3D8;

// Surface types and drivers of the library's prototypes.
constexpr std::int32_t kDibSectionWithDC = 2;
constexpr std::int32_t kDriverScreen = 4;
constexpr std::int32_t kDriverRenderTarget = 5;
constexpr std::int32_t kNoDriver = 0;

std::uint16_t DepthOf(std::uint32_t mode) { return static_cast<std::uint16_t>(mode & kDepthModeMask); }

std::int32_t BitsPerPixel(std::uint16_t depthMode) {
  switch (depthMode) {
    case kMode24Bit:
      return 24;
    case kMode15Bit:
      return 15;
    case kMode16Bit:
      return 16;
    case kMode32Bit:
      return 32;
    // Any depth mode not listed above counts as 8 bits.
    default:
      return 8;
  }
}

}  // namespace

std::uint32_t ComputeDisplayModeFlags(const ApplicationRecord& application) {
  const ProgramOptions& options = Options();
  // A forced mode is returned whole; the application's header is not consulted.
  if (options.displayModeForced) return options.displayMode;
  std::uint32_t mode = 0;
  if ((application.header.flags1 & kHeaderStartFullScreen) && !options.ignoreApplicationDisplayMode) {
    mode = DepthOf(application.header.graphicMode);
  }
  // A driver flag replaces the depth taken above rather than being added to it, and the first flag
  // wins when both are set.
  if (application.header.flags3 & kHeaderDisplayDriver) {
    mode = kModeDisplayDriver;
  } else if (application.header.flags3 & kHeaderDisplayDriver8) {
    mode = kModeDisplayDriver | kModeDirect3D8;
  }
  return mode;
}

DisplayModeChoice ChooseDisplayMode(const ApplicationRecord& application, const ModeRequest& request) {
  std::uint32_t flags = ComputeDisplayModeFlags(application);
  std::uint32_t mode = 0;
  bool driver = false;
  if (flags & kModeDisplayDriver) {
    mode = request(flags & ~kDepthModeMask);
    // When neither driver bit comes back, a second request names both drivers.
    if (!(mode & kDriverBits)) mode = request(kModeDisplayDriver | kModeDirect3D8);
    driver = mode & kModeDisplayDriver;
    // Without the display driver bit the driver attempt has failed; clearing the flags makes the
    // request below ask for depth 0.
    if (!driver) flags = 0;
  }
  if (!driver) {
    mode = request(DepthOf(flags));
    const std::uint16_t applicationDepth = DepthOf(application.header.graphicMode);
    // A windowed 8-bit application goes on in 8-bit mode even if the request returned another
    // depth, unless the options force a mode or the display driver is active.
    if (!(mode & kModeDisplayDriver) && DepthOf(mode) != applicationDepth && !Options().displayModeForced &&
        DepthOf(mode) != kMode8Bit && applicationDepth == kMode8Bit && !Globals().fullScreen) {
      mode = kMode8Bit;
    }
  }
  DisplayModeChoice choice{request(mode), 0};
  choice.depthMode = DepthOf(choice.mode);
  // These three answers are replaced by 8-bit. The depth is then set to 8-bit whatever the second
  // request returns, while choice.mode keeps that answer.
  if (choice.depthMode == kModeOfScreen || choice.depthMode == kMode4Bit || choice.depthMode == kMode4BitImage) {
    choice.mode = request(kMode8Bit);
    choice.depthMode = kMode8Bit;
  }
  return choice;
}

std::int32_t SetDisplayMode(const ApplicationRecord& application) {
  RuntimeGlobals& globals = Globals();
  // A nonzero depth means a mode has already been chosen, and later calls leave it alone.
  if (globals.displayModePrivate != 0) return 0;
  MediaApp* mediaApp = globals.mediaApp;
  const DisplayModeChoice choice =
      ChooseDisplayMode(application, [mediaApp](std::uint32_t mode) { return SetMediaAppDisplayMode(mediaApp, mode); });
  globals.displayMode = static_cast<std::uint16_t>(choice.mode);
  // The second word holds the depth mode in use.
  globals.displayModePrivate = choice.depthMode;
  Program().verticalBlank =
      (application.header.flags2 & kHeaderWaitForVerticalBlank) || (StampFlags() & kStampWaitForVerticalBlank);
  return 0;
}

bool PrepareSurfacePrototype(ApplicationRecord& application) {
  const RuntimeGlobals& globals = Globals();
  application.bitsPerPixel = BitsPerPixel(globals.displayModePrivate);
  std::int32_t type = kDibSectionWithDC;
  std::int32_t driver = kNoDriver;
  if (globals.displayMode & kModeDisplayDriver) {
    // The render target type needs both the driver and the application's render surface flag;
    // without a driver that flag has no effect.
    type = (application.subApplicationFlags & kSubApplicationRenderSurface) ? kDriverRenderTarget : kDriverScreen;
    driver = DisplayDriverOfMode();
  }
  cSurfaceHandle* prototype = nullptr;
  GetSurfacePrototype(&prototype, application.bitsPerPixel, type, driver);
  application.surfacePrototype = prototype;
  // The depth and the prototype pointer are stored in the record even when this returns false, so
  // the caller has to test the result.
  return prototype && prototype->IsValid();
}

}  // namespace qvx::player
