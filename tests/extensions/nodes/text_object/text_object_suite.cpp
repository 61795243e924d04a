/*
 * Checks that an object built from edit data takes over its font, colour, transparency and text,
 * and that later changes are stored, reported to the engine and cleaned up. Offsets and row
 * numbers come from the test parameter, so the same test bodies serve each plug-in that
 * instantiates them. Tests build a block of edit data and create an object from it, or start from
 * an object already added to a fake engine whose call record has been emptied. Results are then
 * read two ways, through the plug-in's rows and entry points and straight from the run data, so
 * that the two must agree.
 */
#include "extensions/nodes/text_object/text_object_suite.h"

#include <cstring>

#include "framework/edit_data.h"

namespace qvx::test {

namespace {

// Three different channel values, so a swapped or dropped channel shows up in a comparison.
constexpr std::uint32_t kColour = 0x00336699;
constexpr std::uint8_t kTransparency = 77;

// Gives a reference into the object's own memory, counted in bytes from its header. Nothing checks
// the offset or the type: T must be the exact type of the field that the profile's offset names,
// and the reference ends with the object.
template <typename T>
T& FieldAt(ObjectHeader* object, std::size_t offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<std::byte*>(object) + offset);
}

LOGFONTA Font(const char* face, LONG height = -12) {
  LOGFONTA font{};
  font.lfHeight = height;
  font.lfWeight = FW_BOLD;
  // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a longer
  // name is cut but still ends in a zero.
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  return font;
}

}  // namespace

TextObjectTest::TextObjectTest() : harness_(GetParam().plugin, GetParam().addRequest, GetParam().handleOffset) {
  // Each signature is taken from the member it is stored in, so the declaration in the header must
  // match the calling convention and parameters of the export. A name that cannot be bound is
  // caught in SetUp.
  getFont_ = harness_.plugin().Bind<decltype(getFont_)>("GetRunObjectFont");
  setFont_ = harness_.plugin().Bind<decltype(setFont_)>("SetRunObjectFont");
  getColour_ = harness_.plugin().Bind<decltype(getColour_)>("GetRunObjectTextColor");
  setColour_ = harness_.plugin().Bind<decltype(setColour_)>("SetRunObjectTextColor");
}

// A fatal assertion cannot be used in a constructor. Failing here also keeps the test body from
// running and calling through a null pointer.
void TextObjectTest::SetUp() {
  ASSERT_TRUE(harness_.loaded()) << profile().plugin << ".zpx";
  ASSERT_NE(getFont_, nullptr);
  ASSERT_NE(setFont_, nullptr);
  ASSERT_NE(getColour_, nullptr);
  ASSERT_NE(setColour_, nullptr);
}

std::vector<std::byte> TextObjectTest::EditData(const char* face, const std::string& text) const {
  const auto& at = profile().edit;
  // The extra byte leaves room for a terminator. With the text at 154 and a fixed size of 156, an
  // empty text gives 156 bytes and one of 300 characters gives 455. The total is narrowed to 16
  // bits below, so it must stay under 65536.
  const std::size_t size = std::max<std::size_t>(at.size, at.text + text.size() + 1);
  std::vector<std::byte> edit = NodeHarness::EditData(static_cast<std::uint16_t>(size), at.version);
  extension::WriteEditField(edit.data(), at.colour, kColour);
  extension::WriteEditField(edit.data(), at.font, Font(face));
  extension::WriteEditField(edit.data(), at.transparency, kTransparency);
  std::memcpy(edit.data() + at.text, text.data(), text.size());
  return edit;
}

ObjectHeader* TextObjectTest::AddedObject(FakeEngine& engine) {
  ObjectHeader* object = harness_.Create(EditData());
  harness_.Act(profile().rows.add, object, {engine.object()});
  // Adding the object sends a request of its own. Dropping it here lets a test compare the whole
  // call record with what its change alone should send.
  engine.Forget();
  return object;
}

// This is the handle the object owns, not a duplicate. After a font change or destruction it
// serves just to ask GDI whether the font still exists.
HFONT TextObjectTest::FontOf(ObjectHeader* object) const { return FieldAt<HFONT>(object, profile().fields.font); }

std::string TextObjectTest::FaceOf(ObjectHeader* object) {
  LOGFONTA font{};
  EXPECT_EQ(getFont_(object, &font), static_cast<std::int32_t>(sizeof font));
  return font.lfFaceName;
}

// Returns the stored pointer itself, which is null for an object without a text and is outdated by
// the next change of the text.
const char* TextObjectTest::TextOf(ObjectHeader* object) const {
  return FieldAt<const char*>(object, profile().fields.text);
}

// The text runs past the fixed part of the edit data to its terminator.
TEST_P(TextObjectTest, CreationTakesTheFontColourTransparencyAndText) {
  // Long enough to need more than a fixed part of 156 bytes, and more than a one-byte length could
  // count.
  const std::string text(300, 'x');
  ObjectHeader* object = harness_.Create(EditData("Courier New", text));
  ASSERT_NE(object, nullptr);
  ASSERT_NE(FontOf(object), nullptr);
  LOGFONTA font{};
  EXPECT_EQ(getFont_(object, &font), static_cast<std::int32_t>(sizeof font));
  EXPECT_STREQ(font.lfFaceName, "Courier New");
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(getColour_(object), kColour);
  EXPECT_EQ(FieldAt<std::uint32_t>(object, profile().fields.colour), kColour);
  EXPECT_EQ(harness_.Evaluate(profile().rows.transparency, object).AsInteger(), kTransparency);
  const ExpressionResult result = harness_.Evaluate(profile().rows.text, object);
  EXPECT_EQ(result.kind, ExpressionResult::Kind::kText);
  EXPECT_EQ(result.text, text);
  EXPECT_EQ(TextOf(object), text);
}

// Edit data whose text has no terminator: the text ends with the block.
TEST_P(TextObjectTest, TheTextEndsWhereTheEditDataEnds) {
  std::vector<std::byte> edit = EditData("Arial", "abcdef");
  // The block still holds all six letters, but its size field now ends it after four, so "ef" lies
  // beyond the stated end and must not be read.
  const std::size_t end = profile().edit.text + 4;
  extension::WriteEditField(edit.data(), extension::kEditDataSizeOffset, static_cast<std::uint32_t>(end));
  EXPECT_EQ(harness_.Evaluate(profile().rows.text, harness_.Create(edit)).text, "abcd");
}

TEST_P(TextObjectTest, TransparencyIsClampedToAByte) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* object = AddedObject(engine);
  const struct {
    std::int32_t value;
    std::int32_t stored;
  } cases[] = {{300, 255}, {-7, 0}, {128, 128}, {255, 255}, {0, 0}};
  // Plain narrowing to a byte would turn 300 into 44 and -7 into 249, so these two tell clamping
  // from wrapping.
  for (const auto& c : cases) {
    harness_.Act(profile().rows.setTransparency, object, {c.value});
    EXPECT_EQ(FieldAt<std::uint8_t>(object, profile().fields.transparency), c.stored) << c.value;
    EXPECT_EQ(harness_.Evaluate(profile().rows.transparency, object).AsInteger(), c.stored) << c.value;
    EXPECT_EQ(engine.Codes(), profile().changeTold) << c.value;
    engine.Forget();
  }
}

// Each text replaces the last; an empty text is a one-byte text, and no
// text at all leaves the object without one, which reads as "".
TEST_P(TextObjectTest, SettingTheTextKeepsACopy) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* object = AddedObject(engine);
  const struct {
    Value value;
    const char* kept;
    std::string read;
  } cases[] = {{"first", "first", "first"},
               {"second text", "second text", "second text"},
               {"", "", ""},
               {static_cast<ObjectHeader*>(nullptr), nullptr, ""}};
  for (const auto& c : cases) {
    harness_.Act(profile().rows.setText, object, {c.value});
    harness_.runtime().EndCycle();  // the parameter's text is gone: the object keeps its own
    // The expression reads "" both for an empty text and for none, so the stored pointer is what
    // tells the two apart.
    if (c.kept == nullptr) {
      EXPECT_EQ(TextOf(object), nullptr);
    } else {
      ASSERT_NE(TextOf(object), nullptr);
      EXPECT_STREQ(TextOf(object), c.kept);
    }
    const ExpressionResult result = harness_.Evaluate(profile().rows.text, object);
    EXPECT_EQ(result.kind, ExpressionResult::Kind::kText);
    EXPECT_EQ(result.text, c.read);
    EXPECT_EQ(engine.Codes(), profile().changeTold) << c.read;
    engine.Forget();
  }
}

// A new font replaces the old one, which is deleted; a font that cannot be
// created changes nothing and tells nothing.
TEST_P(TextObjectTest, ANewFontReplacesTheOldOne) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* object = AddedObject(engine);
  const HFONT old = FontOf(object);
  // GetObjectType gives 0 for a handle that is no longer valid. Showing first that the font is
  // live makes a later 0 mean that it was deleted.
  ASSERT_EQ(GetObjectType(old), static_cast<DWORD>(OBJ_FONT));

  // A null description stands for the font that cannot be created.
  setFont_(object, nullptr, nullptr);
  EXPECT_EQ(FontOf(object), old);
  EXPECT_TRUE(engine.calls.empty());

  const LOGFONTA replacement = Font("Times New Roman", -20);
  const RECT resize{0, 0, 10, 10};
  setFont_(object, &replacement, &resize);
  EXPECT_NE(FontOf(object), old);
  EXPECT_EQ(GetObjectType(old), 0u);
  // The calls are not compared after this change, because the profile's list covers changes of
  // text, transparency and colour, not of the font.
  EXPECT_EQ(FaceOf(object), "Times New Roman");
}

TEST_P(TextObjectTest, ColourIsTheRuntimesToReadAndWrite) {
  FakeEngine& engine = harness_.AddEngine();
  ObjectHeader* object = AddedObject(engine);
  setColour_(object, 0x00FF00FF);
  EXPECT_EQ(getColour_(object), 0x00FF00FFu);
  EXPECT_EQ(FieldAt<std::uint32_t>(object, profile().fields.colour), 0x00FF00FFu);
  EXPECT_EQ(engine.Codes(), profile().changeTold);
}

TEST_P(TextObjectTest, DestructionDeletesTheFont) {
  ObjectHeader* object = harness_.Create(EditData("Arial", "text"));
  // The handle is copied out first, since the object cannot be read once destroyed. No engine is
  // added in this test, so deleting the font must not depend on one.
  const HFONT font = FontOf(object);
  ASSERT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  harness_.runtime().Destroy(object);
  EXPECT_EQ(GetObjectType(font), 0u);
}

}  // namespace qvx::test
