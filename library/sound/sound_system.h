// The system calls behind sound and music: the DirectSound factory, the
// periodic timer, the MCI command interface and the reopening of a file
// that sounds stream from. Product code calls the real API; tests put
// doubles in place (this machine has no sound card and no sequencer) and
// may run the real timer at another period.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

namespace qvx::lib {

struct SoundSystemCalls {
  HRESULT(WINAPI* directSoundCreate)(const GUID* device, IDirectSound** out, IUnknown* outer);
  MMRESULT(WINAPI* timeSetEvent)(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
  MMRESULT(WINAPI* timeKillEvent)(UINT id);
  MCIERROR(WINAPI* mciSendCommandW)(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters);
  MCIERROR(WINAPI* mciSendCommandA)(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters);
  // ReOpenFile where the system has it (not before Vista); without it the
  // answer is INVALID_HANDLE_VALUE.
  HANDLE(WINAPI* reOpenFile)(HANDLE file, DWORD access, DWORD share, DWORD flags);
};

// The real calls: DirectSound is loaded, and ReOpenFile looked up, on first
// use, so that programs that play nothing never load it.
extern const SoundSystemCalls kRealSoundSystem;

// The calls in force.
SoundSystemCalls& SoundSystem();

}  // namespace qvx::lib
