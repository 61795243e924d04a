// The rich-text object (kind 8): a document drawn inside a rectangle of the
// frame, with optional scroll bars that are child windows of the play
// window. Its record is the ObjectHeader, the parts its definition asks
// for, then its own fields.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "objects/rtf/rtf_document.h"
#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"
#include "qvx/run_header.h"

class cSurfaceHandle;

namespace qvx::player {

// "RTF " in ObjectHeader::identifier.
inline constexpr std::uint32_t kRichTextIdentifier = 0x20465452;

// Definition flags (the kind data's word at 8).
inline constexpr std::uint32_t kRichTextTransparent = 0x1;
inline constexpr std::uint32_t kRichTextVerticalBar = 0x2;
inline constexpr std::uint32_t kRichTextHorizontalBar = 0x4;

// Bits of the display request.
inline constexpr std::uint32_t kRichTextRedraw = 0x01;
inline constexpr std::uint32_t kRichTextMoved = 0x10;
inline constexpr std::uint32_t kRichTextResized = 0x20;
inline constexpr std::uint32_t kRichTextShowBars = 0x40;

// The windows the focus service walks (ObjectHeader::windowListOffset).
struct RichTextWindowList {
  std::uint32_t count;  // always 2
  HWND horizontal;      // null when absent
  HWND vertical;
};

struct RichTextFields {
  std::uint32_t definitionFlags;
  COLORREF background;  // 0x00BBGGRR
  RtfDocument* document;  // owned; null until made
  std::uint32_t request;  // kRichText* display bits
  RichTextWindowList windows;
  RECT horizontalRect;
  RECT verticalRect;
  std::int32_t barWidth;   // SM_CXVSCROLL
  std::int32_t barHeight;  // SM_CYHSCROLL
  std::int16_t lastX;      // last displayed position, 0x7FFF at creation
  std::int16_t lastY;
  cSurfaceHandle* surface;  // owned; only under a display driver
};

// The release layout: the header, room for the motion and sprite parts and
// more, and the fields at the end. A definition whose parts reach further
// has its fields after them and a larger record (RichTextObjectSize).
inline constexpr std::size_t kRichTextPartsRoom = 316;
struct RichTextObject {
  ObjectHeader header;
  std::uint8_t parts[kRichTextPartsRoom];
  RichTextFields fields;
};

QVX_ASSERT_SIZE_I686(RichTextFields, 76);
QVX_ASSERT_SIZE_I686(RichTextObject, 576);
QVX_ASSERT_OFFSET_I686(RichTextObject, fields, 500);

// Where the object's fields lie: at the release layout's place, or after
// parts that reach beyond it.
std::size_t RichTextFieldsOffset(std::uint32_t objectFlags);
RichTextFields* RichTextFieldsOf(ObjectHeader* object);
// The object's document; null before it is made or after it is freed.
inline RtfDocument* DocumentOf(ObjectHeader* object) { return RichTextFieldsOf(object)->document; }

// Kind routines.
std::int32_t RichTextObjectSize(const std::uint8_t* properties);
std::int32_t CreateRichTextObject(ObjectHeader* object, const std::uint8_t* properties, ObjectCreateParams* params);
std::int32_t QVX_STDCALL RichTextFrameStep(ObjectHeader* object);
std::int32_t QVX_STDCALL DisplayRichTextObject(ObjectHeader* object);
void DestroyRichTextObject(ObjectHeader* object, bool fast);

// Reads RTF into a new document (the default text when it does not load);
// false when the text did not load or no document could be made.
bool LoadRichText(ObjectHeader* object, const std::uint8_t* text, std::size_t length);
// 0, or -1 when a bar could not be made.
std::int32_t SetupRichTextScrollBars(ObjectHeader* object);
// Calls the display routine now, and draws again at the next display pass.
void RefreshRichText(ObjectHeader* object);
// The largest horizontal and vertical scroll: the text's size beyond the
// object's, at least 0.
std::int32_t RichTextScrollRangeX(ObjectHeader* object);
std::int32_t RichTextScrollRangeY(ObjectHeader* object);

// A rectangle of frame coordinates in window coordinates, scaled to a
// stretched window.
RECT ToWindowRect(ObjectHeader* object, RECT rect);

// The frame hook of rich-text scroll bars (a WindowProc hook, priority 100):
// 4 for every WM_HSCROLL or WM_VSCROLL of a rich-text bar, else 0.
std::uint32_t QVX_STDCALL RichTextScrollMessage(RunHeader* header, HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam);
inline constexpr std::uint8_t kRichTextHookPriority = 100;

// Position files: 12 bytes (x scroll, y scroll, zoom); nothing without a document.
inline constexpr std::size_t kRichTextStateBytes = 12;
// The bytes written (0 without a document).
std::size_t SaveRichTextState(ObjectHeader* object, std::uint8_t* out, std::size_t room);
// False for a short read.
bool LoadRichTextState(ObjectHeader* object, const std::uint8_t* bytes, std::size_t length);

}  // namespace qvx::player
