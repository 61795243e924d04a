/*
 * Fills the table of service routines and implements several of them. A redraw or a destruction is
 * not carried out here: the call only notes it in the run header's state and returns 0.
 * RedrawFrame and GetPlayerControlBits also work without an object, on the current run header.
 */
#include "runner/run_services.h"

#include "runner/pending_services.h"
#include "runner/random_generator.h"
#include "runner/run_header_state.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// The object's run header, or the current one for services that may be
// called without an object. A flag set there needs no switch of the current
// application.
RunHeader* RunHeaderFor(ObjectHeader* object) { return object ? object->runHeader : Globals().runHeader; }

}  // namespace

void FillServiceTable(RunServiceTable& table) {
  table = RunServiceTable{};
  // Goes before the assignments below, so that these win for an entry both set.
  FillPendingServices(table);
  table.redrawFrame = RedrawFrame;
  table.destroyObjectLater = DestroyObjectLater;
  table.returnZero20 = ReturnZero;
  table.returnZero21 = ReturnZero;
  table.randomService = RandomService;
  table.randomBitOfMask = RandomBitOfMaskService;
  table.getPlayerControlBits = GetPlayerControlBits;
}

void MarkObjectForDestruction(RunHeader& header, std::int32_t number) {
  if (number < 0 || number >= header.objectCapacity) return;
  RunHeaderState& state = *header.state;
  // One bit per object, 32 to a word: number 37 sets bit 5 of word 1. Marking an object twice
  // changes nothing more.
  state.destroyLater[number / 32] |= 1u << (number % 32);
  state.destroyLaterPending = 1;
}

Word QVX_STDCALL RedrawFrame(ObjectHeader* object, Word, Word) {
  if (RunHeader* header = RunHeaderFor(object)) header->state->redrawFlags |= kRedrawLayers | kRedrawEverything;
  return 0;
}

Word QVX_STDCALL DestroyObjectLater(ObjectHeader* object, Word, Word) {
  if (object) MarkObjectForDestruction(*object->runHeader, object->number);
  return 0;
}

Word QVX_STDCALL ReturnZero(ObjectHeader*, Word, Word) { return 0; }

Word QVX_CDECL GetPlayerControlBits(ObjectHeader* object, std::int32_t player) {
  RunHeader* header = RunHeaderFor(object);
  // Players count from 1, the array from 0.
  return header && player >= 1 && player <= 4 ? header->controls[player - 1] : 0;
}

}  // namespace qvx::player
