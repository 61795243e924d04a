// The frames of the run-object exports around the plug-in's own parts: the
// reader exists before the plug-in's create part runs and until its destroy
// part has run.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "extensions/framework/framework_fixture.h"
#include "qvx/object_create_params.h"

extern "C" std::int32_t QVX_STDCALL CreateRunObject(ObjectHeader* runData, const std::byte* editData,
                                                    const ObjectCreateParams* params);
extern "C" std::int32_t QVX_STDCALL DestroyRunObject(ObjectHeader* runData, qvx::Bool32 fast);

namespace qvx::test {
namespace {

TEST(RunObjectFrames, ThePluginsPartsRunWhileTheReaderExists) {
  FakeRuntime runtime;
  for (std::byte failure : {std::byte{0}, std::byte{3}}) {
    hookRecord = {};
    ObjectHeader* object = runtime.AddObject(TestRunDataSize(), kTestIdentifier);
    std::vector<std::byte> editData(21);
    editData[20] = failure;
    const ObjectCreateParams params{};
    EXPECT_EQ(CreateRunObject(object, editData.data(), &params), static_cast<std::int32_t>(failure));
    EXPECT_EQ(hookRecord.creates, 1);
    EXPECT_TRUE(hookRecord.readerAtCreate);
    // The runtime destroys a failed object the same way.
    EXPECT_EQ(DestroyRunObject(object, failure != std::byte{0}), 0);
    EXPECT_EQ(hookRecord.destroys, 1);
    EXPECT_TRUE(hookRecord.readerAtDestroy);
    EXPECT_EQ(extension::ReaderOf(object), nullptr);
    runtime.Destroy(object);
  }
}

}  // namespace
}  // namespace qvx::test
