#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "library/services/temp_file.h"
#include "objects/display_flags.h"
#include "objects/kinds/sub_application_object.h"
#include "objects/kinds/sub_application_routines.h"
#include "objects/kinds/sub_application_settings.h"
#include "player/program_environment.h"
#include "qvx/media_app.h"
#include "qvx/memory.h"
#include "qvx/object_definition.h"
#include "qvx/play_windows.h"
#include "qvx/surface_handle.h"
#include "runner/data/unaligned.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/position_file.h"
#include "runner/state/global_values.h"
#include "shell/application_run.h"
#include "shell/current_application.h"
#include "shell/menu_commands.h"

namespace qvx::player {
namespace {

constexpr COLORREF kParentColour = RGB(0x30, 0x70, 0xB0);
constexpr COLORREF kChildColour = RGB(0xE0, 0x40, 0x40);
constexpr std::uint16_t kSubApplicationHandle = 0;
constexpr std::int32_t kChildX = 236;
constexpr std::int32_t kChildY = 114;
constexpr std::int32_t kChildWidth = 48;
constexpr std::int32_t kChildHeight = 40;

// A parent whose one frame holds a sub-application object running `file`.
tools::ApplicationSpec Parent(const std::wstring& file, std::uint32_t flags) {
  tools::ApplicationSpec spec = tools::OneFrameApplication(kParentColour, 320, 240);
  tools::SubApplicationSpec settings;
  settings.fileName = file;
  settings.width = kChildWidth;
  settings.height = kChildHeight;
  settings.flags = flags;
  tools::PropertyBlockSpec block;
  block.secondFlags = kPropertiesVisibleAtStart;
  block.kindData = tools::EncodeSubApplicationKindData(tools::StringWidth::Wide, settings);
  tools::DefinitionSpec definition;
  definition.handle = kSubApplicationHandle;
  definition.kind = kKindSubApplication;
  definition.name = L"Child";
  definition.properties = tools::EncodePropertyBlock(block);
  spec.definitions = {definition};
  spec.frames[0].instances =
      std::vector<StoredFrameInstance>{{0, kSubApplicationHandle, kChildX, kChildY, 0, 0, 0, 0}};
  return spec;
}

// A file whose name ends with ".kdn", gone with the scope.
class KdnFile {
 public:
  explicit KdnFile(const std::vector<std::uint8_t>& bytes) : path_(base_.path() + L".kdn") {
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  ~KdnFile() { DeleteFileW(path_.c_str()); }
  const std::wstring& path() const { return path_; }

 private:
  test::TempFile base_;
  std::wstring path_;
};

class SubApplicationTest : public test::ProgramEnvironment {
 protected:
  ~SubApplicationTest() override {
    while (OpenApplicationCount() > 0) CloseApplication(OpenApplicationAt(0));
  }

  // Steps the parent, which must stay current after every step.
  void Step(ApplicationRecord& parent, int steps) {
    for (int i = 0; i < steps; ++i) {
      ASSERT_EQ(StepApplication(parent, false), 1) << i;
      ASSERT_EQ(CurrentApplication(), &parent) << "after step " << i;
    }
  }

  static ObjectHeader* SubApplicationObject(ApplicationRecord& parent) {
    RunHeader* header = parent.currentFrame ? parent.currentFrame->runHeader : nullptr;
    if (!header) return nullptr;
    for (std::int32_t n = 0; n < header->objectCapacity; ++n) {
      ObjectHeader* object = header->objects[n].object;
      if (object && object->kind == kKindSubApplication) return object;
    }
    return nullptr;
  }

  static COLORREF ChildPixel(const ApplicationRecord& child, std::int32_t x, std::int32_t y) {
    cSurfaceHandle* surface = GetWindowSurface(child.framePlayWindow, 0);
    std::uint8_t r = 0, g = 0, b = 0;
    if (!surface || !surface->GetPixelRGB(x, y, &r, &g, &b)) return CLR_INVALID;
    return RGB(r, g, b);
  }
};

// A ".kdn" child is opened for the object as the parent's frame starts,
// stepped once per parent cycle in a child window at the object, its frame
// drawn in its own colour; ended by action 84 it is closed at the next
// step (condition -82 then holds) and restart opens a new one. The parent
// stays current after every step.
TEST_F(SubApplicationTest, AKdnChildRunsInsideItsParent) {
  const KdnFile child(tools::WriteApplication(tools::OneFrameApplication(kChildColour, kChildWidth, kChildHeight)).bytes());
  const test::TempFile parentFile(tools::WriteApplication(Parent(child.path(), 0)).bytes());
  ApplicationRecord* parent = test::OpenAsTheProgram(parentFile.path());
  ASSERT_NE(parent, nullptr);
  platform.stepPerRead = 5;
  ASSERT_EQ(BeginApplicationRun(*parent), 1);
  Step(*parent, 6);
  ObjectHeader* object = SubApplicationObject(*parent);
  ASSERT_NE(object, nullptr) << parent->state << " " << (parent->currentFrame && parent->currentFrame->runHeader ? parent->currentFrame->runHeader->liveObjects : -1) << " " << testing::PrintToString(platform.messageBoxes);
  ApplicationRecord* running = SubApplicationFieldsOf(*object).child;
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->parent, parent);
  EXPECT_EQ(running->subApplicationObject, object);
  EXPECT_EQ(std::wstring(running->filePath), child.path());
  EXPECT_EQ(running->state, ApplicationFrameRunning);
  EXPECT_EQ(SubApplicationFrameNumber(object, 0), Word{1});
  EXPECT_EQ(SubApplicationEnded(object, 0, 0), Word{0});
  EXPECT_EQ(SubApplicationVisible(object, 0, 0), Word{1});
  EXPECT_EQ(ChildPixel(*running, kChildWidth / 2, kChildHeight / 2), kChildColour);
  EXPECT_EQ(object->width, kChildWidth);
  EXPECT_EQ(object->height, kChildHeight);
  RECT place{};
  GetWindowRect(running->frameWindow, &place);
  MapWindowPoints(nullptr, parent->frameWindow, reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.left, kChildX);
  EXPECT_EQ(place.top, kChildY);
  EXPECT_EQ(OpenApplicationCount(), 2);

  // Frame 5000 is past the highest a jump can name: no request.
  SubApplicationJumpToFrame(object, 5000, 0);
  EXPECT_EQ(running->currentFrame->runHeader->endRequest, 0);

  SubApplicationEnd(object, 0, 0);
  EXPECT_EQ(running->currentFrame->runHeader->endRequest, -2);
  Step(*parent, 2);
  EXPECT_EQ(SubApplicationFieldsOf(*object).child, nullptr);
  EXPECT_EQ(SubApplicationEnded(object, 0, 0), Word{1});
  EXPECT_EQ(OpenApplicationCount(), 1);

  SubApplicationRestart(object, 0, 0);
  EXPECT_EQ(CurrentApplication(), parent);
  ASSERT_NE(SubApplicationFieldsOf(*object).child, nullptr) << "restart after the end starts a new child";
  Step(*parent, 3);
  EXPECT_EQ(SubApplicationFieldsOf(*object).child->state, ApplicationFrameRunning);

  // The parent's frame ends: the object goes and takes its child with it.
  PostMessageW(Globals().mainWindow, WM_COMMAND, kCommandQuit, 0);
  int steps = 0;
  while (StepApplication(*parent, false) && ++steps < 100) ASSERT_EQ(CurrentApplication(), parent);
  EndApplicationRun(*parent);
  EXPECT_EQ(OpenApplicationCount(), 1);
}

// A position saved while a two-frame ".kdn" child runs its second frame,
// its global value set, is loaded after the child went back to its first:
// the object gets a new child at the saved frame, drawn in that frame's
// colour, with the saved value; the parent is current throughout. The
// file holds no bits of the child's address. A file cut inside the
// child's position is refused with the read error and leaves no child.
TEST_F(SubApplicationTest, APositionRestoresTheRunningChildAtItsFrame) {
  constexpr COLORREF kSecondColour = RGB(0x20, 0xC0, 0x60);
  tools::ApplicationSpec twoFrames = tools::OneFrameApplication(kChildColour, kChildWidth, kChildHeight);
  twoFrames.frames.push_back(twoFrames.frames[0]);
  twoFrames.frames[1].background = kSecondColour;
  twoFrames.globalValues = std::vector<tools::GlobalValue>{std::int32_t{0}};
  const KdnFile child(tools::WriteApplication(twoFrames).bytes());
  const test::TempFile parentFile(tools::WriteApplication(Parent(child.path(), 0)).bytes());
  ApplicationRecord* parent = test::OpenAsTheProgram(parentFile.path());
  ASSERT_NE(parent, nullptr);
  platform.stepPerRead = 5;
  ASSERT_EQ(BeginApplicationRun(*parent), 1);
  Step(*parent, 4);
  ObjectHeader* object = SubApplicationObject(*parent);
  ASSERT_NE(object, nullptr);
  SubApplicationNextFrame(object, 0, 0);
  Step(*parent, 4);
  ApplicationRecord* running = SubApplicationFieldsOf(*object).child;
  ASSERT_NE(running, nullptr);
  ASSERT_EQ(running->currentFrameIndex, 1);
  SubApplicationSetGlobalValue(object, 1, 77);
  ASSERT_EQ(GetGlobalValue(running, 0).integer, 77);

  const test::TempFile saved;
  HANDLE file = saved.Open(GENERIC_WRITE);
  ASSERT_EQ(SavePosition(*parent->currentFrame->runHeader, file), 1);
  CloseHandle(file);
  EXPECT_EQ(CurrentApplication(), parent);
  const std::vector<std::uint8_t> bytes = saved.Read();
  std::uint8_t address[sizeof(void*)];
  std::memcpy(address, &running, sizeof address);
  EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin(address), std::end(address)), bytes.end())
      << "the child's address is in the file";

  SubApplicationJumpToFrame(object, 0, 0);
  Step(*parent, 4);
  ASSERT_EQ(SubApplicationFieldsOf(*object).child->currentFrameIndex, 0);

  file = saved.Open();
  EXPECT_EQ(LoadPosition(*parent, file, nullptr), 1);
  CloseHandle(file);
  EXPECT_TRUE(platform.messageBoxes.empty()) << testing::PrintToString(platform.messageBoxes);
  EXPECT_EQ(CurrentApplication(), parent);
  object = SubApplicationObject(*parent);
  ASSERT_NE(object, nullptr);
  ApplicationRecord* restored = SubApplicationFieldsOf(*object).child;
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(OpenApplicationCount(), 2) << "the old child is closed";
  EXPECT_EQ(restored->parent, parent);
  EXPECT_EQ(restored->subApplicationObject, object);
  EXPECT_EQ(restored->currentFrameIndex, 1);
  EXPECT_EQ(SubApplicationFrameNumber(object, 0), Word{2});
  EXPECT_EQ(GetGlobalValue(restored, 0).integer, 77);
  EXPECT_EQ(object->width, kChildWidth);
  EXPECT_EQ(object->height, kChildHeight);
  Step(*parent, 2);
  ASSERT_EQ(SubApplicationFieldsOf(*object).child, restored);
  EXPECT_EQ(restored->state, ApplicationFrameRunning);
  EXPECT_EQ(ChildPixel(*restored, kChildWidth / 2, kChildHeight / 2), kSecondColour);

  // Cut 40 bytes into the child's own position (the second marker).
  const std::string marker = "QVX2Position:";
  auto first = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
  auto second = std::search(first + 1, bytes.end(), marker.begin(), marker.end());
  ASSERT_NE(second, bytes.end());
  const test::TempFile cut(std::vector<std::uint8_t>(bytes.begin(), second + 40));
  file = cut.Open();
  EXPECT_EQ(LoadPosition(*parent, file, nullptr), 1);
  CloseHandle(file);
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  EXPECT_EQ(platform.messageBoxes[0], L"An error has occured while reading the file.");
  EXPECT_EQ(CurrentApplication(), parent);
  EXPECT_EQ(OpenApplicationCount(), 1) << "no child is left open";
  Step(*parent, 2);
  EndApplicationRun(*parent);
}

// A child that does not share its global values has its own: action 87
// sets them. One that shares them is left alone, and so is the parent.
class SubApplicationGlobalsTest : public SubApplicationTest {
 protected:
  void SetValueOne(std::uint32_t flags, std::int32_t expected) {
    const KdnFile child(tools::WriteApplication(tools::OneFrameApplication(kChildColour, kChildWidth, kChildHeight)).bytes());
    const test::TempFile parentFile(tools::WriteApplication(Parent(child.path(), flags)).bytes());
    ApplicationRecord* parent = test::OpenAsTheProgram(parentFile.path());
    ASSERT_NE(parent, nullptr);
    platform.stepPerRead = 5;
    ASSERT_EQ(BeginApplicationRun(*parent), 1);
    Step(*parent, 4);
    ObjectHeader* object = SubApplicationObject(*parent);
    ASSERT_NE(object, nullptr);
    ApplicationRecord* running = SubApplicationFieldsOf(*object).child;
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->sharesGlobalValues != 0, (flags & kShareGlobals) != 0);
    SubApplicationSetGlobalValue(object, 1, 5);
    EXPECT_EQ(GetGlobalValue(running, 0).integer, expected);
    EXPECT_EQ(GetGlobalValue(parent, 0).integer, 0);
    EndApplicationRun(*parent);
  }
};

TEST_F(SubApplicationGlobalsTest, AChildWithItsOwnValuesTakesTheValue) { SetValueOne(0, 5); }
TEST_F(SubApplicationGlobalsTest, AChildThatSharesItsValuesIsLeftAlone) { SetValueOne(kShareGlobals, 0); }

// An object of its own in memory: the settings in its definition's block.
class SubApplicationObjectTest : public test::ProgramEnvironment {
 protected:
  void SetUp() override {
    std::vector<std::uint8_t> block(64, 0);
    Store(block.data() + kPropertyKindData, std::uint16_t{64});
    std::vector<std::uint8_t> kind(kSubApplicationFileAt + kSubApplicationFileUnits * 2, 0);
    Store(kind.data() + kSubApplicationWidthAt, std::int32_t{48});
    Store(kind.data() + kSubApplicationHeightAt, std::int32_t{40});
    Store(kind.data() + kSubApplicationStartFrameAt, std::uint16_t{3});
    Store(kind.data() + kSubApplicationFlagsAt, std::uint32_t{0x4010});
    const std::wstring name = L"missing-child.kdn";
    std::memcpy(kind.data() + kSubApplicationFileAt, name.c_str(), name.size() * 2);
    block.insert(block.end(), kind.begin(), kind.end());
    ASSERT_TRUE(AllocateBlock(block.size(), properties));
    std::memcpy(properties, block.data(), block.size());
    ASSERT_TRUE(AllocateBlock(BuiltinKindRecordBytes(0), object));
    object->kind = kKindSubApplication;
    object->runHeader = &run;
    object->properties = reinterpret_cast<ObjectProperties*>(properties);
    // A chain of applications: chain[i] lies i levels below the top.
    for (std::size_t i = 1; i < chain.size(); ++i) chain[i].parent = &chain[i - 1];
  }
  void TearDown() override {
    FreeBlock(object);
    FreeBlock(properties);
  }

  std::uint8_t* properties = nullptr;
  ObjectHeader* object = nullptr;
  RunHeader run{};
  std::array<ApplicationRecord, 18> chain{};
};

TEST_F(SubApplicationObjectTest, SettingsAreReadFieldByField) {
  SubApplicationSettings settings;
  ASSERT_TRUE(ReadSubApplicationSettings(*object, settings));
  EXPECT_EQ(settings.width, 48);
  EXPECT_EQ(settings.height, 40);
  EXPECT_EQ(settings.startFrame, 3);
  EXPECT_EQ(settings.flags, 0x4010u);
  EXPECT_STREQ(settings.file, L"missing-child.kdn");
  // A block that ends inside the name holds no settings.
  std::uint8_t* shorter = nullptr;
  ASSERT_TRUE(AllocateBlock(64 + kSubApplicationFileAt + 100, shorter));
  std::memcpy(shorter, properties, 64 + kSubApplicationFileAt + 100);
  object->properties = reinterpret_cast<ObjectProperties*>(shorter);
  EXPECT_FALSE(ReadSubApplicationSettings(*object, settings));
  FreeBlock(shorter);
}

// A name longer than the field is cut and terminated within its 260
// units, and the stored settings stop running the application's frames.
TEST_F(SubApplicationObjectTest, AFileNameIsStoredBoundedAndTerminated) {
  const std::wstring longName(300, L'n');
  ASSERT_TRUE(StoreSubApplicationFile(*object, longName.c_str()));
  SubApplicationSettings settings;
  ASSERT_TRUE(ReadSubApplicationSettings(*object, settings));
  EXPECT_EQ(std::wstring(settings.file), std::wstring(kSubApplicationFileUnits - 1, L'n'));
  EXPECT_EQ(settings.flags, 0x10u);
  EXPECT_EQ(Load<std::uint16_t>(properties + 64 + kSubApplicationFileAt + (kSubApplicationFileUnits - 1) * 2), 0);
}

// Applications that open each other would nest without end: a child 17
// levels down is refused before anything is opened, with a result of its
// own; one level less tries to open (and here fails on the missing file).
TEST_F(SubApplicationObjectTest, AChildSeventeenLevelsDownIsRefusedBeforeOpening) {
  StoreSubApplicationFile(*object, L"missing-child.kdn");
  struct Row {
    std::size_t parentDepth;
    std::int32_t expected;
  };
  for (const Row& row : {Row{16, kSubApplicationTooDeep}, Row{15, kSubApplicationNotOpened}}) {
    ASSERT_EQ(SubApplicationDepth(&chain[row.parentDepth]), static_cast<std::int32_t>(row.parentDepth));
    run.application = &chain[row.parentDepth];
    const std::int32_t before = OpenApplicationCount();
    EXPECT_EQ(StartSubApplication(*object, true, -1), row.expected) << row.parentDepth;
    EXPECT_EQ(OpenApplicationCount(), before);
    EXPECT_EQ(SubApplicationFieldsOf(*object).child, nullptr);
    EXPECT_EQ(SubApplicationEnded(object, 0, 0), Word{1}) << "no child: -82 holds";
  }
}

TEST(SubApplicationWindowStyle, FlagsMakeTheStyle) {
  struct Row {
    std::uint32_t flags;
    DWORD style;
    std::int32_t extra;
  };
  const Row rows[] = {
      {0, WS_CHILD | WS_CLIPCHILDREN, 4},
      {0x20, WS_POPUP | WS_CLIPCHILDREN, 0},
      {0x20 | 0x40, WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION, 0},
      {0x20 | 0x40 | 0x80, WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION, 0x80},
      {0x400 | 0x100 | 0x200 | 0x2000 | 0x40000,
       WS_CHILD | WS_CLIPCHILDREN | WS_SYSMENU | WS_BORDER | WS_THICKFRAME | WS_DLGFRAME | WS_CLIPSIBLINGS, 4},
  };
  for (const Row& row : rows) {
    const SubApplicationWindowStyle style = WindowStyleOfSubApplication(row.flags);
    EXPECT_EQ(style.style, row.style) << std::hex << row.flags;
    EXPECT_EQ(style.extra, row.extra) << std::hex << row.flags;
  }
}

}  // namespace
}  // namespace qvx::player
