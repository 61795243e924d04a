// Damaged RTF through the reader, the layout, the editing and the drawing:
// never a crash, an overrun, a hang or a font left behind. The suite runs a
// few thousand inputs; QVX_CORPUS_SIZE asks for more (scripts/malformed-corpus),
// QVX_CORPUS_INPUT_MS sets the time one input may take before it counts as
// a hang (the input is then written to malformed-rtf-hang.rtf and the
// program stops), and QVX_CORPUS_FROM=N runs from input N on (to see one again).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "rtf_fixture.h"

namespace qvx::player {
namespace {

// Snippets of the reader's, the model's and the layout's cases.
const char* const kSeeds[] = {
    "{\\rtf1 abc}",
    "{\\rtf1 a\\par b\\par}",
    "{\\rtf1 {\\b bold} plain}",
    "{\\rtf1\\b0 x\\b y\\ul z\\ulnone w}",
    "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 red\\cf0 plain\\highlight1 h\\cb0\\par}",
    "{\\rtf1\\pc caf\x82 \x85\x8a}",
    "{\\rtf1\\b a{\\pict\\wmetafile8\\picw100 0102abcdef{\\x}}c\\par}",
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
    "{\\*\\generator Msftedit 5.41.15.1507;}\\viewkind4\\uc1\\pard\\f0\\fs20\\par}",
    "{\\rtf1\\deff1{\\fonttbl{\\f0\\froman Times Roman;}{\\f1\\fswiss{\\*\\panose 020b0604}Arial;}}a\\f0 b}",
    "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s3\\b\\fs40\\qc\\sbasedon0\\snext0 Heading;}}\\s3 head\\par\\s0 body}",
    "{\\rtf1\\deftab500\\tqr\\tx1000\\tqc\\tx2000\\tqdec\\tx3000 a\\tab b\\tab c\\par}",
    "{\\rtf1 caf\\'e9 \\{x\\}\\\\\\tab\\lquote q\\rdblquote\\ldblquote\\rquote\\line\\-\\_\\~}",
    "{\\rtf1\\qr\\li150\\ri300\\fi-100\\sb150\\sa300\\sl240 right\\par\\pard\\qc centre\\par\\qj just\\par}",
    "{\\rtf1\\outl38\\outlcolor1 o\\hatch\\hatchcolor1 h\\marker m\\cinverse i\\v v\\caps c\\scaps s\\strike k\\par}",
    "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\pard c\\par}",
    "{\\rtf1\\paperw1000\\paperh2000\\margl1\\margr2\\margt3\\margb4\\page\\sect\\column\\chftn\\pagebb x}",
    "{\\rtf1{\\info{\\title t}{\\author a}}{\\footnote n}{\\object{\\objdata 00}}x\\plain y\\f5\\fs-3 z\\par}",
    "{\\rtf1\\mac \x8e\\pca \x82 x}",
    "{\\rtf1 aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn\\par}",
};

// What case 3 of Mutated puts into an input: single braces, a lone backslash, hex escapes cut
// short after no digit or one, table words without their group, and control words with values far
// outside ordinary text.
const char* const kWords[] = {"{", "}", "\\", ";", "\\par ", "\\b ", "\\*", "\\pict ", "\\fonttbl ", "\\colortbl ",
                              "\\stylesheet ", "\\f99 ", "\\fs-32768 ", "\\tx99999 ", "\\'", "\\'f", "\\cf300 ",
                              "\\s3 ", "\\li-32768 ", "\\outl32767 ", "\\row ", "\\tab ", "\\line ", "\x07", "\r\n",
                              "\\red999 ", "\\deftab0 ", "\\fi32767 "};

// Unset gives 3000. Text without digits reads as 0, so no input runs, and the font count at the
// end of the test then fails unless QVX_CORPUS_FROM is set.
std::size_t CorpusSize() {
  const char* size = std::getenv("QVX_CORPUS_SIZE");
  return size ? static_cast<std::size_t>(std::strtoull(size, nullptr, 10)) : 3000;
}

// The first input run (those before it are only drawn from the generator).
std::size_t CorpusFrom() {
  const char* from = std::getenv("QVX_CORPUS_FROM");
  return from ? static_cast<std::size_t>(std::strtoull(from, nullptr, 10)) : 0;
}

// Unset gives 20000 ms. The value is read with atoi, so text without digits means 0 ms, which
// leaves an input no time at all.
std::chrono::milliseconds InputLimit() {
  const char* limit = std::getenv("QVX_CORPUS_INPUT_MS");
  return std::chrono::milliseconds(limit ? std::atoi(limit) : 20000);
}

// Applies one to six steps, each to the result of the one before. The count of draws depends on
// the input's length and on the steps chosen, so input N comes out the same only when all draws
// before it were made.
std::string Mutated(std::mt19937& random, std::string input) {
  const int steps = 1 + static_cast<int>(random() % 6);
  for (int s = 0; s < steps; ++s) {
    // Runs from 0 to the size inclusive, so an insertion can also append. The steps that need an
    // existing byte wrap it: with 11 bytes, 11 becomes 11 % 11 = 0.
    const std::size_t at = input.empty() ? 0 : random() % (input.size() + 1);
    switch (random() % 7) {
      case 0:  // flip a bit
        if (!input.empty()) input[at % input.size()] ^= static_cast<char>(1 << (random() % 8));
        break;
      case 1:  // remove a stretch
        // Erase stops at the end of the string, so a stretch of 16 near the end just removes what
        // is there.
        if (!input.empty()) input.erase(at % input.size(), 1 + random() % 16);
        break;
      case 2:  // a random byte
        input.insert(at, 1, static_cast<char>(random() & 0xFF));
        break;
      case 3:  // a word of RTF
        input.insert(at, kWords[random() % std::size(kWords)]);
        break;
      case 4:  // repeat a stretch
        if (!input.empty()) {
          const std::size_t from = random() % input.size();
          const std::string piece = input.substr(from, 1 + random() % 32);
          // The piece was copied before the loop, so up to seven insertions repeat the same bytes
          // even when they land inside the place it came from.
          for (std::uint32_t n = random() % 8; n > 0; --n) input.insert(at, piece);
        }
        break;
      case 5:  // cut the end
        // Only shortens, as at is at most the size. With at 0 the input becomes empty, which is
        // why the other steps ask for empty before taking a remainder by the size.
        input.resize(at);
        break;
      default:  // digits after a word
        // The cast makes half of the range negative: a draw of 4294967295 is inserted as -1.
        // Numbers of up to ten digits reach the reader this way.
        input.insert(at, std::to_string(static_cast<std::int32_t>(random())));
        break;
    }
  }
  return input;
}

// Stops the program when an input takes longer than the limit.
class HangWatch {
 public:
  // The thread lives as long as the watch and serves every input, rather than one thread being
  // started for each.
  explicit HangWatch(std::chrono::milliseconds limit) : limit_(limit), thread_([this] { Watch(); }) {}
  // done_ is set under the lock so that the watcher can't test it and fall asleep in between. The
  // lock is given back before the join, because Watch has to take it again to leave its wait.
  ~HangWatch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  // Keeps a copy of the input, so the watcher has the bytes to write out whatever the test thread
  // is doing. The new serial ends a timed wait left over from the input before; the notification
  // ends an idle one.
  void Start(const std::string& input, std::size_t number) {
    std::lock_guard<std::mutex> lock(mutex_);
    input_ = input;
    number_ = number;
    ++serial_;
    running_ = true;
    wake_.notify_all();
  }
  // Does not wake the watcher. It sleeps on until the next Start, the destructor or the end of its
  // limit, and then finds running_ false and goes back to idling.
  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }

 private:
  // Idles without a limit while nothing runs, and otherwise waits one limit for the current input
  // to end. The mutex is held except during the waits, so input_ and number_ can't change while
  // they are written out.
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
      if (!running_) {
        wake_.wait(lock);
        continue;
      }
      // Tells one input from the next. If input 7 stops and input 8 starts before the watcher
      // wakes, running_ is true again, but the serial differs, so input 8 gets a full limit of its
      // own.
      const std::uint64_t serial = serial_;
      // False comes back only when the limit passed with this same input still running; anything
      // else starts the loop again.
      if (wake_.wait_for(lock, limit_, [&] { return done_ || !running_ || serial_ != serial; })) continue;
      if (FILE* file = std::fopen("malformed-rtf-hang.rtf", "wb")) {
        std::fwrite(input_.data(), 1, input_.size(), file);
        std::fclose(file);
      }
      std::fprintf(stderr, "input %zu took more than %lld ms: written to malformed-rtf-hang.rtf\n", number_,
                   static_cast<long long>(limit_.count()));
      std::fflush(stderr);
      // Leaves without destructors or exit handlers: the test thread is still inside Exercise and
      // could not be joined. That is also why stderr is flushed by hand first.
      std::_Exit(3);
    }
  }

  std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string input_;
  std::size_t number_ = 0;
  std::uint64_t serial_ = 0;
  bool running_ = false;
  bool done_ = false;
  // Declared last, so it is constructed after the mutex, the condition and the flags, which Watch
  // uses as soon as it starts.
  std::thread thread_;
};

// What is done with one input, drawn from the random generator first, so
// that a run can be started at any input (QVX_CORPUS_FROM) with the
// generator where it was.
struct Plan {
  std::int32_t viewWidth;
  std::int32_t zoom;
  std::uint32_t flags;
  struct Probe {
    std::int32_t x, y, level, rectLevel;
  } probes[4];
  // Used three times by Exercise: for the format change, for the places where fragments go in, and
  // as the selection that is drawn.
  RtfRange range;
  RtfFormatChange change;
  std::int32_t scroll;
};

// Starts from plan{} so that fields not drawn below still have a definite value. The order of the
// draws is part of the corpus: changing it changes this plan and every input after it.
Plan MakePlan(std::mt19937& random) {
  Plan plan{};
  plan.viewWidth = 40 + static_cast<std::int32_t>(random() % 300);
  // Half of the plans keep 100; the rest take 1 to 1000, the range a zoom may have.
  plan.zoom = random() % 2 ? 100 : 1 + static_cast<std::int32_t>(random() % 1000);
  plan.flags = random() % 2 ? kRtfShowHidden : 0;
  for (Plan::Probe& probe : plan.probes) {
    // From -20 to 379, against a view 40 to 339 wide and 100 high, so points fall inside, before
    // and beyond it.
    probe.x = static_cast<std::int32_t>(random() % 400) - 20;
    probe.y = static_cast<std::int32_t>(random() % 400) - 20;
    probe.level = 2 + static_cast<std::int32_t>(random() % 3);
    probe.rectLevel = 1 + static_cast<std::int32_t>(random() % 4);
  }
  // Start and end are drawn apart, so the range may be reversed, and its paragraphs and characters
  // may not exist in the text.
  plan.range.start.paragraph = static_cast<std::int32_t>(random() % 4);
  plan.range.start.character = static_cast<std::int32_t>(random() % 40);
  plan.range.end.paragraph = static_cast<std::int32_t>(random() % 6);
  plan.range.end.character = static_cast<std::int32_t>(random() % 60);
  plan.change.mask = random() & 0xFFFF;
  plan.change.values = random() & 0xFFFF;
  plan.change.size = static_cast<std::int32_t>(random() % 100);
  std::strcpy(plan.change.fontName, "Courier New");
  plan.change.alignment = static_cast<std::int32_t>(random() % 5) - 1;
  plan.scroll = static_cast<std::int32_t>(random() % 50);
  return plan;
}

// Everything a rich-text object does with a document, over one input.
void Exercise(HDC dc, const std::string& input, const Plan& plan) {
  const auto* bytes = test::TextBytes(input);
  test::DocumentPointer document = test::NewDocument();
  SetRtfDocumentProperty(*document, plan.viewWidth, 100, kRtfPropertySize);
  SetRtfDocumentProperty(*document, plan.zoom, 0, kRtfPropertyZoom);
  SetRtfDocumentProperty(*document, plan.flags, 0, kRtfPropertySetFlags);
  // Nothing below depends on the load succeeding; the later steps run on whatever document is
  // left.
  LoadRtfDocument(*document, dc, bytes, input.size());
  RtfPosition position{};
  for (const Plan::Probe& probe : plan.probes) {
    // The position is carried from probe to probe and is stepped back after each one. What the
    // last probe leaves becomes the focus for drawing.
    HitTestRtfDocument(*document, position, probe.level, probe.x, probe.y);
    RtfRect rect;
    GetRtfElementRect(*document, rect, position, probe.rectLevel);
    StepRtfPositionBack(*document, position);
  }
  RtfRect redraw;
  // ApplyRtfFormat takes no device context, so the document is given one for the length of the
  // call.
  BeginRtfDeviceContext(*document, dc);
  ApplyRtfFormat(*document, redraw, plan.range, plan.change);
  EndRtfDeviceContext(*document);
  // Input that doesn't parse as RTF is tried as plain text, so both kinds of insertion get damaged
  // bytes. The fragment remains the caller's and is destroyed after it was inserted.
  if (RtfDocument* fragment = ParseRtfFragment(*document, dc, bytes, input.size())) {
    InsertRtfFragment(*document, redraw, plan.range.start, *fragment);
    DestroyRtfDocument(fragment);
  } else if (RtfDocument* plain = ParsePlainTextFragment(*document, dc, bytes, input.size())) {
    InsertRtfFragment(*document, redraw, plan.range.end, *plain);
    DestroyRtfDocument(plain);
  }
  // Set after the edits, and without fitting it to the changed text, so drawing meets a selection
  // and a focus that may no longer match it.
  document->selectionShown = true;
  document->selection = plan.range;
  document->focusShown = true;
  document->focus = position;
  SetRtfDocumentProperty(*document, plan.scroll, 0, kRtfPropertyScroll);
  DrawRtfDocument(*document, dc, 0x8E);
}

TEST(MalformedRtf, IsReadLaidOutAndDrawnSafely) {
  test::FixedMetrics metrics;
  // Emptied so that the check at the end speaks only of fonts measured by this run.
  test::MeasuredFonts().clear();
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down: 320 by 120 pixels of 32 bits.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 320, -120, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  HGDIOBJ previous = SelectObject(dc, bitmap);

  // A fixed seed with plain remainders gives the same corpus on each standard library; the results
  // of the std distributions may differ between them.
  std::mt19937 random(52);
  HangWatch watch(InputLimit());
  const std::size_t total = CorpusSize();
  const std::size_t from = CorpusFrom();
  std::size_t ran = 0;
  for (std::size_t n = 0; n < total; ++n) {
    // The seeds run once undamaged, without a draw for the input. After them a seed is drawn first
    // and the draws of its damage follow.
    const std::string input =
        n < std::size(kSeeds) ? kSeeds[n] : Mutated(random, kSeeds[random() % std::size(kSeeds)]);
    const Plan plan = MakePlan(random);
    // Stands after both draws on purpose. Skipping earlier would leave the generator in another
    // state, and input N would be a different one.
    if (n < from) continue;
    watch.Start(input, n);
    Exercise(dc, input, plan);
    watch.Stop();
    ++ran;
  }
  // The bitmap has to be out of the device context before it can be deleted.
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // Every font a document made went with it.
  std::size_t left = 0;
  // GetObjectType gives 0 for a handle that no longer names an object, so this counts the fonts
  // still alive.
  for (HFONT font : test::MeasuredFonts()) left += GetObjectType(font) != 0;
  EXPECT_EQ(left, 0u);
  // Keeps the check above from passing because no fonts were made. A run started further on may be
  // too short to make that many, so it is excused.
  EXPECT_TRUE(from > 0 || test::MeasuredFonts().size() > 10u);
  std::printf("[ MalformedRtf ] %zu inputs read, laid out, edited and drawn\n", ran);
}

}  // namespace
}  // namespace qvx::player
