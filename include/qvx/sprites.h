// The sprites of a play window as the runtime program sees them: the record
// (the program reads a sprite's flag word and user data in place, also in
// its owner-draw callback), the flag bits, the owner-draw callback and the
// exported operations that add, change, order, query, delete and display
// sprites.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/containers.h"

struct PlayWindow;
struct Sprite;
struct CollisionMask;
struct WindowLayer;
class cSurfaceImplementation;

// Called as callback(sprite, code, parameter); see qvx::OwnerDrawCode.
using OwnerDrawCallback = qvx::Word(WINAPI*)(Sprite* sprite, std::int32_t code, qvx::Word parameter);

// Where a sprite is and what it shows, displayed (current) or requested for
// the next frame (pending).
struct SpriteGeometry {
  std::int32_t x;  // of the hot spot
  std::int32_t y;
  std::int32_t hotSpotX;
  std::int32_t hotSpotY;
  std::int32_t width;  // of the image or owner-drawn area, before scaling
  std::int32_t height;
  float scaleX;  // 1.0: none
  float scaleY;
  float angle;  // degrees in [0, 360)
  RECT rect;    // what is displayed, right and bottom exclusive
};
QVX_ASSERT_SIZE(SpriteGeometry, 52);
QVX_ASSERT_OFFSET(SpriteGeometry, scaleX, 24);
QVX_ASSERT_OFFSET(SpriteGeometry, rect, 36);

// One block of a window's sprite pool. The first five fields are the pool's
// bookkeeping; a free block uses only them.
struct Sprite {
  std::uint32_t blockSize;          // bytes of this block
  std::uint32_t previousBlockSize;  // bytes of the block before it in memory, 0 for the first
  std::uint32_t blockState;         // 1 free, 2 in use
  Sprite* previous;  // in the display list while in use, in the free list while free
  Sprite* next;
  std::uint32_t flags;  // qvx::kSprite* bits and the caller's own
  // layer * 2 + 1, or layer * 2 for the background half (kSpriteBackground)
  std::uint16_t layerKey;
  std::uint16_t unused;
  std::int32_t zOrder;  // order inside one layer key
  SpriteGeometry current;
  SpriteGeometry pending;
  RECT saveRect;  // the area saved under the sprite; left and top -1: nothing saved
  // Bank-0 image shown; for an owner-drawn sprite its OwnerDrawCallback.
  qvx::Word image;
  std::int32_t pendingImage;
  std::uint32_t ink;  // effect in the low 16 bits, bit 28 transparent, bit 29 smoothing
  qvx::Word inkParameter;
  COLORREF fillColour;  // with kSpriteFillErase: the erase colour (a palette index in palette modes)
  cSurfaceImplementation* saveSurface;  // the background under it when the window has no store
  cSurfaceImplementation* transformed;  // its image scaled and/or rotated
  qvx::Word userData;
  PointerArray overlaps;  // the sprites whose areas meet this one
};
QVX_ASSERT_SIZE_I686(Sprite, 192);
QVX_ASSERT_OFFSET_I686(Sprite, previous, 12);
QVX_ASSERT_OFFSET_I686(Sprite, next, 16);
QVX_ASSERT_OFFSET_I686(Sprite, flags, 20);
QVX_ASSERT_OFFSET_I686(Sprite, layerKey, 24);
QVX_ASSERT_OFFSET_I686(Sprite, zOrder, 28);
QVX_ASSERT_OFFSET_I686(Sprite, current, 32);
QVX_ASSERT_OFFSET_I686(Sprite, current.rect, 68);
QVX_ASSERT_OFFSET_I686(Sprite, pending, 84);
QVX_ASSERT_OFFSET_I686(Sprite, pending.rect, 120);
QVX_ASSERT_OFFSET_I686(Sprite, saveRect, 136);
QVX_ASSERT_OFFSET_I686(Sprite, image, 152);
QVX_ASSERT_OFFSET_I686(Sprite, pendingImage, 156);
QVX_ASSERT_OFFSET_I686(Sprite, ink, 160);
QVX_ASSERT_OFFSET_I686(Sprite, inkParameter, 164);
QVX_ASSERT_OFFSET_I686(Sprite, fillColour, 168);
QVX_ASSERT_OFFSET_I686(Sprite, saveSurface, 172);
QVX_ASSERT_OFFSET_I686(Sprite, transformed, 176);
QVX_ASSERT_OFFSET_I686(Sprite, userData, 180);
QVX_ASSERT_OFFSET_I686(Sprite, overlaps, 184);

namespace qvx {

// Flag word. Bits not listed are the caller's and kept unchanged.
inline constexpr std::uint32_t kSpriteCollidable = 0x00000001;
inline constexpr std::uint32_t kSpriteRebuildImage = 0x00000002;  // by the next ApplySpriteChanges
// Drawn once, then redrawn only when changed or marked.
inline constexpr std::uint32_t kSpriteRetained = 0x00000008;
inline constexpr std::uint32_t kSpriteDeactivating = 0x00000010;  // by the next erase pass
inline constexpr std::uint32_t kSpriteDeleting = 0x00000020;      // by the next erase pass
inline constexpr std::uint32_t kSpriteChanged = 0x00000040;       // pending differs from current
inline constexpr std::uint32_t kSpriteInactive = 0x00000080;
inline constexpr std::uint32_t kSpriteRectCollision = 0x00000100;  // no mask
inline constexpr std::uint32_t kSpriteNoSave = 0x00000200;         // drawn without saving (unless fill erase)
inline constexpr std::uint32_t kSpriteFillErase = 0x00000400;      // erased with its fill colour
inline constexpr std::uint32_t kSpriteExcluded = 0x00000800;       // neither erased nor drawn
inline constexpr std::uint32_t kSpriteMarked = 0x00001000;         // a sprite it overlaps changed
inline constexpr std::uint32_t kSpriteOwnerDrawn = 0x00002000;
inline constexpr std::uint32_t kSpriteOwnerSaves = 0x00004000;  // the callback saves and restores too
inline constexpr std::uint32_t kSpritePlatform = 0x00020000;
inline constexpr std::uint32_t kSpriteBackground = 0x00080000;  // background half of its layer
inline constexpr std::uint32_t kSpriteResample = 0x00100000;
inline constexpr std::uint32_t kSpriteAntialias = 0x00200000;
inline constexpr std::uint32_t kSpriteNoImageHotSpot = 0x00400000;
inline constexpr std::uint32_t kSpriteOverlapMark = 0x10000000;  // while overlap lists are rebuilt
inline constexpr std::uint32_t kSpriteUntracked = 0x20000000;    // no overlap lists (display drivers)

// What the caller may give to AddSprite and AddOwnerDrawSprite.
inline constexpr std::uint32_t kSpriteAddMask = 0xFFDF8FDD;
inline constexpr std::uint32_t kOwnerDrawSpriteAddMask = 0xFFDFEFDD;

// Ink word bits.
inline constexpr std::uint32_t kSpriteInkEffect = 0x0000FFFF;
inline constexpr std::uint32_t kSpriteInkTransparent = 0x10000000;
inline constexpr std::uint32_t kSpriteInkSmoothing = 0x20000000;

enum OwnerDrawCode : std::int32_t {
  kOwnerDraw = 0,     // draw into surface 0 at the current rectangle
  kOwnerRestore = 1,  // restore the background under it (kSpriteOwnerSaves)
  kOwnerSave = 2,     // save the background under the save rectangle (kSpriteOwnerSaves)
  kOwnerDeleted = 3,  // release what is kept for the sprite
  kOwnerMask = 4,     // answer its CollisionMask; the parameter holds the mask flags
};

// ChangeSpriteState codes.
enum SpriteStateCode : std::int32_t {
  kStateRetainAndRedraw = 0,
  kStateRedraw = 1,
  kStateUnretain = 2,
  kStateInclude = 4,
  kStateExclude = 8,
  kStateRedrawForeground = 17,
  kStateMarkRect = 32,  // one sprite: the sprite argument is a RECT
};

// GetNextSprite and GetPreviousSprite options.
inline constexpr std::uint32_t kWalkBackground = 0x1;
inline constexpr std::uint32_t kWalkNeighbourOnly = 0x2;

}  // namespace qvx

// Adding.
QVXS2_API Sprite* AddSprite(PlayWindow* window, std::int32_t x, std::int32_t y, std::int32_t image,
                            std::int32_t layer, std::int32_t zOrder, COLORREF fillColour, std::uint32_t flags,
                            qvx::Word userData);
QVXS2_API Sprite* AddOwnerDrawSprite(PlayWindow* window, std::int32_t left, std::int32_t top, std::int32_t right,
                                     std::int32_t bottom, std::int32_t layer, std::int32_t zOrder,
                                     COLORREF fillColour, std::uint32_t flags, qvx::Word userData,
                                     OwnerDrawCallback callback);

// Changing: the pending state, shown from the next ApplySpriteChanges.
QVXS2_API Sprite* MoveSprite(PlayWindow* window, Sprite* sprite, std::int32_t x, std::int32_t y,
                             std::int32_t image);
QVXS2_API Sprite* TransformSprite(PlayWindow* window, Sprite* sprite, std::int32_t x, std::int32_t y,
                                  std::int32_t image, float scaleX, float scaleY, qvx::Bool32 resample, float angle,
                                  qvx::Bool32 antialias);
QVXS2_API void SetSpriteScale(PlayWindow* window, Sprite* sprite, float scaleX, float scaleY, qvx::Bool32 resample);
QVXS2_API void SetSpriteAngle(PlayWindow* window, Sprite* sprite, float angle, qvx::Bool32 antialias);
QVXS2_API Sprite* SetSpriteInk(PlayWindow* window, Sprite* sprite, std::uint32_t ink, qvx::Word parameter);
QVXS2_API Sprite* SetOwnerDrawSpriteRect(PlayWindow* window, Sprite* sprite, std::int32_t left, std::int32_t top,
                                         std::int32_t right, std::int32_t bottom);
// See qvx::SpriteStateCode; a null sprite acts on every sprite.
QVXS2_API void ChangeSpriteState(PlayWindow* window, Sprite* sprite, std::int32_t code);
QVXS2_API void SetSpriteActive(PlayWindow* window, Sprite* sprite, qvx::Bool32 active);
// The previous collidable bit.
QVXS2_API std::uint32_t EnableSpriteCollision(PlayWindow* window, Sprite* sprite, qvx::Bool32 on);
QVXS2_API std::uint32_t GetSpriteFlags(PlayWindow* window, Sprite* sprite);
// Replaces the whole word; the old one.
QVXS2_API std::uint32_t SetSpriteFlags(PlayWindow* window, Sprite* sprite, std::uint32_t flags);
QVXS2_API qvx::Word GetSpriteUserData(PlayWindow* window, Sprite* sprite);
QVXS2_API std::int32_t GetSpriteLayer(PlayWindow* window, Sprite* sprite);
// The window may be null.
QVXS2_API void SetSpriteLayer(PlayWindow* window, Sprite* sprite, std::int32_t layer);

// Reading.
QVXS2_API void GetSpriteRect(PlayWindow* window, Sprite* sprite, RECT* rect);
QVXS2_API void GetSpritePendingRect(PlayWindow* window, Sprite* sprite, RECT* rect);
// `resample` may be null.
QVXS2_API void GetSpriteScale(PlayWindow* window, Sprite* sprite, float* scaleX, float* scaleY,
                              qvx::Bool32* resample);
QVXS2_API void GetSpritePendingScale(PlayWindow* window, Sprite* sprite, float* scaleX, float* scaleY,
                                     qvx::Bool32* resample);
// `antialias` may be null.
QVXS2_API float GetSpriteAngle(PlayWindow* window, Sprite* sprite, qvx::Bool32* antialias);
QVXS2_API float GetSpritePendingAngle(PlayWindow* window, Sprite* sprite, qvx::Bool32* antialias);
// Image 0: the sprite's current image. Mask flags bit 0: the platform mask.
QVXS2_API CollisionMask* GetSpriteMask(PlayWindow* window, Sprite* sprite, std::int32_t image,
                                       std::uint32_t maskFlags);
QVXS2_API CollisionMask* GetSpritePendingMask(PlayWindow* window, Sprite* sprite, std::int32_t unused,
                                              std::uint32_t maskFlags);

// The display list.
// Layer -1: the first (last) sprite of the list.
QVXS2_API Sprite* GetFirstSprite(PlayWindow* window, std::int32_t layer, qvx::Bool32 background);
QVXS2_API Sprite* GetLastSprite(PlayWindow* window, std::int32_t layer, qvx::Bool32 background);
// Options: qvx::kWalkBackground, qvx::kWalkNeighbourOnly.
QVXS2_API Sprite* GetNextSprite(PlayWindow* window, Sprite* sprite, std::uint32_t options);
QVXS2_API Sprite* GetPreviousSprite(PlayWindow* window, Sprite* sprite, std::uint32_t options);
QVXS2_API qvx::Bool32 IsSpriteBehind(PlayWindow* window, Sprite* a, Sprite* b);
QVXS2_API qvx::Bool32 IsSpriteInFront(PlayWindow* window, Sprite* a, Sprite* b);
QVXS2_API void MoveSpriteToBack(PlayWindow* window, Sprite* sprite);
QVXS2_API void MoveSpriteToFront(PlayWindow* window, Sprite* sprite);
QVXS2_API void MoveSpriteBehind(PlayWindow* window, Sprite* sprite, Sprite* other);
QVXS2_API void MoveSpriteInFront(PlayWindow* window, Sprite* sprite, Sprite* other);
QVXS2_API void SwapSprites(PlayWindow* window, Sprite* a, Sprite* b);

// Deleting.
QVXS2_API void DeleteSpriteLater(PlayWindow* window, Sprite* sprite);
QVXS2_API void DeleteSprite(PlayWindow* window, Sprite* sprite);
QVXS2_API void DeleteAllSprites(PlayWindow* window);

// Window layers (display drivers compose sprites by layer).
QVXS2_API void SetWindowLayerCount(PlayWindow* window, std::int32_t count);
QVXS2_API void SetWindowLayerValues(PlayWindow* window, std::int32_t index, std::uint32_t ink, qvx::Word parameter,
                                    std::uint32_t options);
QVXS2_API WindowLayer* GetWindowLayer(PlayWindow* window, std::int32_t index);

// One frame: EraseSprites, ApplySpriteChanges, DrawSprites, then
// UpdatePlayWindow.
QVXS2_API void EraseSprites(PlayWindow* window);
QVXS2_API void ApplySpriteChanges(PlayWindow* window);
QVXS2_API void DrawSprites(PlayWindow* window);
