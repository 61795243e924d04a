// The sub-application kind's own actions (80 to 94), conditions (-81 to
// -84) and expressions (80 to 82), in the calling form of extension
// routines (the generic object runners call them with the object).
#pragma once

#include "qvx/run_object_infos.h"

namespace qvx::player {

// Starts a child when the object has none.
Word QVX_STDCALL SubApplicationRestart(ObjectHeader* object, Word, Word);            // 80
Word QVX_STDCALL SubApplicationRestartFrame(ObjectHeader* object, Word, Word);       // 81
Word QVX_STDCALL SubApplicationNextFrame(ObjectHeader* object, Word, Word);          // 82
Word QVX_STDCALL SubApplicationPreviousFrame(ObjectHeader* object, Word, Word);      // 83
Word QVX_STDCALL SubApplicationEnd(ObjectHeader* object, Word, Word);                // 84
// The name is a pointer to wide text carried in a Word. The new child takes over the window size
// and visibility of the one it replaces.
Word QVX_STDCALL SubApplicationRunFile(ObjectHeader* object, Word name, Word);       // 85
// Frames count from 0 here, unlike the global values and strings, which count from 1.
Word QVX_STDCALL SubApplicationJumpToFrame(ObjectHeader* object, Word n, Word);      // 86
// Does nothing when the child shares its global values.
Word QVX_STDCALL SubApplicationSetGlobalValue(ObjectHeader* object, Word n, Word value);    // 87
Word QVX_STDCALL SubApplicationShow(ObjectHeader* object, Word, Word);               // 88
Word QVX_STDCALL SubApplicationHide(ObjectHeader* object, Word, Word);               // 89
Word QVX_STDCALL SubApplicationSetGlobalString(ObjectHeader* object, Word n, Word text);    // 90
Word QVX_STDCALL SubApplicationPause(ObjectHeader* object, Word, Word);              // 91
Word QVX_STDCALL SubApplicationResume(ObjectHeader* object, Word, Word);             // 92
// The object's width changes even without a child.
Word QVX_STDCALL SubApplicationSetWidth(ObjectHeader* object, Word width, Word);     // 93
Word QVX_STDCALL SubApplicationSetHeight(ObjectHeader* object, Word height, Word);   // 94

// Compares the two frame indexes recorded last, so it holds until the next recording.
Word QVX_STDCALL SubApplicationFrameChanged(ObjectHeader* object, Word, Word);  // -81
// True whenever the object has no child.
Word QVX_STDCALL SubApplicationEnded(ObjectHeader* object, Word, Word);         // -82
Word QVX_STDCALL SubApplicationVisible(ObjectHeader* object, Word, Word);       // -83
Word QVX_STDCALL SubApplicationPaused(ObjectHeader* object, Word, Word);        // -84

// Counts from 1; 0 until a child has been started.
Word QVX_STDCALL SubApplicationFrameNumber(ObjectHeader* object, Word);   // 80
// Gives 0 without a child, when the values are shared, or for numbers below 1.
Word QVX_STDCALL SubApplicationGlobalValue(ObjectHeader* object, Word);   // 81
// Gives the empty text in the same cases.
Word QVX_STDCALL SubApplicationGlobalString(ObjectHeader* object, Word);  // 82

}  // namespace qvx::player
