/*
 * Lets the library link and run while the work behind these operations is absent: each body
 * ignores its arguments and returns 0. The surface members in surface_delegated_operations.cpp
 * forward here, so that 0 becomes the answer of the public operation. Nothing is drawn and no
 * output argument is written.
 */
#include "surfaces/pending_operations.h"

namespace qvx::lib {

std::int32_t TextOutOnSurfaceW(cSurfaceImplementation*, const wchar_t*, std::int32_t, std::int32_t, std::int32_t,
                               std::uint32_t, const RECT*, COLORREF32, HFONT, std::int32_t, Word, std::uint32_t) {
  return 0;
}
std::int32_t TextOutOnSurfaceA(cSurfaceImplementation*, const char*, std::int32_t, std::int32_t, std::int32_t,
                               std::uint32_t, const RECT*, COLORREF32, HFONT, std::int32_t, Word, std::uint32_t) {
  return 0;
}
std::int32_t DrawTextOnSurfaceW(cSurfaceImplementation*, const wchar_t*, std::int32_t, RECT*, std::uint32_t,
                                COLORREF32, HFONT, std::int32_t, Word, std::uint32_t, std::int32_t, std::int32_t,
                                std::int32_t) {
  return 0;
}
std::int32_t DrawTextOnSurfaceA(cSurfaceImplementation*, const char*, std::int32_t, RECT*, std::uint32_t, COLORREF32,
                                HFONT, std::int32_t, Word, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {
  return 0;
}
// This test and IsSurfaceOpaque both answer 0, so a false result from one does not imply that the
// other is true.
Bool32 IsSurfaceTransparent(cSurfaceImplementation*) { return 0; }
Bool32 IsSurfaceOpaque(cSurfaceImplementation*) { return 0; }
// The rectangle stays as the caller left it, so test the result before reading it.
Bool32 GetSurfaceVisibleRect(cSurfaceImplementation*, RECT*) { return 0; }
std::int32_t BuildSurfaceCollisionMask(cSurfaceImplementation*, CollisionMask*, std::uint32_t) { return 0; }
Bool32 TestSurfaceOverlap(cSurfaceImplementation*, cSurfaceImplementation*, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t, std::int32_t, std::int32_t) {
  return 0;
}

}  // namespace qvx::lib
