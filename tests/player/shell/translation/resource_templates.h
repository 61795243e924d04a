// Resource templates written byte by byte as the system lays them out,
// for the rewriting tests: dialogs of both forms and string blocks.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qvx::test {

// Builds a template by appending fields in order. The appending calls and AlignToFour return the
// object itself, so one chained statement reads like the layout it writes. Multi-byte values are
// copied from memory, in the machine's own byte order.
class TemplateBytes {
 public:
  // `misalignment`: where the template will lie, modulo 4, for the
  // controls' alignment.
  explicit TemplateBytes(std::size_t misalignment = 0) : misalignment_(misalignment) {}

  TemplateBytes& U16(std::uint16_t value) { return Raw(&value, 2); }
  TemplateBytes& U32(std::uint32_t value) { return Raw(&value, 4); }
  TemplateBytes& U8(std::uint8_t value) { return Raw(&value, 1); }
  // Units are cut to 16 bits and closed with a zero. An empty text therefore writes a single zero
  // word, which a template also reads as "none".
  TemplateBytes& String(const std::wstring& text) {
    for (wchar_t unit : text) U16(static_cast<std::uint16_t>(unit));
    return U16(0);
  }
  // The 0xFFFF word tells a reader that a number follows in place of text, as for a predefined
  // class or a title given by resource number.
  TemplateBytes& Number(std::uint16_t number) { return U16(0xFFFF).U16(number); }
  // Pads by the address the template will have, not by its length alone: 30 bytes take two zeros
  // at misalignment 0 and none at misalignment 2.
  TemplateBytes& AlignToFour() {
    while ((bytes.size() + misalignment_) % 4) bytes.push_back(0);
    return *this;
  }
  TemplateBytes& Raw(const void* data, std::size_t count) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + count);
    return *this;
  }

  std::vector<std::uint8_t> bytes;

 private:
  std::size_t misalignment_;
};

inline constexpr std::uint32_t kDialogStyle = 0x80C80000;  // WS_POPUP | WS_CAPTION | WS_SYSMENU
inline constexpr std::uint32_t kHasFont = 0x40;
inline constexpr std::uint16_t kButtonClass = 0x0080;
inline constexpr std::uint16_t kStaticClass = 0x0082;

struct ControlSpec {
  std::uint16_t id;
  std::uint16_t windowClass;
  std::wstring title;  // used when titleNumber is 0
  std::uint16_t titleNumber = 0;
  std::uint32_t style = 0x50000000;  // WS_CHILD | WS_VISIBLE
};

struct DialogSpec {
  bool extended = false;
  std::wstring title = L"Settings";
  bool font = true;
  std::uint16_t pointSize = 8;
  std::wstring face = L"Tahoma";
  std::vector<ControlSpec> controls;
};

inline std::vector<std::uint8_t> DialogTemplate(const DialogSpec& spec, std::size_t misalignment = 0) {
  TemplateBytes t(misalignment);
  const std::uint32_t style = kDialogStyle | (spec.font ? kHasFont : 0);
  const auto count = static_cast<std::uint16_t>(spec.controls.size());
  if (spec.extended) {
    // The extended header opens with its version and the 0xFFFF signature, and puts the help
    // identifier and extended style before the style. The plain form starts with the style, so the
    // two cannot share one sequence.
    t.U16(1).U16(0xFFFF).U32(0).U32(0).U32(style).U16(count);
  } else {
    t.U32(style).U32(0).U16(count);
  }
  t.U16(0).U16(0).U16(160).U16(60);
  t.U16(0).U16(0).String(spec.title);  // no menu, the default class
  if (spec.font) {
    t.U16(spec.pointSize);
    if (spec.extended) t.U16(400).U8(0).U8(1);
    t.String(spec.face);
  }
  for (const ControlSpec& control : spec.controls) {
    t.AlignToFour();
    if (spec.extended) {
      // Extended controls carry a help identifier, put the extended style first and widen the
      // identifier to 32 bits. The plain form has style first and a 16-bit identifier.
      t.U32(0).U32(0).U32(control.style).U16(4).U16(4).U16(40).U16(12).U32(control.id);
    } else {
      t.U32(control.style).U32(0).U16(4).U16(4).U16(40).U16(12).U16(control.id);
    }
    t.Number(control.windowClass);
    if (control.titleNumber) {
      t.Number(control.titleNumber);
    } else {
      t.String(control.title);
    }
    t.U16(0);  // no creation data
  }
  return t.bytes;
}

// Strings are stored by length, without a closing zero. An empty string still takes one zero word,
// so the strings after it keep their position in the block.
inline std::vector<std::uint8_t> StringBlock(const std::vector<std::wstring>& strings) {
  TemplateBytes t;
  for (const std::wstring& text : strings) {
    t.U16(static_cast<std::uint16_t>(text.size()));
    for (wchar_t unit : text) t.U16(static_cast<std::uint16_t>(unit));
  }
  return t.bytes;
}

}  // namespace qvx::test
