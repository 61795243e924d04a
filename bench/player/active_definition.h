// An application of loaded definitions of active objects (one unless
// said, handles from 0), for the benchmarks that create objects: the flags
// of their property block say which parts the objects get.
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

// Builds an ApplicationRecord around definitions, a definition list and a handle map that are
// members of the object, with one property block from the library's heap. The constructor lays the
// block out as a head, the animations and the movements, notes in the head where each part starts,
// and points every definition in use at it. Since `application` points into the object itself,
// copying is deleted and the object must outlive whatever runs on the record.
class ActiveDefinitionApplication {
 public:
  static constexpr std::int32_t kMostDefinitions = 4;

  // `animations`, `movements`: the block's animation block and movement
  // list, none when empty; `count` definitions share the block.
  ActiveDefinitionApplication(std::uint32_t objectFlags, std::uint16_t secondFlags,
                              const std::vector<std::uint8_t>& animations = {},
                              const std::vector<std::uint8_t>& movements = {}, std::int32_t count = 1) {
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
      // The movements follow the animations directly: 100 bytes of animations put them at 64 + 100
      // = 164. Offsets are stored in 16 bits, so this one must not pass 65535.
      const auto at = static_cast<std::uint32_t>(kHeadSize + animations.size());
      Store<std::uint16_t>(block + kPropertyMovements, static_cast<std::uint16_t>(at));
      std::memcpy(block + at, movements.data(), movements.size());
    }
    // Keeps the count within the arrays, so 0 becomes 1 and 9 becomes 4. At least one definition
    // must exist, because the destructor finds the block through the first.
    count = count < 1 ? 1 : count > kMostDefinitions ? kMostDefinitions : count;
    for (std::int32_t i = 0; i < count; ++i) {
      ObjectDefinition& definition = definition_[i];
      definition.stored.handle = static_cast<std::uint16_t>(i);
      definition.stored.kind = kKindActive;
      definition.properties = block;
      definition.runFlags = kDefinitionLoaded | kDefinitionConverted | kDefinitionUsed;
      definitions_[i] = &definition;
      handleMap_[i] = static_cast<std::uint16_t>(i);
    }
    application.definitions = definitions_;
    application.definitionCount = count;
    application.definitionHandleMap = handleMap_;
    application.definitionHandleMapSize = count;
  }
  // Freed once, through the first definition; the others hold the same pointer, so freeing for
  // each would release the block repeatedly.
  ~ActiveDefinitionApplication() { qvx::FreeBlock(definition_[0].properties); }
  ActiveDefinitionApplication(const ActiveDefinitionApplication&) = delete;
  ActiveDefinitionApplication& operator=(const ActiveDefinitionApplication&) = delete;

  ApplicationRecord application{};

 private:
  ObjectDefinition definition_[kMostDefinitions]{};
  ObjectDefinition* definitions_[kMostDefinitions] = {};
  std::uint16_t handleMap_[kMostDefinitions] = {};
};

}  // namespace bench
