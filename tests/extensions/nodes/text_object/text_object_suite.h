// The text, font, colour and transparency that the 3D text and the text
// overlay share, through each plug-in's rows and its runtime entry points
// for fonts and colours. A plug-in's test program instantiates the suite
// with its profile:
//   INSTANTIATE_TEST_SUITE_P(Text, TextObjectTest, ::testing::Values(kTextObjectOfText));
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "extensions/nodes/node_base/node_harness.h"
#include "extensions/nodes/text_object/text_object_profile.h"

namespace qvx::test {

class TextObjectTest : public ::testing::TestWithParam<TextObjectProfile> {
 protected:
  TextObjectTest();
  void SetUp() override;

  const TextObjectProfile& profile() const { return GetParam(); }
  // Edit data with the font face, the colour, the transparency and the text.
  std::vector<std::byte> EditData(const char* face = "Arial", const std::string& text = "") const;
  ObjectHeader* AddedObject(FakeEngine& engine);

  HFONT FontOf(ObjectHeader* object) const;
  std::string FaceOf(ObjectHeader* object);
  const char* TextOf(ObjectHeader* object) const;

  std::int32_t (QVX_STDCALL* getFont_)(ObjectHeader*, LOGFONTA*) = nullptr;
  void (QVX_STDCALL* setFont_)(ObjectHeader*, const LOGFONTA*, const RECT*) = nullptr;
  std::uint32_t (QVX_STDCALL* getColour_)(ObjectHeader*) = nullptr;
  Word (QVX_STDCALL* setColour_)(ObjectHeader*, std::uint32_t) = nullptr;

  NodeHarness harness_;
};

}  // namespace qvx::test
