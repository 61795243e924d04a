// The image bank of the library that the material tests run beside: a copy
// of QVXS2 built from the same objects that also exports the bank's calls
// the plug-ins make (fake_image_bank.cpp), until the library's own bank
// lands. Images are surfaces of the depth their flags name, numbered from 1
// with freed numbers given again; a surface lent by GetImageSurface is
// written back into the image when it is given back. The log tells tests
// what the bank was asked.
#pragma once

#include <windows.h>

#include <cstdint>

#include "images/bank_imports.h"

namespace qvx::test {

struct FakeImageBankLog {
  static constexpr int kKept = 64;  // calls beyond these are counted only
  struct Added {
    std::uint16_t number;  // what AddImage answered
    std::uint16_t width;
    std::uint16_t height;
    std::int16_t hotSpotX;
    std::int16_t hotSpotY;
    std::int16_t actionPointX;
    std::int16_t actionPointY;
    COLORREF32 transparentColour;
    std::uint32_t flags;
    Bool32 withPixels;
    Bool32 withColours;
  };
  Added adds[kKept];
  std::int32_t addCount;
  std::int32_t deletions[kKept];  // the numbers DeleteImage was given
  std::int32_t deletionCount;
  MediaApp* lastApp;
  Bool32 refuseSurfaces;  // GetImageSurface answers 0
};

using FakeImageBankLogExport = FakeImageBankLog* (*)();
using FakeImageBankResetExport = void (*)();

// The log of the bank in this process's QVXS2.dll.
inline FakeImageBankLog& FakeImageBank() {
  static FakeImageBankLog* log = reinterpret_cast<FakeImageBankLogExport>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("QVXS2.dll"), "FakeImageBank_Log")))();
  return *log;
}

// Frees every image and clears the log.
inline void ResetFakeImageBank() {
  static auto reset = reinterpret_cast<FakeImageBankResetExport>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("QVXS2.dll"), "FakeImageBank_Reset")));
  reset();
}

}  // namespace qvx::test
