// LumbrixMA's table as the application data numbers it.
#include <gtest/gtest.h>

#include <string>

#include "material/material_rows.h"

namespace qvx::material {
namespace {

// Replaces every "First" (five letters) by the word. The search goes on behind the inserted word,
// so a word that itself contained "First" could not make the loop run for ever.
std::string Replaced(std::string text, const std::string& word) {
  for (std::size_t at = text.find("First"); at != std::string::npos; at = text.find("First", at + word.size())) {
    text.replace(at, 5, word);
  }
  return text;
}

// Application data refers to entries by number, so dropping a deprecated row would shift all the
// later ones.
TEST(MaterialRows, CountEveryEntryDeprecatedOnesIncluded) {
  EXPECT_EQ(kActions.size(), 239u);
  EXPECT_EQ(kConditions.size(), 19u);
  EXPECT_EQ(kExpressions.size(), 52u);
}

// The four numbers lie 29 apart, the length of a texture block: place 16 in each, as 7 + 16 = 23
// and 23 + 29 = 52. Routine and text are checked against the same condition, so neither can be
// changed alone.
TEST(MaterialRows, DeprecatedTextureActionsKeepTheirNumbersAndDoNothing) {
  for (std::size_t number = 0; number < kActions.size(); ++number) {
    const bool deprecated = number == 23 || number == 52 || number == 81 || number == 110;
    EXPECT_EQ(kActions[number].routine == &EmptyRoutine, deprecated) << number;
    EXPECT_EQ(std::string(kActions[number].text).starts_with("(Deprecated)"), deprecated) << number;
  }
}

// The four texture blocks differ only by the name of their texture.
TEST(MaterialRows, TextureBlocksRepeatTheFirstForEachTexture) {
  // The first block starts at action 7 and each has 29 rows, so the others start at 36, 65 and 94,
  // and the last row is 122. Texts and prompts must equal the first block's after the word is
  // exchanged; parameter codes must be identical.
  const char* words[] = {"Second", "Third", "Fourth"};
  for (int block = 1; block <= 3; ++block) {
    for (int place = 0; place < 29; ++place) {
      const ActionRow& first = kActions[7 + place];
      const ActionRow& row = kActions[7 + 29 * block + place];
      EXPECT_EQ(row.text, Replaced(first.text, words[block - 1])) << row.number;
      // This has to stop the test on a mismatch, because the loop below uses one index for both
      // parameter lists.
      ASSERT_EQ(row.parameters.size(), first.parameters.size()) << row.number;
      for (std::size_t i = 0; i < row.parameters.size(); ++i) {
        EXPECT_EQ(row.parameters[i].code, first.parameters[i].code) << row.number;
        EXPECT_EQ(row.parameters[i].prompt, Replaced(first.parameters[i].prompt, words[block - 1])) << row.number;
      }
    }
  }
  // The loop compares blocks only with each other. These two literal texts pin the first row of
  // the second block (7 + 29) and the last row of the fourth (7 + 3 * 29 + 28).
  EXPECT_STREQ(kActions[36].text, "Set Material %0's Second Texture as Render Target: Off");
  EXPECT_STREQ(kActions[122].text, "Set Material %0's Fourth Texture's Mipmap Level of Detail Bias to %1");
}

// Numbers follow registration, not the grouping of the texts.
TEST(MaterialRows, ConditionsInRegistrationOrder) {
  // Condition 0 is the one the plug-in raises itself; all the others must be flagged as tested.
  EXPECT_STREQ(kConditions[0].text, "%o : On Set Shader Constants for Material %0");
  EXPECT_EQ(kConditions[0].flags, kRaisedCondition);
  EXPECT_STREQ(kConditions[1].text, "%o : First Texture is a Render Target for Material %0");
  EXPECT_STREQ(kConditions[10].text, "%o : Is Backface Culling Enabled for Material %0");
  for (std::size_t number = 1; number < kConditions.size(); ++number) {
    EXPECT_EQ(kConditions[number].flags, kTestedCondition) << number;
  }
}

TEST(MaterialRows, ParametersAsRegistered) {
  // "MaterialCount(" reads nothing; most entries read the material's index.
  EXPECT_TRUE(kExpressions[1].parameters.empty());
  // The size is asserted first because the next lines index the parameter list.
  ASSERT_EQ(kExpressions[0].parameters.size(), 1u);
  EXPECT_EQ(kExpressions[0].parameters[0].code, kNumberArgument);
  EXPECT_STREQ(kExpressions[0].parameters[0].prompt, "Enter Material's Index");
  EXPECT_EQ(kExpressions[2].parameters[0].code, kTextArgument);
  // The entry points are texts declared as files, like the shader files.
  for (std::size_t number : {200, 201, 207, 208}) {
    ASSERT_EQ(kActions[number].parameters.size(), 2u) << number;
    EXPECT_EQ(kActions[number].parameters[1].code, kFileOrText) << number;
  }
  // Colours come last.
  EXPECT_EQ(kActions[123].parameters[1].code, kColour);
  // The result flags must agree with what the routine returns: expression 3 gives a text and 5 a
  // float.
  EXPECT_EQ(kExpressions[3].flags, kTextResult);
  EXPECT_EQ(kExpressions[5].flags, kFloatResult);
}

}  // namespace
}  // namespace qvx::material
