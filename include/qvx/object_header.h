// The record that begins every run-time object: built-in kinds and extension
// objects alike. Extensions receive it as the first bytes of their run data
// and read and write its fields in place, so its offsets are a contract with
// separately built plug-ins.
#pragma once

#include <cstdint>

#include "qvx/abi.h"

struct RunHeader;
struct ObjectHeader;
struct ObjectInfo;
struct ObjectProperties;

// A per-frame or display routine of an object: an extension's
// HandleRunObject or DisplayRunObject, or a routine of a built-in kind.
// The low 16 bits of the result are the per-frame result flags.
using ObjectRoutine = std::int32_t(QVX_STDCALL*)(ObjectHeader* object);

struct ObjectHeader {
  std::int16_t number;            // index of the object's slot in the object table
  std::int16_t nextSelected;      // selection chain of its ObjectInfo
  std::int32_t recordSize;        // of the whole record, in bytes
  RunHeader* runHeader;           // the frame's
  ObjectHeader* self;
  std::int16_t frameInstance;     // number of the frame instance, -1 none
  std::int16_t definitionHandle;
  std::int16_t previousInstance;  // object number, or ObjectInfo index | 0x8000 for the first
  std::int16_t nextInstance;      // 0x8000 none
  std::int16_t kind;
  std::uint16_t creationNumber;   // never 0 while alive, 0 once destroyed
  ObjectInfo* objectInfo;
  const std::int32_t* eventLists;  // entry n: offset of the event list of condition -n, 0 none
  std::int32_t eventWord24;
  // The handled lists of the collision conditions (zero-ended arrays of
  // 32-bit values in the run header's scratch pool): the previous game
  // cycle's and the current one's, which the game cycle moves into the
  // previous before each per-frame routine. The path movement keeps the
  // cycles at which it reached a node and the end at 0x30 and 0x34.
  std::uint32_t* previousHandled;
  std::uint32_t* currentHandled;
  std::int32_t nodeReachedCycle;
  std::int32_t pathEndCycle;
  // The name the node reached keeps in the application's data: UTF-16 in
  // wide applications, 8-bit in the others.
  const void* reachedNodeName;
  std::int32_t routineIndex;  // number of the kind's own routine being run, less 80
  std::int32_t eventWord40;
  ObjectProperties* properties;
  std::uint32_t xFraction;
  std::int32_t x;  // frame coordinates
  std::uint32_t yFraction;
  std::int32_t y;
  std::int32_t hotSpotX;
  std::int32_t hotSpotY;
  std::int32_t width;
  std::int32_t height;
  std::int32_t displayLeft;  // window coordinates
  std::int32_t displayTop;
  std::int32_t displayRight;
  std::int32_t displayBottom;
  std::uint32_t flags;  // object flags, from ObjectProperties
  std::uint16_t state;  // state word, kState* below
  std::uint8_t orMark;  // set while the object is selected in an alternative of an OR group
  std::uint8_t reserved7F;
  std::int32_t valuesOffset;  // of the ObjectValues part, 0 none
  std::int32_t layer;
  ObjectRoutine handler;  // per-frame handler, null none
  ObjectRoutine display;
  ObjectRoutine firstDisplay;
  std::uint16_t infoFlags;   // from the ObjectInfo
  std::int16_t redrawLink;   // -1 not listed, -2 skipped, -3 last, else the next object number
  // The runtime library's saved-background record (a surface pointer and a
  // rectangle: 20 bytes on the release target).
  alignas(void*) std::uint8_t savedBackground[sizeof(void*) + 16];
  const void* parameterCursor;       // next parameter a routine of the object reads
  std::int32_t windowListOffset;     // of {count, window handles} in the record, 0 none
  std::uint32_t identifier;          // four characters of the kind
};

QVX_ASSERT_SIZE_I686(ObjectHeader, 184);
QVX_ASSERT_OFFSET_I686(ObjectHeader, number, 0x00);
QVX_ASSERT_OFFSET_I686(ObjectHeader, nextSelected, 0x02);
QVX_ASSERT_OFFSET_I686(ObjectHeader, recordSize, 0x04);
QVX_ASSERT_OFFSET_I686(ObjectHeader, runHeader, 0x08);
QVX_ASSERT_OFFSET_I686(ObjectHeader, self, 0x0C);
QVX_ASSERT_OFFSET_I686(ObjectHeader, frameInstance, 0x10);
QVX_ASSERT_OFFSET_I686(ObjectHeader, definitionHandle, 0x12);
QVX_ASSERT_OFFSET_I686(ObjectHeader, previousInstance, 0x14);
QVX_ASSERT_OFFSET_I686(ObjectHeader, nextInstance, 0x16);
QVX_ASSERT_OFFSET_I686(ObjectHeader, kind, 0x18);
QVX_ASSERT_OFFSET_I686(ObjectHeader, creationNumber, 0x1A);
QVX_ASSERT_OFFSET_I686(ObjectHeader, objectInfo, 0x1C);
QVX_ASSERT_OFFSET_I686(ObjectHeader, eventLists, 0x20);
QVX_ASSERT_OFFSET_I686(ObjectHeader, eventWord24, 0x24);
QVX_ASSERT_OFFSET_I686(ObjectHeader, previousHandled, 0x28);
QVX_ASSERT_OFFSET_I686(ObjectHeader, currentHandled, 0x2C);
QVX_ASSERT_OFFSET_I686(ObjectHeader, nodeReachedCycle, 0x30);
QVX_ASSERT_OFFSET_I686(ObjectHeader, pathEndCycle, 0x34);
QVX_ASSERT_OFFSET_I686(ObjectHeader, reachedNodeName, 0x38);
QVX_ASSERT_OFFSET_I686(ObjectHeader, routineIndex, 0x3C);
QVX_ASSERT_OFFSET_I686(ObjectHeader, eventWord40, 0x40);
QVX_ASSERT_OFFSET_I686(ObjectHeader, properties, 0x44);
QVX_ASSERT_OFFSET_I686(ObjectHeader, xFraction, 0x48);
QVX_ASSERT_OFFSET_I686(ObjectHeader, x, 0x4C);
QVX_ASSERT_OFFSET_I686(ObjectHeader, yFraction, 0x50);
QVX_ASSERT_OFFSET_I686(ObjectHeader, y, 0x54);
QVX_ASSERT_OFFSET_I686(ObjectHeader, hotSpotX, 0x58);
QVX_ASSERT_OFFSET_I686(ObjectHeader, hotSpotY, 0x5C);
QVX_ASSERT_OFFSET_I686(ObjectHeader, width, 0x60);
QVX_ASSERT_OFFSET_I686(ObjectHeader, height, 0x64);
QVX_ASSERT_OFFSET_I686(ObjectHeader, displayLeft, 0x68);
QVX_ASSERT_OFFSET_I686(ObjectHeader, displayBottom, 0x74);
QVX_ASSERT_OFFSET_I686(ObjectHeader, flags, 0x78);
QVX_ASSERT_OFFSET_I686(ObjectHeader, state, 0x7C);
QVX_ASSERT_OFFSET_I686(ObjectHeader, orMark, 0x7E);
QVX_ASSERT_OFFSET_I686(ObjectHeader, valuesOffset, 0x80);
QVX_ASSERT_OFFSET_I686(ObjectHeader, layer, 0x84);
QVX_ASSERT_OFFSET_I686(ObjectHeader, handler, 0x88);
QVX_ASSERT_OFFSET_I686(ObjectHeader, display, 0x8C);
QVX_ASSERT_OFFSET_I686(ObjectHeader, firstDisplay, 0x90);
QVX_ASSERT_OFFSET_I686(ObjectHeader, infoFlags, 0x94);
QVX_ASSERT_OFFSET_I686(ObjectHeader, redrawLink, 0x96);
QVX_ASSERT_OFFSET_I686(ObjectHeader, savedBackground, 0x98);
QVX_ASSERT_OFFSET_I686(ObjectHeader, parameterCursor, 0xAC);
QVX_ASSERT_OFFSET_I686(ObjectHeader, windowListOffset, 0xB0);
QVX_ASSERT_OFFSET_I686(ObjectHeader, identifier, 0xB4);

namespace qvx {

// Bits of ObjectHeader::state.
inline constexpr std::uint16_t kStateDestroying = 0x0001;    // walks and counts pass the object over
inline constexpr std::uint16_t kStateTriggerForm = 0x0002;   // a condition runs in its trigger form
inline constexpr std::uint16_t kStateSpriteExists = 0x0004;
inline constexpr std::uint16_t kStateAppearing = 0x0008;
inline constexpr std::uint16_t kStateDisappearing = 0x0010;
inline constexpr std::uint16_t kStateOwnerDraw = 0x0020;
inline constexpr std::uint16_t kStateCreatedHidden = 0x2000;
inline constexpr std::uint16_t kStateFloatResult = 0x4000;   // an extension expression returned float bits
inline constexpr std::uint16_t kStateTextResult = 0x8000;    // an extension expression returned a text

// The identity of a run-time object: its number in the low 16 bits and its
// creation number in the high 16 bits. Creation numbers are never 0, so no
// live object has a Fixed Value below 0x10000.
inline std::int32_t FixedValueOf(const ObjectHeader& object) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(object.creationNumber) << 16) + object.number;
}

}  // namespace qvx
