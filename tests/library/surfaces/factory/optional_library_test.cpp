// Loading a library that may be absent: every named entry must exist and
// the first must agree, else the library is let go and the failure kept.
#include <gtest/gtest.h>

#include "surfaces/factory/optional_library.h"

namespace qvx::test {
namespace {

TEST(OptionalLibrary, LoadsAndResolvesEveryNameInOrder) {
  const char* const names[] = {"GetCurrentProcessId", "GetTickCount", nullptr};
  lib::OptionalLibrary library;
  lib::LoadOptionalLibrary(library, L"kernel32.dll", names);
  ASSERT_NE(library.module, nullptr);
  EXPECT_FALSE(library.failed);
  EXPECT_EQ(library.entries[1], GetProcAddress(library.module, "GetTickCount"));
  lib::UnloadOptionalLibrary(library);
  EXPECT_EQ(library.module, nullptr);
  EXPECT_EQ(library.entries[0], nullptr);
  EXPECT_FALSE(library.failed);
}

TEST(OptionalLibrary, AMissingNameOrFileFailsAndTheFailureOutlivesAnUnload) {
  const char* const names[] = {"GetCurrentProcessId", "NoSuchEntryPoint", nullptr};
  lib::OptionalLibrary library;
  lib::LoadOptionalLibrary(library, L"kernel32.dll", names);
  EXPECT_EQ(library.module, nullptr);
  EXPECT_TRUE(library.failed);

  lib::OptionalLibrary absent;
  lib::LoadOptionalLibrary(absent, L"qvx_no_such_library.dll", names);
  EXPECT_EQ(absent.module, nullptr);
  EXPECT_TRUE(absent.failed);
  lib::UnloadOptionalLibrary(absent);
  EXPECT_TRUE(absent.failed);
}

}  // namespace
}  // namespace qvx::test
