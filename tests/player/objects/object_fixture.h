// A frame's run header with object definitions made in memory (property
// blocks from the library's heap, as loaded ones are), its object-info
// array set up from them, and the probe extension loaded as kind 32.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "objects/extension_manager.h"
#include "objects/object_instances.h"
#include "player/objects/probe_log.h"
#include "player/runner/header/run_header_fixture.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "runner/definitions/object_info_setup.h"
#include "runner/application/plugin_lists.h"
#include "runner/data/unaligned.h"

namespace qvx::test {

inline constexpr std::int16_t kProbeKind = 32;

// Describes one definition for AddDefinition. An empty vector leaves its part out of the property
// block, and the three probe values are written only for kinds from kProbeKind up.
struct DefinitionSpec {
  std::uint16_t handle = 1;
  std::uint16_t kind = kKindActive;
  std::uint32_t objectFlags = 0;
  std::uint16_t secondFlags = 0x08;  // visible at start
  std::uint32_t identifier = 0;
  std::vector<std::int32_t> values{};
  // Flags can be given without values: the values part is then written with a count of 0, followed
  // by the flags.
  std::optional<std::uint32_t> alterableFlags{};  // sets second flag 0x80
  std::vector<std::wstring> strings{};
  std::vector<std::uint8_t> kindData{};  // the kind's block, none when empty
  std::vector<std::uint8_t> counterBlock{};  // a counter's values (u16 at 10), none when empty
  // Probe objects: run-data size (0: 400), creation result, handler result.
  std::uint32_t runDataSize = 0;
  std::int32_t createResult = 0;
  std::int32_t handleResult = 1;
  // The movement list and the animation block, as the writer encodes them.
  std::vector<std::uint8_t> movements{};
  std::vector<std::uint8_t> animations{};
};

class ObjectFixture : public RunHeaderFixture {
 protected:
  // With the probe of that variant (bin/probes/probe_<variant>) as kind 32.
  explicit ObjectFixture(const wchar_t* probe = L"probe_full") {
    player::Options().extensionFolder = ProbeFolder();
    const std::vector<player::PluginListEntry> extensions{{0, probe, L""}};
    EXPECT_EQ(player::LoadExtensions(application, 1, extensions.data(), extensions.size()), 0);
    // Defaults for the run header made later; a test that needs another size changes them before
    // StartRun.
    frame.maximumObjects = 64;
    frame.objectInfoCount = 16;
  }
  // The order matters. Objects point into the property blocks and probe objects call their
  // extension as they go, so they are destroyed first. The definition arrays belong to this
  // fixture, so the application's pointers to them are cleared before the extension is unloaded.
  ~ObjectFixture() override {
    if (frame.runHeader) player::DestroyAllObjects(*frame.runHeader);
    for (auto& definition : definitions_) FreeBlock(definition->properties);
    application.definitions = nullptr;
    application.definitionHandleMap = nullptr;
    player::UnloadExtensions(application);
  }

  // A definition the frame uses, loaded.
  ObjectDefinition& AddDefinition(const DefinitionSpec& spec) {
    // Each definition is allocated on its own, so the reference returned and the pointers handed
    // out stay valid when later definitions make the vector grow.
    auto definition = std::make_unique<ObjectDefinition>();
    definition->stored.handle = spec.handle;
    definition->stored.kind = spec.kind;
    definition->properties = PropertyBlock(spec);
    definition->runFlags = kDefinitionLoaded | kDefinitionConverted | kDefinitionUsed;
    // The definition keeps a bare pointer to the characters. A short string can hold them inside
    // the string object itself, which would move with a growing vector, so each string is
    // allocated separately.
    names_.push_back(std::make_unique<std::wstring>(L"Object " + std::to_wstring(spec.handle)));
    definition->name = names_.back()->data();
    definitions_.push_back(std::move(definition));
    // Both arrays are rebuilt on each call and the application gets their addresses again, because
    // a growing vector may move its contents.
    pointers_.clear();
    for (auto& each : definitions_) pointers_.push_back(each.get());
    // The map is indexed by handle, so handles must stay below 64. An entry of 0xFFFF means no
    // definition, and where a handle was added twice the later definition wins.
    handleMap_.assign(64, 0xFFFF);
    for (std::size_t i = 0; i < definitions_.size(); ++i) handleMap_[definitions_[i]->stored.handle] = static_cast<std::uint16_t>(i);
    application.definitions = pointers_.data();
    application.definitionCount = static_cast<std::int32_t>(pointers_.size());
    application.definitionHandleMap = handleMap_.data();
    application.definitionHandleMapSize = static_cast<std::int32_t>(handleMap_.size());
    return *definitions_.back();
  }

  // The run header with the object infos of the definitions added so far.
  RunHeader& StartRun() {
    RunHeader& header = MakeRunHeader();
    player::SetUpObjectInfos(header);
    return header;
  }

  // Slot -1 takes the first free slot and any other number asks for that very one. The result is
  // the object's number, or -1 when creation is refused.
  std::int32_t Create(std::int16_t handle, std::int32_t slot = -1, std::int32_t x = 10, std::int32_t y = 20) {
    return player::CreateObjectInstance(*frame.runHeader, -1, handle, x, y, 0, 0, 0, slot);
  }
  // Null for an empty slot. The number is used as an index unchecked, so it must lie within the
  // table.
  ObjectHeader* Object(std::int32_t number) { return frame.runHeader->objects[number].object; }
  ObjectInfo* Info(std::int16_t handle) { return player::FindObjectInfo(*frame.runHeader, handle); }

  ProbeLog log;

 private:
  static std::uint8_t* PropertyBlock(const DefinitionSpec& spec) {
    // The first 64 bytes are the fixed fields, all zero to begin with, and parts are added behind
    // them. A part's offset is the block's size just before it is added, so the first one lands at
    // 64; an offset left at 0 means no such part. Offsets have 16 bits, which limits how large a
    // block may grow.
    std::vector<std::uint8_t> block(64, 0);
    auto put16 = [&](std::size_t at, std::uint16_t v) { player::Store(block.data() + at, v); };
    auto append = [&](const void* data, std::size_t size) {
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      block.insert(block.end(), bytes, bytes + size);
    };
    player::Store(block.data() + kPropertyObjectFlags, spec.objectFlags);
    for (int i = 0; i < 8; ++i) put16(kPropertyQualifiers + 2 * i, 0xFFFF);  // no qualifier
    player::Store(block.data() + kPropertyIdentifier, spec.identifier);
    std::uint16_t second = spec.secondFlags;
    if (!spec.values.empty() || spec.alterableFlags) {
      // With two values and flags as the first part, the count is at 64, the values are at 66 and
      // 70, and the flags at 74.
      put16(kPropertyValues, static_cast<std::uint16_t>(block.size()));
      const auto count = static_cast<std::uint16_t>(spec.values.size());
      append(&count, 2);
      append(spec.values.data(), spec.values.size() * 4);
      if (spec.alterableFlags) {
        second |= 0x80;
        append(&*spec.alterableFlags, 4);
      }
    }
    // Stored only now, since alterable flags may have added the bit 0x80 above.
    put16(kPropertySecondFlags, second);
    if (!spec.strings.empty()) {
      put16(kPropertyStrings, static_cast<std::uint16_t>(block.size()));
      const auto count = static_cast<std::uint16_t>(spec.strings.size());
      append(&count, 2);
      // The terminating zero is included, and each wide character takes two bytes on Windows.
      for (const std::wstring& text : spec.strings) append(text.c_str(), (text.size() + 1) * 2);
    }
    if (!spec.movements.empty()) {
      put16(kPropertyMovements, static_cast<std::uint16_t>(block.size()));
      append(spec.movements.data(), spec.movements.size());
    }
    if (!spec.animations.empty()) {
      put16(kPropertyAnimations, static_cast<std::uint16_t>(block.size()));
      append(spec.animations.data(), spec.animations.size());
    }
    if (!spec.kindData.empty()) {
      // Rounds the size up to a multiple of four with zero bytes, so that the part starts aligned:
      // 66 becomes 68, while 68 stays as it is.
      block.resize((block.size() + 3) & ~std::size_t{3});
      put16(kPropertyKindData, static_cast<std::uint16_t>(block.size()));
      append(spec.kindData.data(), spec.kindData.size());
    }
    if (!spec.counterBlock.empty()) {
      block.resize((block.size() + 3) & ~std::size_t{3});
      put16(kPropertyCleared10, static_cast<std::uint16_t>(block.size()));
      append(spec.counterBlock.data(), spec.counterBlock.size());
    }
    if (spec.kind >= kProbeKind) {
      block.resize((block.size() + 3) & ~std::size_t{3});
      put16(kPropertyEditData, static_cast<std::uint16_t>(block.size()));
      // Six 32-bit numbers, beginning with their own size of 24 bytes. The run-data size is at
      // byte 12, the creation result at 16 and the handler result at 20.
      const std::uint32_t edit[] = {24, 0, 3, spec.runDataSize, static_cast<std::uint32_t>(spec.createResult),
                                    static_cast<std::uint32_t>(spec.handleResult)};
      append(edit, sizeof edit);
    }
    // The block opens with its total size, which is known only after the last part has been added.
    player::Store(block.data(), static_cast<std::uint32_t>(block.size()));
    std::uint8_t* properties = nullptr;
    EXPECT_TRUE(AllocateBlock(block.size(), properties));
    // The vector goes away on return, so the bytes are copied into a library block; the fixture's
    // destructor frees it.
    std::memcpy(properties, block.data(), block.size());
    return properties;
  }

  std::vector<std::unique_ptr<ObjectDefinition>> definitions_;
  std::vector<std::unique_ptr<std::wstring>> names_;
  // The application holds bare pointers into this array and the handle map, so both must live
  // until the destructor has cleared those pointers.
  std::vector<ObjectDefinition*> pointers_;
  std::vector<std::uint16_t> handleMap_;
};

}  // namespace qvx::test
