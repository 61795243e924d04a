#include "sound/sound_system.h"

namespace qvx::lib {

namespace {

using DirectSoundCreateEntry = HRESULT(WINAPI*)(const GUID*, IDirectSound**, IUnknown*);

HRESULT WINAPI LoadAndCreateDirectSound(const GUID* device, IDirectSound** out, IUnknown* outer) {
  static const DirectSoundCreateEntry create = [] {
    HMODULE module = LoadLibraryW(L"dsound.dll");
    return module ? reinterpret_cast<DirectSoundCreateEntry>(
                        reinterpret_cast<void (*)()>(GetProcAddress(module, "DirectSoundCreate")))
                  : nullptr;
  }();
  if (out) *out = nullptr;
  return create ? create(device, out, outer) : DSERR_NODRIVER;
}

}  // namespace

const SoundSystemCalls kRealSoundSystem = {
    LoadAndCreateDirectSound, ::timeSetEvent, ::timeKillEvent, ::mciSendCommandW, ::mciSendCommandA,
};

SoundSystemCalls& SoundSystem() {
  static SoundSystemCalls calls = kRealSoundSystem;
  return calls;
}

}  // namespace qvx::lib
