// The third-party libraries link for the target and answer a trivial call.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

extern "C" {
#include <json.h>
}

namespace {

TEST(Dependencies, ZlibRoundTrip) {
  const char text[] = "qvx qvx qvx qvx qvx qvx";
  Bytef packed[128];
  uLongf packedSize = sizeof(packed);
  // sizeof(text) counts the terminating zero, so it is packed as well and back is a proper string
  // for the comparison below.
  ASSERT_EQ(compress(packed, &packedSize, reinterpret_cast<const Bytef*>(text), sizeof(text)), Z_OK);
  char back[sizeof(text)];
  uLongf backSize = sizeof(back);
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back), &backSize, packed, packedSize), Z_OK);
  EXPECT_EQ(backSize, sizeof(text));
  EXPECT_STREQ(back, text);
}

TEST(Dependencies, JsonParserParsesAnObject) {
  const char text[] = "{\"lang\": \"fr\", \"dlgfontsize\": 9}";
  // The length leaves out the terminating zero, which is not part of the JSON text.
  json_value* value = json_parse(text, std::strlen(text));
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(value->type, json_object);
  ASSERT_EQ(value->u.object.length, 2u);
  EXPECT_STREQ(value->u.object.values[0].name, "lang");
  EXPECT_EQ(value->u.object.values[1].value->u.integer, 9);
  // Frees the whole tree, including the names and values read above, so it has to come last.
  json_value_free(value);
}

}  // namespace
