#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "appdata/data_mutators.h"
#include "appdata/packed_modules.h"
#include "library/services/temp_file.h"
#include "objects/packed_modules.h"
#include "player/objects/probe_log.h"
#include "player/program_environment.h"
#include "support/filter_folder.h"
#include "qvx/errors.h"
#include "runner/data/load_errors.h"
#include "runner/data/temp_folders.h"
#include "shell/program_options.h"
#include "shell/program_state.h"

namespace qvx::player {
namespace {

using test::Bytes;
using tools::PackedModuleSpec;

// A folder of the test's own as the extension folder, removed with its
// files afterwards, and the list of extracted files emptied.
class PackedModulesTest : public ::testing::Test {
 protected:
  PackedModulesTest() {
    Options() = ProgramOptions{};
    Options().extensionFolder = folder_.path();
  }
  ~PackedModulesTest() override {
    DeleteExtractedFiles();
    Options() = ProgramOptions{};
  }

  std::vector<std::wstring> Files() const { return folder_.Listing(L"*"); }
  Bytes FileBytes(const std::wstring& name) const { return folder_.Read(folder_.File(name)); }

  // Extracts the chunks of a file that holds only them.
  std::int32_t Extract(const Bytes& chunks, std::uint16_t count) {
    const test::TempFile file(chunks);
    return ExtractModules(file.path().c_str(), 0, count);
  }

  test::FilterFolder folder_{std::initializer_list<const wchar_t*>{}};
  test::FakePlatform platform;
};

TEST_F(PackedModulesTest, TheBuiltProgramHoldsOneModulesStampWithNoModules) {
  const Bytes program = tools::ReadWholeFile(ProgramFolder() + L"\\qvxplay.exe");
  ASSERT_FALSE(program.empty());
  const auto stamp = tools::FindModulesStamp(program);
  ASSERT_TRUE(stamp);
  PackedModulesStamp record;
  std::memcpy(&record, program.data() + *stamp, sizeof record);
  EXPECT_EQ(record.count, 0);
  EXPECT_EQ(record.offset, 0u);
  EXPECT_EQ(std::memcmp(record.tag, "DE", 2), 0);
  EXPECT_EQ(ModulesStamp().count, 0) << "this program's own";
}

// The writer packs modules behind a copy of the program and patches its
// stamp; the stamp leads the reader to them, and each module's bytes start
// behind its name's terminator.
TEST_F(PackedModulesTest, ModulesPackedWithTheProgramAreWrittenIntoTheExtensionFolder) {
  const Bytes program = tools::ReadWholeFile(ProgramFolder() + L"\\qvxplay.exe");
  const Bytes plugin = tools::ReadWholeFile(test::ProbeFolder() + L"\\probe_full.zpx");
  ASSERT_FALSE(plugin.empty());
  const std::vector<PackedModuleSpec> modules = {{L"probe_full.zpx", plugin, tools::kCompressedBody},
                                                 {L"data.bin", test::Pattern(1001)},
                                                 {L"empty.txt", {}}};
  const auto packed = tools::PackModules(program, modules);
  ASSERT_TRUE(packed);
  const auto stamp = tools::FindModulesStamp(*packed);
  ASSERT_TRUE(stamp);
  PackedModulesStamp record;
  std::memcpy(&record, packed->data() + *stamp, sizeof record);
  EXPECT_EQ(record.offset, program.size());
  EXPECT_EQ(record.count, 3);
  const test::TempFile copy(*packed);

  ASSERT_EQ(ExtractModules(copy.path().c_str(), record.offset, record.count), 0);
  for (const PackedModuleSpec& module : modules) EXPECT_EQ(FileBytes(module.name), module.bytes);
  ASSERT_EQ(Globals().extractedFileCount, 3);
  EXPECT_EQ(Globals().extractedFiles[0], folder_.File(L"probe_full.zpx"));
  DeleteExtractedFiles();
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(Globals().extractedFileCount, 0);
  EXPECT_EQ(Globals().extractedFiles, nullptr);

  EXPECT_FALSE(tools::PackModules(plugin, modules)) << "no stamp to patch";
}

TEST_F(PackedModulesTest, AnEmptyChunkKeepsEveryLaterModuleAtItsOffset) {
  const tools::ModuleChunks first = tools::EncodeModuleChunks({{L"a.bin", test::Pattern(10)}});
  const tools::ModuleChunks later = tools::EncodeModuleChunks({{L"b.bin", test::Pattern(20)}});
  Bytes chunks = first.bytes;
  const Bytes emptyChunk(sizeof(ChunkHeader), 0);
  chunks.insert(chunks.end(), emptyChunk.begin(), emptyChunk.end());
  chunks.insert(chunks.end(), later.bytes.begin(), later.bytes.end());
  EXPECT_EQ(Extract(chunks, 3), 0);
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"a.bin"});
}

// Names from the data stay in the folder and fit its path; a refused
// module stops the extraction as a failed write does.
TEST_F(PackedModulesTest, AModuleNamedOutsideTheFolderOrBeyondItsPathIsRefused) {
  for (const std::wstring& name : {std::wstring(L"..\\evil.dll"), std::wstring(L"C:evil.dll"),
                                   std::wstring(L"C:\\evil.dll"), std::wstring(L"sub\\evil.dll"),
                                   std::wstring(300, L'n'), std::wstring()}) {
    const tools::ModuleChunks chunks = tools::EncodeModuleChunks({{name, test::Pattern(10)}, {L"b.bin", {1}}});
    EXPECT_EQ(Extract(chunks.bytes, 2), kErrorFile) << testing::PrintToString(name);
    EXPECT_TRUE(Files().empty());
  }
  // A body without the name's terminator.
  Bytes unterminated = tools::EncodeModuleChunks({{L"abc", {}}}).bytes;
  unterminated.resize(unterminated.size() - 2);
  std::memcpy(unterminated.data() + 4, "\x06\0\0\0", 4);
  EXPECT_EQ(Extract(unterminated, 1), kErrorFile);
  // More modules counted than the file holds: a read error after the first.
  EXPECT_EQ(Extract(tools::EncodeModuleChunks({{L"a.bin", {1, 2}}}).bytes, 2), static_cast<std::int32_t>(LibErrorEndOfFile));
  EXPECT_EQ(Files(), std::vector<std::wstring>{L"a.bin"});
}

TEST_F(PackedModulesTest, DamagedModuleChunksAreRefusedCleanly) {
  const tools::ModuleChunks chunks = tools::EncodeModuleChunks(
      {{L"a.bin", test::Pattern(300)}, {L"b.bin", test::Pattern(2000), tools::kCompressedBody}, {L"c.bin", {}}});
  tools::DataMutator mutator(chunks.bytes, chunks.chunks, 28);
  for (int i = 0; i < 500; ++i) {
    Extract(mutator.Next(), 3);
    DeleteExtractedFiles();
    EXPECT_TRUE(Files().empty()) << i << ": every file written was recorded";
  }
}

TEST_F(PackedModulesTest, StartUpExtractsNothingWithoutModulesAndMakesAFolderForThem) {
  Options().extensionFolder.reset();
  EXPECT_TRUE(ExtractEmbeddedModules());
  EXPECT_FALSE(Options().extensionFolder) << "no folder for no modules";

  // This program holds no modules where the stamp now points: the folder
  // is made, the read fails and is reported as a file error.
  const auto size = static_cast<std::uint32_t>(tools::ReadWholeFile(ProgramFileName()).size());
  SetModulesStamp(size, 1);
  EXPECT_FALSE(ExtractEmbeddedModules());
  SetModulesStamp(0, 0);
  ASSERT_TRUE(Options().extensionFolder);
  EXPECT_TRUE(Options().temporaryExtensionFolder);
  EXPECT_NE(GetFileAttributesW(Options().extensionFolder->c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(Options().extensionFolder->find(L"\\Qrx"), std::wstring::npos);
  RemoveDirectoryW(Options().extensionFolder->c_str());
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes[0], L"File error!");
}

// A temporary folder that cannot be made stops the start-up with string 14,
// as the other start-up failures do, and leaves no folder set; silenced
// reports stop it all the same.
TEST_F(PackedModulesTest, AFolderThatCannotBeMadeStopsTheStartUpWithItsMessage) {
  const auto size = static_cast<std::uint32_t>(tools::ReadWholeFile(ProgramFileName()).size());
  platform.folderCreationFails = true;
  for (const std::uint16_t reports : {1, 0}) {
    SCOPED_TRACE(reports);
    Options().reportFlags = reports;
    Options().extensionFolder.reset();
    platform.messageBoxes.clear();
    SetModulesStamp(size, 1);
    EXPECT_FALSE(ExtractEmbeddedModules());
    SetModulesStamp(0, 0);
    EXPECT_FALSE(Options().extensionFolder);
    EXPECT_FALSE(Options().temporaryExtensionFolder);
    std::vector<std::wstring> expected;
    if (reports) {
      expected.push_back(
          L"There is not enough available space in the temporary drive. Free some disk space and try again.");
    }
    EXPECT_EQ(platform.messageBoxes, expected);
  }
  wchar_t* folder = reinterpret_cast<wchar_t*>(1);
  EXPECT_EQ(CreateTempFolder(&folder), kErrorNoTemporarySpace);
  EXPECT_EQ(folder, nullptr);
}

}  // namespace
}  // namespace qvx::player
