/*
 * Turns the item numbers a frame uses into library handles, with as many references in the library
 * as the frame has uses. The work runs in three steps over the arrays of one BankWork: a walk with
 * a counting callback tallies uses per index, UseBanks matches the library to the tallies and
 * overwrites each tally with the item's handle, and a second walk with ConvertToHandle writes
 * those handles into the data. Both walks have to visit the same references, since a reference
 * that was not counted may find 0 instead of a handle. LoadFrameBanks runs the whole sequence for
 * a frame.
 */
#include "runner/banks/bank_usage.h"

#include <cstring>

#include "events/records/event_walkers.h"
#include "qvx/banks.h"
#include "qvx/memory.h"
#include "runner/banks/bank_items.h"
#include "runner/data/block_reader.h"
#include "runner/frames/frame_loader.h"
#include "runner/data/load_errors.h"
#include "runner/definitions/object_definitions.h"
#include "runner/data/unaligned.h"

namespace qvx::player {

namespace {

constexpr std::uint8_t kImageParameter = 3;
// Five u32 fields: the ink effect, one that is skipped, the effect's index, the number of values
// and where the values start.
constexpr std::size_t kLayerEffectSize = 20;
constexpr std::size_t kFrameEffectHead = 8;
constexpr std::size_t kMenuImageEntry = 4;

// The callbacks receive plain Word arguments, so the pointers travel as integers and are cast back
// here.
BankWork::Arrays& ArraysOf(Word arrays) { return *reinterpret_cast<BankWork::Arrays*>(arrays); }
const std::uint16_t* CountsOf(Word counts) { return reinterpret_cast<const std::uint16_t*>(counts); }

bool ValidBank(std::int32_t bank) { return bank >= 0 && bank < kApplicationBankCount; }

// Calls the callback with the low half of each image value; the values are
// `count` 32-bit slots at `values` (not aligned).
void EnumImageValues(const ApplicationRecord& application, std::uint32_t effectIndex, std::uint8_t* values,
                     std::uint32_t count, BankItemRoutine callback, Word counts, Word arrays) {
  if (!application.effectBank) return;
  const auto* bank = static_cast<const std::uint8_t*>(application.effectBank);
  BlockReader offsets(bank, GetMemorySize(bank));
  const std::uint32_t entries = offsets.U32();
  // The offset table follows the entry count, so after the first U32 effect 2 has its offset at
  // byte 4 + 2 * 4 = 12.
  if (!offsets.ok() || effectIndex >= entries || !offsets.Skip(std::size_t{effectIndex} * 4)) return;
  const std::uint32_t entry = offsets.U32();
  BlockReader fields(bank, offsets.size());
  // The u32 at byte 8 of an entry locates its parameter block relative to the entry, not to the
  // bank; 0 means the effect has no parameters.
  if (!fields.Seek(entry) || !fields.Skip(8)) return;
  const std::uint32_t parameters = fields.U32();
  if (!fields.ok() || parameters == 0) return;
  BlockReader block(bank, offsets.size());
  if (!block.Seek(std::size_t{entry} + parameters)) return;
  const std::uint32_t typeCount = block.U32();
  const std::uint32_t typesOffset = block.U32();
  BlockReader types(bank, offsets.size());
  if (!block.ok() || !types.Seek(std::size_t{entry} + parameters + typesOffset)) return;
  // Values and type bytes run in parallel, so the walk stops at the shorter of the two, and also
  // where the bank's data ends.
  const std::uint32_t n = std::min(count, typeCount);
  const auto typeBytes = types.Bytes(std::min<std::size_t>(n, types.remaining()));
  for (std::size_t i = 0; i < typeBytes.size(); ++i) {
    if (typeBytes[i] != kImageParameter) continue;
    // The current image is the value's low half.
    callback(reinterpret_cast<std::uint16_t*>(values + i * 4), kImageBank, counts, arrays);
  }
}

// A frame's count replaces the library's; a definition loaded on demand
// while the frame runs adds its references to those the frame holds.
void SyncCountedItem(ApplicationRecord& application, int bank, std::uint16_t index, std::int32_t& counted,
                     bool wholeFrame) {
  const std::uint16_t handle = BankItemHandle(application, bank, index);
  if (!handle) return;
  if (counted > 0) {
    std::int32_t held = GetBankItemReferenceCount(application, bank, handle);
    // The map still names a handle the library no longer holds. Forgetting it and leaving the
    // count positive makes the second pass of UseBanks load the item afresh.
    if (held <= 0) {
      SetBankItemHandle(application, bank, index, 0);
      return;
    }
    // With 5 references held and 2 counted, a whole frame releases three to end at 2, while a
    // definition loaded on demand adds two to end at 7.
    const std::int32_t wanted = wholeFrame ? counted : held + counted;
    for (; held > wanted; --held) {
      if (ReleaseBankItem(application, bank, handle) <= 0) break;
    }
    for (; held < wanted; ++held) AddBankItemReference(application, bank, handle);
    // The negative sign tells the second pass that this is a handle already settled. Stored as
    // plain 12, handle 12 would pass for twelve uses of an item still to be loaded.
    counted = -static_cast<std::int32_t>(handle);
    return;
  }
  // The count is 0 here. An on-demand load leaves such items alone because the running frame may
  // use them, and a sound or music still playing survives the change of frame with its handle.
  if (!wholeFrame || IsBankItemPlaying(application, bank, handle)) return;
  ReleaseBankItemCompletely(application, bank, handle);
  SetBankItemHandle(application, bank, index, 0);
}

// The first pass settles loaded items in every bank, dropping unused ones for a whole frame,
// before the second pass loads anything. Afterwards each array entry holds a handle or 0, no
// longer a count.
void UseBanks(BankWork& work, const std::uint8_t* paletteRemap, bool wholeFrame) {
  ApplicationRecord& application = work.application();
  LockBank(application.mediaApp, -1);
  // These releases take away every reference of an image, so they have to precede the passes that
  // set up references for the new frame.
  if (wholeFrame) {
    ReleaseReplacedImages(application);
    ReleaseBackdropImages(application);
  }
  for (int bank = 0; bank < kApplicationBankCount; ++bank) {
    std::int32_t* counted = work.bank(bank);
    for (std::uint16_t index = 0; index < work.count(bank); ++index) {
      SyncCountedItem(application, bank, index, counted[index], wholeFrame);
    }
  }
  for (int bank = 0; bank < kApplicationBankCount; ++bank) {
    std::int32_t* counted = work.bank(bank);
    for (std::uint16_t index = 0; index < work.count(bank); ++index) {
      std::int32_t& value = counted[index];
      if (value < 0) {
        value = -value;
      } else if (value > 0) {
        // Loading brings the first reference itself, so a count of 3 adds two more. When loading
        // fails the entry becomes 0, and the references to the item are later converted to no
        // handle.
        const std::uint16_t handle = LoadBankItem(application, bank, index, paletteRemap);
        for (std::int32_t more = value - 1; handle && more > 0; --more) AddBankItemReference(application, bank, handle);
        value = handle;
      }
    }
  }
  UnlockBank(application.mediaApp, -1);
}

// The menu images: a u32 count, then 4-byte entries whose second u16 is an
// image index, or a handle once converted.
void EnumMenuImages(ApplicationRecord& application, BankItemRoutine callback, Word counts, Word arrays) {
  if (!application.menuImages) return;
  auto* block = static_cast<std::uint8_t*>(application.menuImages);
  BlockReader reader(block, GetMemorySize(block));
  const std::uint32_t count = reader.U32();
  // A count larger than the block can hold skips all entries instead of walking part of them.
  if (!reader.Holds(count, kMenuImageEntry)) return;
  for (std::uint32_t i = 0; i < count; ++i) {
    callback(reinterpret_cast<std::uint16_t*>(block + 4 + i * kMenuImageEntry + 2), kImageBank, counts, arrays);
  }
}

// The sounds and musics named by the events of the frame being loaded.
void CountFrameEventSounds(ApplicationRecord& application, BankItemRoutine callback, Word counts, Word arrays) {
  if (application.currentFrame) CountEventSoundUsage(*application.currentFrame, callback, counts, arrays);
}

}  // namespace

// The bank records point at these arrays only while the work lives. The comparison leaves a record
// alone when another work's array has been put there since.
BankWork::~BankWork() {
  for (int bank = 0; bank < kApplicationBankCount; ++bank) {
    ApplicationBank& record = arrays_.application->banks[bank];
    if (record.loadWork == arrays_.perBank[bank]) {
      record.loadWork = nullptr;
      record.loadEntryCount = 0;
    }
    FreeBlock(arrays_.perBank[bank]);
  }
}

// Also publishes each array in its bank record. On failure the arrays already published stay there
// until the destructor withdraws and frees them.
bool BankWork::Allocate() {
  for (int bank = 0; bank < kApplicationBankCount; ++bank) {
    ApplicationBank& record = arrays_.application->banks[bank];
    counts_[bank] = record.entryCount;
    // The extra entry keeps the request above zero for a bank without items.
    if (!AllocateBlock(std::size_t{record.entryCount} + 1, arrays_.perBank[bank])) return false;
    record.loadEntryCount = record.entryCount;
    record.loadWork = arrays_.perBank[bank];
  }
  return true;
}

Word QVX_STDCALL CountByIndex(std::uint16_t* reference, std::int32_t bank, Word counts, Word arrays) {
  if (!ValidBank(bank)) return 0;
  const std::uint16_t index = *reference;
  // Tallies only; the reference keeps its index for the later conversion. Indexes beyond the
  // bank's count are ignored, which keeps the increment inside the array.
  if (index != kNoBankIndex && index < CountsOf(counts)[bank]) ++ArraysOf(arrays).perBank[bank][index];
  return 0;
}

// For references converted earlier, such as the menu images from the second frame on. The index
// goes into a local copy, so the handle in the data stays as it is; a handle without an index
// yields kNoBankIndex, which CountByIndex skips.
Word QVX_STDCALL CountByHandle(std::uint16_t* reference, std::int32_t bank, Word counts, Word arrays) {
  if (!ValidBank(bank) || *reference == 0) return 0;
  std::uint16_t index = BankItemIndex(*ArraysOf(arrays).application, bank, *reference);
  return CountByIndex(&index, bank, counts, arrays);
}

// Valid only after ApplyBankUsage or AddBankUsage, when the arrays hold handles instead of counts.
// It must run once per reference, as a second run would take the handle for an index.
Word QVX_STDCALL ConvertToHandle(std::uint16_t* reference, std::int32_t bank, Word counts, Word arrays) {
  if (!ValidBank(bank)) return 0;
  const std::uint16_t index = *reference;
  if (index == kNoBankIndex) {
    *reference = 0;
  } else if (index < CountsOf(counts)[bank]) {
    *reference = static_cast<std::uint16_t>(ArraysOf(arrays).perBank[bank][index]);
  }
  return 0;
}

void ApplyBankUsage(BankWork& work, const std::uint8_t* paletteRemap) { UseBanks(work, paletteRemap, true); }
void AddBankUsage(BankWork& work, const std::uint8_t* paletteRemap) { UseBanks(work, paletteRemap, false); }

// One set of hooks shared by the whole program and returned by reference, so that callers can
// replace entries. Either hook may be null, and LoadFrameBanks tests both before calling.
FrameResourceHooks& FrameResources() {
  static FrameResourceHooks hooks{nullptr, CountFrameEventSounds};
  return hooks;
}

FrameBankView CurrentFrameBankView(ApplicationRecord& application) {
  return application.currentFrame ? FrameBankViewOf(*application.currentFrame) : FrameBankView{};
}

void EnumEffectRecordImages(const ApplicationRecord& application, std::span<std::uint8_t> record,
                            BankItemRoutine callback, Word counts, Word arrays) {
  BlockReader reader(record.data(), record.size());
  const std::uint32_t index = reader.U32();
  const std::uint32_t count = reader.U32();
  if (!reader.ok()) return;
  // The stated count is cut to the values present: a 20-byte record has 12 bytes after its two
  // leading fields, so a count of 5 becomes 3.
  const std::uint32_t fits = static_cast<std::uint32_t>(std::min<std::size_t>(count, reader.remaining() / 4));
  EnumImageValues(application, index, record.data() + 8, fits, callback, counts, arrays);
}

void EnumFrameEffectImages(const ApplicationRecord& application, const FrameBankView& frame, BankItemRoutine callback,
                           Word counts, Word arrays) {
  if (frame.frameEffect.size() >= kFrameEffectHead &&
      Load<std::uint16_t>(frame.frameEffect.data()) == kInkEffectFromBank) {
    EnumEffectRecordImages(application, frame.frameEffect.subspan(kFrameEffectHead), callback, counts, arrays);
  }
  const std::span<std::uint8_t> block = frame.layerEffects;
  for (std::size_t at = 0; at + kLayerEffectSize <= block.size(); at += kLayerEffectSize) {
    BlockReader layer(block.data() + at, kLayerEffectSize);
    const std::uint32_t ink = layer.U32();
    layer.U32();
    const std::uint32_t index = layer.U32();
    const std::uint32_t count = layer.U32();
    const std::uint32_t values = layer.U32();
    // The values' offset counts from the start of the whole layer block, not from this entry. The
    // test also keeps the subtraction below from wrapping: in a 60-byte block with values at 40,
    // at most 5 are walked.
    if (!IsBankInkEffect(ink) || values > block.size()) continue;
    const std::uint32_t fits = static_cast<std::uint32_t>(std::min<std::size_t>(count, (block.size() - values) / 4));
    EnumImageValues(application, index, block.data() + values, fits, callback, counts, arrays);
  }
}

// Fails only when the work arrays cannot be allocated, before any reference in the data is
// changed. An item that does not load leaves its references at 0 and the frame still loads.
std::int32_t LoadFrameBanks(ApplicationRecord& application, const FrameBankView& frame) {
  const FrameResourceHooks& hooks = FrameResources();
  if (hooks.releaseCachedFonts) hooks.releaseCachedFonts(application);
  BankWork work(application);
  if (!work.Allocate()) return kErrorNotEnoughMemory;
  // The menu images belong to the application and outlast the frame, so they are converted once
  // but counted for every frame. Without that count, ApplyBankUsage would release them as unused.
  const bool menuConverted = application.menuImagesConverted;
  EnumMenuImages(application, menuConverted ? CountByHandle : CountByIndex, work.counts(), work.arrays());
  CountDefinitionResources(work, frame.flags);
  EnumFrameEffectImages(application, frame, CountByIndex, work.counts(), work.arrays());
  if (hooks.enumFrameEvents) hooks.enumFrameEvents(application, CountByIndex, work.counts(), work.arrays());
  ApplyBankUsage(work, frame.paletteRemap);
  if (!menuConverted) {
    EnumMenuImages(application, ConvertToHandle, work.counts(), work.arrays());
    application.menuImagesConverted = 1;
  }
  // The same sources as in the counting above, now rewritten in place from index to handle.
  ConvertDefinitionResources(work, frame.flags);
  EnumFrameEffectImages(application, frame, ConvertToHandle, work.counts(), work.arrays());
  if (hooks.enumFrameEvents) hooks.enumFrameEvents(application, ConvertToHandle, work.counts(), work.arrays());
  return 0;
}

}  // namespace qvx::player
