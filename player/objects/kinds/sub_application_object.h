// The sub-application object (kind 9): a child application opened with the
// object's application as its parent, begun and stepped by the same state
// machine as the top-level one, one step each time the parent displays the
// object, in a child window, a popup or the parent's frame surface.
#pragma once

#include <cstdint>

#include "objects/kinds/builtin_kind_record.h"
#include "qvx/application_record.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::player {

// Sub-applications nest at most this deep below the top-level application:
// applications that open each other would otherwise open without end.
inline constexpr std::int32_t kMaxSubApplicationDepth = 16;

// The number of parents above the application (0 at top level).
std::int32_t SubApplicationDepth(const ApplicationRecord* application);

// Results of the starts.
inline constexpr std::int32_t kSubApplicationStarted = 0;
inline constexpr std::int32_t kSubApplicationNothingToStart = 1;  // no file, or its own running frame
inline constexpr std::int32_t kSubApplicationNoSettings = -1;     // the definition's block is too short
inline constexpr std::int32_t kSubApplicationNotOpened = -2;      // opening or beginning its run failed
inline constexpr std::int32_t kSubApplicationTooDeep = -3;        // refused before opening anything

// Starts the child from the definition's settings: at its start frame for
// `frame` -1. `initial` (at creation) first sets the object's size from the
// settings. The object's application stays current.
std::int32_t StartSubApplication(ObjectHeader& object, bool initial, std::int32_t frame);
// Starts the named file with the given window size (0: the settings') and
// visibility (-1: the definition's), keeping the name for later starts.
std::int32_t StartSubApplicationFile(ObjectHeader& object, const wchar_t* name, std::int32_t width,
                                     std::int32_t height, std::int32_t visibility);
// The display routine: one step of the child (all its steps while it runs
// modally). 0.
std::int32_t QVX_STDCALL StepSubApplication(ObjectHeader* object);
// Ends the child's frame by its state and closes it; nothing without one.
void StopSubApplication(ObjectHeader& object);

inline SubApplicationFields& SubApplicationFieldsOf(ObjectHeader& object) {
  return BuiltinKindFieldsOf<SubApplicationFields>(object);
}

// Kind routines.
std::int32_t CreateSubApplicationObject(ObjectHeader* object, const std::uint8_t* properties,
                                        ObjectCreateParams* params);
std::int32_t QVX_STDCALL SubApplicationFrameStep(ObjectHeader* object);
void DestroySubApplicationObject(ObjectHeader* object, bool fast);
std::int32_t QVX_STDCALL MeasureSubApplication(ObjectHeader* object);

// What the object tells the display of its child; false without one.
struct SubApplicationView;
bool ReadSubApplicationObject(ObjectHeader& object, SubApplicationView& view);

}  // namespace qvx::player
