/*
 * Supplies the system calls that sound and music go through, as a table of function pointers that
 * starts as a copy of the real ones, so an entry can be replaced while kRealSoundSystem keeps the
 * original.
 */
#include "sound/sound_system.h"

namespace qvx::lib {

namespace {

using DirectSoundCreateEntry = HRESULT(WINAPI*)(const GUID*, IDirectSound**, IUnknown*);

HRESULT WINAPI LoadAndCreateDirectSound(const GUID* device, IDirectSound** out, IUnknown* outer) {
  // The static is set once: a failed load is remembered, and each later call returns
  // DSERR_NODRIVER. The module stays loaded because the pointer leads into it.
  static const DirectSoundCreateEntry create = [] {
    HMODULE module = LoadLibraryW(L"dsound.dll");
    return module ? reinterpret_cast<DirectSoundCreateEntry>(
                        reinterpret_cast<void (*)()>(GetProcAddress(module, "DirectSoundCreate")))
                  : nullptr;
  }();
  if (out) *out = nullptr;
  return create ? create(device, out, outer) : DSERR_NODRIVER;
}

using ReOpenFileEntry = HANDLE(WINAPI*)(HANDLE, DWORD, DWORD, DWORD);

HANDLE WINAPI ReOpenFileIfAny(HANDLE file, DWORD access, DWORD share, DWORD flags) {
  static const ReOpenFileEntry reopen = reinterpret_cast<ReOpenFileEntry>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "ReOpenFile")));
  return reopen ? reopen(file, access, share, flags) : INVALID_HANDLE_VALUE;
}

}  // namespace

const SoundSystemCalls kRealSoundSystem = {
    LoadAndCreateDirectSound, ::timeSetEvent,    ::timeKillEvent, ::mciSendCommandW,
    ::mciSendCommandA,        ReOpenFileIfAny,
};

SoundSystemCalls& SoundSystem() {
  static SoundSystemCalls calls = kRealSoundSystem;
  return calls;
}

}  // namespace qvx::lib
