// A run header made by hand for the selection tests: object definitions
// (ObjectInfo entries) with instances in a small object table, and
// qualifier lists laid out in a block as preparation lays them out.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "events/object_info.h"
#include "events/selection/object_lists.h"
#include "qvx/object_slot.h"
#include "qvx/run_header.h"
#include "runner/data/unaligned.h"
#include "runner/header/run_header_state.h"

namespace qvx::test {

class SelectionFixture : public ::testing::Test {
 protected:
  static constexpr std::int32_t kObjects = 32;
  static constexpr std::int32_t kInfos = 8;
  static constexpr std::size_t kPartsBytes = 2048;

  SelectionFixture() : state_(std::make_unique<RunHeaderState>()) {
    header.state = state_.get();
    header.objects = slots_.data();
    header.objectCapacity = kObjects;
    state_->objectInfos = infos_.data();
    state_->objectInfoCount = kInfos;
    for (ObjectInfo& info : infos_) info.number = player::kObjectInfoEnd;
    Events().selectionStamp = 1;
    Events().actionRunCounter = 1;
    Events().passCounter = 1;
  }

  EventState& Events() { return state_->events; }

  // A definition of the kind: its index. Entries follow in order.
  std::int16_t AddInfo(std::int16_t kind = 2) {
    const auto index = static_cast<std::int16_t>(infoCount_++);
    ObjectInfo& info = infos_[static_cast<std::size_t>(index)];
    info = ObjectInfo{};
    info.number = static_cast<std::int16_t>(100 + index);
    info.kind = kind;
    info.firstInstance = player::kNoInstance;
    info.selectionHead = player::kEmptySelection;
    return index;
  }
  ObjectInfo& Info(std::int16_t index) { return infos_[static_cast<std::size_t>(index)]; }

  // An instance of the definition in slot `number`, appended to its chain.
  ObjectHeader& AddInstance(std::int16_t index, std::int16_t number, std::int32_t x = 0, std::int32_t y = 0) {
    ObjectInfo& info = Info(index);
    records_[static_cast<std::size_t>(number)] = ObjectRecord{};
    ObjectHeader& object = records_[static_cast<std::size_t>(number)].header;
    object.number = number;
    object.runHeader = &header;
    object.definitionHandle = info.number;
    object.kind = info.kind;
    object.creationNumber = static_cast<std::uint16_t>(number + 1);
    object.objectInfo = &info;
    object.nextInstance = player::kNoInstance;
    object.nextSelected = player::kEmptySelection;
    object.x = x;
    object.y = y;
    object.width = 10;
    object.height = 10;
    std::int16_t* link = &info.firstInstance;
    while (*link >= 0) link = &Object(*link).nextInstance;
    *link = number;
    ++info.instanceCount;
    slots_[static_cast<std::size_t>(number)].object = &object;
    return object;
  }
  ObjectHeader& Object(std::int16_t number) { return records_[static_cast<std::size_t>(number)].header; }

  // A qualifier list of these ObjectInfo indexes: its reference.
  std::int16_t AddQualifierList(const std::vector<std::int16_t>& members) {
    const std::size_t at = lists_.size() * sizeof(std::uint64_t);
    const std::size_t bytes = player::QualifierListBytes(members.size());
    lists_.resize(lists_.size() + (bytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    auto* base = reinterpret_cast<std::byte*>(lists_.data());
    auto* member = reinterpret_cast<player::QualifierMember*>(base + at + sizeof(player::QualifierListHeader));
    for (const std::int16_t index : members) *member++ = {Info(index).number, index};
    *member = {-1, -1};
    Events().qualifierLists = base;
    Events().qualifierListsSize = lists_.size() * sizeof(std::uint64_t);
    return static_cast<std::int16_t>(player::kQualifierListBit | at);
  }

  // The selection chain of an entry, by object number.
  std::vector<std::int16_t> Selected(std::int16_t index) {
    std::vector<std::int16_t> numbers;
    for (std::int16_t at = Info(index).selectionHead; at >= 0 && numbers.size() < kObjects;
         at = Object(at).nextSelected) {
      numbers.push_back(at);
    }
    return numbers;
  }

  // A new event: selections of the last one no longer count.
  void NextEvent() { ++Events().selectionStamp; }
  // A new action run, and a pass of it.
  void NextActionRun() {
    ++Events().actionRunCounter;
    ++Events().passCounter;
  }
  void NextPass() { ++Events().passCounter; }

  RunHeader header{};

 private:
  std::unique_ptr<RunHeaderState> state_;
  std::array<ObjectSlot, kObjects> slots_{};
  // Each object with room for the parts a test gives it after its header.
  struct ObjectRecord {
    ObjectHeader header;
    alignas(8) std::byte parts[kPartsBytes];
  };
  std::array<ObjectRecord, kObjects> records_{};
  std::array<ObjectInfo, kInfos> infos_{};
  std::size_t infoCount_ = 0;
  std::vector<std::uint64_t> lists_;
};

}  // namespace qvx::test
