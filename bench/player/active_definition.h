// An application of one loaded definition of active objects, for the
// benchmarks that create objects: the flags of its property block say
// which parts the objects get.
#pragma once

#include <cstdint>

#include "qvx/application_record.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/definitions/object_definitions.h"
#include "runner/data/unaligned.h"

namespace bench {

class ActiveDefinitionApplication {
 public:
  ActiveDefinitionApplication(std::uint32_t objectFlags, std::uint16_t secondFlags) {
    using namespace qvx;
    using namespace qvx::player;
    constexpr std::uint32_t kBlockSize = 64;
    std::uint8_t* block = nullptr;
    AllocateBlock(kBlockSize, block);
    Store<std::uint32_t>(block, kBlockSize);
    Store<std::uint32_t>(block + kPropertyObjectFlags, objectFlags);
    Store<std::uint16_t>(block + kPropertySecondFlags, secondFlags);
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
