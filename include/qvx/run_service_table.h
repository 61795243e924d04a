// The routines through which extension objects call back into the runtime:
// 41 slots inside the run header, filled when the frame's run header is
// initialised. Slots 0 to 27 take three 32-bit words and remove them, slot 28
// one; slots 32 to 40 leave their arguments for the caller to remove.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx {

// Slots 0 to 27: (object, two words); words the slot ignores may be anything.
using ServiceRoutine = Word(QVX_STDCALL*)(ObjectHeader* object, Word a, Word b);
using ObjectServiceRoutine = Word(QVX_STDCALL*)(ObjectHeader* object);

// GetActionParameter kinds and expression parameter types.
inline constexpr Word kParameterAsEvaluated = -1;  // object address, text address, raw word
inline constexpr Word kParameterInteger = 0;       // a float truncated toward zero
inline constexpr Word kParameterText = 1;          // expression parameters only
inline constexpr Word kParameterFloat = 2;         // the bits of a 32-bit float

}  // namespace qvx

struct RunServiceTable {
  qvx::ServiceRoutine setObjectFrameRoutine;        // 0
  qvx::ServiceRoutine generateEvent;                // 1 (object, condition number, parameter)
  qvx::ServiceRoutine pushEvent;                    // 2
  qvx::ServiceRoutine getStringBuffer;              // 3 (-, -, size): per-cycle buffer or null
  qvx::ServiceRoutine getFirstExpressionParameter;  // 4 (object, type, -)
  qvx::ServiceRoutine getNextExpressionParameter;   // 5 (object, type, -)
  qvx::ServiceRoutine pushEventForObject;           // 6
  qvx::ServiceRoutine pauseFrame;                   // 7
  qvx::ServiceRoutine continueFrame;                // 8
  qvx::ServiceRoutine redrawFrame;                  // 9
  qvx::ServiceRoutine getApplicationPath;           // 10
  qvx::ServiceRoutine subclassWindows;              // 11
  qvx::ServiceRoutine callDisplayRoutine;           // 12
  qvx::ServiceRoutine destroyObjectLater;           // 13
  qvx::ServiceRoutine getStringBuffer2;             // 14 (-, size, -)
  qvx::ServiceRoutine executeProgram;               // 15
  qvx::ServiceRoutine unusedSlot16;                 // null
  qvx::ServiceRoutine getActionParameter;           // 17 (object, kind, -)
  qvx::ServiceRoutine unusedSlot18;                 // null
  qvx::ServiceRoutine getComparisonValue;           // 19
  qvx::ServiceRoutine returnZero20;
  qvx::ServiceRoutine returnZero21;
  qvx::ServiceRoutine movementPluginCall;           // 22
  qvx::ServiceRoutine setPosition;                  // 23
  qvx::ServiceRoutine createDispatcherRecord;       // 24
  qvx::ServiceRoutine generateEventWithParameters;  // 25
  qvx::ServiceRoutine randomService;                // 26
  qvx::ServiceRoutine addToSelection;               // 27
  qvx::ObjectServiceRoutine getExpressionParameter;  // 28
  qvx::ServiceRoutine unusedSlots29To31[3];          // null
  qvx::Word(QVX_CDECL* setAnimationValue)(ObjectHeader* object, qvx::Word value);  // 32
  qvx::Word(QVX_CDECL* randomBitOfMask)(qvx::Word ignored, std::uint32_t mask);   // 33
  qvx::Word(QVX_CDECL* moveWithOwnSpeed)(ObjectHeader* object);                  // 34
  qvx::Word(QVX_CDECL* findFreePositionOnSegment)(ObjectHeader* object, std::int32_t x0, std::int32_t y0,
                                                  std::int32_t x1, std::int32_t y1, std::int32_t bottomRows,
                                                  std::int32_t obstacleType, std::int32_t* x,
                                                  std::int32_t* y);  // 35
  qvx::Word(QVX_CDECL* checkObjectNow)(ObjectHeader* object);  // 36
  qvx::Word(QVX_CDECL* testPositionFree)(ObjectHeader* object, std::int32_t x, std::int32_t y,
                                         std::int32_t bottomRows, std::int32_t obstacleType,
                                         qvx::Bool32 ignoreOwnDefinition);  // 37
  qvx::Word(QVX_CDECL* getPlayerControlBits)(ObjectHeader* object, std::int32_t player);  // 38
  qvx::Word(QVX_CDECL* testRectangleFree)(ObjectHeader* object, std::int32_t x, std::int32_t y,
                                          std::int32_t width, std::int32_t height, std::int32_t layer,
                                          std::int32_t obstacleType);  // 39
  qvx::Word(QVX_CDECL* testPointFree)(ObjectHeader* object, std::int32_t x, std::int32_t y, std::int32_t layer,
                                      std::int32_t obstacleType);  // 40
};

QVX_ASSERT_SIZE_I686(RunServiceTable, 41 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, generateEvent, 1 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, getStringBuffer, 3 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, getFirstExpressionParameter, 4 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, getNextExpressionParameter, 5 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, getStringBuffer2, 14 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, getActionParameter, 17 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, getComparisonValue, 19 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, createDispatcherRecord, 24 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, getExpressionParameter, 28 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, setAnimationValue, 32 * 4);
QVX_ASSERT_OFFSET_I686(RunServiceTable, testPointFree, 40 * 4);
// Every slot is one pointer on every target.
static_assert(sizeof(RunServiceTable) == 41 * sizeof(void*));
