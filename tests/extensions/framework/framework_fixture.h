// Objects of the test plug-in in a fake frame, each with its parameter
// reader, as CreateRunObject leaves them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "extensions/framework/test_plugin.h"
#include "framework/expression_reader.h"
#include "support/fake_runtime.h"

namespace qvx::test {

class FrameworkTest : public ::testing::Test {
 protected:
  ~FrameworkTest() override {
    for (ObjectHeader* object : withReaders_) extension::DestroyExpressionParameterReader(object);
  }

  ObjectHeader* NewObject() {
    ObjectHeader* object = runtime_.AddObject(TestRunDataSize(), kTestIdentifier);
    EXPECT_TRUE(extension::CreateExpressionParameterReader(object));
    withReaders_.push_back(object);
    return object;
  }

  void DestroyObject(ObjectHeader* object) {
    extension::DestroyExpressionParameterReader(object);
    std::erase(withReaders_, object);
    runtime_.Destroy(object);
  }

  FakeRuntime runtime_;

 private:
  std::vector<ObjectHeader*> withReaders_;
};

}  // namespace qvx::test
