/*
 * Converts addresses to 32-bit integers and back. With __i386__ defined both functions are plain
 * casts; otherwise AddressToInteger records each new address in a table in shared memory and
 * answers with a number for its position, which IntegerToAddress looks up. Both fall back to a
 * cast when the table could not be mapped.
 */
#include "framework/address_words.h"

#if !defined(__i386__)
#include <windows.h>

#include <cwchar>
#endif

namespace qvx::extension {

#if defined(__i386__)

std::int32_t AddressToInteger(const void* address) {
  return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(address));
}

void* IntegerToAddress(std::int32_t value) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(value)));
}

#else

namespace {

// Positions are handed out as kFirstWord + position; once the table is full
// the oldest positions are given again.
constexpr std::uint32_t kCapacity = 4096;
constexpr std::uint32_t kFirstWord = 0x7F000000;

struct AddressTable {
  std::uint32_t handedOut;
  std::uint32_t reserved;
  std::uintptr_t addresses[kCapacity];
};

// One table per process, shared by every module through a mapping named
// after the process; each module holds a view while it is loaded.
class SharedTable {
 public:
  SharedTable() {
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\qvx-address-words-%lu", GetCurrentProcessId());
    // A mapping backed by the paging file starts zero-filled, so handedOut begins at 0 with no
    // set-up; a module that opens the same name later sees the entries already there.
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(AddressTable), name);
    if (mapping_ != nullptr) {
      table_ = static_cast<AddressTable*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(AddressTable)));
    }
  }
  ~SharedTable() {
    if (table_ != nullptr) UnmapViewOfFile(table_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
  }
  SharedTable(const SharedTable&) = delete;
  SharedTable& operator=(const SharedTable&) = delete;

  AddressTable* get() const { return table_; }

 private:
  HANDLE mapping_ = nullptr;
  AddressTable* table_ = nullptr;
};

AddressTable* Table() {
  static SharedTable shared;
  return shared.get();
}

}  // namespace

std::int32_t AddressToInteger(const void* address) {
  const auto value = reinterpret_cast<std::uintptr_t>(address);
  AddressTable* table = Table();
  if (value == 0 || table == nullptr) return static_cast<std::int32_t>(value);
  // handedOut goes on counting past the capacity, so the search is capped at the slots that exist.
  const std::uint32_t used = table->handedOut < kCapacity ? table->handedOut : kCapacity;
  for (std::uint32_t position = 0; position < used; ++position) {
    if (table->addresses[position] == value) return static_cast<std::int32_t>(kFirstWord + position);
  }
  // With handedOut at 4097 the address goes to position 4097 % 4096 = 1, replacing the one there,
  // and the result is 0x7F000001.
  const std::uint32_t position = table->handedOut++ % kCapacity;
  table->addresses[position] = value;
  return static_cast<std::int32_t>(kFirstWord + position);
}

void* IntegerToAddress(std::int32_t value) {
  const auto word = static_cast<std::uint32_t>(value);
  const AddressTable* table = Table();
  // 0x7F000005 gives addresses[5] once handedOut is at least 6; a word that fails these tests is
  // widened with zeros and used as the address.
  if (table != nullptr && word >= kFirstWord && word - kFirstWord < kCapacity &&
      word - kFirstWord < table->handedOut) {
    return reinterpret_cast<void*>(table->addresses[word - kFirstWord]);
  }
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(word));
}

#endif

}  // namespace qvx::extension
