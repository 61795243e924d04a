// The RTF reader: a stack of formats for the groups, the font, colour and
// style tables, paragraphs and runs; each finished paragraph is laid out.
#include "objects/rtf/rtf_reader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "objects/rtf/rtf_format_words.h"
#include "objects/rtf/rtf_layout.h"
#include "objects/rtf/rtf_tokens.h"

namespace qvx::player {

namespace {

// The page the RTF describes (read, not laid out).
constexpr std::pair<std::int32_t, std::int32_t RtfDocument::*> kPageWords[] = {
    {RtfWordCode("paperw"), &RtfDocument::pageWidth}, {RtfWordCode("paperh"), &RtfDocument::pageHeight},
    {RtfWordCode("margl"), &RtfDocument::marginLeft}, {RtfWordCode("margr"), &RtfDocument::marginRight},
    {RtfWordCode("margt"), &RtfDocument::marginTop},  {RtfWordCode("margb"), &RtfDocument::marginBottom},
};

// At most this many styles are kept: a style sheet of nothing but ";"
// would otherwise grow by a record per byte.
constexpr std::size_t kMaximumStyles = 65536;

// How many "\par" words the input holds (not "\pard").
std::size_t CountParagraphWords(const std::uint8_t* bytes, std::size_t length) {
  // The count only sizes a reservation, so a false match costs room and not correctness. A "\par"
  // that ends the input counts too; the length test comes first so that the byte after it is not
  // read.
  std::size_t count = 0;
  for (std::size_t i = 0; i + 4 <= length; ++i) {
    if (bytes[i] == '\\' && bytes[i + 1] == 'p' && bytes[i + 2] == 'a' && bytes[i + 3] == 'r' &&
        (i + 4 == length || bytes[i + 4] != 'd')) {
      ++count;
    }
  }
  return count;
}

// Turns RTF tokens into paragraphs of the document. Run feeds each token to Token, which changes
// the format on top of the stack, adds text to the open paragraph, or hands a whole table or
// ignored group to ReadGroup. The document needs its device context before Run, since paragraphs
// are laid out as they end.
class RtfReader {
 public:
  RtfReader(RtfDocument& document, const std::uint8_t* bytes, std::size_t length)
      : document_(document), tokens_(bytes, length), reserve_(CountParagraphWords(bytes, length)) {}

  std::int32_t Run();

 private:
  // kEnd stops reading but still counts as success; kFail makes Run return 0.
  enum class Step { kGoOn, kEnd, kFail };

  RtfFormatRecord& Top() { return stack_.back(); }
  // The default font is looked up anew at each call, so a record made after the font table has
  // been read gets the index that table gave it.
  RtfFormatRecord Fresh() const { return FreshRtfFormat(defaultTab_, RtfFontIndexOfNumber(document_, defaultFont_)); }
  Step Open();
  void Pop();
  Step Close();
  template <typename Entry, typename Closed>
  Step ReadGroup(Entry entry, Closed closed);
  Step SkipGroup();
  Step ReadFontTable();
  Step ReadColourTable();
  Step ReadStyleSheet();
  void ApplyStyle(std::int32_t number);
  RtfParagraph& CurrentParagraph();
  void AddText(const char* text, std::int32_t length);
  void EndParagraph();
  void LayOutOpenParagraph();
  void SetCharacterSet(std::int32_t code);
  Step Token(const RtfToken& token);

  RtfDocument& document_;
  RtfTokenizer tokens_;
  RtfToken token_;
  std::int32_t defaultFont_ = 0;
  std::vector<RtfFormatRecord> styles_;
  // One record per open group that Token handles; the base record serves the outermost group.
  std::vector<RtfFormatRecord> stack_;
  // Text and runs of the paragraph being read; its place in the document is made at opening and
  // filled at the end.
  RtfParagraph open_;
  std::size_t reserve_;
  std::int32_t characterSet_ = RtfWordCode("ansi");
  // Open braces, counted apart from the stack: groups read by ReadGroup change the depth but push
  // no record.
  std::int32_t depth_ = 0;
  bool paragraphOpen_ = false;
  bool inTable_ = false;
  std::int32_t defaultTab_ = 720;
};

// The new group starts with a copy of the enclosing format, so changes made inside it vanish when
// Close pops the copy. Nesting past the limit fails the whole parse, which also bounds the stack.
RtfReader::Step RtfReader::Open() {
  if (depth_ >= kRtfMaximumDepth) return Step::kFail;
  ++depth_;
  stack_.push_back(stack_.back());
  return Step::kGoOn;
}

// The stack never goes below its base record, whatever the braces say.
void RtfReader::Pop() {
  if (stack_.size() > 1) stack_.pop_back();
}

RtfReader::Step RtfReader::Close() {
  // The brace that closes the outermost group ends the document, and whatever follows it is not
  // read.
  if (--depth_ <= 0) return Step::kEnd;
  Pop();
  return Step::kGoOn;
}

// Reads to the closing brace of the group in progress, counting the depth:
// `entry(level)` gets every token but the braces (and may read a group of
// its own, taking the level down by one), `closed(level)` every brace that
// closes a group inside it.
template <typename Entry, typename Closed>
RtfReader::Step RtfReader::ReadGroup(Entry entry, Closed closed) {
  std::int32_t level = 1;
  while (tokens_.Next(token_)) {
    if (token_.code == kRtfOpen) {
      if (depth_ >= kRtfMaximumDepth) return Step::kFail;
      ++depth_;
      ++level;
    } else if (token_.code == kRtfClose) {
      --depth_;
      // The group's own brace ends the loop without a call to `closed`. Depth 0 means that this
      // group was the outermost one, so the document ends with it.
      if (--level == 0) return depth_ <= 0 ? Step::kEnd : Step::kGoOn;
      closed(level);
    } else if (const Step step = entry(level); step != Step::kGoOn) {
      return step;
    }
  }
  // Input that stops inside a group is taken as the end of the document, not as a failure.
  return Step::kEnd;
}

RtfReader::Step RtfReader::SkipGroup() {
  return ReadGroup([](std::int32_t&) { return Step::kGoOn; }, [](std::int32_t) {});
}

// Appends to what the name already holds, because a name can arrive in several text tokens. The
// caller empties it between entries; characters past the limit are dropped.
void CopyName(char (&name)[kRtfNameLength + 1], const char* text) {
  std::size_t length = std::strlen(name);
  while (*text && length < kRtfNameLength) name[length++] = *text++;
  name[length] = 0;
}

// Each entry is collected from its number, family and name, and added when a brace closes or when
// the next number arrives inside a nested group. For {\f0\froman Tms Rmn;} the number sets
// `pending`, the text fills the name and the closing brace adds font 0.
RtfReader::Step RtfReader::ReadFontTable() {
  bool pending = false;
  std::int32_t number = 0;
  std::uint8_t family = 0;
  char name[kRtfNameLength + 1] = {};
  auto add = [&] {
    if (std::strcmp(name, "Times Roman") == 0) std::strcpy(name, "Times New Roman");
    AddRtfFont(document_, number, family, name);
    pending = false;
    family = 0;
    name[0] = 0;
  };
  const Step step = ReadGroup(
      [&](std::int32_t& level) {
        const std::int32_t code = token_.code;
        if (code == kRtfStar) {
          // An ignorable part of an entry (its panose, its alternative name).
          --level;
          return SkipGroup();
        }
        if (code == RtfWordCode("f")) {
          if (pending && level > 1) add();
          number = token_.parameter;
          pending = true;
        } else if (code == kRtfText) {
          CopyName(name, token_.text.data());
        } else if (const std::int32_t f = RtfFontFamilyOfWord(code); f >= 0) {
          family = static_cast<std::uint8_t>(f);
        }
        return Step::kGoOn;
      },
      [&](std::int32_t) {
        if (pending) add();
      });
  // The default font's number is usually read before this table, so its index can be found only
  // now. The caller has popped the table's own record, so the format changed is that of the
  // enclosing group.
  if (step != Step::kFail) Top().character.font = RtfFontIndexOfNumber(document_, defaultFont_);
  return step;
}

// Components gather until a semicolon completes the entry, and entries are numbered from 0 in
// order. A bare ";" uses up a number too, with all components 0.
RtfReader::Step RtfReader::ReadColourTable() {
  std::uint32_t red = 0, green = 0, blue = 0;
  std::int32_t number = 0;
  return ReadGroup(
      [&](std::int32_t&) {
        const std::int32_t code = token_.code;
        const auto component = static_cast<std::uint32_t>(token_.parameter) & 0xFF;
        if (code == RtfWordCode("red")) {
          red = component;
        } else if (code == RtfWordCode("green")) {
          green = component;
        } else if (code == RtfWordCode("blue")) {
          blue = component;
        } else if (code == kRtfSemicolon) {
          // Red 255, green 128 and blue 0 give 0x020080FF: red in the lowest byte, then green,
          // then blue.
          UseRtfColour(document_, number++, 0x02000000 + blue * 65536 + green * 256 + red);
          red = green = blue = 0;
        }
        return Step::kGoOn;
      },
      [](std::int32_t) {});
}

// Format words go to a record of their own and leave the text's format alone. The semicolon stores
// the record and a fresh one begins, so nothing carries over from one style to the next.
RtfReader::Step RtfReader::ReadStyleSheet() {
  RtfFormatRecord style = Fresh();
  return ReadGroup(
      [&](std::int32_t&) {
        const std::int32_t code = token_.code;
        if (code == RtfWordCode("s")) {
          style.style = token_.parameter;
        } else if (code == RtfWordCode("sbasedon")) {
          style.basedOn = token_.parameter;
        } else if (code == RtfWordCode("snext")) {
          style.next = token_.parameter;
        } else if (code == kRtfText) {
          CopyName(style.name, token_.text.data());
        } else if (code == kRtfSemicolon) {
          // Styles past the limit are still read, so that the group ends at the right brace, but
          // they are not kept.
          if (styles_.size() < kMaximumStyles) styles_.push_back(style);
          style = Fresh();
        } else if (code != RtfWordCode("tldot")) {
          ApplyRtfFormatWord(document_, style, token_, inTable_, defaultFont_, defaultTab_);
        }
        return Step::kGoOn;
      },
      [](std::int32_t) {});
}

// The first style with the number wins, and an unknown number changes nothing. Paragraph settings
// are replaced as a whole; of the character settings only those the style sets.
void RtfReader::ApplyStyle(std::int32_t number) {
  for (const RtfFormatRecord& style : styles_) {
    if (style.style != number) continue;
    RtfFormatRecord& top = Top();
    const RtfCharFormat kept = top.character;
    top.style = style.style;
    top.basedOn = style.basedOn;
    top.next = style.next;
    std::memcpy(top.name, style.name, sizeof top.name);
    top.paragraph = style.paragraph;
    top.nextTabKind = style.nextTabKind;
    // The flags are replaced, not merged: bold switched on before the style word is lost unless
    // the style has it. Values such as size stay when the style's flags do not mark them as set.
    const std::uint32_t set = style.character.flags;
    top.character.flags = set;
    if (!(set & kRtfFontSet)) top.character.font = kept.font;
    if (set & kRtfFontSet) top.character.font = style.character.font;
    if (set & kRtfSizeSet) top.character.size = style.character.size;
    if (set & kRtfTextColourSet) top.character.textColour = style.character.textColour;
    if (set & kRtfBackColourSet) top.character.backColour = style.character.backColour;
    if (set & kRtfOutline) {
      top.character.outlineWidth = style.character.outlineWidth;
      top.character.outlineColour = style.character.outlineColour;
    }
    if (set & kRtfHatch) top.character.hatchColour = style.character.hatchColour;
    return;
  }
}

// The open paragraph is built in the reader's own buffers, which keep their
// room from paragraph to paragraph, and handed to the document in arrays of
// its size when it ends: a long document is read with few allocations.
RtfParagraph& RtfReader::CurrentParagraph() {
  if (!paragraphOpen_) {
    if (reserve_ > 0) {
      // Room for the paragraphs the input announces, made once.
      if (document_.texts.empty()) document_.texts.emplace_back();
      // Reserved on top of the paragraphs already there, so that adding the announced ones does
      // not move the array again and again.
      if (RtfText* text = document_.CurrentText()) text->paragraphs.reserve(text->paragraphs.size() + reserve_);
      reserve_ = 0;
    }
    // The paragraph takes the format in force when it opens.
    OpenRtfParagraph(document_, Top().paragraph);
    open_.text.clear();
    open_.runs.clear();
    paragraphOpen_ = true;
  }
  return open_;
}

void RtfReader::AddText(const char* text, std::int32_t length) {
  AppendRtfRun(document_, CurrentParagraph(), Top().character, text, length);
}

void RtfReader::LayOutOpenParagraph() {
  if (!paragraphOpen_) return;
  // Cleared before the layout, so the next text opens a new paragraph.
  paragraphOpen_ = false;
  // The last paragraph is the one CurrentParagraph opened; nothing may be added behind it while it
  // is open.
  RtfParagraph& paragraph = document_.CurrentText()->paragraphs.back();
  // Copied, not moved: a move would take the buffer's room away with it.
  paragraph.text = open_.text;
  paragraph.runs = open_.runs;
  LayoutRtfParagraph(document_, paragraph);
}

// Opens a paragraph when none is open, so two "\par" in a row give an empty paragraph that holds
// only its mark. The mark is a "\n" run in the current character format, told from a line break by
// its flag.
void RtfReader::EndParagraph() {
  RtfParagraph& paragraph = CurrentParagraph();
  RtfCharFormat mark = Top().character;
  mark.flags |= kRtfParagraphMark;
  AppendRtfRun(document_, paragraph, mark, "\n", 1);
  LayOutOpenParagraph();
}

void RtfReader::SetCharacterSet(std::int32_t code) {
  characterSet_ = code;
  // All the character sets but "ansi" are read as OEM characters.
  tokens_.UseOemCharacters(code == RtfWordCode("pc") || code == RtfWordCode("pca") || code == RtfWordCode("mac"));
}

RtfReader::Step RtfReader::Token(const RtfToken& token) {
  const std::int32_t code = token.code;
  const std::int32_t n = token.parameter;
  if (code == kRtfText) {
    AddText(token.text.data(), token.length);
    return Step::kGoOn;
  }
  // Format words are tried before the switch, so a word handled there does not reach the cases
  // below.
  if (ApplyRtfFormatWord(document_, Top(), token, inTable_, defaultFont_, defaultTab_)) return Step::kGoOn;
  switch (code) {
    case kRtfOpen:
      return Open();
    case kRtfClose:
      return Close();
    case kRtfStar:
    case RtfWordCode("info"):
    case RtfWordCode("footnote"):
    case RtfWordCode("pict"):
    case RtfWordCode("object"):
      // The brace before this word pushed a record, but ReadGroup will take the closing brace
      // without popping. The record has to go now, or the enclosing group would go on with the
      // wrong one. The same holds for the three tables below.
      Pop();
      return SkipGroup();
    case RtfWordCode("colortbl"):
      Pop();
      return ReadColourTable();
    case RtfWordCode("fonttbl"):
      Pop();
      return ReadFontTable();
    case RtfWordCode("stylesheet"):
      Pop();
      return ReadStyleSheet();
    case RtfWordCode("s"):
      ApplyStyle(n);
      return Step::kGoOn;
    case RtfWordCode("ansi"):
    case RtfWordCode("mac"):
    case RtfWordCode("pc"):
    case RtfWordCode("pca"):
      SetCharacterSet(code);
      return Step::kGoOn;
    case RtfWordCode("par"):
      EndParagraph();
      return Step::kGoOn;
    case RtfWordCode("row"):
      // A row ends its paragraph only if one is open, then opens the next at once, even if no text
      // follows.
      if (paragraphOpen_) EndParagraph();
      CurrentParagraph();
      return Step::kGoOn;
    case RtfWordCode("tab"):
    case RtfWordCode("cell"):
      // Cells become tabs, and "\cellx" below adds the tab stops they run to, so a table row is
      // one paragraph with tabs.
      AddText("\t", 1);
      return Step::kGoOn;
    case RtfWordCode("line"):
      // No paragraph mark flag here: the line breaks but the paragraph goes on.
      AddText("\n", 1);
      return Step::kGoOn;
    case RtfWordCode("lquote"):
    case RtfWordCode("rquote"):
      AddText("'", 1);
      return Step::kGoOn;
    case RtfWordCode("ldblquote"):
    case RtfWordCode("rdblquote"):
      AddText("\"", 1);
      return Step::kGoOn;
    case RtfWordCode("cellx"):
      AddRtfTabStop(Top(), n, defaultTab_);
      return Step::kGoOn;
    case RtfWordCode("trowd"):
      inTable_ = true;
      return Step::kGoOn;
    case RtfWordCode("deff"):
      defaultFont_ = n;
      return Step::kGoOn;
    case RtfWordCode("deftab"):
      defaultTab_ = n;
      return Step::kGoOn;
    default:
      // The page's words; "\rtf", "\page", "\sect" and every word not known do nothing.
      for (const auto& [word, field] : kPageWords) {
        if (code == word) document_.*field = n;
      }
      return Step::kGoOn;
  }
}

std::int32_t RtfReader::Run() {
  // The base record uses font index 0 because no font table has been read yet.
  stack_.push_back(FreshRtfFormat(defaultTab_, 0));
  if (!tokens_.Next(token_) || token_.code != kRtfOpen) return 0;
  // The first brace is counted without a push, matching Close, which ends at depth 0 without a
  // pop.
  depth_ = 1;
  if (!tokens_.Next(token_) || token_.code != RtfWordCode("rtf")) return 0;
  std::int32_t result = 1;
  while (tokens_.Next(token_)) {
    const Step step = Token(token_);
    if (step == Step::kEnd) break;
    if (step == Step::kFail) {
      result = 0;
      break;
    }
  }
  // Text after the last "\par" is still in the reader's buffers and would be lost without this. It
  // is done after a failure too.
  LayOutOpenParagraph();
  return result;
}

void PrepareDocument(RtfDocument& document) {
  // Colour numbers belong to one RTF text. The entries stay, since a fragment parse works on the
  // target's table, but their old numbers must not match those of the new text.
  for (RtfColour& colour : document.colours) colour.number = -1;
  // In twips, 1440 to the inch: a page of 8.5 by 11 inches, margins of 1.25 inches at the sides
  // and 1 inch at top and bottom.
  document.pageWidth = 12240;
  document.pageHeight = 15840;
  document.marginLeft = 1800;
  document.marginTop = 1440;
  document.marginRight = 1800;
  document.marginBottom = 1440;
}

// Reads text in a single format, one paragraph per line. Printable bytes are not copied one by
// one: `pending_` marks where a stretch begins and Flush appends it as one run.
class PlainTextReader {
 public:
  PlainTextReader(RtfDocument& document, const std::uint8_t* bytes, std::size_t length)
      : document_(document), at_(bytes), end_(bytes + length), format_(FreshRtfFormat(720, 0)) {}

  std::int32_t Run();

 private:
  RtfParagraph& Paragraph();
  void Flush();

  RtfDocument& document_;
  const std::uint8_t* at_;
  const std::uint8_t* end_;
  RtfFormatRecord format_;
  const std::uint8_t* pending_ = nullptr;  // text not yet appended
  bool open_ = false;
};

RtfParagraph& PlainTextReader::Paragraph() {
  if (!open_) {
    OpenRtfParagraph(document_, format_.paragraph);
    open_ = true;
  }
  return document_.CurrentText()->paragraphs.back();
}

// Must run before `at_` passes the control character, since the stretch ends just before `at_`.
void PlainTextReader::Flush() {
  if (pending_ && at_ > pending_) {
    AppendRtfRun(document_, Paragraph(), format_.character, reinterpret_cast<const char*>(pending_),
                 static_cast<std::int32_t>(at_ - pending_));
  }
  pending_ = nullptr;
}

// "ab\r\ncd" gives a paragraph "ab" with its mark and a paragraph "cd" without one. Empty input
// succeeds and adds no paragraph.
std::int32_t PlainTextReader::Run() {
  RtfCharFormat mark = format_.character;
  mark.flags |= kRtfParagraphMark;
  while (at_ < end_) {
    const std::uint8_t c = *at_;
    if (c == '\t' || c >= 32) {
      if (!pending_) pending_ = at_;
      ++at_;
      continue;
    }
    if (c == '\n' || c == '\f' || c == '\r') {
      Flush();
      AppendRtfRun(document_, Paragraph(), mark, "\n", 1);
      LayoutRtfParagraph(document_, Paragraph());
      open_ = false;
      ++at_;
      // "\r\n" is one break; any other pair of break characters makes two.
      if (c == '\r' && at_ < end_ && *at_ == '\n') ++at_;
      continue;
    }
    // Any other control character ends the text.
    Flush();
    if (open_) {
      RtfParagraph& paragraph = Paragraph();
      auto& runs = paragraph.runs;
      if (runs.size() >= 2) {
        runs.back().font = runs[runs.size() - 2].font;
        runs.back().size = runs[runs.size() - 2].size;
      }
      LayoutRtfParagraph(document_, paragraph);
      open_ = false;
    }
    // Paragraphs read so far stay in the document, but the result is 0, so ParseFragment throws
    // the fragment away.
    return 0;
  }
  Flush();
  if (open_) LayoutRtfParagraph(document_, Paragraph());
  return 1;
}

// Lends the target's tables to a new document for a parse.
class BorrowedTables {
 public:
  // While this object lives the target holds the new document's tables, so the target must not be
  // drawn or laid out. Fonts, colours and cache entries added by the parse go back with the swap,
  // and the fragment's runs keep indexes that are valid in the target.
  BorrowedTables(RtfDocument& target, RtfDocument& fragment) : target_(target), fragment_(fragment) {
    fragment.codePage = target.codePage;
    fragment.zoom = target.zoom;
    fragment.view = target.view;
    fragment.flags = target.flags;
    fragment.background = target.background;
    fragment.defaultText = target.defaultText;
    std::swap(target.fonts, fragment.fonts);
    std::swap(target.colours, fragment.colours);
    std::swap(target.cache, fragment.cache);
  }
  ~BorrowedTables() {
    std::swap(target_.fonts, fragment_.fonts);
    std::swap(target_.colours, fragment_.colours);
    std::swap(target_.cache, fragment_.cache);
  }
  BorrowedTables(const BorrowedTables&) = delete;
  BorrowedTables& operator=(const BorrowedTables&) = delete;

 private:
  RtfDocument& target_;
  RtfDocument& fragment_;
};

// The caller owns the returned fragment; after a failure it is destroyed and null returned. The
// inner scope gives the tables back before either happens, so destroying the fragment does not
// touch the target's.
template <typename Parse>
RtfDocument* ParseFragment(RtfDocument& target, HDC dc, Parse parse) {
  RtfDocument* fragment = CreateRtfDocument();
  if (!fragment) return nullptr;
  std::int32_t result = 0;
  {
    BorrowedTables borrowed(target, *fragment);
    BeginRtfDeviceContext(*fragment, dc);
    result = parse(*fragment);
    EndRtfDeviceContext(*fragment);
  }
  if (result) return fragment;
  DestroyRtfDocument(fragment);
  return nullptr;
}

}  // namespace

// The device context must already be in the document. Running out of memory gives 0 like malformed
// input, and paragraphs read before that remain.
std::int32_t ParseRtf(RtfDocument& document, const std::uint8_t* bytes, std::size_t length) {
  PrepareDocument(document);
  try {
    return RtfReader(document, bytes, length).Run();
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

std::int32_t LoadRtfDocument(RtfDocument& document, HDC dc, const std::uint8_t* bytes, std::size_t length) {
  BeginRtfDeviceContext(document, dc);
  const std::int32_t result = ParseRtf(document, bytes, length);
  // Rectangles are laid out once, after all paragraphs have been broken into lines, and only when
  // the parse succeeded.
  if (result) LayoutRtfRects(document);
  EndRtfDeviceContext(document);
  return result;
}

std::int32_t ParsePlainText(RtfDocument& document, HDC dc, const std::uint8_t* bytes, std::size_t length) {
  // A context already in the document belongs to an outer call, such as ParseFragment, which also
  // takes it out. Only the call that put it in may end it.
  const bool own = document.dc == nullptr;
  if (own) BeginRtfDeviceContext(document, dc);
  std::int32_t result = 0;
  try {
    result = PlainTextReader(document, bytes, length).Run();
  } catch (const std::bad_alloc&) {
    result = 0;
  }
  if (own) EndRtfDeviceContext(document);
  return result;
}

RtfDocument* ParseRtfFragment(RtfDocument& target, HDC dc, const std::uint8_t* bytes, std::size_t length) {
  return ParseFragment(target, dc, [&](RtfDocument& fragment) { return ParseRtf(fragment, bytes, length); });
}

RtfDocument* ParsePlainTextFragment(RtfDocument& target, HDC dc, const std::uint8_t* bytes, std::size_t length) {
  return ParseFragment(target, dc, [&](RtfDocument& fragment) { return ParsePlainText(fragment, dc, bytes, length); });
}

}  // namespace qvx::player
