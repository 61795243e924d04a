// The run-time state of the running frame. Extension plug-ins reach it from
// every object's ObjectHeader and read some of its fields in place, so those
// fields keep fixed offsets. The runtime's other fields live in a record of
// the program's own that the header points to (RunHeaderState), so that they
// are laid out freely on every target and stay out of the plug-ins' sight.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_slot.h"
#include "qvx/run_service_table.h"

class MediaApp;
class PlayWindow;
struct ApplicationRecord;
struct FrameRecord;
struct RunHeaderState;
struct RuntimeGlobals;

struct RunHeader {
  PlayWindow* framePlayWindow;  // extensions pass it to the library for the window's client size
  PlayWindow* mainPlayWindow;
  MediaApp* mediaApp;
  HWND frameWindow;
  HWND mainWindow;
  HWND topWindow;  // topmost ancestor of the main window, or the main window
  ApplicationRecord* application;
  FrameRecord* frame;  // extensions read the frame's width and height from its first two words
  RunHeaderState* state;  // the program's own fields
  std::uint8_t reserved24[0x2C - 0x24];
  std::uint8_t controls[4];  // players 1 to 4: bits 0-3 up, down, left, right; bits 4-7 fire 1-4
  std::int16_t endRequest;
  std::uint8_t reserved32[0x3C - 0x32];
  std::int32_t liveObjects;  // equals the occupied slots of the object table
  std::int32_t objectCapacity;
  std::uint8_t reserved44[0xB0 - 0x44];
  std::int32_t displayOriginX;  // left edge of the visible area, frame coordinates
  std::int32_t displayOriginY;
  std::uint8_t reservedB8[0x18C - 0xB8];
  std::uint16_t randomSeed;
  std::uint8_t reserved18E[0x35C - 0x18E];
  RunServiceTable services;
  std::uint8_t reserved400[0x4F4 - 0x400];
  RuntimeGlobals* globals;
  std::uint8_t reserved4F8[0x1278 - 0x4F8];
  ObjectSlot* objects;
};

QVX_ASSERT_SIZE_I686(RunHeader, 4732);
QVX_ASSERT_OFFSET_I686(RunHeader, framePlayWindow, 0x000);
QVX_ASSERT_OFFSET_I686(RunHeader, mainPlayWindow, 0x004);
QVX_ASSERT_OFFSET_I686(RunHeader, mediaApp, 0x008);
QVX_ASSERT_OFFSET_I686(RunHeader, frameWindow, 0x00C);
QVX_ASSERT_OFFSET_I686(RunHeader, mainWindow, 0x010);
QVX_ASSERT_OFFSET_I686(RunHeader, topWindow, 0x014);
QVX_ASSERT_OFFSET_I686(RunHeader, application, 0x018);
QVX_ASSERT_OFFSET_I686(RunHeader, frame, 0x01C);
QVX_ASSERT_OFFSET_I686(RunHeader, state, 0x020);
QVX_ASSERT_OFFSET_I686(RunHeader, controls, 0x02C);
QVX_ASSERT_OFFSET_I686(RunHeader, endRequest, 0x030);
QVX_ASSERT_OFFSET_I686(RunHeader, liveObjects, 0x03C);
QVX_ASSERT_OFFSET_I686(RunHeader, objectCapacity, 0x040);
QVX_ASSERT_OFFSET_I686(RunHeader, displayOriginX, 0x0B0);
QVX_ASSERT_OFFSET_I686(RunHeader, displayOriginY, 0x0B4);
QVX_ASSERT_OFFSET_I686(RunHeader, randomSeed, 0x18C);
QVX_ASSERT_OFFSET_I686(RunHeader, services, 0x35C);
QVX_ASSERT_OFFSET_I686(RunHeader, globals, 0x4F4);
QVX_ASSERT_OFFSET_I686(RunHeader, objects, 0x1278);
