// The bank items a definition's property block names, by kind: counted
// and converted with the frame's banks, or loaded for one definition on
// demand. References outside the block are not followed.
#include <cstring>

#include "qvx/memory.h"
#include "objects/extension_slots.h"
#include "runner/banks/bank_items.h"
#include "runner/banks/bank_usage.h"
#include "runner/data/block_reader.h"
#include "runner/data/load_errors.h"
#include "runner/definitions/object_definitions.h"
#include "runner/definitions/property_layout.h"
#include "shell/program_state.h"

namespace qvx::player {

namespace {

// Backdrops (unswapped).
constexpr std::size_t kBackdropFillType = 24;
// Backdrops keep the stored layout, so these offsets count from the block's start and not from the
// kind data.
constexpr std::size_t kBackdropFillImage = 26;
constexpr std::uint16_t kFillImage = 3;
constexpr std::size_t kQuickBackdropImage = 16;
// Counter kind data.
constexpr std::size_t kDisplayType = 14;
constexpr std::size_t kDisplayFont = 18;
constexpr std::size_t kDisplayImageCount = 20;
constexpr std::size_t kDisplayImages = 22;
constexpr std::uint16_t kDisplayDigits = 1;
constexpr std::uint16_t kDisplayImagesType = 4;
constexpr std::uint16_t kDisplayText = 5;
// Animations.
constexpr std::size_t kAnimationCount = 2;
constexpr std::size_t kAnimationOffsets = 4;
// An animation begins with this many u16 direction offsets, 64 bytes in all.
constexpr std::size_t kDirectionCount = 32;
constexpr std::size_t kDirectionImageCount = 6;
constexpr std::size_t kDirectionImages = 8;

// The definition's property block, and calls for the u16 references inside it.
class BlockReferences {
 public:
  // A null block gets size 0, so reads return 0 and no reference is passed on. The block is
  // borrowed and must not be replaced while this object is in use.
  BlockReferences(std::uint8_t* block, BankItemRoutine callback, Word counts, Word arrays)
      : block_(block), size_(block ? GetMemorySize(block) : 0), callback_(callback), counts_(counts), arrays_(arrays) {}

  // Compares with the remaining bytes so that a large offset can't wrap. With size 100, offset 98
  // holds 2 bytes and offset 99 does not.
  bool Holds(std::size_t offset, std::size_t bytes) const { return offset <= size_ && bytes <= size_ - offset; }
  // Yields 0 outside the block, which callers see as a zero count or an absent offset. The copy
  // allows for odd offsets.
  std::uint16_t U16(std::size_t offset) const {
    std::uint16_t value = 0;
    if (Holds(offset, 2)) std::memcpy(&value, block_ + offset, 2);
    return value;
  }
  std::uint32_t U32(std::size_t offset) const {
    std::uint32_t value = 0;
    if (Holds(offset, 4)) std::memcpy(&value, block_ + offset, 4);
    return value;
  }
  // The callback gets the reference's address inside the block, not its value; that lets
  // ConvertToHandle work on it in place.
  void Call(std::size_t offset, std::int32_t bank) const {
    if (Holds(offset, 2)) callback_(reinterpret_cast<std::uint16_t*>(block_ + offset), bank, counts_, arrays_);
  }
  // `count` u16 references from `offset`, as far as the block goes.
  void CallEach(std::size_t offset, std::size_t count, std::int32_t bank) const {
    for (std::size_t i = 0; i < count && Holds(offset + i * 2, 2); ++i) Call(offset + i * 2, bank);
  }

 private:
  std::uint8_t* block_;
  std::size_t size_;
  BankItemRoutine callback_;
  Word counts_;
  Word arrays_;
};

// Passes on the font of the first `wanted` entries, or of fewer if the count is lower. The font
// reference is the u16 an entry starts with.
void EnumTextFonts(const BlockReferences& block, std::size_t kind, std::uint32_t wanted) {
  const std::uint32_t count = block.U32(kind + kTextEntryCount);
  for (std::uint32_t i = 0; i < wanted && i < count; ++i) {
    // Needed because U32 yields 0 past the end: the call below would then take the first u16 of
    // the kind data for a font.
    if (!block.Holds(kind + kTextEntryOffsets + i * 4, 4)) return;
    block.Call(kind + block.U32(kind + kTextEntryOffsets + i * 4), kFontBank);
  }
}

// The display type decides what the bytes behind it mean: digits and images have a count at 20 and
// that many image references from 22, text has one font reference at 18. Other types pass nothing
// on.
void EnumCounterImages(const BlockReferences& block, std::size_t kind) {
  const std::uint16_t type = block.U16(kind + kDisplayType);
  if (type == kDisplayDigits || type == kDisplayImagesType) {
    block.CallEach(kind + kDisplayImages, block.U16(kind + kDisplayImageCount), kImageBank);
  } else if (type == kDisplayText) {
    block.Call(kind + kDisplayFont, kFontBank);
  }
}

// Walks three levels, each offset counting from the start of the level above. With animations at
// 100, an animation offset of 20 leads to 120 and a direction offset of 70 to 190; its image count
// is then at 196 and its images start at 198.
void EnumAnimationImages(const BlockReferences& block) {
  const std::size_t animations = block.U16(kPropertyAnimations);
  if (!animations) return;
  const std::uint16_t count = block.U16(animations + kAnimationCount);
  for (std::size_t a = 0; a < count && block.Holds(animations + kAnimationOffsets + a * 2, 2); ++a) {
    const auto offset = static_cast<std::int16_t>(block.U16(animations + kAnimationOffsets + a * 2));
    // Offsets are read as signed: 0 and negative values such as 0xFFFE (-2) mark an absent
    // animation and are passed over, while later ones are still visited. Directions follow the
    // same rule.
    if (offset <= 0) continue;
    const std::size_t animation = animations + static_cast<std::size_t>(offset);
    for (std::size_t d = 0; d < kDirectionCount && block.Holds(animation + d * 2, 2); ++d) {
      const auto directionOffset = static_cast<std::int16_t>(block.U16(animation + d * 2));
      if (directionOffset <= 0) continue;
      const std::size_t direction = animation + static_cast<std::size_t>(directionOffset);
      block.CallEach(direction + kDirectionImages, block.U16(direction + kDirectionImageCount), kImageBank);
    }
  }
}

bool OnDemand(const ObjectDefinition& definition, std::uint32_t frameFlags) {
  return (frameFlags & kFrameLoadsOnDemand) || (definition.stored.flags & kDefinitionOnDemand);
}


}  // namespace

// The callback decides the purpose: the same walk serves counting and converting, so both meet the
// same references. A definition without a block can still contribute its effect record's images.
void EnumDefinitionResources(ApplicationRecord& application, ObjectDefinition& definition, BankItemRoutine callback,
                             Word counts, Word arrays) {
  const BlockReferences block(definition.properties, callback, counts, arrays);
  if (definition.properties) {
    const std::uint16_t kind = definition.stored.kind;
    const std::size_t kindData = block.U16(kPropertyKindData);
    switch (kind) {
      case kKindBackdrop:
        if (block.U16(kBackdropFillType) == kFillImage) block.Call(kBackdropFillImage, kImageBank);
        break;
      case kKindQuickBackdrop:
        block.Call(kQuickBackdropImage, kImageBank);
        break;
      case kKindText:
      case kKindQuestion:
        // A text object contributes only its first entry's font; a question contributes the first
        // two.
        EnumTextFonts(block, kindData, kind == kKindText ? 1 : 2);
        break;
      case kKindScore:
      case kKindLives:
      case kKindCounter:
        EnumCounterImages(block, kindData);
        break;
      // Every kind not named above is searched for animations, and an extension then reports its
      // own items through the same callback and tables.
      default: {
        EnumAnimationImages(block);
        const ExtensionSlot* extension = ExtensionOfKind(application, kind);
        std::uint8_t* editData = ExtensionEditData(definition);
        if (extension && extension->enumElts && editData) {
          extension->enumElts(&Globals(), editData, callback, nullptr, counts, arrays);
        }
        break;
      }
    }
  }
  if (IsBankInkEffect(definition.stored.inkEffect) && definition.effectRecord) {
    EnumEffectRecordImages(application,
                           {reinterpret_cast<std::uint8_t*>(definition.effectRecord),
                            GetMemorySize(definition.effectRecord)},
                           callback, counts, arrays);
  }
}

// Prepares the counts for a frame's banks. A converted definition is counted by handle even if it
// is on demand, since its references are in use. An unconverted one is counted by index, and only
// if it is needed at the start or not on demand.
void CountDefinitionResources(BankWork& work, std::uint32_t frameFlags) {
  ApplicationRecord& application = work.application();
  for (ObjectDefinition* definition : DefinitionsOf(application)) {
    const std::uint32_t flags = definition->runFlags;
    if (!(flags & kDefinitionLoaded)) continue;
    const bool converted = flags & kDefinitionConverted;
    if (converted || (flags & kDefinitionNeededAtStart) || !OnDemand(*definition, frameFlags)) {
      EnumDefinitionResources(application, *definition, converted ? CountByHandle : CountByIndex, work.counts(),
                              work.arrays());
    }
  }
}

// Run after CountDefinitionResources with the same `work` and frame flags: the tests here pick
// exactly the unconverted definitions counted there, so no reference is converted without having
// been counted.
void ConvertDefinitionResources(BankWork& work, std::uint32_t frameFlags) {
  ApplicationRecord& application = work.application();
  for (ObjectDefinition* definition : DefinitionsOf(application)) {
    std::uint32_t& flags = definition->runFlags;
    // A converted block holds handles, and a second pass would take them for indices.
    if (!(flags & kDefinitionLoaded) || (flags & kDefinitionConverted)) continue;
    if (!(flags & kDefinitionNeededAtStart) && OnDemand(*definition, frameFlags)) continue;
    EnumDefinitionResources(application, *definition, ConvertToHandle, work.counts(), work.arrays());
    flags = (flags & ~kDefinitionNeededAtStart) | kDefinitionConverted;
  }
}

// The frame's sequence for a single definition: count by index, add the usage to the banks, then
// convert. The order matters, as ConvertToHandle works from the tables the first two steps
// prepared. If the tables can't be allocated, the block and flags are untouched and a later call
// can try again.
std::int32_t LoadDefinitionResources(ApplicationRecord& application, ObjectDefinition& definition) {
  if (!(definition.runFlags & kDefinitionLoaded) || (definition.runFlags & kDefinitionConverted)) return 0;
  BankWork work(application);
  if (!work.Allocate()) return kErrorNotEnoughMemory;
  EnumDefinitionResources(application, definition, CountByIndex, work.counts(), work.arrays());
  AddBankUsage(work, CurrentFrameBankView(application).paletteRemap);
  EnumDefinitionResources(application, definition, ConvertToHandle, work.counts(), work.arrays());
  definition.runFlags |= kDefinitionConverted;
  return 0;
}

std::int32_t EnsureDefinitionResources(ApplicationRecord& application, ObjectDefinition& definition) {
  if (definition.runFlags & kDefinitionConverted) return 0;
  // Definitions not on demand are left to ConvertDefinitionResources, so this returns 0 for them
  // even while they are unconverted.
  if (!OnDemand(definition, CurrentFrameBankView(application).flags)) return 0;
  return LoadDefinitionResources(application, definition);
}

}  // namespace qvx::player
