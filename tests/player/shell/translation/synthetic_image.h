// A module image made in memory for the import walk: headers of the PE32
// or PE32+ format and an import table whose address tables hold markers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace qvx::test {

// The format decides the width of a table entry, 4 or 8 bytes, the position of the import
// directory and the bit that marks an ordinal.
enum class ImageFormat { Pe32, Pe32Plus };

// A function imported by name, or by ordinal.
using ImportedFunction = std::variant<std::string, std::uint16_t>;

struct ImportedLibrary {
  std::string name;
  std::vector<ImportedFunction> functions;
};

// Offsets from the base serve directly as the image's relative addresses, since the memory is laid
// out as a loaded module. The object owns that memory and frees it once, hence no copying.
class SyntheticImage {
 public:
  // Headers, descriptors, tables and names of the libraries passed in must all fit in this size.
  static constexpr std::size_t kSize = 0x10000;

  SyntheticImage(ImageFormat format, const std::vector<ImportedLibrary>& libraries) : format_(format) {
    // Fresh pages are zero, and the layout relies on it: the closing descriptor, the closing table
    // entries and the unused header fields are simply left unwritten.
    base_ = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, kSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    Put<std::uint16_t>(0, 0x5A4D);
    Put<std::uint32_t>(0x3C, kPe);
    Put<std::uint32_t>(kPe, 0x4550);
    Put<std::uint16_t>(kPe + 24, format == ImageFormat::Pe32 ? 0x10B : 0x20B);
    if (libraries.empty()) return;
    // The import directory entry lies 0x68 bytes into the PE32 optional header and 0x78 into the
    // PE32+ one. That header starts 0x18 after the signature, which gives 0x80 and 0x90.
    Put<std::uint32_t>(kPe + (format == ImageFormat::Pe32 ? 0x80 : 0x90), kDescriptors);
    // One descriptor of 20 bytes more than there are libraries stays zero and ends the list. Two
    // libraries put the first name at 0x400 + 60 = 0x43C.
    std::size_t next = kDescriptors + (libraries.size() + 1) * 20;
    for (std::size_t l = 0; l < libraries.size(); ++l) {
      const ImportedLibrary& library = libraries[l];
      const std::size_t name = next;
      std::memcpy(base_ + name, library.name.c_str(), library.name.size() + 1);
      next = Aligned(name + library.name.size() + 1);
      const std::size_t names = next;
      const std::size_t addresses = names + (library.functions.size() + 1) * width();
      next = Aligned(addresses + (library.functions.size() + 1) * width());
      for (std::size_t f = 0; f < library.functions.size(); ++f) {
        std::uint64_t entry;
        if (const auto* ordinal = std::get_if<std::uint16_t>(&library.functions[f])) {
          // The top bit of an entry marks an import by ordinal. Otherwise the entry is the offset
          // of a two-byte hint followed by the name.
          entry = *ordinal | (format == ImageFormat::Pe32 ? 0x80000000ull : 0x8000000000000000ull);
        } else {
          const std::string& function = std::get<std::string>(library.functions[f]);
          entry = next;
          Put<std::uint16_t>(next, static_cast<std::uint16_t>(f));  // hint
          std::memcpy(base_ + next + 2, function.c_str(), function.size() + 1);
          next = Aligned(next + 2 + function.size() + 1);
        }
        PutEntry(names + f * width(), entry);
        // The name table keeps what identifies the function, while the address table gets a
        // recognisable marker. A test can so tell a patched entry from an untouched one.
        PutEntry(addresses + f * width(), Marker(l, f));
      }
      addressTables_.push_back(addresses);
      const std::size_t descriptor = kDescriptors + l * 20;
      Put<std::uint32_t>(descriptor, static_cast<std::uint32_t>(names));
      Put<std::uint32_t>(descriptor + 12, static_cast<std::uint32_t>(name));
      Put<std::uint32_t>(descriptor + 16, static_cast<std::uint32_t>(addresses));
    }
  }
  ~SyntheticImage() { VirtualFree(base_, 0, MEM_RELEASE); }
  SyntheticImage(const SyntheticImage&) = delete;
  SyntheticImage& operator=(const SyntheticImage&) = delete;

  HMODULE module() const { return reinterpret_cast<HMODULE>(base_); }
  std::uint8_t* bytes() const { return base_; }

  // The address table's entry of a library's function, as the image holds it now.
  std::uint64_t Entry(std::size_t library, std::size_t function) const {
    // For PE32 four bytes are copied, so the upper half must already be zero for the comparison
    // with a marker.
    std::uint64_t value = 0;
    std::memcpy(&value, base_ + addressTables_[library] + function * width(), width());
    return value;
  }
  // Library 1, function 2 gives 0x7102. Markers stay distinct while a library has at most 256
  // functions.
  static std::uint64_t Marker(std::size_t library, std::size_t function) { return 0x7000 + 0x100 * library + function; }

 private:
  static constexpr std::size_t kPe = 0x80;
  static constexpr std::size_t kDescriptors = 0x400;

  std::size_t width() const { return format_ == ImageFormat::Pe32 ? 4 : 8; }
  // Rounds up to a multiple of 8, so 13 becomes 16 and 16 stays 16. That suits entries of both
  // widths.
  static std::size_t Aligned(std::size_t offset) { return (offset + 7) / 8 * 8; }
  template <typename T>
  void Put(std::size_t offset, T value) {
    std::memcpy(base_ + offset, &value, sizeof value);
  }
  void PutEntry(std::size_t offset, std::uint64_t value) { std::memcpy(base_ + offset, &value, width()); }

  ImageFormat format_;
  std::uint8_t* base_;
  std::vector<std::size_t> addressTables_;
};

}  // namespace qvx::test
