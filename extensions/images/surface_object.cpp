/*
 * Borrows an image surface from another object by calling two routine addresses read out of that
 * object's record. SurfaceObjectImage looks the object up, has ReadRoutines test both addresses
 * with IsModuleCode, asks the count routine for the range and only then calls the image routine.
 * AddSurfaceObjectImageToBank passes the surface on to be copied into the bank.
 */
#include "images/surface_object.h"

#include <windows.h>

#include <cstring>

#include "framework/object_lookup.h"
#include "images/bank_images.h"
#include "qvx/surface_handle.h"

namespace qvx::images {

namespace {

// The object's two routines, when its record reaches past both.
struct SurfaceRoutines {
  SurfaceObjectImageRoutine image;
  SurfaceObjectCountRoutine count;
};

bool ReadRoutines(const ObjectHeader& object, SurfaceRoutines& routines) {
  constexpr std::size_t kRecordEnd = offsetof(SurfaceObjectRunData, count) + sizeof(SurfaceObjectCountRoutine);
  // The sign is tested first, because a negative size cast to size_t would become huge and pass.
  // On i686 the record must hold at least 704 bytes.
  if (object.recordSize < 0 || static_cast<std::size_t>(object.recordSize) < kRecordEnd) return false;
  const auto* record = reinterpret_cast<const std::byte*>(&object);
  std::memcpy(&routines.image, record + offsetof(SurfaceObjectRunData, image), sizeof routines.image);
  std::memcpy(&routines.count, record + offsetof(SurfaceObjectRunData, count), sizeof routines.count);
  return IsModuleCode(reinterpret_cast<const void*>(routines.image)) &&
         IsModuleCode(reinterpret_cast<const void*>(routines.count));
}

}  // namespace

bool IsModuleCode(const void* address) {
  HMODULE module = nullptr;
  if (address == nullptr ||
      !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module)) {
    return false;
  }
  // The loader has checked the module's headers when it mapped it.
  const auto* base = reinterpret_cast<const std::byte*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  // Section headers give their places relative to the module's base, so the address is brought to
  // the same form.
  const auto rva = static_cast<std::uintptr_t>(static_cast<const std::byte*>(address) - base);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    const std::uintptr_t size = section->Misc.VirtualSize != 0 ? section->Misc.VirtualSize : section->SizeOfRawData;
    // The first comparison keeps the unsigned subtraction from wrapping. For a section at 0x1000
    // of size 0x200, 0x11FF is inside and 0x1200 is not.
    if (rva >= section->VirtualAddress && rva - section->VirtualAddress < size) {
      return (section->Characteristics & IMAGE_SCN_MEM_EXECUTE) != 0;
    }
  }
  // Reached when the address belongs to the module but to none of its sections, such as its
  // headers.
  return false;
}

cSurfaceHandle* SurfaceObjectImage(ObjectHeader* runData, std::int32_t fixedValue, std::int32_t image) {
  ObjectHeader* object = extension::FindObjectByFixedValue(fixedValue, runData);
  SurfaceRoutines routines{};
  if (object == nullptr || !ReadRoutines(*object, routines)) return nullptr;
  // Image numbers run from 0 to count - 1; a negative one is refused without calling the other
  // object.
  if (image < 0 || image >= routines.count(object)) return nullptr;
  cSurfaceHandle* surface = routines.image(object, image);
  return surface != nullptr && surface->IsValid() == 1 ? surface : nullptr;
}

std::uint16_t AddSurfaceObjectImageToBank(ObjectHeader* runData, std::int32_t fixedValue, std::int32_t image,
                                          std::int32_t hotSpotX, std::int32_t hotSpotY) {
  cSurfaceHandle* surface = SurfaceObjectImage(runData, fixedValue, image);
  return surface != nullptr ? AddSurfaceToImageBank(runData, surface, hotSpotX, hotSpotY) : 0;
}

}  // namespace qvx::images
