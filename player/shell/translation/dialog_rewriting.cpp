/*
 * Rebuilds a dialog template with translated captions and, where the template has a font, a chosen
 * one. WalkDialog first maps the source into offsets and decoded strings; RewriteDialog then
 * writes a new template front to back, taking unchanged stretches from the source by those offsets
 * and putting new strings between them. Strings change length, so controls shift in the output:
 * its alignment is worked out afresh, and the offsets refer only to the source.
 */
#include <optional>
#include <vector>

#include "shell/translation/resource_bytes.h"
#include "shell/translation/resource_rewriting.h"

namespace qvx::player {

namespace {

constexpr std::uint16_t kExtendedVersion = 1;
constexpr std::uint32_t kStyleHasFont = 0x40;  // DS_SETFONT
constexpr std::size_t kStandardHeaderSize = 18;
constexpr std::size_t kExtendedHeaderSize = 26;
constexpr std::size_t kStandardCountOffset = 8;
constexpr std::size_t kExtendedCountOffset = 16;
constexpr std::size_t kExtendedStyleOffset = 12;
constexpr std::size_t kStandardControlHeaderSize = 18;
constexpr std::size_t kExtendedControlHeaderSize = 24;
// Weight, italic flag and character set of the extended form's font.
constexpr std::size_t kExtendedFontFieldsSize = 4;

// Offsets count from the start of the source resource and rise from start to end, so their
// differences are the lengths RewriteDialog copies.
struct ControlLayout {
  std::size_t start;       // header, then the class
  std::size_t titleStart;  // the title, then the creation data
  std::size_t titleEnd;
  std::size_t end;
  std::optional<std::wstring> title;  // a string title; a number has none
};

struct DialogLayout {
  bool extended = false;
  std::size_t titleStart = 0;  // the fixed header, the menu and the class come before it
  std::wstring title;
  bool hasFont = false;
  std::uint16_t pointSize = 0;
  // Just behind the point size. Only the extended form has fields here; in a standard template the
  // face name starts at this offset.
  std::size_t fontFieldsStart = 0;
  std::wstring face;
  std::vector<ControlLayout> controls;
};

// The parts of the template, or nothing when its header does not fit.
std::optional<DialogLayout> WalkDialog(std::span<const std::uint8_t> resource) {
  ResourceReader reader(resource);
  DialogLayout layout;
  const std::uint16_t version = reader.U16();
  // A standard template begins with its style, whose low word may also be 1, so the second word
  // has to match too before the template counts as extended.
  layout.extended = version == kExtendedVersion && reader.U16() == kNumberFollows;
  // Back to the first byte, since the offsets of both forms count from there.
  reader = ResourceReader(resource);
  std::uint32_t style;
  std::uint16_t count;
  if (layout.extended) {
    reader.Skip(kExtendedStyleOffset);
    style = reader.U32();
    count = reader.U16();
    // Extended: 12 skipped, 4 of style and 2 of count make 18, and 26 - 16 - 2 = 8 more reach the
    // header's end at 26. The standard branch gets to 18 the same way: 4 + 4 + 2 + 8.
    reader.Skip(kExtendedHeaderSize - kExtendedCountOffset - 2);
  } else {
    style = reader.U32();
    reader.Skip(kStandardCountOffset - 4);
    count = reader.U16();
    reader.Skip(kStandardHeaderSize - kStandardCountOffset - 2);
  }
  reader.NameOrNumber();  // menu
  reader.NameOrNumber();  // class
  layout.titleStart = reader.position();
  layout.title = reader.String();
  layout.hasFont = (style & kStyleHasFont) != 0;
  if (layout.hasFont) {
    layout.pointSize = reader.U16();
    layout.fontFieldsStart = reader.position();
    if (layout.extended) reader.Skip(kExtendedFontFieldsSize);
    layout.face = reader.String();
  }
  // Failure up to here rejects the whole template. Past this point it only ends the list, and the
  // controls read before it are kept.
  if (!reader.ok()) return std::nullopt;
  for (std::uint16_t i = 0; i < count; ++i) {
    ControlLayout control{};
    reader.AlignToFour();
    control.start = reader.position();
    reader.Skip(layout.extended ? kExtendedControlHeaderSize : kStandardControlHeaderSize);
    reader.NameOrNumber();  // class names are never translated
    control.titleStart = reader.position();
    std::wstring title;
    if (reader.NameOrNumber(&title)) control.title = std::move(title);
    control.titleEnd = reader.position();
    reader.Skip(reader.U16());
    control.end = reader.position();
    if (!reader.ok()) break;
    layout.controls.push_back(std::move(control));
  }
  return layout;
}

// Empty captions are not looked up and stay empty.
std::wstring Translated(const std::wstring& text, std::int32_t number, const TranslateFunction& translate) {
  return text.empty() ? text : translate(text, kDialogText, number);
}

}  // namespace

std::optional<ResourceCopy> RewriteDialog(std::span<const std::uint8_t> resource, std::int32_t number,
                                          const TranslateFunction& translate, const DialogFontChoice& font) {
  const std::optional<DialogLayout> layout = WalkDialog(resource);
  if (!layout) return std::nullopt;
  const ResourceReader source(resource);
  ResourceWriter copy;
  // Takes over the style and the old control count as well; the count is overwritten once the
  // controls are written.
  copy.Bytes(source.at(0), layout->titleStart);
  copy.String(Translated(layout->title, number, translate));
  if (layout->hasFont) {
    // Zero keeps the template's own size. Without the font style bit the template has no font
    // fields, and the chosen font is not applied.
    copy.U16(font.pointSize != 0 ? static_cast<std::uint16_t>(font.pointSize) : layout->pointSize);
    if (layout->extended) copy.Bytes(source.at(layout->fontFieldsStart), kExtendedFontFieldsSize);
    copy.String(font.face.empty() ? std::wstring_view(layout->face) : font.face);
  }
  for (const ControlLayout& control : layout->controls) {
    // Padding follows the new position, not the source's: if a longer title makes a control end at
    // byte 50, the next starts at 52.
    copy.AlignToFour();
    copy.Bytes(source.at(control.start), control.titleStart - control.start);
    if (control.title) {
      copy.String(Translated(*control.title, number, translate));
    } else {
      copy.Bytes(source.at(control.titleStart), control.titleEnd - control.titleStart);
    }
    copy.Bytes(source.at(control.titleEnd), control.end - control.titleEnd);
  }
  // A control cut off by the resource's end is not counted.
  copy.PutU16At(layout->extended ? kExtendedCountOffset : kStandardCountOffset,
                static_cast<std::uint16_t>(layout->controls.size()));
  return std::move(copy.bytes());
}

}  // namespace qvx::player
