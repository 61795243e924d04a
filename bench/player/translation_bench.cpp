// A dialog of 200 controls rewritten against a translation file of 5000
// members (its sections indexed as it is read, which is timed too): the
// lookups of its texts, the first time and again.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"
#include "shell/translation/module_resources.h"
#include "shell/translation/resource_rewriting.h"

namespace {

using namespace qvx::player;

// Builds a JSON translation and a binary dialog template in memory, then times parsing the one and
// rewriting the other with it. Each run moves a newly parsed copy into a new module and rewrites
// the dialog twice, so the second rewrite repeats lookups that module has already answered. The
// inputs must agree: control texts are keys of the general section, and 701 names the title's
// section.
constexpr int kMembers = 5000;
constexpr int kControls = 200;

std::string TranslationText() {
  std::string text = R"({"lang": 1036, "general": {)";
  for (int i = 0; i < kMembers; ++i) {
    if (i) text += ',';
    // The doubled backslash leaves a JSON escape in the text, so the parser has one to decode in
    // each member.
    text += "\"Text number " + std::to_string(i) + "\": \"Texte num\\u00e9ro " + std::to_string(i) + "\"";
  }
  text += R"(}, "dialog_701": {"Title": "Titre"}})";
  return text;
}

// Low byte first: 0x80C8 is stored as C8, 80.
void Append(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}
void AppendText(std::vector<std::uint8_t>& bytes, const std::wstring& text) {
  for (wchar_t unit : text) Append(bytes, static_cast<std::uint16_t>(unit));
  Append(bytes, 0);
}

// A standard template whose controls' texts are members spread over the file.
std::vector<std::uint8_t> Dialog() {
  std::vector<std::uint8_t> bytes;
  // The font bit is why a point size and a face name follow the title; without it they would be
  // read as the first control.
  Append(bytes, 0x0040);  // style: a font
  Append(bytes, 0x80C8);
  Append(bytes, 0);
  Append(bytes, 0);
  Append(bytes, kControls);
  for (int i = 0; i < 4; ++i) Append(bytes, 100);
  Append(bytes, 0);
  Append(bytes, 0);
  AppendText(bytes, L"Title");
  Append(bytes, 8);
  AppendText(bytes, L"Tahoma");
  // Each control starts on a 4-byte boundary: the header ends at byte 50, so two zeros put the
  // first at 52.
  for (int i = 0; i < kControls; ++i) {
    while (bytes.size() % 4) bytes.push_back(0);
    for (int j = 0; j < 9; ++j) Append(bytes, 0);
    Append(bytes, 0xFFFF);
    Append(bytes, 0x0082);
    // The step is 5000 / 200 = 25, so the controls ask for numbers 7 to 4982, all of them members.
    AppendText(bytes, L"Text number " + std::to_wstring(i * (kMembers / kControls) + 7));
    Append(bytes, 0);
  }
  return bytes;
}

}  // namespace

int wmain() {
  const std::string text = TranslationText();
  const std::vector<std::uint8_t> dialog = Dialog();
  std::optional<TranslationDocument> document = TranslationDocument::Parse(text);
  if (!document) {
    std::printf("translation: the file did not parse\n");
    return 1;
  }
  double first = 0;
  double again = 1e300;
  double parse = 1e300;
  bool translated = true;
  for (int run = 0; run < 5; ++run) {
    const double parseStart = bench::Seconds();
    // Dereferenced below without a test, because the same text has already parsed above.
    std::optional<TranslationDocument> copy = TranslationDocument::Parse(text);
    parse = std::min(parse, bench::Seconds() - parseStart);
    CModuleResources module(GetModuleHandleW(nullptr), std::move(*copy));
    const TranslateFunction translate = [&module](std::wstring_view source, std::int32_t kind, std::int32_t number) {
      return module.Translation(source, kind, number);
    };
    double start = bench::Seconds();
    const auto rewritten = RewriteDialog(dialog, 701, translate, {});
    const double seconds = bench::Seconds() - start;
    // Run 0 must set the value, as first starts at 0 and no time would be below it.
    if (run == 0 || seconds < first) first = seconds;
    // A translated text is one character longer (13 becomes 14 for number 7), so the dialog must
    // grow.
    translated = translated && rewritten && rewritten->size() > dialog.size();
    start = bench::Seconds();
    const auto second = RewriteDialog(dialog, 701, translate, {});
    again = std::min(again, bench::Seconds() - start);
    bench::Keep(second);
  }
  std::printf(
      "translation: %d members read and indexed in %.3f ms; %d controls: first rewrite %.3f ms, again %.3f ms%s\n",
      kMembers, parse * 1e3, kControls, first * 1e3, again * 1e3, translated ? "" : "   NOT TRANSLATED");
  return 0;
}
