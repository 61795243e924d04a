// CSoundFilterMgr: the manager of "*.sft" sound filters, whose life also
// keeps the library's sound API alive, and the opening of a sound stream
// through its filters.
#include <new>

#include "filters/filter_descriptor.h"
#include "qvx/memory.h"
#include "qvx/sound_filters.h"
#include "qvx/streams.h"
#include "qvx/text.h"
#include "services/text_internal.h"
#include "sound/sound_api.h"

namespace lib = qvx::lib;

QVX_EXPORT_VTABLE(CSoundFilterMgr_vtable, 15CSoundFilterMgr);

namespace {

constexpr wchar_t kSoundFilterPattern[] = L"*.sft";

}  // namespace

CSoundFilterMgr::CSoundFilterMgr() = default;

// A manager deleted without Free still leaves the sound API, which would
// otherwise go on decoding with it.
CSoundFilterMgr::~CSoundFilterMgr() { lib::LeaveSoundApi(this); }

void* CSoundFilterMgr::DeletingDestructor(std::uint32_t flags) {
  this->~CSoundFilterMgr();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

CSoundFilterMgr* CSoundFilterMgr_Construct(CSoundFilterMgr* self) { return new (self) CSoundFilterMgr; }

CSoundFilterMgr* CSoundFilterMgr_CopyConstruct(CSoundFilterMgr* self, const CSoundFilterMgr* other) {
  new (self) CSoundFilterMgr;
  self->list = other->list;
  return self;
}

void CSoundFilterMgr_Destruct(CSoundFilterMgr* self) { self->~CSoundFilterMgr(); }

CSoundFilterMgr* NewSoundFilterMgr() {
  void* memory = nullptr;
  if (!AllocMemory(sizeof(CSoundFilterMgr), &memory)) return nullptr;
  return new (memory) CSoundFilterMgr;
}

qvx::Bool32 CSoundFilterMgr::InitializeW(const wchar_t* folder, qvx::Word userValue) {
  // Loading the filters again keeps this manager's place with the sound
  // API: the API, and the sound managers made from it, live on.
  CFilterMgr::Free();
  const qvx::Bool32 loaded = CFilterMgr::InitializeW(folder, kSoundFilterPattern, userValue);
  lib::JoinSoundApi(this);
  return loaded;
}

qvx::Bool32 CSoundFilterMgr::InitializeA(const char* folder, qvx::Word userValue) {
  const lib::WideText wideFolder(AnsiToWide(folder, kConversionCodePage));
  return InitializeW(wideFolder.get(), userValue);
}

void CSoundFilterMgr::Free() {
  lib::LeaveSoundApi(this);
  CFilterMgr::Free();
}

CSoundFilter* OpenSoundThroughFilters(CFilterMgr* manager, CInputFile* stream) {
  if (!manager || !stream) return nullptr;
  for (std::int32_t index = 0; const FilterDescriptor* filter = lib::FilterAt(*manager, index); ++index) {
    if (!filter->canRead || !lib::AskCanRead(*filter, stream)) continue;
    auto* sound = static_cast<CSoundFilter*>(filter->create(filter->userValue));
    if (!sound) continue;
    if (sound->Open(stream) == 0) {
      sound->SetOutputFormat(sound->GetSourceFormat());
      return sound;
    }
    sound->Release();
  }
  return nullptr;
}
