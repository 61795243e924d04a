// Counting what a frame references in the application's banks, bringing
// the library's banks in line with the counts, and turning the stored item
// numbers into the library's handles: the bank step of a frame load, and
// the same for one definition loaded on demand.
#pragma once

#include <cstdint>
#include <span>

#include "qvx/application_record.h"
#include "qvx/edit_data_items.h"

namespace qvx::player {

// Per bank, during a frame's bank step: the entry count and a work array
// of entry count + 1 values, first the references counted per index, then
// the handle of each counted index. The resource callback receives
// `counts` and `arrays` as its two values.
class BankWork {
 public:
  explicit BankWork(ApplicationRecord& application) : arrays_{{}, &application} {}
  ~BankWork();
  BankWork(const BankWork&) = delete;
  BankWork& operator=(const BankWork&) = delete;

  // False when memory runs out.
  bool Allocate();

  Word counts() { return reinterpret_cast<Word>(counts_); }
  Word arrays() { return reinterpret_cast<Word>(&arrays_); }
  std::int32_t* bank(int number) { return arrays_.perBank[number]; }
  std::uint16_t count(int number) const { return counts_[number]; }
  ApplicationRecord& application() { return *arrays_.application; }

  // What `arrays` points at: the four arrays, then the application whose
  // maps the callbacks read.
  struct Arrays {
    std::int32_t* perBank[kApplicationBankCount];
    ApplicationRecord* application;
  };

 private:
  std::uint16_t counts_[kApplicationBankCount]{};
  Arrays arrays_;
};

// The resource callbacks. CountByIndex counts a stored index below the
// entry count (0xFFFF ignored); CountByHandle maps a handle to its index
// first; ConvertToHandle replaces an index by its handle (0xFFFF by 0;
// indexes at or above the entry count stay).
Word QVX_STDCALL CountByIndex(std::uint16_t* reference, std::int32_t bank, Word counts, Word arrays);
Word QVX_STDCALL CountByHandle(std::uint16_t* reference, std::int32_t bank, Word counts, Word arrays);
Word QVX_STDCALL ConvertToHandle(std::uint16_t* reference, std::int32_t bank, Word counts, Word arrays);

// Brings the library in line with the counted references. ApplyBankUsage
// also releases the run-time image tables and the items no longer counted
// (a playing sound or music stays); AddBankUsage only synchronises and
// loads what is counted. Afterwards each counted entry holds its handle.
void ApplyBankUsage(BankWork& work, const std::uint8_t* paletteRemap);
void AddBankUsage(BankWork& work, const std::uint8_t* paletteRemap);

// What the bank step reads of the frame being loaded.
struct FrameBankView {
  std::uint32_t flags = 0;
  const std::uint8_t* paletteRemap = nullptr;  // a sub-application's, on an 8-bit display
  // The layer effects block: per layer {ink effect, parameter, effect-bank
  // index, parameter count, offset of the parameter values}.
  std::span<std::uint8_t> layerEffects;
  // The frame effect record: ink effect, parameter, then for effect 13 a
  // stored effect record.
  std::span<std::uint8_t> frameEffect;
};

inline constexpr std::uint32_t kFrameLoadsOnDemand = 0x400;
inline constexpr std::uint32_t kFrameBackdropsUsedAtStart = 0x10000;
inline constexpr std::uint16_t kInkEffectFromBank = 13;
// An ink word whose effect is one of the application's effect bank.
constexpr bool IsBankInkEffect(std::uint32_t ink) { return (ink & 0xFFFF) == kInkEffectFromBank; }

// Steps of the bank step that other rooms own: the font cache's release
// (not built yet) and the bank references of the frame's events
// (CountEventSoundUsage by default). Null entries do nothing (no references).
struct FrameResourceHooks {
  void (*releaseCachedFonts)(ApplicationRecord& application) = nullptr;
  void (*enumFrameEvents)(ApplicationRecord& application, BankItemRoutine callback, Word counts, Word arrays) = nullptr;
};
FrameResourceHooks& FrameResources();
// The view of the application's current frame, for definitions loaded on
// demand while it runs (flags 0 without a frame).
FrameBankView CurrentFrameBankView(ApplicationRecord& application);

// Calls the callback for each image parameter (type 3) of a stored effect
// record {effect-bank index, parameter count, values}: with the value's
// low 16 bits, the current image.
void EnumEffectRecordImages(const ApplicationRecord& application, std::span<std::uint8_t> record,
                            BankItemRoutine callback, Word counts, Word arrays);
// The same for the frame effect and every layer effect of ink effect 13.
void EnumFrameEffectImages(const ApplicationRecord& application, const FrameBankView& frame, BankItemRoutine callback,
                           Word counts, Word arrays);

// The bank step of a frame load: 0 or kErrorNotEnoughMemory.
std::int32_t LoadFrameBanks(ApplicationRecord& application, const FrameBankView& frame);

}  // namespace qvx::player
