// Memory that ends exactly where a no-access page begins: any read or write
// past the end of the block faults at once, which is how tests catch a
// routine that touches bytes beyond a row (MinGW has no address sanitizer).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qvx::test {

class GuardedBlock {
 public:
  explicit GuardedBlock(std::size_t size, std::uint8_t fill = 0) : size_(size) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const std::size_t page = info.dwPageSize;
    const std::size_t dataBytes = (size + page - 1) / page * page;
    base_ = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, dataBytes + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (base_ == nullptr) return;
    DWORD previous = 0;
    if (!VirtualProtect(base_ + dataBytes, page, PAGE_NOACCESS, &previous)) {
      VirtualFree(base_, 0, MEM_RELEASE);
      base_ = nullptr;
      return;
    }
    data_ = base_ + dataBytes - size;
    std::memset(data_, fill, size);
  }
  ~GuardedBlock() {
    if (base_ != nullptr) VirtualFree(base_, 0, MEM_RELEASE);
  }
  GuardedBlock(const GuardedBlock&) = delete;
  GuardedBlock& operator=(const GuardedBlock&) = delete;

  // Null when the block could not be made.
  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  std::uint8_t* base_ = nullptr;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace qvx::test
