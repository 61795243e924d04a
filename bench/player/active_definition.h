// An application of one loaded definition of active objects, for the
// benchmarks that create objects: the flags of its property block say
// which parts the objects get.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "qvx/application_record.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/definitions/object_definitions.h"
#include "runner/data/unaligned.h"

namespace bench {

class ActiveDefinitionApplication {
 public:
  // `animations`, `movements`: the block's animation block and movement
  // list, none when empty.
  ActiveDefinitionApplication(std::uint32_t objectFlags, std::uint16_t secondFlags,
                              const std::vector<std::uint8_t>& animations = {},
                              const std::vector<std::uint8_t>& movements = {}) {
    using namespace qvx;
    using namespace qvx::player;
    constexpr std::uint32_t kHeadSize = 64;
    const auto size = static_cast<std::uint32_t>(kHeadSize + animations.size() + movements.size());
    std::uint8_t* block = nullptr;
    AllocateBlock(size, block);
    Store<std::uint32_t>(block, size);
    Store<std::uint32_t>(block + kPropertyObjectFlags, objectFlags);
    Store<std::uint16_t>(block + kPropertySecondFlags, secondFlags);
    if (!animations.empty()) {
      Store<std::uint16_t>(block + kPropertyAnimations, static_cast<std::uint16_t>(kHeadSize));
      std::memcpy(block + kHeadSize, animations.data(), animations.size());
    }
    if (!movements.empty()) {
      const auto at = static_cast<std::uint32_t>(kHeadSize + animations.size());
      Store<std::uint16_t>(block + kPropertyMovements, static_cast<std::uint16_t>(at));
      std::memcpy(block + at, movements.data(), movements.size());
    }
    definition_.stored.handle = 0;
    definition_.stored.kind = kKindActive;
    definition_.properties = block;
    definition_.runFlags = kDefinitionLoaded | kDefinitionConverted | kDefinitionUsed;
    application.definitions = definitions_;
    application.definitionCount = 1;
    application.definitionHandleMap = handleMap_;
    application.definitionHandleMapSize = 1;
  }
  ~ActiveDefinitionApplication() { qvx::FreeBlock(definition_.properties); }
  ActiveDefinitionApplication(const ActiveDefinitionApplication&) = delete;
  ActiveDefinitionApplication& operator=(const ActiveDefinitionApplication&) = delete;

  ApplicationRecord application{};

 private:
  ObjectDefinition definition_{};
  ObjectDefinition* definitions_[1] = {&definition_};
  std::uint16_t handleMap_[1] = {0};
};

}  // namespace bench
