/*
 * Turns a numeric code and up to three machine words into a call of a runtime routine. The helpers
 * above the switch cast the words to pointers, deal with null ones and put the outcome into one
 * word: an address, a value, or 1 and 0 for done and failed. A code alone decides what each word
 * means, so a new case must fix the order of its words and its answer on failure.
 */
#include "host/host_functions.h"


#include <windows.h>

#include "host/embedded_file_access.h"
#include "objects/display/effects.h"
#include "objects/images/image_replacement.h"
#include "qvx/effect.h"
#include "qvx/memory.h"
#include "runner/frames/frame_record.h"
#include "runner/persistence/text_files.h"
#include "shell/current_application.h"
#include "shell/frame_window.h"
#include "shell/modal_loop.h"
#include "shell/sound/sound_player.h"

namespace qvx::player {

namespace {

// The ink effect number's own bits; 13 is an effect object of the bank.
constexpr std::uint32_t kInkEffectBits = 0xFFF;
constexpr std::uint32_t kBankEffect = 13;

template <typename T>
T* Pointer(Word word) {
  return reinterpret_cast<T*>(word);
}

// Either record may be null and is then skipped. Each one takes two 32-bit words, so a caller must
// provide eight bytes.
Word VersionRecords(Word a, Word b) {
  if (auto* first = Pointer<std::uint32_t>(a)) {
    first[0] = kHostVersionMark;
    first[1] = 0;
  }
  if (auto* second = Pointer<std::uint32_t>(b)) {
    second[0] = 0;
    second[1] = 0;
  }
  return 1;
}

Word Allocate(Word size, bool zeroed) {
  void* block = nullptr;
  const Bool32 made = zeroed ? AllocZeroedMemory(static_cast<std::size_t>(size), &block)
                             : AllocMemory(static_cast<std::size_t>(size), &block);
  return made ? reinterpret_cast<Word>(block) : 0;
}

// The block may move, so its address comes back through the local variable and the caller must go
// on with the returned word.
Word Reallocate(Word pointer, Word size) {
  void* block = Pointer<void>(pointer);
  return ReallocMemory(static_cast<std::size_t>(size), &block) ? reinterpret_cast<Word>(block) : 0;
}

Word ResolveInkEffect(Word name, Word number, Word effect) {
  const ApplicationRecord* application = CurrentApplication();
  if (!application) return 0;
  std::int32_t found = 0;
  CEffectEx* made = nullptr;
  // The results go into locals first: on failure the caller's variables keep what they held.
  if (!ResolveInkEffectName(*application, Pointer<const wchar_t>(name), found, made)) return 0;
  if (auto* out = Pointer<std::int32_t>(number)) *out = found;
  // A caller that passes a place for the effect takes it over and gives it back through the delete
  // code.
  if (auto* out = Pointer<CEffectEx*>(effect)) {
    *out = made;
  } else if (made) {
    // Nobody to hand it to.
    DeleteEffect(made);
  }
  return 1;
}

Word DeleteInkEffect(Word number, Word effect) {
  // Only the low 12 bits are compared: 0x100D counts as 13 and deletes the effect, 0x1001 counts
  // as 1 and leaves it alone. The answer is 1 either way.
  if ((static_cast<std::uint32_t>(number) & kInkEffectBits) == kBankEffect && effect) {
    DeleteEffect(Pointer<CEffectEx>(effect));
  }
  return 1;
}

Word ReplaceImage(Word image, const wchar_t* fileName, Word parameters) {
  return static_cast<Word>(ReplaceImageFromFile(Pointer<std::uint16_t>(image), fileName, Pointer<ImageFileParameters>(parameters)));
}

Word ReplaceImageNarrow(Word image, const char* fileName, Word parameters) {
  wchar_t wide[MAX_PATH];
  // A name that does not fit fails the whole request, while a null name is passed on as null.
  if (fileName && !WidenName(fileName, wide)) return 0;
  return ReplaceImage(image, fileName ? wide : nullptr, parameters);
}

Word AlwaysUseEffectSurface(Word frame, Word always) {
  // This only switches the setting on; a zero `always` does not clear it.
  if (auto* record = Pointer<FrameRecord>(frame); record && always) record->effectSurfaceAlways = 1;
  return 0;
}

}  // namespace

Word QVX_STDCALL CallHostFunction(Word, std::int32_t code, Word a, Word b, Word c) {
  switch (code) {
    case kHostLayOutChildWindows:
      RelayoutChildWindows();
      return 1;
    case kHostVersionRecords:
      return VersionRecords(a, b);
    case kHostAllocate:
      return Allocate(a, false);
    case kHostAllocateZeroed:
      return Allocate(a, true);
    case kHostReallocate:
      return Reallocate(a, b);
    case kHostFree: {
      void* block = Pointer<void>(a);
      // FreeMemory gets the address of a local copy, so the caller's own pointer keeps its old
      // value and must not be used again.
      FreeMemory(&block);
      return 1;
    }
    case kHostSoundPlayer:
      return reinterpret_cast<Word>(GetSoundPlayer());
    case kHostReleaseSoundPlayer:
      StopSoundPlayer();
      return 1;
    case kHostPauseForModalLoop:
      PauseForModalLoop();
      return 1;
    case kHostResumeAfterModalLoop:
      ResumeAfterModalLoop();
      return 1;
    case kHostResolveInkEffect:
      return ResolveInkEffect(a, b, c);
    case kHostDeleteInkEffect:
      // The first word is not used here: number and effect sit in the same positions as in the
      // resolve code, but as values instead of addresses.
      return DeleteInkEffect(b, c);
    case kHostReplaceImageNarrow:
      return ReplaceImageNarrow(a, Pointer<const char>(b), c);
    case kHostAlwaysUseEffectSurface:
      return AlwaysUseEffectSurface(a, b);
    // These two codes do nothing yet answer 1, unlike an unknown code, which gets 0.
    case 112:
    case 113:
      return 1;
    case kHostWideFlag: {
      const auto* application = Pointer<const ApplicationRecord>(a);
      // Without a record the answer is 1.
      return application ? application->wideStrings : 1;
    }
    case kHostCodePage: {
      const auto* application = Pointer<const ApplicationRecord>(a);
      return application ? application->codePage : 0;
    }
    case kHostReplaceImage:
      return ReplaceImage(a, Pointer<const wchar_t>(b), c);
    case kHostLoadTextFile:
      return reinterpret_cast<Word>(LoadTextFile(Pointer<const wchar_t>(a), static_cast<std::int32_t>(b), c != 0));
    case kHostSaveTextFile:
      return static_cast<Word>(
          SaveTextFile(Pointer<const wchar_t>(a), Pointer<const wchar_t>(b), static_cast<std::int32_t>(c)));
    default:
      return 0;
  }
}

}  // namespace qvx::player
