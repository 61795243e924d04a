/*
 * Sizes and paints owner-drawn menu items from the text records their item data points to. A null
 * record stands for a separator; otherwise the record's first character tells a menu bar item from
 * a submenu item, and the text follows it. MeasureMenuItem reserves the margins that DrawItemText
 * later takes off, so the two must change together. DrawMenuItem lays down the background first,
 * then the image that MenuItemImage finds, then the text, and puts the device context's earlier
 * settings back.
 */
#include "shell/menu/menu_item_drawing.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "qvx/image_surfaces.h"
#include "qvx/images.h"
#include "qvx/memory.h"
#include "qvx/surface_handle.h"
#include "runner/frames/frame_parts.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

constexpr std::int32_t kImageSide = 16;
constexpr std::int32_t kImageLeft = 5;
constexpr std::int32_t kImageTop = 4;
// The sum of kTextLeft and kTextRight, 26 + 13, so that the measured width leaves the text its
// full extent when drawn.
constexpr std::int32_t kMenuTextMargin = 39;
constexpr std::int32_t kMenuTextPadding = 8;
constexpr SIZE kPlainItem{64, 6};
constexpr std::int32_t kTextLeft = 26;
constexpr std::int32_t kTextRight = 13;
constexpr std::int32_t kBarTextMargin = 5;
constexpr std::int32_t kInkMono = 10;
constexpr std::size_t kImageEntry = 4;

struct MenuColours {
  COLORREF menu = GetSysColor(COLOR_MENU);
  COLORREF bar = GetSysColor(COLOR_BTNFACE);
  COLORREF text = GetSysColor(COLOR_MENUTEXT);
  COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
  COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  COLORREF frame = GetSysColor(COLOR_HIGHLIGHT);

  // The member initialisers have already run, so this only replaces the two colours that differ
  // under flat menus; the frame keeps COLOR_HIGHLIGHT.
  MenuColours() {
    BOOL flat = FALSE;
    if (System().nt51OrLater && SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0) && flat) {
      highlight = GetSysColor(COLOR_MENUHILIGHT);
      bar = GetSysColor(COLOR_MENUBAR);
    }
  }
};

const wchar_t* RecordOf(ULONG_PTR data) { return reinterpret_cast<const wchar_t*>(data); }
bool OnBar(const wchar_t* record) { return record[0] != L'\0'; }

// Selects a font and gives the old one back.
class SelectedFont {
 public:
  SelectedFont(HDC dc, HGDIOBJ font) : dc_(dc), old_(SelectObject(dc, font)) {}
  ~SelectedFont() { SelectObject(dc_, old_); }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// The image drawn into the item's 16 x 16 square: scaled down to 16 on its
// longer side when larger, centred.
RECT ImagePlace(std::int32_t width, std::int32_t height) {
  // A 32 x 24 image becomes 16 x 12 and lands at (0, 2). The lower limit of 1 keeps a very thin
  // image visible: 64 x 2 would otherwise get a height of 0. Smaller images are not enlarged.
  if (width > kImageSide || height > kImageSide) {
    if (width >= height) {
      height = std::max<std::int32_t>(1, height * kImageSide / width);
      width = kImageSide;
    } else {
      width = std::max<std::int32_t>(1, width * kImageSide / height);
      height = kImageSide;
    }
  }
  const std::int32_t x = (kImageSide - width) / 2;
  const std::int32_t y = (kImageSide - height) / 2;
  return RECT{x, y, x + width, y + height};
}

void DrawItemImage(const ApplicationRecord& application, HDC dc, const RECT& item, std::uint16_t image,
                   COLORREF background, bool grayed) {
  MediaApp* app = application.mediaApp;
  cSurfaceHandle picture;
  if (!app || !application.surfacePrototype || !GetImageSurface(app, image, &picture, kImageSurfaceUncompressed) ||
      !picture.IsValid()) {
    return;
  }
  cSurfaceHandle square;
  if (square.Create(kImageSide, kImageSide, application.surfacePrototype)) {
    if (square.GetDepth() == 8 && picture.GetDepth() == 8) square.SetPaletteFromSurface(picture, 0);
    // The square is filled with the item's own background because the picture is drawn
    // transparently over it and the finished square is then copied opaquely onto the menu.
    square.Fill(background);
    const RECT place = ImagePlace(picture.GetWidth(), picture.GetHeight());
    picture.Stretch(square, place.left, place.top, place.right - place.left, place.bottom - place.top,
                    qvx::kBlitTransparent, grayed ? kInkMono : 0, 0, 0);
    if (HDC source = square.GetDC()) {
      BitBlt(dc, item.left + kImageLeft, item.top + kImageTop, kImageSide, kImageSide, source, 0, 0, SRCCOPY);
      square.ReleaseDC(source);
    }
  }
  ReleaseImageSurface(&picture);
}

void DrawItemText(const ApplicationRecord& application, HDC dc, RECT box, const wchar_t* record) {
  const bool bar = OnBar(record);
  // In a submenu item 200 wide the text runs from 26 to 187. The image covers 5 to 21, which
  // leaves a gap of 5 before the text.
  box.left += bar ? kBarTextMargin : kTextLeft;
  box.right -= bar ? kBarTextMargin : kTextRight;
  UINT format = DT_SINGLELINE | DT_VCENTER;
  if (ExtendedHeaderFlags(application) & kExtendedRightToLeftReading) format |= DT_RTLREADING;
  const std::wstring_view text = record + 1;
  if (bar) {
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box, format | DT_CENTER);
    return;
  }
  // "Open", a tab and "Ctrl+O" give "Open" at the left and "Ctrl+O" at the right of the same box.
  // Without a tab, find returns npos and substr takes the whole text.
  const std::size_t tab = text.find(L'\t');
  const std::wstring_view left = text.substr(0, tab);
  DrawTextW(dc, left.data(), static_cast<int>(left.size()), &box, format | DT_LEFT);
  if (tab != std::wstring_view::npos) {
    const std::wstring_view right = text.substr(tab + 1);
    DrawTextW(dc, right.data(), static_cast<int>(right.size()), &box, format | DT_RIGHT);
  }
}

}  // namespace

std::optional<std::uint16_t> MenuItemImage(const ApplicationRecord& application, std::uint16_t id) {
  const auto* block = static_cast<const std::uint8_t*>(application.menuImages);
  if (!block || !application.menuImagesConverted) return std::nullopt;
  const std::size_t size = GetMemorySize(const_cast<std::uint8_t*>(block));
  if (size < 4) return std::nullopt;
  std::uint32_t count;
  std::memcpy(&count, block, sizeof count);
  // The stored count is limited to the entries the block can hold: a block of 12 bytes has room
  // for (12 - 4) / 4 = 2, whatever the count says.
  count = static_cast<std::uint32_t>(std::min<std::size_t>(count, (size - 4) / kImageEntry));
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint16_t entry[2];
    std::memcpy(entry, block + 4 + i * kImageEntry, sizeof entry);
    // The first entry for the id settles the answer, so one with image 0 means no image even if a
    // later entry repeats the id.
    if (entry[0] == id) return entry[1] ? std::optional<std::uint16_t>(entry[1]) : std::nullopt;
  }
  return std::nullopt;
}

void MeasureMenuItem(const ApplicationRecord& application, MEASUREITEMSTRUCT& item) {
  const wchar_t* record = RecordOf(item.itemData);
  if (!record || !application.menuImages) {
    item.itemWidth = kPlainItem.cx;
    item.itemHeight = kPlainItem.cy;
    return;
  }
  HDC dc = GetDC(nullptr);
  DWORD extent;
  {
    const SelectedFont font(dc, GetStockObject(DEFAULT_GUI_FONT));
    const std::wstring_view text = record + 1;
    // With no tab stops given, a tab widens the text to the default stops, which keeps room
    // between the text and its accelerator.
    extent = GetTabbedTextExtentW(dc, text.data(), static_cast<int>(text.size()), 0, nullptr);
  }
  ReleaseDC(nullptr, dc);
  const std::int32_t height = HIWORD(extent) + kMenuTextPadding;
  item.itemWidth = LOWORD(extent) + (OnBar(record) ? 0 : kMenuTextMargin);
  // Text 13 high gives 21, while text of 8 or less gives the minimum of 16.
  item.itemHeight = std::max(kImageSide, height);
}

void DrawMenuItem(const ApplicationRecord& application, const DRAWITEMSTRUCT& item) {
  const MenuColours colours;
  HDC dc = item.hDC;
  const wchar_t* record = RecordOf(item.itemData);
  if (!record) {
    HBRUSH brush = CreateSolidBrush(colours.menu);
    FillRect(dc, &item.rcItem, brush);
    DeleteObject(brush);
    RECT edge = item.rcItem;
    // The etched line runs across the middle: 3 below the top in a separator 6 high.
    edge.top += (edge.bottom - edge.top) / 2;
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_TOP);
    return;
  }
  if (!application.menuImages) return;

  HPALETTE oldPalette = nullptr;
  if (DisplayIs8Bit() && Globals().palette) {
    // Stays null when no palette is selected, and the end of the function then has nothing to
    // restore.
    oldPalette = SelectPalette(dc, Globals().palette, TRUE);
    RealizePalette(dc);
  }
  const bool bar = OnBar(record);
  COLORREF background = bar ? colours.bar : colours.menu;
  COLORREF text = colours.text;
  if (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) {
    background = colours.highlight;
    text = colours.highlightText;
  }
  // Tested after the highlight, so a grayed item under the cursor keeps the highlighted background
  // but shows gray text.
  if (item.itemState & ODS_GRAYED) text = colours.gray;

  HBRUSH brush = CreateSolidBrush(background);
  if (item.itemState & ODS_SELECTED) {
    HPEN pen = CreatePen(PS_SOLID, 1, colours.frame);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
    // The pen and brush must leave the device context before they are deleted, since GDI objects
    // may not be deleted while selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  } else {
    FillRect(dc, &item.rcItem, brush);
  }
  DeleteObject(brush);

  if (!bar) {
    // A checked item looks up the shared check image instead of its own, and shows no image when
    // the table has none for it.
    const std::uint16_t id = (item.itemState & ODS_CHECKED) ? kCheckedItemImage : LOWORD(item.itemID);
    if (const auto image = MenuItemImage(application, id)) {
      DrawItemImage(application, dc, item.rcItem, *image, background, item.itemState & ODS_GRAYED);
    }
  }

  // Without transparent mode the text would paint its own background box over the fill.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldText = SetTextColor(dc, text);
  {
    const SelectedFont font(dc, GetStockObject(DEFAULT_GUI_FONT));
    DrawItemText(application, dc, item.rcItem, record);
  }
  SetTextColor(dc, oldText);
  SetBkMode(dc, oldMode);
  if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
}

}  // namespace qvx::player
