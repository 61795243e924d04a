/*
 * Loads small probe modules into an application record and checks what the record, the probes'
 * call log and the captured message boxes hold afterwards. A test hands the fixture's Load a slot
 * count and a list of entries; the loader fills the record, which the lookups by kind or slot and
 * the start and end notifications then read. The probes write the calls they receive into a log,
 * and taking the log also empties it, so each expectation covers just the calls since the last
 * one. The last test does the same with the real plug-ins, which write no log, and looks at their
 * routines and identifiers instead.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "appdata/application_data_writer.h"
#include "objects/extension_manager.h"
#include "player/objects/probe_log.h"
#include "player/program_environment.h"
#include "qvx/memory.h"
#include "runner/data/load_errors.h"
#include "runner/application/plugin_lists.h"
#include "shell/error_messages.h"

namespace qvx::player {
namespace {

using Lines = std::vector<std::string>;

// Builds the expected message from the program's own string resource, so the tests hold no copy of
// its wording. LoadStringW returns 0 when the string is not found, and the text is then empty
// before the name is formatted in.
std::wstring ProgramText(UINT id, const wchar_t* name) {
  wchar_t text[256];
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, text, 256);
  return FormatWithName(std::wstring(text, static_cast<std::size_t>(length > 0 ? length : 0)), name, 515);
}

// GetModuleHandleW does not raise the module's reference count, so asking here cannot itself keep
// a library loaded and spoil the unload checks.
bool ModuleLoaded(const wchar_t* file) { return GetModuleHandleW(file) != nullptr; }

// The record starts zeroed, with no slots and null tables. The destructor body runs before the
// members are destroyed, so a probe's Free call during the unload still finds the log alive, and a
// test that an ASSERT ends early still gives its modules back. Tests that have already unloaded go
// through it a second time, so unloading an emptied record has to work.
class ExtensionManagerTest : public test::ProgramEnvironment {
 protected:
  ExtensionManagerTest() { Options().extensionFolder = test::ProbeFolder(); }
  ~ExtensionManagerTest() override { UnloadExtensions(application); }

  std::int32_t Load(std::int32_t slots, const std::vector<PluginListEntry>& entries) {
    return LoadExtensions(application, slots, entries.data(), entries.size());
  }

  test::ProbeLog log;
  ApplicationRecord application{};
};

// Slot n serves kind 32 + n, so the two entries for slots 0 and 2 answer to kinds 32 and 34, and
// slot 1, which no entry names, stays empty.
TEST_F(ExtensionManagerTest, ListedExtensionsAreBoundIntoTheirSlotsCalledAtEachStepAndUnloaded) {
  // The first name has no suffix and the second has one; both end up as .zpx modules, as the
  // checks after the unload show.
  ASSERT_EQ(Load(3, {{0, L"probe_full", L"second"}, {2, L"probe_bare.zpx", L""}}), 0);
  ASSERT_EQ(application.extensionCount, 3);
  // An empty second string reaches the probe as null, not as an empty text. The bare probe logs
  // one call only, as the routines it lacks are skipped.
  EXPECT_EQ(log.Take(), (Lines{"full Initialize 0", "full GetInfos 8", "full GetRunObjectInfos second",
                               "bare GetRunObjectInfos (null)"}));

  const ExtensionSlot* full = ExtensionOfKind(application, 32);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full, ExtensionInSlot(application, 0));
  EXPECT_STREQ(full->name, L"probe_full");
  EXPECT_STREQ(full->secondString, L"second");
  EXPECT_EQ(full->wideStrings, 1) << "GetInfos(8)";
  EXPECT_NE(full->loadObject, nullptr);
  EXPECT_NE(full->unloadObject, nullptr);
  EXPECT_NE(full->windowProc, nullptr);
  EXPECT_EQ(full->updateFileNames, nullptr) << "not exported";
  EXPECT_EQ(full->unbound[0], nullptr);
  EXPECT_EQ(full->unbound[1], nullptr);
  const ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(application, 32);
  ASSERT_NE(routines, nullptr);
  EXPECT_NE(routines->createRunObject, nullptr);
  EXPECT_NE(routines->handleRunObject, nullptr);
  EXPECT_EQ(routines->getRunObjectDataSize(nullptr, nullptr), 400);
  EXPECT_EQ(routines->getRunObjectSurface, nullptr);
  EXPECT_EQ(routines->infos.identifier, 0x50524F42u);
  EXPECT_EQ(routines->infos.editVersion, 3);
  EXPECT_EQ(routines->infos.conditionCount, 1);
  EXPECT_EQ(routines->infos.hookPriority, 100);

  EXPECT_EQ(ExtensionOfKind(application, 33), nullptr) << "a slot the list leaves empty";
  const ExtensionSlot* bare = ExtensionOfKind(application, 34);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->wideStrings, 0) << "no GetInfos: 8-bit strings";
  EXPECT_EQ(bare->secondString, nullptr);
  EXPECT_EQ(bare->startApp, nullptr);
  // These are the borders: 31 lies below the first kind, 35 is one past the three slots (32 + 3),
  // 127 is the last kind any slot may serve and 128 lies beyond it.
  for (std::int32_t kind : {31, 35, 127, 128}) EXPECT_EQ(ExtensionOfKind(application, kind), nullptr) << kind;

  // The probe logs the address of the application it is given, so the expected lines need the same
  // %p text to prove that this very record was passed.
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(&application));
  const std::string app = address;
  NotifyExtensionsStartApp(application);
  NotifyExtensionsStartFrame(application, 4);
  NotifyExtensionsEndFrame(application, 4);
  NotifyExtensionsEndApp(application);
  // Slot 1 is empty and the bare probe has no startApp, so the notifications must step over both;
  // only the full probe's lines appear.
  EXPECT_EQ(log.Take(), (Lines{"full StartApp " + app, "full StartFrame " + app + " 4", "full EndFrame " + app + " 4",
                               "full EndApp " + app}));

  UnloadExtensions(application);
  EXPECT_EQ(log.Take(), (Lines{"full Free"}));
  EXPECT_EQ(application.extensionCount, 0);
  EXPECT_EQ(application.extensions, nullptr);
  EXPECT_EQ(application.extensionRoutines, nullptr);
  EXPECT_FALSE(ModuleLoaded(L"probe_full.zpx"));
  EXPECT_FALSE(ModuleLoaded(L"probe_bare.zpx"));
  EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(ExtensionManagerTest, AnApplicationWithoutExtensionsHasNoSlots) {
  // An empty vector may give a null data pointer, so this also covers a null list with a count of
  // 0.
  EXPECT_EQ(Load(0, {}), 0);
  EXPECT_EQ(application.extensionCount, 0);
  EXPECT_EQ(application.extensions, nullptr);
  EXPECT_EQ(application.extensionRoutines, nullptr);
  EXPECT_EQ(ExtensionOfKind(application, 32), nullptr);
}

// Kinds 32 to 127 are the only ones a slot serves: a list claiming more
// slots gets those 96, and an entry beyond them is damaged data.
TEST_F(ExtensionManagerTest, SlotsStopAtTheLastExtensionKind) {
  // The 65535 slots asked for shrink to 96, since 32 + 95 = 127 is the last kind.
  EXPECT_EQ(Load(0xFFFF, {}), 0);
  EXPECT_EQ(application.extensionCount, 96);
  ASSERT_NE(application.extensionRoutines, nullptr);
  // The table is sized by the reduced count, not by the count in the list.
  EXPECT_EQ(GetMemorySize(application.extensionRoutines), 96 * sizeof(ExtensionRunRoutines));
  // Entry 95 is the last that fits and serves kind 127. Entry 96 below is still under the 200
  // slots claimed but past the 96 that exist, so the entry is checked against the reduced count.
  EXPECT_EQ(Load(200, {{95, L"probe_full", L""}}), 0);
  EXPECT_NE(ExtensionOfKind(application, 127), nullptr);
  EXPECT_EQ(Load(200, {{96, L"probe_full", L""}}), kErrorFile);
  EXPECT_EQ(application.extensionCount, 0);
  EXPECT_TRUE(platform.messageBoxes.empty());
}

TEST_F(ExtensionManagerTest, AnEntryWithAnEmptyNameOrASlotAlreadyLoadedLoadsNothing) {
  // Neither the empty name nor the repeated slot is an error: the result is 0, and the first entry
  // for a slot keeps it.
  ASSERT_EQ(Load(2, {{0, L"probe_bare", L""}, {1, L"", L""}, {0, L"probe_full", L""}}), 0);
  EXPECT_STREQ(ExtensionInSlot(application, 0)->name, L"probe_bare");
  EXPECT_EQ(ExtensionInSlot(application, 1), nullptr);
  EXPECT_FALSE(ModuleLoaded(L"probe_full.zpx"));
}

// Any failure unloads every extension loaded before it, and the
// application's slots with them.
TEST_F(ExtensionManagerTest, AFailingExtensionUnloadsAllWithItsResultAndMessage) {
  const std::wstring folder = test::ProbeFolder();
  // Each case is loaded into two slots. An empty message means that no box may appear, and an
  // asterisk means exactly one box whose text is not compared.
  const struct {
    const char* what;
    std::vector<PluginListEntry> entries;
    std::int32_t result;
    // For a name with a path, the message shows only the part after the last backslash, while a
    // name with just a drive is shown whole.
    std::wstring message;
    // The complete log, in order. A probe that refuses in Initialize gets no Free, but one that
    // fails later, in GetRunObjectInfos, does, because its Initialize had succeeded.
    Lines calls;
  } cases[] = {
      {"a refusal", {{0, L"probe_full", L""}, {1, L"probe_refusing", L""}}, kErrorSilent,
       ProgramText(IDS_CANNOT_LOAD, L"probe_refusing.zpx"),
       {"full Initialize 0", "full GetInfos 8", "full GetRunObjectInfos (null)", "refusing Initialize 0",
        "full Free"}},
      {"no GetRunObjectInfos", {{1, L"probe_no_infos", L""}}, kErrorSilent, L"", {}},
      {"GetRunObjectInfos failing in its low 16 bits", {{0, L"probe_failing_infos", L""}}, kErrorSilent, L"",
       {"failing-infos Initialize 0", "failing-infos GetInfos 8", "failing-infos GetRunObjectInfos (null)",
        "failing-infos Free"}},
      {"a missing file", {{0, L"probe_full", L""}, {1, L"absent", L""}}, kErrorSilent,
       ProgramText(IDS_CANNOT_FIND, L"absent.zpx"),
       {"full Initialize 0", "full GetInfos 8", "full GetRunObjectInfos (null)", "full Free"}},
      {"a name that climbs out of the folder", {{0, L"..\\probes\\probe_full", L""}}, kErrorSilent,
       ProgramText(IDS_CANNOT_FIND, L"probe_full.zpx"), {}},
      {"an absolute name", {{0, folder + L"\\probe_full.zpx", L""}}, kErrorSilent,
       ProgramText(IDS_CANNOT_FIND, L"probe_full.zpx"), {}},
      {"a name with a drive", {{0, L"C:probe_full", L""}}, kErrorSilent, ProgramText(IDS_CANNOT_FIND, L"C:probe_full.zpx"),
       {}},
      {"a name too long for a path", {{0, std::wstring(300, L'n'), L""}}, kErrorSilent, L"*", {}},
      {"a slot past the list", {{2, L"probe_full", L""}}, kErrorFile, L"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(2, c.entries), c.result) << c.what;
    if (c.message.empty()) {
      EXPECT_TRUE(platform.messageBoxes.empty()) << c.what;
    } else {
      ASSERT_EQ(platform.messageBoxes.size(), 1u) << c.what;
      if (c.message != L"*") {
        EXPECT_EQ(platform.messageBoxes[0], c.message) << c.what;
      }
    }
    // The boxes add up over the cases, so they are emptied here for the next case to count from
    // zero.
    platform.messageBoxes.clear();
    EXPECT_EQ(log.Take(), c.calls) << c.what;
    EXPECT_EQ(application.extensionCount, 0) << c.what;
    EXPECT_EQ(application.extensions, nullptr) << c.what;
    EXPECT_EQ(application.extensionRoutines, nullptr) << c.what;
    for (const wchar_t* module : {L"probe_full.zpx", L"probe_refusing.zpx", L"probe_failing_infos.zpx"}) {
      EXPECT_FALSE(ModuleLoaded(module)) << c.what;
    }
  }

  // A file that exists but is no library cannot be loaded; with the report
  // flags cleared nothing is shown.
  const test::TempFile temporary;
  // Swaps the temporary file's suffix for .zpx, so that the loader's own naming finds it: a path
  // ending in x.tmp becomes one ending in x.zpx.
  const std::wstring notALibrary = temporary.path().substr(0, temporary.path().find_last_of(L'.')) + L".zpx";
  ASSERT_TRUE(tools::WriteWholeFile(notALibrary, test::Pattern(64)));
  Options().extensionFolder = notALibrary.substr(0, notALibrary.find_last_of(L'\\'));
  // The path is split at its last backslash: the part before it became the extension folder above,
  // and the part after it is the entry's name.
  const std::int32_t result = Load(1, {{0, notALibrary.substr(notALibrary.find_last_of(L'\\') + 1), L""}});
  // Deleted before the checks, because a failing ASSERT would return and leave the file behind.
  DeleteFileW(notALibrary.c_str());
  EXPECT_EQ(result, kErrorSilent);
  ASSERT_EQ(platform.messageBoxes.size(), 1u);
  // Finding the text at position 0 is a prefix test; the rest holds the temporary file's name,
  // which differs from run to run.
  EXPECT_EQ(platform.messageBoxes[0].rfind(L"Cannot load ", 0), 0u) << testing::PrintToString(platform.messageBoxes[0]);
  platform.messageBoxes.clear();
  Options().reportFlags = 0;
  EXPECT_EQ(Load(1, {{0, L"absent", L""}}), kErrorSilent);
  EXPECT_TRUE(platform.messageBoxes.empty());
}

// The plug-ins of this repository, from the build folder, as an
// application lists them: with no extension folder set, the program's own.
TEST_F(ExtensionManagerTest, TheLumbrixPlugInsLoadAndUnload) {
  Options().extensionFolder.reset();
  const std::vector<const wchar_t*> names = {L"LumbrixMA", L"LumbrixPR", L"LumbrixCA", L"LumbrixST",
                                             L"LumbrixMO", L"LumbrixLI", L"LumbrixBI", L"LumbrixTX",
                                             L"LumbrixSK", L"LumbrixIM", L"Lumbrix2T"};
  std::vector<PluginListEntry> entries;
  for (std::size_t i = 0; i < names.size(); ++i) {
    entries.push_back({static_cast<std::int32_t>(i), std::wstring(names[i]) + L".zpx", L""});
  }
  ASSERT_EQ(Load(static_cast<std::int32_t>(names.size()), entries), 0) << testing::PrintToString(platform.messageBoxes);
  // A set drops duplicates, so its size matches the number of names only if no two plug-ins share
  // an identifier.
  std::set<std::uint32_t> identifiers;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Entry i went into slot i, so the kinds run from 32 for the first name to 42 for the
    // eleventh.
    const std::int32_t kind = kFirstExtensionKind + static_cast<std::int32_t>(i);
    const ExtensionSlot* slot = ExtensionOfKind(application, kind);
    ASSERT_NE(slot, nullptr) << i;
    EXPECT_EQ(slot->wideStrings, 0) << "the plug-ins work with 8-bit strings";
    EXPECT_NE(slot->startFrame, nullptr);
    const ExtensionRunRoutines* routines = ExtensionRoutinesOfKind(application, kind);
    EXPECT_NE(routines->createRunObject, nullptr);
    EXPECT_NE(routines->infos.conditions, nullptr);
    identifiers.insert(routines->infos.identifier);
  }
  EXPECT_EQ(identifiers.size(), names.size()) << "each plug-in names its own kind";
  // The record holds nothing but its extensions here, and no expectation follows: the plug-ins
  // have to get through a start and end without any frame or object.
  NotifyExtensionsStartApp(application);
  NotifyExtensionsStartFrame(application, 0);
  NotifyExtensionsEndFrame(application, 0);
  NotifyExtensionsEndApp(application);
  UnloadExtensions(application);
  for (const wchar_t* name : names) EXPECT_FALSE(ModuleLoaded((std::wstring(name) + L".zpx").c_str())) << name;
}

}  // namespace
}  // namespace qvx::player
