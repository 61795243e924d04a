// What the bank and definition tests share: applications written with
// banks and definitions, opened through the program's loader, and the
// steps a frame load takes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "player/program_environment.h"
#include "qvx/banks.h"
#include "qvx/media_app.h"
#include "runner/banks/bank_usage.h"
#include "runner/definitions/object_definitions.h"

namespace qvx::player {

// An active object showing the given images in its first direction.
inline tools::DefinitionSpec Active(std::uint16_t handle, std::vector<std::uint16_t> images) {
  tools::PropertyBlockSpec block;
  block.animations = tools::EncodeAnimations({{images}});
  tools::DefinitionSpec definition;
  definition.handle = handle;
  definition.kind = kKindActive;
  definition.properties = tools::EncodePropertyBlock(block);
  return definition;
}

inline std::vector<std::optional<tools::ImageItemSpec>> Images(int count) {
  std::vector<std::optional<tools::ImageItemSpec>> images;
  for (int i = 0; i < count; ++i) {
    tools::ImageItemSpec image;
    image.transparentColour = static_cast<std::uint32_t>(i + 1);  // also the pattern's seed
    images.emplace_back(image);
  }
  return images;
}

// Every entry of the library's image, font and sound banks is gone.
inline bool LibraryBanksEmpty(MediaApp* app) {
  for (std::int32_t bank : {kBankImages, kBankFonts, kBankSounds}) {
    for (std::int32_t i = 1; i <= GetBankCount(app, bank); ++i) {
      if (GetBankEntry(app, bank, i)) return false;
    }
  }
  return true;
}

class BanksTest : public test::ProgramEnvironment {
 protected:
  static constexpr DWORD kChildStyle = 0x42000000;

  ApplicationRecord* Open(const std::vector<std::uint8_t>& data) {
    files_.push_back(std::make_unique<test::TempFile>(data));
    return OpenApplication(files_.back()->path().c_str(), 0, nullptr, nullptr, kChildStyle, 4);
  }
  ApplicationRecord* Open(const tools::ApplicationSpec& spec) { return Open(tools::WriteApplication(spec).bytes()); }

  // The steps a frame load takes, with the frame's instances given.
  static std::int32_t LoadFrame(ApplicationRecord& application, std::vector<FrameInstanceUse> instances,
                                std::uint32_t flags = 0) {
    MarkDefinitionsForUnload(application);
    MarkFrameDefinitionsUsed(application, instances, flags);
    bool transitions = false;
    if (const std::int32_t code = LoadFrameDefinitions(application, transitions)) return code;
    FrameBankView view;
    view.flags = flags;
    return LoadFrameBanks(application, view);
  }

  MediaApp* app() const { return Globals().mediaApp; }

  std::vector<std::unique_ptr<test::TempFile>> files_;
};

}  // namespace qvx::player
