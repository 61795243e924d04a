/*
 * Swaps entries of a loaded module's import address table for other routines and hands back the
 * addresses they held. PatchImports checks its arguments, finds the import directory through the
 * PE headers and passes each descriptor of the wanted library to PatchDescriptor, which pairs
 * names with address entries. Image memory is probed with VirtualQuery before it is read, so an
 * unreadable stretch ends the walk or counts as no match. PatchModuleImports applies this to a
 * translator's slot, using one function index for names, replacements and saved addresses.
 */
#include "shell/translation/import_patching.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shell/translation/resource_hooks.h"
#include "shell/translation/resource_translator.h"

namespace qvx::player {

namespace {

constexpr std::uint16_t kDosSignature = 0x5A4D;  // "MZ"
constexpr std::size_t kPeHeaderOffsetAt = 0x3C;
constexpr std::uint32_t kPeSignature = 0x4550;  // "PE\0\0"
// Offsets from here on count from the PE signature: 4 bytes of signature and 20 of file header put
// the optional header at 24.
constexpr std::size_t kOptionalMagicAt = 24;
constexpr std::size_t kDescriptorSize = 20;
constexpr std::size_t kDescriptorNameAt = 12;
constexpr std::size_t kDescriptorAddressesAt = 16;
constexpr std::size_t kHintSize = 2;

// The image format of the process: the entries of the tables hold its
// pointers.
#ifdef _WIN64
using ThunkEntry = std::uint64_t;
constexpr std::uint16_t kImageMagic = 0x20B;
// The import entry is the second data directory, 8 bytes into the list. In PE32+ that list starts
// at 112 of the optional header: 24 + 112 + 8 = 0x90. In PE32 it starts at 96, which gives 0x80.
constexpr std::size_t kImportDirectoryAt = 0x90;
constexpr std::size_t kHeadersSize = 264;
#else
using ThunkEntry = std::uint32_t;
constexpr std::uint16_t kImageMagic = 0x10B;
constexpr std::size_t kImportDirectoryAt = 0x80;
constexpr std::size_t kHeadersSize = 248;
#endif
// The top bit of an entry, bit 63 or bit 31 depending on the process, marks an import by number,
// which has no name to compare.
constexpr ThunkEntry kImportByOrdinal = ThunkEntry{1} << (sizeof(ThunkEntry) * 8 - 1);

constexpr DWORD kReadableProtections = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                                       PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
// Copy-on-write pages count as writable: a write to one gives the process its own private page.
constexpr DWORD kWritableProtections =
    PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;

// Every byte of the range lies in committed memory with one of the
// protections.
bool Accessible(const void* address, std::size_t size, DWORD protections) {
  auto start = reinterpret_cast<std::uintptr_t>(address);
  const std::uintptr_t end = start + size;
  // The second test catches a range that wraps past the end of the address space, for which the
  // loop below would not run at all.
  if (!address || end < start) return false;
  while (start < end) {
    MEMORY_BASIC_INFORMATION region;
    if (!VirtualQuery(reinterpret_cast<const void*>(start), &region, sizeof region)) return false;
    // Guard pages are refused because touching one raises an exception and uses up the guard.
    if (region.State != MEM_COMMIT || (region.Protect & PAGE_GUARD) || !(region.Protect & protections)) return false;
    // Continues at the next region, as a range may span several with different protections.
    start = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
  }
  return true;
}

bool Readable(const void* address, std::size_t size) { return Accessible(address, size, kReadableProtections); }

// How many bytes from the address on can be read without asking again.
std::size_t ReadableRun(const void* address) {
  MEMORY_BASIC_INFORMATION region;
  if (!VirtualQuery(address, &region, sizeof region) || region.State != MEM_COMMIT || (region.Protect & PAGE_GUARD) ||
      !(region.Protect & kReadableProtections)) {
    return 0;
  }
  // Only the rest of this one region counts: with a region at 0x1000 of size 0x2000, address
  // 0x1FF0 gives 0x3000 - 0x1FF0 = 0x1010 bytes.
  return reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize -
         reinterpret_cast<std::uintptr_t>(address);
}
bool Writable(const void* address, std::size_t size) { return Accessible(address, size, kWritableProtections); }

// Copies the bytes because fields in the image need not be aligned for T.
template <typename T>
T Read(const std::uint8_t* address) {
  T value;
  std::memcpy(&value, address, sizeof value);
  return value;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares a string of the image with one of ours without regard to case,
// reading the image's only as far as it is readable.
bool SameName(const char* imported, const char* wanted) {
  std::size_t readable = 0;
  // `readable` counts down with each character, so memory is queried again only when the known run
  // is used up, not for each byte.
  for (std::size_t i = 0;; ++i, --readable) {
    if (readable == 0 && (readable = ReadableRun(imported + i)) == 0) return false;
    if (LowerAscii(imported[i]) != LowerAscii(wanted[i])) return false;
    // Both characters are equal at this point, so a zero here ends both strings; a name that is
    // merely a prefix has already failed above.
    if (wanted[i] == 0) return true;
  }
}

// The table index of the first function with that name and a replacement.
std::int32_t MatchOf(const char* imported, std::uint32_t count, const ImportReplacement* table) {
  if (!Readable(imported, 1)) return -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const char* wanted = table[i].function;
    // The exact first letter is a cheap filter before the full comparison: "LOADSTRINGW" can match
    // "LoadStringW", "loadstringw" cannot.
    if (!wanted || !table[i].replacement || imported[0] != wanted[0]) continue;
    if (SameName(imported, wanted)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// The address of the import directory, or null when the module has no
// readable headers of the process's format or imports nothing.
const std::uint8_t* ImportDirectory(const std::uint8_t* base) {
  if (!Readable(base, kPeHeaderOffsetAt + 4) || Read<std::uint16_t>(base) != kDosSignature) return nullptr;
  const std::uint8_t* pe = base + Read<std::uint32_t>(base + kPeHeaderOffsetAt);
  if (!Readable(pe, kHeadersSize) || Read<std::uint32_t>(pe) != kPeSignature) return nullptr;
  // An image of the other bitness stops here, since its directory offset and entry size would not
  // fit the constants above.
  if (Read<std::uint16_t>(pe + kOptionalMagicAt) != kImageMagic) return nullptr;
  const std::uint32_t directory = Read<std::uint32_t>(pe + kImportDirectoryAt);
  return directory ? base + directory : nullptr;
}

// One descriptor's names and addresses, walked together.
void PatchDescriptor(const std::uint8_t* base, const std::uint8_t* descriptor, std::uint32_t count,
                     const ImportReplacement* table, void** saved, std::uint32_t* patched) {
  // Offset of the name table. Without one there is nothing to match, because the loader has
  // overwritten the address table with plain addresses.
  const std::uint32_t names = Read<std::uint32_t>(descriptor);
  const std::uint32_t addresses = Read<std::uint32_t>(descriptor + kDescriptorAddressesAt);
  if (!names || !addresses) return;
  const std::uint8_t* name = base + names;
  auto* address = reinterpret_cast<ThunkEntry*>(const_cast<std::uint8_t*>(base) + addresses);
  for (; Readable(name, sizeof(ThunkEntry)) && Readable(address, sizeof(ThunkEntry));
       name += sizeof(ThunkEntry), ++address) {
    const auto entry = Read<ThunkEntry>(name);
    if (entry == 0) return;
    if (entry & kImportByOrdinal) continue;
    // The entry is an offset from the image base to a two-byte hint with the name behind it.
    const std::int32_t match = MatchOf(reinterpret_cast<const char*>(base + entry + kHintSize), count, table);
    if (match < 0) continue;
    DWORD protection;
    // The table may lie in read-only pages once the module is loaded. If the protection cannot be
    // changed, this entry stays as it was and is not counted.
    if (!VirtualProtect(address, sizeof(ThunkEntry), PAGE_READWRITE, &protection)) continue;
    // Must come before the write below, which destroys the old address.
    saved[match] = reinterpret_cast<void*>(static_cast<std::uintptr_t>(*address));
    *address = static_cast<ThunkEntry>(reinterpret_cast<std::uintptr_t>(table[match].replacement));
    // VirtualProtect fails without a place for the old protection, so the variable is reused for
    // it.
    VirtualProtect(address, sizeof(ThunkEntry), protection, &protection);
    ++*patched;
  }
}

}  // namespace

Bool32 PatchImports(HMODULE module, const char* library, std::uint32_t count, const ImportReplacement* table,
                    void** saved, std::uint32_t* patched) {
  // The limit on count comes before the products so that they cannot overflow. A table element
  // holds two pointers, so the limit covers the smaller saved array too.
  if (count == 0 || !library || count > SIZE_MAX / sizeof(ImportReplacement) ||
      !Readable(table, count * sizeof(ImportReplacement)) || !Writable(saved, count * sizeof(void*)) ||
      !Writable(patched, sizeof *patched)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Cleared first, so functions that are not found read as null afterwards.
  std::memset(saved, 0, count * sizeof(void*));
  *patched = 0;
  const auto* base = reinterpret_cast<const std::uint8_t*>(module);
  const std::uint8_t* descriptor = ImportDirectory(base);
  if (!descriptor) return 0;
  bool found = false;
  // A library may be named by more than one descriptor: each is walked.
  for (; Readable(descriptor, kDescriptorSize); descriptor += kDescriptorSize) {
    const std::uint32_t name = Read<std::uint32_t>(descriptor + kDescriptorNameAt);
    if (name == 0) break;
    if (!SameName(reinterpret_cast<const char*>(base + name), library)) continue;
    found = true;
    PatchDescriptor(base, descriptor, count, table, saved, patched);
  }
  // Finding the library is enough for success, even if none of its functions matched and `patched`
  // is still 0.
  if (!found) return 0;
  SetLastError(0);
  return 1;
}

void PatchModuleImports(std::int32_t slot) {
  CResourceTranslatorImpl* translator = CurrentTranslator();
  if (!translator || slot < 0 || slot >= kRedirectedSlotCount) return;
  CModuleResources* entry = translator->EntryAt(slot);
  // A second pass would find the replacements in the table and save those as the originals, so the
  // redirected calls would lead back to themselves.
  if (!entry || entry->hooksInstalled) return;
  ImportReplacement replacements[kRedirectedFunctionCount];
  for (std::size_t f = 0; f < kRedirectedFunctionCount; ++f) {
    replacements[f] = {kRedirectedFunctionNames[f], ResourceHookEntry(static_cast<RedirectedFunction>(f), slot)};
  }
  std::uint32_t patched;
  PatchImports(entry->module, kKernelLibrary, kKernelFunctionCount, replacements, entry->saved, &patched);
  // Kernel functions fill indexes 0 to 4, so the user functions start at 5 in both arrays. Each
  // call reports only on its own part, and a module need not import from both libraries, so
  // neither result is checked.
  PatchImports(entry->module, kUserLibrary, kUserFunctionCount, replacements + kKernelFunctionCount,
               entry->saved + kKernelFunctionCount, &patched);
  entry->hooksInstalled = 1;
}

}  // namespace qvx::player
