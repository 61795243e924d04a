// Puts a table in front of an object whose slot 0 (the deleting destructor
// of every exported class) records how it was called before running the
// object's own, so a test can see that an object was released and how.
// Slot 1 is the object's own; nothing beyond slot 1 may be called while the
// recorder stands in front. One recorder at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "qvx/abi.h"

namespace qvx::test {

class SlotZeroRecorder {
 public:
  struct Call {
    void* object;
    std::uint32_t flags;
  };

  // `object` null: no object, only calls made to the recorder's table
  // through Fake() are seen.
  explicit SlotZeroRecorder(void* object = nullptr) {
    current_ = this;
    if (!object) {
      fake_ = table_;
      table_[0] = reinterpret_cast<void*>(&Record);
      return;
    }
    void** own = *static_cast<void***>(object);
    original_ = reinterpret_cast<SlotZero>(own[0]);
    table_[0] = reinterpret_cast<void*>(&Record);
    table_[1] = own[1];
    *static_cast<void***>(object) = table_;
  }
  ~SlotZeroRecorder() { current_ = nullptr; }
  SlotZeroRecorder(const SlotZeroRecorder&) = delete;
  SlotZeroRecorder& operator=(const SlotZeroRecorder&) = delete;

  // An object of nothing but the recorder's table.
  void* Fake() { return &fake_; }

  std::vector<Call> calls;

 private:
  using SlotZero = void*(QVX_THISCALL*)(void*, std::uint32_t);

  static void* QVX_THISCALL Record(void* self, std::uint32_t flags) {
    current_->calls.push_back({self, flags});
    return current_->original_ ? current_->original_(self, flags) : self;
  }

  static inline SlotZeroRecorder* current_ = nullptr;
  void* table_[2] = {};
  void** fake_ = nullptr;
  SlotZero original_ = nullptr;
};

}  // namespace qvx::test
