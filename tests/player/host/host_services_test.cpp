/*
 * Checks the table of host routines at the end of RuntimeGlobals, first as raw memory and then as
 * an extension uses it. The raw test compares the entries with kFilled, which tells routines from
 * null entries. The probe test opens an application that lists the probe extension, sends it the
 * start notification and reads back what it logged from calling the routines. FillHostServices
 * must have run before the probe is notified, which the fixture's constructor sees to.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "appdata/application_builder.h"
#include "host/host_services.h"
#include "host/modeless_dialogs.h"
#include "objects/extension_manager.h"
#include "player/objects/probe_log.h"
#include "player/program_environment.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

// The block's entries in order from 0x124, one per 32-bit word on the
// release target; true for those that hold a routine.
constexpr bool kFilled[] = {
    true,  true,  true,  true, true, true, true, true, true,  // 0x124 to 0x144
    false, false,                                              // 0x148, 0x14C
    true,  true,                                               // 0x150, 0x154
    false, false, false, false, false,                         // 0x158 to 0x168
    true,  true,  true,                                        // 0x16C to 0x174
};

TEST(HostServicesTest, TheFourteenRoutinesFillTheBlockAndTheRestOfItStaysNull) {
  auto globals = std::make_unique<RuntimeGlobals>();
  // The pattern tells the three outcomes apart: a routine's address, a null that was written, and
  // bytes left untouched.
  std::memset(globals.get(), 0xEE, sizeof(RuntimeGlobals));
  FillHostServices(*globals);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(globals.get());
  const std::size_t block = offsetof(RuntimeGlobals, getExtensionUserData);
  static_assert(std::size(kFilled) == 21);
  int filled = 0;
  // Entries are read by pointer size, so the walk also works where pointers are wider than 32
  // bits. The label keeps the 32-bit offset: entry 9 is reported as 0x148.
  for (std::size_t i = 0; i < std::size(kFilled); ++i) {
    void* entry = nullptr;
    std::memcpy(&entry, bytes + block + i * sizeof(void*), sizeof entry);
    EXPECT_EQ(entry != nullptr, kFilled[i]) << "entry " << std::hex << 0x124 + 4 * i;
    filled += entry != nullptr;
  }
  EXPECT_EQ(filled, 14);
  EXPECT_EQ(block + std::size(kFilled) * sizeof(void*), sizeof(RuntimeGlobals)) << "the block ends the record";
  // Filling the block must leave the fields before it as they were.
  for (std::size_t i = 0; i < block; ++i) ASSERT_EQ(bytes[i], 0xEE) << "byte " << i << " is not the block's";
  EXPECT_EQ(globals->getRuntimeVersion(), 0x2054123u);
}

TEST(HostServicesTest, TheProgramsRecordHasThemFromStartUp) {
  const RuntimeGlobals& globals = Globals();
  // The test does not call FillHostServices itself; it reads the shared record after the system
  // information is set up.
  InitSystemInfo();
  EXPECT_NE(globals.callHostFunction, nullptr);
  EXPECT_NE(globals.openEmbeddedFileW, nullptr);
  EXPECT_EQ(globals.getRuntimeVersion(), 0x2054123u);
}

// The host probe (support/probe_extension.cpp) reads every entry of the
// block at its raw offset as a plug-in does, calls it and logs the answer.
class HostProbeTest : public test::ProgramEnvironment {
 protected:
  HostProbeTest() {
    Options().extensionFolder = test::ProbeFolder();
    FillHostServices();  // as start-up does
  }
  // The environment belongs to the whole process, so the variable is removed even when an
  // assertion ends the test early.
  ~HostProbeTest() override { SetEnvironmentVariableW(L"QVX_PROBE_EMBEDDED", nullptr); }

  test::ProbeLog log;
};

TEST_F(HostProbeTest, AnExtensionReachesEveryHostRoutineByItsOffset) {
  tools::ApplicationSpec spec;
  spec.width = tools::StringWidth::Wide;
  spec.extensionSlots = 1;
  spec.extensions = {{0, L"probe_host", L""}};
  // Seven bytes, of which the probe logs the length and the first three in hex: 7 414243.
  const test::Bytes data = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};
  spec.embeddedFiles = {{L"C:\\Authoring\\level.dat", data}};
  test::TempFile file(tools::WriteApplication(spec).bytes());
  ApplicationRecord* application = test::OpenAsTheProgram(file.path());
  ASSERT_NE(application, nullptr);
  const auto* embedded = reinterpret_cast<const EmbeddedFile*>(
      HandleList_Get(&application->embeddedFiles, application->embeddedFiles.first));
  ASSERT_NE(embedded, nullptr);
  // The probe gets the name as the opened application holds it, so its request matches the stored
  // entry.
  SetEnvironmentVariableW(L"QVX_PROBE_EMBEDDED", embedded->name);
  // Drops what was logged while the application opened, so the list below begins at StartApp.
  log.Take();

  NotifyExtensionsStartApp(*application);
  EXPECT_EQ(test::Matching(log.Take(), "host "),
            (Lines{
                "host StartApp",
                "host version 2054123",
                "host unused 148=null 14c=null 158=null 15c=null 160=null 164=null 168=null",
                "host user-data 0 0 1234",
                "host foreign 0 0",
                "host backdrop",
                "host open-w 7 414243",
                "host open-a 7 414243",
                "host temp 1 1 7 same",
                "host released 7 gone",
                "host temp-plain 1 plain.txt",
                "host host 24 1 123 0 0 0",
                "host memory zeroed 1",
                "host host 1 1 1 1 0 0",
            }));
  EXPECT_EQ(ModelessDialogCount(), 1) << "the probe's dialog stays registered until EndApp";
  // The end notification alone must remove the dialog, as the count is checked before the
  // application closes.
  NotifyExtensionsEndApp(*application);
  EXPECT_EQ(ModelessDialogCount(), 0);
  CloseApplication(application);
}

}  // namespace
}  // namespace qvx::player
