// Surface operations whose work is done by code that is not in the library
// yet. Each is declared here under the name its callers use and defined in
// pending_operations.cpp with the answer of an operation that cannot act: 0,
// false, null or nothing, which is also what the empty surface answers. When
// the code that does the work arrives, its declaration moves to that code's
// header and its entry leaves this file.
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/surface_handle.h"
#include "qvx/surface_implementation.h"

namespace qvx::lib {

// Text, visibility tests and collision masks.
std::int32_t TextOutOnSurfaceW(cSurfaceImplementation* surface, const wchar_t* text, std::int32_t count,
                               std::int32_t x, std::int32_t y, std::uint32_t alignment, const RECT* clip,
                               COLORREF32 colour, HFONT font, std::int32_t ink, Word parameter, std::uint32_t flags);
std::int32_t TextOutOnSurfaceA(cSurfaceImplementation* surface, const char* text, std::int32_t count, std::int32_t x,
                               std::int32_t y, std::uint32_t alignment, const RECT* clip, COLORREF32 colour,
                               HFONT font, std::int32_t ink, Word parameter, std::uint32_t flags);
std::int32_t DrawTextOnSurfaceW(cSurfaceImplementation* surface, const wchar_t* text, std::int32_t count, RECT* rect,
                                std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t ink,
                                Word parameter, std::uint32_t flags, std::int32_t leftMargin,
                                std::int32_t rightMargin, std::int32_t tabLength);
std::int32_t DrawTextOnSurfaceA(cSurfaceImplementation* surface, const char* text, std::int32_t count, RECT* rect,
                                std::uint32_t format, COLORREF32 colour, HFONT font, std::int32_t ink,
                                Word parameter, std::uint32_t flags, std::int32_t leftMargin,
                                std::int32_t rightMargin, std::int32_t tabLength);
Bool32 IsSurfaceTransparent(cSurfaceImplementation* surface);
Bool32 IsSurfaceOpaque(cSurfaceImplementation* surface);
Bool32 GetSurfaceVisibleRect(cSurfaceImplementation* surface, RECT* visible);
std::int32_t BuildSurfaceCollisionMask(cSurfaceImplementation* surface, CollisionMask* mask, std::uint32_t flags);
Bool32 TestSurfaceOverlap(cSurfaceImplementation* surface, cSurfaceImplementation* other, std::int32_t otherX,
                          std::int32_t otherY, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height);

}  // namespace qvx::lib
