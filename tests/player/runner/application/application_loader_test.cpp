#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "appdata/data_mutators.h"
#include "appdata/program_stamp.h"
#include "library/services/temp_file.h"
#include "player/program_environment.h"
#include "qvx/errors.h"
#include "qvx/memory.h"
#include "runner/data/chunk_cipher.h"
#include "runner/data/load_errors.h"
#include "shell/application_run.h"
#include "shell/exe_stamp.h"
#include "support/heap_blocks.h"

namespace qvx::player {
namespace {

using test::BusyHeapBlocks;
using tools::ApplicationDataWriter;
using tools::ApplicationSpec;
using tools::StringWidth;

constexpr DWORD kChildStyle = 0x42000000;
constexpr std::int32_t kChildExtra = 4;

std::wstring ProgramString(UINT id) {
  wchar_t text[256];
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, text, 256);
  return std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

class LoaderTest : public test::ProgramEnvironment {
 protected:
  ApplicationRecord* Open(const std::vector<std::uint8_t>& data, ApplicationRecord* parent = nullptr,
                          SubApplicationDescriptor* descriptor = nullptr, DWORD style = kChildStyle) {
    files_.push_back(std::make_unique<test::TempFile>(data));
    return OpenApplication(files_.back()->path().c_str(), 0, parent, descriptor, style, kChildExtra);
  }
  ApplicationRecord* Open(const ApplicationSpec& spec, ApplicationRecord* parent = nullptr,
                          SubApplicationDescriptor* descriptor = nullptr, DWORD style = kChildStyle) {
    return Open(tools::WriteApplication(spec).bytes(), parent, descriptor, style);
  }
  const std::wstring& LastPath() const { return files_.back()->path(); }

  // The one message box the failed open showed, or "" when it showed none.
  std::wstring Refusal() {
    const std::wstring text = platform.messageBoxes.empty() ? L"" : platform.messageBoxes.back();
    platform.messageBoxes.clear();
    return text;
  }

  std::vector<std::unique_ptr<test::TempFile>> files_;
};

ApplicationSpec FullSpec(StringWidth width) {
  ApplicationSpec spec;
  spec.width = width;
  spec.name = L"Game";
  spec.aboutLine = L"By us";
  spec.aboutText = L"About the game";
  spec.helpFile = L"help.txt";
  spec.extendedFlags = kExtendedRightToLeftReading;
  spec.frameHandles = {0, 1};
  spec.globalValues = std::vector<tools::GlobalValue>{5, -7};
  spec.globalStrings = std::vector<std::wstring>{L"one", L"two"};
  spec.embeddedFiles = {{L"C:\\Authoring\\data\\level.txt", test::Pattern(300)}};
  tools::FrameSpec first;
  first.palette = tools::RampPalette();
  tools::FrameSpec second;
  second.password = L"secret";
  spec.frames = {first, second};
  return spec;
}

TEST_F(LoaderTest, AnApplicationOfEitherWidthOpensIntoItsWindowsAndClosesWithNothingLeft) {
  for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    const ApplicationSpec spec = FullSpec(width);
    ApplicationRecord* application = Open(spec);
    ASSERT_NE(application, nullptr) << testing::PrintToString(Refusal());
    EXPECT_EQ(CurrentApplication(), application);
    EXPECT_EQ(OpenApplicationCount(), 1);
    EXPECT_EQ(application->wideStrings, width == StringWidth::Wide);
    EXPECT_STREQ(application->name, L"Game");
    EXPECT_STREQ(application->aboutLine, L"By us");
    EXPECT_STREQ(application->aboutText, L"About the game") << "deciphered with the key";
    EXPECT_STREQ(application->helpFile, L"help.txt");
    EXPECT_STREQ(application->authoringFilePath, L"C:\\Authoring\\application.src");
    EXPECT_EQ(application->frameHandleCount, 2u);
    EXPECT_EQ(application->frameChunkCount, 2u);
    ASSERT_NE(application->frameOffsets, nullptr);
    EXPECT_LT(application->frameOffsets[0], application->frameOffsets[1]);
    ASSERT_NE(application->framePasswords, nullptr);
    EXPECT_EQ(application->framePasswords[0], nullptr);
    EXPECT_STREQ(application->framePasswords[1], L"secret");
    EXPECT_EQ(ExtendedHeaderFlags(*application), kExtendedRightToLeftReading);
    ASSERT_NE(application->globalStringsBlock, nullptr);
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(static_cast<std::uint8_t*>(application->globalStringsBlock) + 4),
                 L"one");

    const auto* embedded = reinterpret_cast<const EmbeddedFile*>(
        HandleList_Get(&application->embeddedFiles, application->embeddedFiles.first));
    ASSERT_NE(embedded, nullptr);
    const std::wstring folder = LastPath().substr(0, LastPath().find_last_of(L'\\') + 1);
    EXPECT_EQ(std::wstring(embedded->name), folder + L"data\\level.txt") << "relocated beside the application";
    EXPECT_EQ(embedded->dataSize, 300u);
    std::vector<std::uint8_t> data(300);
    SeekFileFromStart(application->file, static_cast<std::int32_t>(embedded->dataPosition));
    ASSERT_EQ(ReadFileBytes(application->file, data.data(), 300), 0u);
    EXPECT_EQ(data, test::Pattern(300));

    HWND main = Globals().mainWindow;
    HWND frame = application->frameWindow;
    ASSERT_TRUE(IsWindow(main));
    ASSERT_TRUE(IsWindow(frame));
    EXPECT_EQ(GetParent(frame), main);
    EXPECT_EQ(application->mainWindow, main);
    EXPECT_TRUE(GetWindowLongW(frame, GWL_EXSTYLE) & WS_EX_RTLREADING);
    EXPECT_NE(Globals().palette, nullptr) << "made from the first frame's palette";
    EXPECT_EQ(application->mediaApp, Globals().mediaApp);
    EXPECT_NE(application->surfacePrototype, nullptr);

    CloseApplication(application);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(OpenApplicationCount(), 0);
    EXPECT_EQ(CurrentApplication(), nullptr);
    HPALETTE palette = Globals().palette;
    DestroyMainWindow();
    EXPECT_EQ(test::CountThreadWindows(), 0);
    EXPECT_EQ(GetObjectType(palette), 0u) << "the palette is deleted with the main window";
    Globals().mediaApp = CreateMediaApp(GetModuleHandleW(nullptr), nullptr);
    Globals().displayModePrivate = 0;
  }
}

TEST_F(LoaderTest, OpeningAndClosingAgainAndAgainLeavesNoMemoryBehind) {
  const std::vector<std::uint8_t> data = tools::WriteApplication(FullSpec(StringWidth::Wide)).bytes();
  CloseApplication(Open(data));
  const int before = BusyHeapBlocks();
  for (int i = 0; i < 4; ++i) CloseApplication(Open(data));
  EXPECT_LE(BusyHeapBlocks(), before);
}

TEST_F(LoaderTest, ANullPathWithoutAStampedOffsetOpensNothingSilently) {
  SetStampedDataOffset(0);
  EXPECT_EQ(OpenApplication(nullptr, 0, nullptr, nullptr, kChildStyle, kChildExtra), nullptr);
  EXPECT_TRUE(platform.messageBoxes.empty());
  EXPECT_EQ(OpenApplicationCount(), 0);
}

TEST_F(LoaderTest, DataAppendedToTheProgramOpensFromItsStampedOffset) {
  const std::vector<std::uint8_t> program = tools::ReadWholeFile(ProgramFolder() + L"\\qvxplay.exe");
  ASSERT_FALSE(program.empty());
  const auto stamped = tools::AppendToProgram(program, tools::WriteApplication(FullSpec(StringWidth::Narrow)).bytes());
  ASSERT_TRUE(stamped);
  test::TempFile copy(*stamped);
  Options().sourceProgram = copy.path();
  SetStampedDataOffset(static_cast<std::uint32_t>(program.size()));
  ApplicationRecord* application = OpenApplication(nullptr, 0, nullptr, nullptr, kChildStyle, kChildExtra);
  SetStampedDataOffset(0);
  ASSERT_NE(application, nullptr) << testing::PrintToString(Refusal());
  EXPECT_EQ(application->dataOffset, static_cast<std::int32_t>(program.size()));
  EXPECT_STREQ(application->name, L"Game");
  CloseApplication(application);
}

std::vector<std::uint8_t> WithFileHeader(std::vector<std::uint8_t> data, const char* magic, std::uint16_t version,
                                         std::uint32_t kind) {
  ApplicationFileHeader header;
  std::memcpy(&header, data.data(), sizeof header);
  std::memcpy(header.magic, magic, 4);
  header.runtimeVersion = version;
  header.kind = kind;
  std::memcpy(data.data(), &header, sizeof header);
  return data;
}

TEST_F(LoaderTest, AForeignOrIncompatibleFileIsRefusedWithItsMessage) {
  const std::vector<std::uint8_t> data = tools::WriteApplication(ApplicationSpec{}).bytes();
  const struct {
    const char* magic;
    std::uint16_t version;
    std::uint32_t kind;
    UINT message;
  } cases[] = {
      {"XAME", kApplicationRuntimeVersion, 3, IDS_NOT_AN_APPLICATION},
      {"PAME", 0x0301, 3, IDS_INCOMPATIBLE_VERSION},
      {"PAME", kApplicationRuntimeVersion, 2, IDS_INCOMPATIBLE_VERSION},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Open(WithFileHeader(data, c.magic, c.version, c.kind)), nullptr) << c.magic;
    EXPECT_EQ(Refusal(), ProgramString(c.message)) << c.magic << " " << c.kind;
    EXPECT_EQ(OpenApplicationCount(), 0);
    EXPECT_EQ(CurrentApplication(), nullptr);
  }
  EXPECT_EQ(OpenApplication(L"C:\\no such folder\\game.dat", 0, nullptr, nullptr, kChildStyle, kChildExtra), nullptr);
  EXPECT_EQ(Refusal(), L"C:\\no such folder\\game.dat : " + ProgramString(IDS_ERROR_OPENING_FILE));
}

// Chunks added to a minimal application, before the end chunk.
std::vector<std::uint8_t> WithChunks(StringWidth width,
                                     const std::function<void(ApplicationDataWriter&)>& add,
                                     std::int32_t frameCount = 0, bool header = true) {
  ApplicationDataWriter writer(width);
  ApplicationHeader body = ApplicationSpec::DefaultHeader();
  body.frameCount = frameCount;
  if (header) writer.AddChunk(tools::kApplicationHeaderChunk, tools::EncodeApplicationHeader(body));
  writer.AddChunk(tools::kReservedBlockChunk, std::vector<std::uint8_t>(16, 0));
  add(writer);
  writer.End();
  return writer.bytes();
}

std::vector<std::uint8_t> FrameBody(StringWidth width) {
  return tools::EncodeFrame(tools::FrameSpec{}, width, tools::kPlainBody, tools::MaskedKey{});
}

TEST_F(LoaderTest, MalformedChunksAreRefusedWithTheirError) {
  using W = ApplicationDataWriter;
  const auto frame = [](W& w) { w.AddRawChunk(tools::kFrameChunk, 0, FrameBody(w.width())); };
  const auto header = [](std::int32_t frames) {
    return [frames](W& w) {
      ApplicationHeader body = ApplicationSpec::DefaultHeader();
      body.frameCount = frames;
      w.AddChunk(tools::kApplicationHeaderChunk, tools::EncodeApplicationHeader(body));
    };
  };
  const auto bytes = [](std::initializer_list<std::uint32_t> words) {
    std::vector<std::uint8_t> out;
    for (std::uint32_t word : words) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    }
    return out;
  };
  const std::wstring longName(261, L'n');
  const struct {
    const char* what;
    StringWidth width;
    std::vector<std::uint8_t> data;
    UINT message;  // 0: opens; -1: refused silently
  } cases[] = {
      {"the refused chunk", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow, [](W& w) { w.AddChunk(tools::kRefusedChunk, std::vector<std::uint8_t>(4)); }),
       IDS_INCOMPATIBLE_VERSION},
      {"an 8-bit embedded name over 260 bytes", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow,
                  [&](W& w) {
                    w.AddChunk(tools::kEmbeddedFilesChunk,
                               tools::EncodeEmbeddedFiles(w.width(), {{longName, {1, 2, 3}}}));
                  }),
       IDS_INCOMPATIBLE_VERSION},
      {"a wide embedded name over 259 units", StringWidth::Wide,
       WithChunks(StringWidth::Wide,
                  [&](W& w) {
                    w.AddChunk(tools::kEmbeddedFilesChunk,
                               tools::EncodeEmbeddedFiles(w.width(), {{longName.substr(1), {1}}}));
                  }),
       IDS_INCOMPATIBLE_VERSION},
      {"embedded data past its chunk", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow,
                  [](W& w) {
                    auto body = tools::EncodeEmbeddedFiles(w.width(), {{L"a", {1, 2, 3}}});
                    body.resize(body.size() - 1);
                    w.AddChunk(tools::kEmbeddedFilesChunk, body);
                  }),
       IDS_FILE_ERROR},
      {"an enciphered name without a key", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow, [](W& w) { w.AddString(tools::kApplicationNameChunk, L"n", tools::kEncipheredBody); }),
       static_cast<UINT>(-1)},
      {"more frames than the header counts", StringWidth::Narrow, WithChunks(StringWidth::Narrow, [&](W& w) {
         frame(w);
         frame(w);
       }, 1),
       IDS_FILE_ERROR},
      {"a frame before the header", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow, [&](W& w) { frame(w), header(1)(w); }, 0, false), IDS_FILE_ERROR},
      {"a negative frame count", StringWidth::Narrow, WithChunks(StringWidth::Narrow, frame, -1), IDS_FILE_ERROR},
      {"a negative frame count and no frame", StringWidth::Narrow, WithChunks(StringWidth::Narrow, [](W&) {}, -1), 0},
      {"a second header", StringWidth::Narrow, WithChunks(StringWidth::Narrow, header(1)), IDS_FILE_ERROR},
      {"no header at all", StringWidth::Narrow, WithChunks(StringWidth::Narrow, [](W&) {}, 0, false), 0},
      {"the authoring file path before the header", StringWidth::Wide,
       WithChunks(StringWidth::Wide, [&](W& w) {
         w.AddString(tools::kAuthoringFilePathChunk, L"C:\\a.src");
         header(0)(w);
       }, 0, false),
       0},
      {"a movement plug-in named by a path", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow,
                  [](W& w) {
                    w.AddChunk(tools::kMovementPluginsChunk, tools::EncodeMovementPluginList(w.width(), {L"C:\\m.mvx"}));
                  }),
       IDS_FILE_ERROR},
      {"an extension list entry past its chunk", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow,
                  [](W& w) {
                    auto body = tools::EncodeExtensionList(w.width(), 1, {{0, L"lumbrix", L""}});
                    body.resize(body.size() - 1);
                    w.AddChunk(tools::kExtensionListChunk2, body);
                  }),
       IDS_FILE_ERROR},
      {"an extension in a slot beyond the list", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow,
                  [](W& w) {
                    w.AddChunk(tools::kExtensionListChunk2, tools::EncodeExtensionList(w.width(), 1, {{5, L"lumbrix", L""}}));
                  }),
       IDS_FILE_ERROR},
      {"an enciphered definitions chunk", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow, [&](W& w) { w.AddRawChunk(tools::kObjectDefinitionsChunk, 2, bytes({0})); }),
       static_cast<UINT>(-1)},
      {"an enciphered second definitions chunk", StringWidth::Wide,
       WithChunks(StringWidth::Wide, [&](W& w) { w.AddRawChunk(tools::kObjectDefinitionsChunk2, 3, bytes({0})); }),
       static_cast<UINT>(-1)},
      {"a menu template past its chunk", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow,
                  [&](W& w) { w.AddChunk(tools::kMenuChunk, bytes({0, 20, 100, 20, 0})); }),
       IDS_FILE_ERROR},
      {"global values past their chunk", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow,
                  [](W& w) {
                    auto body = tools::EncodeGlobalValues({1, 2, 3});
                    body.pop_back();
                    w.AddChunk(tools::kGlobalValuesChunk, body);
                  }),
       IDS_FILE_ERROR},
      {"an effect past its bank", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow, [&](W& w) { w.AddChunk(tools::kEffectBankChunk, bytes({1, 8, 0, 0})); }),
       IDS_FILE_ERROR},
      {"short encoding options", StringWidth::Narrow,
       WithChunks(StringWidth::Narrow, [&](W& w) { w.AddChunk(tools::kEncodingOptionsChunk, bytes({1})); }),
       IDS_FILE_ERROR},
      {"no reserved block", StringWidth::Narrow,
       [] {
         ApplicationSpec spec;
         spec.reservedBlock = false;
         return tools::WriteApplication(spec).bytes();
       }(),
       IDS_WINDOW_INITIALIZATION},
  };
  for (const auto& c : cases) {
    ApplicationRecord* application = Open(c.data);
    if (c.message == 0) {
      EXPECT_NE(application, nullptr) << c.what << ": " << testing::PrintToString(Refusal());
      CloseApplication(application);
      continue;
    }
    EXPECT_EQ(application, nullptr) << c.what;
    EXPECT_EQ(Refusal(), c.message == static_cast<UINT>(-1) ? L"" : ProgramString(c.message)) << c.what;
    EXPECT_EQ(OpenApplicationCount(), 0) << c.what;
    EXPECT_EQ(CurrentApplication(), nullptr) << c.what;
  }
}

// The extension folder is the application's own setting: an absolute one is
// taken as it stands, a relative one beside the application. The names of
// the extensions stay bare, and those of a folder that does not exist are
// missing files.
TEST_F(LoaderTest, TheApplicationsExtensionFolderIsTakenAsItIs) {
  const auto withFolder = [](const std::wstring& folder, std::vector<tools::PluginSpec> extensions = {}) {
    return WithChunks(StringWidth::Wide, [=](ApplicationDataWriter& w) {
      w.AddString(tools::kExtensionFolderChunk, folder);
      if (!extensions.empty()) w.AddChunk(tools::kExtensionListChunk2, tools::EncodeExtensionList(w.width(), 1, extensions));
    });
  };
  for (const std::wstring folder : {L"C:\\plugins", L"\\\\server\\share\\plugins"}) {
    Options().extensionFolder.reset();
    ApplicationRecord* application = Open(withFolder(folder));
    ASSERT_NE(application, nullptr) << testing::PrintToString(Refusal());
    EXPECT_EQ(Options().extensionFolder, folder);
    CloseApplication(application);
  }
  Options().extensionFolder.reset();
  ApplicationRecord* application = Open(withFolder(L"..\\plugins"));
  ASSERT_NE(application, nullptr) << testing::PrintToString(Refusal());
  const std::wstring beside = LastPath().substr(0, LastPath().find_last_of(L'\\') + 1);
  EXPECT_EQ(Options().extensionFolder, beside + L"..\\plugins");
  CloseApplication(application);

  Options().extensionFolder.reset();
  EXPECT_EQ(Open(withFolder(L"C:\\no such plugins", {{0, L"probe_full", L""}})), nullptr);
  EXPECT_EQ(Refusal(), L"Cannot find probe_full.zpx!");
  Options().extensionFolder.reset();
  EXPECT_EQ(Open(withFolder(L"C:\\plugins", {{0, L"..\\probe_full", L""}})), nullptr);
  EXPECT_EQ(Refusal(), L"Cannot find probe_full.zpx!") << "a name that leaves the folder is not looked for";
}

TEST_F(LoaderTest, ABareExtensionFolderLiesBesideTheApplication) {
  ApplicationRecord* application = Open(WithChunks(
      StringWidth::Wide, [](ApplicationDataWriter& w) { w.AddString(tools::kExtensionFolderChunk, L"plugins"); }));
  ASSERT_NE(application, nullptr);
  const std::wstring folder = LastPath().substr(0, LastPath().find_last_of(L'\\') + 1);
  EXPECT_EQ(Options().extensionFolder, folder + L"plugins");
  CloseApplication(application);
  Options().extensionFolder = L"C:\\given";
  CloseApplication(Open(WithChunks(
      StringWidth::Wide, [](ApplicationDataWriter& w) { w.AddString(tools::kExtensionFolderChunk, L"other"); })));
  EXPECT_EQ(Options().extensionFolder, L"C:\\given") << "a folder set before is kept";
}

TEST_F(LoaderTest, TheKeyIsBuiltOnlyFromTheTextsBeforeTheAuthoringFilePath) {
  for (const wchar_t* keyName : {L"First", L"Second"}) {
    ApplicationDataWriter writer(StringWidth::Narrow);
    writer.AddChunk(tools::kApplicationHeaderChunk, tools::EncodeApplicationHeader(ApplicationSpec::DefaultHeader()));
    writer.AddChunk(tools::kReservedBlockChunk, std::vector<std::uint8_t>(16, 0));
    writer.AddString(tools::kApplicationNameChunk, L"First");
    writer.AddString(tools::kAuthoringFilePathChunk, L"C:\\a.src");
    writer.AddString(tools::kApplicationNameChunk, L"Second");
    writer.SetKeyTexts(keyName, L"", L"C:\\a.src");
    writer.AddString(tools::kHelpFileChunk, L"help.txt", tools::kEncipheredBody);
    writer.End();
    ApplicationRecord* application = Open(writer.bytes());
    ASSERT_NE(application, nullptr);
    EXPECT_STREQ(application->name, L"Second");
    EXPECT_EQ(std::wstring(application->helpFile) == L"help.txt", std::wstring(keyName) == L"First") << keyName;
    CloseApplication(application);
  }
}

// A frame whose header says it has a password, a palette, then a chunk
// that reaches past the frame: a scan that goes on past the palette fails.
std::vector<std::uint8_t> FrameEndingInAnOverrun() {
  std::vector<std::uint8_t> frame;
  const auto add = [&](std::uint16_t id, const std::vector<std::uint8_t>& body, std::uint32_t size) {
    const ChunkHeader header{id, 0, size};
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&header);
    frame.insert(frame.end(), raw, raw + sizeof header);
    frame.insert(frame.end(), body.begin(), body.end());
  };
  const auto palette = tools::EncodePalette(tools::RampPalette());
  add(tools::kFrameHeaderChunk, tools::EncodeFrameHeader(640, 480, tools::kFrameHasPassword), 16);
  add(tools::kFramePaletteChunk, palette, static_cast<std::uint32_t>(palette.size()));
  add(0x3338, {}, 0xFFFF);
  return frame;
}

TEST_F(LoaderTest, WithoutAPasswordTableTheScanStopsAtTheFirstPalette) {
  for (bool passwords : {false, true}) {
    ApplicationSpec spec;
    spec.oneFrameOnly = !passwords;
    spec.frames.clear();
    spec.frameCount = 2;
    spec.dataChecksum = false;
    ApplicationDataWriter writer = tools::WriteApplication(spec);
    // Two frames in place of the end chunk: the second is not scanned at all.
    std::vector<std::uint8_t> data = writer.bytes();
    data.resize(data.size() - sizeof(ChunkHeader));
    for (const auto& body : {FrameEndingInAnOverrun(), std::vector<std::uint8_t>(8, 0xEE)}) {
      const ChunkHeader header{tools::kFrameChunk, 0, static_cast<std::uint32_t>(body.size())};
      const auto* raw = reinterpret_cast<const std::uint8_t*>(&header);
      data.insert(data.end(), raw, raw + sizeof header);
      data.insert(data.end(), body.begin(), body.end());
    }
    const ChunkHeader end{kEndChunk, 0, 0};
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&end);
    data.insert(data.end(), raw, raw + sizeof end);
    ApplicationRecord* application = Open(data);
    if (passwords) {
      EXPECT_EQ(application, nullptr) << "the scan looks on for the password";
      Refusal();
      continue;
    }
    ASSERT_NE(application, nullptr) << testing::PrintToString(Refusal());
    EXPECT_EQ(application->frameChunkCount, 2u);
    EXPECT_LT(application->frameOffsets[0], application->frameOffsets[1]);
    EXPECT_EQ(application->framePasswords, nullptr);
    EXPECT_NE(Globals().palette, nullptr);
    CloseApplication(application);
  }
}

TEST_F(LoaderTest, AChecksumThatDoesNotMatchLeavesTheApplicationOpenWithoutWindowsAndItsRunEndsAtOnce) {
  ApplicationDataWriter writer = tools::WriteApplication(FullSpec(StringWidth::Narrow));
  std::vector<std::uint8_t> data = writer.bytes();
  // A byte of the first frame's body, inside the checked region.
  for (const tools::ChunkRecord& chunk : writer.chunks()) {
    if (chunk.id == tools::kFrameChunk) {
      data[chunk.offset + sizeof(ChunkHeader) + 3] ^= 0x01;
      break;
    }
  }
  ApplicationRecord* application = Open(data);
  ASSERT_NE(application, nullptr) << testing::PrintToString(Refusal());
  EXPECT_EQ(application->mainWindow, nullptr);
  EXPECT_EQ(application->frameWindow, nullptr);
  EXPECT_EQ(test::CountThreadWindows(), 0);
  EXPECT_EQ(BeginApplicationRun(*application), 0) << "nothing runs without a window";
  CloseApplication(application);
  EXPECT_EQ(OpenApplicationCount(), 0);
}

TEST_F(LoaderTest, ASubApplicationOpensInsideItsParentsFrameWindow) {
  ApplicationRecord* parent = Open(ApplicationSpec{});
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->extendedHeader, nullptr);
  EXPECT_EQ(ExtendedHeaderFlags(*parent), 0u) << "no extended header: every flag clear";
  EXPECT_EQ(GetWindowLongW(parent->frameWindow, GWL_EXSTYLE) & WS_EX_RTLREADING, 0);
  ApplicationSpec spec;
  spec.kind = 2;
  SubApplicationDescriptor descriptor{kShareLives | kShareGlobals, 0, 0, 200, 100};
  ApplicationRecord* child = Open(spec, parent, &descriptor);
  ASSERT_NE(child, nullptr) << "a sub-application of another kind opens";
  EXPECT_EQ(GetParent(child->frameWindow), parent->frameWindow);
  EXPECT_TRUE(child->sharesLives);
  EXPECT_TRUE(child->sharesGlobalValues);
  EXPECT_FALSE(child->sharesScores);
  EXPECT_EQ(OpenApplicationCount(), 2);
  EXPECT_EQ(CurrentApplication(), child);
  HWND childWindow = child->frameWindow;
  SetCurrentApplication(parent);
  CloseApplication(child);
  EXPECT_FALSE(IsWindow(childWindow));
  EXPECT_EQ(CurrentApplication(), parent) << "the application current before is current again";
  CloseApplication(parent);
}

// Damaged copies of a complete application are opened or refused with a
// reader's error, never a crash, and leave no window or record behind.
TEST_F(LoaderTest, DamagedApplicationsAreRefusedCleanly) {
  Options().reportFlags = 0;
  CloseApplication(Open(ApplicationSpec{}));  // the main window stays for the run
  const int windows = test::CountThreadWindows();
  test::TempFile file;
  int opened = 0;
  for (StringWidth width : {StringWidth::Narrow, StringWidth::Wide}) {
    ApplicationSpec spec = FullSpec(width);
    spec.keyedForm = tools::kCompressedEncipheredBody;
    const ApplicationDataWriter source = tools::WriteApplication(spec);
    tools::DataMutator mutator(source.bytes(), source.chunks(), width == StringWidth::Wide ? 7 : 3);
    for (int n = 0; n < 1000; ++n) {
      ASSERT_TRUE(tools::WriteWholeFile(file.path(), mutator.Next()));
      ApplicationRecord* application = OpenApplication(file.path().c_str(), 0, nullptr, nullptr, kChildStyle, 4);
      if (application) {
        ++opened;
        CloseApplication(application);
      }
      ASSERT_EQ(OpenApplicationCount(), 0) << n;
      ASSERT_EQ(test::CountThreadWindows(), windows) << n;
    }
  }
  EXPECT_GT(opened, 0) << "some damage is harmless";
  EXPECT_LT(opened, 2000) << "the damage reaches the readers";
}

}  // namespace
}  // namespace qvx::player
