// How an object is seen: its library sprite (image or owner-draw), its
// transitions, its per-frame sprite step, hiding and showing, and the
// redraw list of objects the runtime draws itself.
#pragma once

#include <cstdint>

#include "qvx/object_create_params.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"

struct Sprite;
struct ObjectValues;

namespace qvx::player {

std::int32_t InitObjectSprite(ObjectHeader* object, const ObjectCreateParams& params);
// 0 when a sprite could be made.
std::int32_t CreateObjectDisplay(ObjectHeader* object);
// The library sprite, 1 for redraw-list objects, 0 on failure.
Sprite* CreateObjectSprite(ObjectHeader* object, Sprite* behind);
// code 0 appear, 1 disappear.
Sprite* CreateTransitionSprite(ObjectHeader* object, std::int32_t code);
std::int32_t QVX_STDCALL StepSpriteObject(ObjectHeader* object);
void HideObject(ObjectHeader* object);
void ShowObject(ObjectHeader* object);

// Display routines kept in the object.
std::int32_t QVX_STDCALL UpdateImageSprite(ObjectHeader* object);
std::int32_t QVX_STDCALL UpdateOwnerDrawSprite(ObjectHeader* object);
std::int32_t QVX_STDCALL MarkOwnerDrawSpriteChanged(ObjectHeader* object);
std::int32_t QVX_STDCALL AddToRedrawList(ObjectHeader* object);

// The display pass's redraw-list steps.
void RestoreRedrawListBackgrounds(RunHeader& header);
void SaveRedrawListBackgrounds(RunHeader& header);
void DrawRedrawList(RunHeader& header);
void RemoveFromRedrawList(ObjectHeader* object);

void KillObjectBackground(ObjectHeader* object);
// Broadcast entries for flag 0x0200.
void DeleteObjectSprite(ObjectHeader* object, std::int32_t fast);
void ReleaseObjectSprite(ObjectHeader* object, std::int32_t unused);
void RecreateObjectSprite(ObjectHeader* object, std::int32_t unused);

// Alterable values and strings.
void CreateObjectValues(ObjectHeader* object, const std::uint8_t* properties);
void FreeObjectValues(ObjectHeader* object);
void SetAlterableString(ObjectHeader* object, std::int32_t n, const wchar_t* text);
// At least `count` value records, the new ones integer 0; false (the
// part as it was) when the count is not above the present one's, lies
// beyond 32 bits, or memory ran out.
bool GrowObjectValues(ObjectValues* part, std::int64_t count);

}  // namespace qvx::player
