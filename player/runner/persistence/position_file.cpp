/*
 * Saves the running frame to a position file and loads it back. SavePosition writes a header and
 * then the sections; LoadPosition checks the header first, and only when it fits does it tear down
 * the current run, build a new one and read the sections into it. LoadPositionAtFrameStart checks
 * the header alone and keeps the file's name and number in the application for a later
 * LoadPosition. WritePositionSections and ReadSections must keep the same order, as must
 * WriteHeader and ReadPositionHeader.
 */
#include "runner/persistence/position_file.h"

#include <cstring>
#include <string>

#include "events/event_engine.h"
#include "objects/display/layer_redraw.h"
#include "qvx/memory.h"
#include "runner/data/heap_string.h"
#include "runner/banks/bank_items.h"
#include "runner/cycle/frame_run_steps.h"
#include "runner/cycle/player_input.h"
#include "runner/cycle/run_start_and_end.h"
#include "runner/definitions/object_definitions.h"
#include "runner/frames/frame_loader.h"
#include "runner/frames/frame_record.h"
#include "runner/header/run_header_setup.h"
#include "runner/header/run_header_state.h"
#include "runner/persistence/position_prompts.h"
#include "runner/persistence/position_sections.h"
#include "runner/persistence/position_stream.h"
#include "shell/error_messages.h"
#include "shell/resource_ids.h"
#include "shell/sound/sound_player.h"

namespace qvx::player {

namespace {

constexpr char kMarker[] = "QVX2Position:";
// Without the terminating null, so 13 bytes are written and compared.
constexpr std::size_t kMarkerSize = sizeof kMarker - 1;
constexpr std::uint16_t kVersionBits = 0x7FFF;

void ShowPositionMessage(ApplicationRecord& application, unsigned id) {
  ShowWarningMessage(application.mainWindow, id, application.name);
}

void WriteHeader(PositionWriter& out, ApplicationRecord& application, RunHeader& header) {
  out.Bytes(kMarker, kMarkerSize);
  out.U16(kPositionVersionFlag | kPositionVersion);
  out.String(PositionNameOf(application));
  out.I32(header.state->positionNumber);
  out.U16(static_cast<std::uint16_t>(application.currentFrameIndex));
}

// Step 3: the frame's run made afresh, as a restart makes it but without
// its objects. False when it cannot be.
bool RebuildFrameRun(ApplicationRecord& application, FrameRecord& frame) {
  StopSamplesAndMusic(application);
  if (frame.runHeader) {
    EndRun(application, frame, false);
  } else {
    ResetFrameLayers(application, frame, false);
    if (!(application.header.flags2 & kHeaderSoundsSurviveLoading)) StopApplicationSounds(application);
  }
  // CreateRunHeader and PrepareFrameEvents report failure with a non-zero value. The reference is
  // taken after the creation, so it names the new run.
  if (CreateRunHeader(application)) return false;
  RunHeader& header = *frame.runHeader;
  ResetObjectSlots(header);
  ResetFrameLayers(application, frame, false);
  ResetFrameRunState(application, frame);
  if (Events().PrepareFrameEvents(header)) return false;
  InitRunHeader(header);
  return true;
}

// Steps 4 to 10: the error that stopped the load, or kPositionFine.
std::int32_t ReadSections(PositionLoad& load) {
  if (!LoadRunAndFrameState(load)) return kPositionReadError;
  // Taken after LoadRunAndFrameState, so it holds the cycle count as that step leaves it.
  load.header.state->positionLoadedCycle = static_cast<std::int32_t>(load.header.state->cycleCount);
  if (!LoadApplicationRunState(load)) return kPositionReadError;
  const std::uint32_t definitions = load.in.U32();
  // Checked before the comparison, so that a file that ends here counts as a read error and not as
  // another version.
  if (!load.in.Good()) return kPositionReadError;
  if (definitions != static_cast<std::uint32_t>(CountFrameObjectDefinitions(load.application))) {
    return kPositionOtherVersion;
  }
  if (!LoadObjects(load) || !LoadDisplayOrder(load) || !LoadInstanceLists(load)) return kPositionReadError;
  if (!LoadGlobalObjectStore(load)) return kPositionReadError;
  bool otherEvents = false;
  // otherEvents tells events that do not match the frame from data that could not be read.
  if (!LoadEventFlags(load, otherEvents)) return otherEvents ? kPositionOtherVersion : kPositionReadError;
  return LoadFrameEffect(load) ? kPositionFine : kPositionReadError;
}

// Runs after a failed read too, since the rebuilt run goes on with the state read so far. It
// clears the save and end requests, so neither is pending when the run continues.
void FinishLoad(ApplicationRecord& application, FrameRecord& frame) {
  application.loadingPosition = 0;
  RunHeader* header = frame.runHeader;
  if (!header) return;
  RedrawLayers(*header, kRedrawLayersOnRestart);
  if (header->state->mouseControlledPlayers) EnterMouseControlMode(*header);
  header->state->saveRequest = 0;
  header->endRequest = 0;
}

// Closes the file when it was opened here.
class FileInUse {
 public:
  explicit FileInUse(HANDLE given) : file_(given) {}
  ~FileInUse() {
    // opened_ marks a handle obtained by Open; one given by the caller stays open. It is also set
    // when opening failed, hence the second test.
    if (opened_ && file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  FileInUse(const FileInUse&) = delete;
  FileInUse& operator=(const FileInUse&) = delete;

  bool Open(ApplicationRecord& application, ChosenPositionFile& chosen) {
    // A given handle is used without asking, and chosen then keeps the values the caller put in.
    if (file_ != INVALID_HANDLE_VALUE) return true;
    if (!AskPositionFileToLoad(application, chosen)) return false;
    file_ = OpenPositionFile(chosen.name);
    opened_ = true;
    return file_ != INVALID_HANDLE_VALUE;
  }
  HANDLE Get() const { return file_; }

 private:
  HANDLE file_;
  bool opened_ = false;
};

}  // namespace

// The definition count goes ahead of the objects, so that a load can reject a frame with other
// definitions before it reads them. The result of Flush decides whether the save succeeded.
bool WritePositionSections(PositionWriter& out, ApplicationRecord& application, RunHeader& header) {
  FrameRecord& frame = *header.frame;
  WriteHeader(out, application, header);
  SaveRunAndFrameState(out, header);
  SaveApplicationRunState(out, application);
  out.U32(static_cast<std::uint32_t>(CountFrameObjectDefinitions(application)));
  SaveObjects(out, header);
  SaveDisplayOrder(out, header);
  SaveInstanceLists(out, header);
  SaveGlobalObjectStore(out, application);
  SaveEventFlags(out, frame);
  SaveFrameEffect(out, application, frame);
  return out.Flush();
}

std::int32_t ReadPositionHeader(PositionReader& in, const ApplicationRecord* application, std::int32_t number,
                                PositionHeader& header) {
  char marker[kMarkerSize];
  if (!in.Bytes(marker, kMarkerSize) || std::memcmp(marker, kMarker, kMarkerSize) != 0) return kPositionNotAPosition;
  // Drops the top bit: a stored 0x8003 is checked as version 3.
  header.version = static_cast<std::uint16_t>(in.U16() & kVersionBits);
  if (!in.Good()) return kPositionNotAPosition;
  if (header.version < kOldestPositionVersion || header.version > kPositionVersion) return kPositionOtherRuntime;
  header.name = in.String();
  if (!in.Good()) return kPositionReadError;
  if (application && header.name != PositionNameOf(*application)) return kPositionOtherApplication;
  header.number = in.I32();
  // Good is tested first, so a number that could not be read ends as a read error below. Without
  // an application, neither name nor number is compared.
  if (application && in.Good() && header.number != number) return kPositionOtherApplication;
  header.frame = in.U16();
  return in.Good() ? kPositionFine : kPositionReadError;
}

bool LoadPositionSections(PositionReader& in, ApplicationRecord& application, std::uint16_t version,
                          std::int32_t& error) {
  error = kPositionFine;
  FrameRecord* frame = application.currentFrame;
  if (!frame) return false;
  application.loadingPosition = 1;
  if (!RebuildFrameRun(application, *frame)) {
    application.loadingPosition = 0;
    return false;
  }
  PositionLoad load{application, *frame, *frame->runHeader, in, version};
  // An error does not undo the rebuild: FinishLoad still runs and the result is true, with the
  // reason left in error.
  error = ReadSections(load);
  FinishLoad(application, *frame);
  return true;
}

std::int32_t SavePosition(RunHeader& header, HANDLE file) {
  ApplicationRecord& application = *header.application;
  bool written;
  if (file != INVALID_HANDLE_VALUE) {
    PositionWriter out(file);
    written = WritePositionSections(out, application, header);
  } else {
    ChosenPositionFile chosen;
    if (!AskPositionFileToSave(application, chosen)) return 0;
    PositionFileReplacement replacement(chosen.name);
    PositionWriter out(replacement.File());
    // Commit is reached only when the file could be opened and the sections were written and
    // flushed.
    written = replacement.File() != INVALID_HANDLE_VALUE && WritePositionSections(out, application, header) &&
              replacement.Commit();
  }
  if (!written) {
    ShowPositionMessage(application, IDS_POSITION_WRITE_ERROR);
    return 0;
  }
  // Set only after success, so a failed or cancelled save keeps the earlier cycle.
  header.state->positionSavedCycle = static_cast<std::int32_t>(header.state->cycleCount);
  return 1;
}

std::int32_t LoadPosition(ApplicationRecord& application, HANDLE file, std::int32_t* frameNumber) {
  FrameRecord* frame = application.currentFrame;
  if (!frame) return 0;
  ChosenPositionFile chosen;
  if (frame->runHeader) chosen.number = frame->runHeader->state->positionNumber;
  FileInUse source(file);
  if (!source.Open(application, chosen)) {
    // A file that was named but could not be opened gets the message; with no name chosen the call
    // ends silently.
    if (chosen.kept || !chosen.name.empty()) ShowPositionMessage(application, IDS_POSITION_READ_ERROR);
    return 0;
  }
  // A name kept for the frame start is used once.
  if (chosen.kept && !frameNumber) {
    // Dropped before the header is checked, so a rejected file is not tried again. A call with
    // frameNumber leaves the name in place.
    FreeBlock(application.positionFile);
    application.positionFile = nullptr;
  }
  PositionReader in(source.Get());
  PositionHeader stored;
  std::int32_t error = ReadPositionHeader(in, &application, chosen.number, stored);
  // Returns ahead of the frame check, because the caller wants the number even when it is another
  // frame's.
  if (error == kPositionFine && frameNumber) {
    *frameNumber = stored.frame;
    return 0;
  }
  if (error == kPositionFine && stored.frame != application.currentFrameIndex) error = kPositionOtherFrame;
  if (error != kPositionFine) {
    ShowPositionMessage(application, static_cast<unsigned>(IDS_POSITION_ERRORS + error));
    return 0;
  }
  // The old run may already be gone, so a failed rebuild also returns 1; no message appears, as
  // error is still kPositionFine.
  if (!LoadPositionSections(in, application, stored.version, error)) return 1;
  if (error != kPositionFine) ShowPositionMessage(application, static_cast<unsigned>(IDS_POSITION_ERRORS + error));
  return 1;
}

std::int32_t LoadPositionAtFrameStart(ApplicationRecord& application) {
  ChosenPositionFile chosen;
  if (!AskPositionFileToLoad(application, chosen)) return -1;
  const HANDLE file = OpenPositionFile(chosen.name);
  if (file == INVALID_HANDLE_VALUE) {
    ShowPositionMessage(application, IDS_POSITION_READ_ERROR);
    return -1;
  }
  PositionReader in(file);
  PositionHeader stored;
  const std::int32_t error = ReadPositionHeader(in, &application, chosen.number, stored);
  // Only the header is needed now, and closing here covers the error path too; the kept name
  // serves to open the file again.
  CloseHandle(file);
  if (error != kPositionFine) {
    ShowPositionMessage(application, static_cast<unsigned>(IDS_POSITION_ERRORS + error));
    return -1;
  }
  // Copied before the old name is freed, so a lack of memory leaves the earlier name and number as
  // they were.
  wchar_t* name = NewHeapString(chosen.name);
  if (!name) return -1;
  FreeBlock(application.positionFile);
  application.positionFile = name;
  application.positionNumber = chosen.number;
  return stored.frame;
}

}  // namespace qvx::player
