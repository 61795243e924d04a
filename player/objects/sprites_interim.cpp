// Stand-ins for the object sprite routines, until the sprite side's own
// definitions are merged: objects are made without a library sprite.
#include "objects/object_sprites.h"

namespace qvx::player {

std::int32_t InitObjectSprite(ObjectHeader*, const ObjectCreateParams&) { return 1; }
std::int32_t CreateObjectDisplay(ObjectHeader*) { return 1; }
std::int32_t QVX_STDCALL StepSpriteObject(ObjectHeader*) { return 0; }
std::int32_t QVX_STDCALL AddToRedrawList(ObjectHeader*) { return 0; }
void RemoveFromRedrawList(ObjectHeader*) {}
void KillObjectBackground(ObjectHeader*) {}
void DeleteObjectSprite(ObjectHeader*, std::int32_t) {}

}  // namespace qvx::player
