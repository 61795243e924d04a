// A surface implementation for tests that records the operations it receives
// (receiver, name, arguments as numbers) in a log shared by several surfaces,
// answers each with a result the test chooses, and records its own release.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "qvx/surface_implementation.h"

namespace qvx::test {

// One logged operation. It owns its name and numbers, so it can be read after the surface and the
// original arguments are gone.
struct RecordedCall {
  // Serves as an identity to compare against. After a "Release" entry it may point at a destroyed
  // surface, so don't dereference it.
  const cSurfaceImplementation* receiver;
  std::string operation;
  // In parameter order, though some methods leave out their output pointers. A double holds
  // integers exactly up to 2^53, so 32-bit values survive unchanged while larger ones may be
  // rounded.
  std::vector<double> arguments;
};

using CallLog = std::vector<RecordedCall>;

// A number for any argument: integers and floats as they are, pointers as
// their address.
template <typename T>
double AsNumber(T value) {
  // The choice must be made at compile time, because a pointer can't be cast to double and the
  // other branch would not compile. A bare `nullptr` isn't a pointer type for this test, so pass a
  // typed null pointer, which gives 0.
  if constexpr (std::is_pointer_v<T>) {
    return static_cast<double>(reinterpret_cast<std::uintptr_t>(value));
  } else {
    // Sign and type matter when comparing: an int32 of -1 gives -1.0, but a uint32 of 0xFFFFFFFF
    // gives 4294967295.0. A float is widened as it is, so 0.1f does not equal the double 0.1;
    // build expected values with AsNumber(0.1f).
    return static_cast<double>(value);
  }
}

// The public fields are the controls: a test sets them before running the code under test and
// reads the log afterwards. The class is final, so the explicit destructor call in
// DeletingDestructor covers the whole object.
class RecordingSurface final : public cSurfaceImplementation {
 public:
  // The default depth of 24 bits gives 3 bytes per pixel.
  RecordingSurface(CallLog& log, std::int32_t width, std::int32_t height, std::int32_t depth = 24);

  // Gives the surface pixel memory of its own (top-down unless bottomUp).
  void UsePixels(std::vector<std::uint8_t>& block, std::int32_t pitch, bool bottomUp = false);

  // Must outlive the surfaces that use it, including those made by CreateSimilar, since even
  // releasing one appends an entry.
  CallLog& log;
  // One value serves all return types, as a flag, a count, a colour or a handle, so set it again
  // between calls that need different answers. Setting 0 makes the Bool32 operations report
  // failure. It has no effect on methods that answer from a field of their own, such as GetKind or
  // GetRenderSurface.
  qvx::Word result = 1;               // what every recorded operation answers
  std::int32_t kind = kKindMemory;    // what GetKind answers
  qvx::Bool32 usesDCOrigin = 0;       // what UsesDCOrigin answers
  bool refuseCreation = false;        // CreateSimilar answers null
  // Borrowed: the surface neither releases it nor logs anything on its behalf.
  cSurfaceImplementation* renderSurface = nullptr;  // GetRenderSurface's answer (null: this)
  RECT visible{};                     // GetVisibleRect's output
  // Null until CreateSimilar first succeeds, then the newest surface only. It doesn't own the
  // surface and isn't cleared on release, so don't use it once that surface is gone.
  RecordingSurface* lastCreated = nullptr;
  std::vector<PALETTEENTRY> lastLogPalette;  // entries given to SetPaletteFromLogPalette

  // `kind` can use this constant above its declaration because default member initializers are
  // compiled as if the class were complete.
  static constexpr std::int32_t kKindMemory = 1;

  // The way to end a heap surface so that the log shows it: a plain destructor call would leave no
  // "Release" entry.
  void* DeletingDestructor(std::uint32_t flags) override;
  cSurfaceImplementation* CreateSimilar(std::int32_t width, std::int32_t height) override;
  std::int32_t Reserved4() override;
  void EnumDisplayModes(DisplayModeCallback callback, qvx::Word user) override;
  qvx::Bool32 SetDisplayMode(HWND window, std::int32_t width, std::int32_t height, std::int32_t depth) override;
  void RestoreDisplayMode(HWND window) override;
  void CopyDisplayModeState(cSurfaceImplementation* other) override;
  qvx::Bool32 WaitForVerticalBlank() override;
  std::int32_t SetPresentMode(std::int32_t mode) override;
  std::int32_t GetKind() override;
  qvx::Bool32 GetDriverInfo(DisplayDriverInfo* info) override;
  void SetDCOrigin(std::int32_t x, std::int32_t y) override;
  qvx::Bool32 UsesDCOrigin() override;
  qvx::Bool32 Lock() override;
  void Unlock() override;
  HDC GetDC() override;
  void ReleaseDC(HDC dc) override;
  // The one override here that passes the query on to the base class after logging it.
  void GetClipRect(std::int32_t* x, std::int32_t* y, std::int32_t* width, std::int32_t* height) override;
  void SetClipRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  void ClearClipRect() override;
  void SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index) override;
  void SetPixel(std::int32_t x, std::int32_t y, COLORREF32 colour) override;
  qvx::Bool32 GetPixelRaw(std::int32_t x, std::int32_t y, std::uint32_t* value) override;
  qvx::Bool32 GetPixel(std::int32_t x, std::int32_t y, COLORREF32* colour) override;
  qvx::Bool32 Blit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                   std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t mode, std::int32_t ink,
                   qvx::Word parameter, std::uint32_t flags) override;
  std::int32_t BlitEx(cSurfaceImplementation* dest, float x, float y, qvx::Word value1, qvx::Word value2,
                      std::int32_t sourceX, std::int32_t sourceY, qvx::Word value5, qvx::Word value6,
                      qvx::Word value7, qvx::Word value8, qvx::Word value9, qvx::Word value10, qvx::Word value11,
                      qvx::Word value12) override;
  qvx::Bool32 MoveRect(std::int32_t destX, std::int32_t destY, std::int32_t sourceX, std::int32_t sourceY,
                       std::int32_t width, std::int32_t height) override;
  qvx::Bool32 BlitWithCallback(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY,
                               std::int32_t sourceX, std::int32_t sourceY, std::int32_t width, std::int32_t height,
                               std::int32_t mode, SurfacePixelCallback callback, qvx::Word user) override;
  qvx::Bool32 FilterBlit(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t sourceX,
                         std::int32_t sourceY, std::int32_t width, std::int32_t height, std::int32_t kernelWidth,
                         std::int32_t kernelHeight, std::int32_t hotSpotX, std::int32_t hotSpotY,
                         std::int32_t marginX, std::int32_t marginY, SurfaceFilterFunction filter,
                         qvx::Word user) override;
  qvx::Bool32 Stretch(cSurfaceImplementation* dest, std::int32_t destX, std::int32_t destY, std::int32_t destWidth,
                      std::int32_t destHeight, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceWidth,
                      std::int32_t sourceHeight, std::int32_t mode, std::int32_t ink, qvx::Word parameter,
                      std::uint32_t flags) override;
  qvx::Bool32 ReverseX(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  qvx::Bool32 ReverseY(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
  qvx::Bool32 GetVisibleRect(RECT* visible) override;
  qvx::Bool32 FillWithFillData(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                               const COLORREF32* corners, std::int32_t flag) override;
  qvx::Bool32 FillRectIndex(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::uint8_t value) override;
  qvx::Bool32 FillRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       COLORREF32 colour) override;
  qvx::Bool32 Rotate(cSurfaceImplementation* dest, float angle, qvx::Bool32 antialias, COLORREF32 background,
                     qvx::Bool32 transparencyAware) override;
  qvx::Bool32 Rotate90(cSurfaceImplementation* dest, qvx::Bool32 clockwise) override;
  std::int32_t TextOutW(const wchar_t* text, std::int32_t count, std::int32_t x, std::int32_t y,
                        std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font, std::int32_t mode,
                        std::int32_t ink, qvx::Word parameter, std::uint32_t flags) override;
  std::int32_t TextOutA(const char* text, std::int32_t count, std::int32_t x, std::int32_t y,
                        std::uint32_t alignment, const RECT* clip, COLORREF32 colour, HFONT font, std::int32_t mode,
                        std::int32_t ink, qvx::Word parameter, std::uint32_t flags) override;
  std::int32_t DrawTextW(const wchar_t* text, std::int32_t count, RECT* rect, std::uint32_t format, COLORREF32 colour,
                         HFONT font, std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                         std::int32_t leftMargin, std::int32_t rightMargin, std::int32_t tabLength) override;
  std::int32_t DrawTextA(const char* text, std::int32_t count, RECT* rect, std::uint32_t format, COLORREF32 colour,
                         HFONT font, std::int32_t mode, std::int32_t ink, qvx::Word parameter, std::uint32_t flags,
                         std::int32_t leftMargin, std::int32_t rightMargin, std::int32_t tabLength) override;
  qvx::Bool32 IsTransparent() override;
  qvx::Bool32 ReplaceColor(COLORREF32 newColour, COLORREF32 oldColour) override;
  void RemapIndices(const std::uint8_t* table) override;
  qvx::Bool32 SetPalette(SharedPalette* palette, qvx::Bool32 remap) override;
  // Besides the log entry, this fills `lastLogPalette`, the only place where the colours can be
  // checked.
  qvx::Bool32 SetPaletteFromLogPalette(const LOGPALETTE* palette, qvx::Bool32 remap) override;
  std::int32_t GetPaletteEntries(PALETTEENTRY* entries, std::int32_t first, std::int32_t count) override;
  SharedPalette* GetPalette() override;
  std::int32_t GetNearestColorIndex(COLORREF32 colour) override;
  COLORREF32 GetPaletteColor(std::int32_t index) override;
  std::int32_t GetBlackIndex() override;
  qvx::Bool32 AttachWindow(HWND window) override;
  void SetTransparentColor(COLORREF32 colour) override;
  COLORREF32 GetTransparentColor() override;
  std::uint32_t GetTransparentValue() override;
  void SetOpaque(qvx::Bool32 opaque) override;
  std::int32_t CreateCollisionMask(CollisionMask* mask, std::uint32_t flags) override;
  void OnWindowActivated() override;
  qvx::Bool32 BeginRendering(qvx::Bool32 clear, std::uint32_t clearColour) override;
  qvx::Bool32 EndRendering() override;
  qvx::Bool32 Present() override;
  void ReleaseDeviceResources() override;
  cSurfaceImplementation* GetRenderSurface() override;
  void Reserved85(qvx::Word value) override;
  void SetFloatOption(float value) override;
  std::int32_t BlitExFrom(cSurfaceImplementation* source, float x, float y, qvx::Word value1, qvx::Word value2,
                          std::int32_t sourceX, std::int32_t sourceY, qvx::Word value5, qvx::Word value6,
                          qvx::Word value7, qvx::Word value8, qvx::Word value9, qvx::Word value10, qvx::Word value11,
                          qvx::Word value12) override;
  qvx::Bool32 CopyFromSurface(cSurfaceImplementation* source) override;
  void AddReleaseCallback(SurfaceReleaseCallback callback, cSurfaceHandle* owner, qvx::Word user) override;
  void RemoveReleaseCallback(SurfaceReleaseCallback callback, cSurfaceHandle* owner, qvx::Word user) override;

 private:
  // The shared path of the logging overrides. Arguments are taken by value and only turned into
  // numbers, so pointers, null ones included, are never followed.
  template <typename... Arguments>
  qvx::Word Record(const char* operation, Arguments... arguments) {
    // The inner braces build the vector from a list of values, so one argument of 5 gives a single
    // element 5.0 and not five zeros, and no arguments give an empty vector. Appending may move
    // the existing entries, so references into the log don't survive a further call.
    log.push_back({this, operation, {AsNumber(arguments)...}});
    return result;
  }
};

// The last call that `receiver` recorded, or an empty record.
RecordedCall LastCallOf(const CallLog& log, const cSurfaceImplementation* receiver);

}  // namespace qvx::test
