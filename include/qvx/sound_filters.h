// Sound filters: the plug-ins ("*.sft") that decode a stream into PCM, the
// base class of the decoding objects they create, and the manager that loads
// them. Plug-ins built by other compilers derive from CSoundFilter, so its
// slot order and its 64-byte layout (on i686) are a contract.
#pragma once

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/filters.h"

class CInputFile;
class CSoundFilter;
class CSoundFilterMgr;

static_assert(sizeof(WAVEFORMATEX) == 18, "wave formats are packed");

// A PCM converter: `frames` source frames from `source` into `destination`.
// Resampling routines take every `down`-th frame and write it `up` times;
// the others ignore both.
using SoundConverter = void (*)(const void* source, void* destination, std::uint32_t frames, std::uint32_t down,
                                std::uint32_t up);

// What the converting read keeps between reads (set by SetOutputFormat).
struct SoundConversion {
  qvx::Bool32 active;
  float ratio;              // output bytes per source byte; 1.0 without conversion
  std::uint8_t* buffer;     // 1.2 seconds of source data, owned
  SoundConverter converter;
  std::uint32_t downFactor; // >= 1
  std::uint32_t upFactor;   // >= 1
};
QVX_ASSERT_SIZE_I686(SoundConversion, 24);

// Construction (conversion off, ratio 1.0, no buffer; the formats are the
// plug-in's to fill), the field-by-field copies, and destruction (frees the
// conversion buffer), each taking the object.
QVXS2_API QVX_THISCALL CSoundFilter* CSoundFilter_Construct(CSoundFilter* self);
QVXS2_API QVX_THISCALL CSoundFilter* CSoundFilter_CopyConstruct(CSoundFilter* self, const CSoundFilter* other);
QVXS2_API QVX_THISCALL CSoundFilter* CSoundFilter_Assign(CSoundFilter* self, const CSoundFilter* other);
QVXS2_API QVX_THISCALL void CSoundFilter_Destruct(CSoundFilter* self);

class CSoundFilter {
 public:
  CSoundFilter() { CSoundFilter_Construct(this); }
  CSoundFilter(const CSoundFilter&) = delete;
  CSoundFilter& operator=(const CSoundFilter&) = delete;
  // Not virtual: deletion goes through slot 0 (Release).
  ~CSoundFilter() { CSoundFilter_Destruct(this); }

  // Bit 0 of flags frees the object (library heap); a plug-in replaces it
  // to free with its own allocator.
  virtual void* DeletingDestructor(std::uint32_t flags);
  virtual void Release() = 0;
  // 0 when this filter decodes the stream; fills the source format.
  virtual std::uint32_t Open(CInputFile* stream) = 0;
  // Ends decoding; called before Release.
  virtual void Close() = 0;
  // Bytes of decoded data.
  virtual std::uint32_t GetLength() = 0;
  // The plug-in's own; the library never calls it.
  virtual qvx::Word Reserved5() = 0;
  // To a byte position in the decoded data.
  virtual std::uint32_t Seek(std::uint32_t position) = 0;
  // 0 or an error code; `count` receives the bytes delivered (fewer at the end).
  virtual std::uint32_t Read(void* destination, std::uint32_t n, std::uint32_t* count) = 0;
  // Keeps the format ReadConverted delivers and prepares the conversion to
  // it: 0, LibErrorNoMemory, or 2 for formats no converter joins.
  virtual std::uint32_t SetOutputFormat(const WAVEFORMATEX* format) QVX_SYMBOL("CSoundFilter_SetOutputFormat");

  // Read, converted into the output format. With a conversion, n is output
  // bytes and `count` the source bytes the read reported.
  std::uint32_t ReadConverted(void* destination, std::uint32_t n, std::uint32_t* count)
      QVX_SYMBOL("CSoundFilter_ReadConverted");
  WAVEFORMATEX* GetOutputFormat() QVX_SYMBOL("CSoundFilter_GetOutputFormat");
  WAVEFORMATEX* GetSourceFormat() QVX_SYMBOL("CSoundFilter_GetSourceFormat");

  WAVEFORMATEX outputFormat;
  WAVEFORMATEX sourceFormat;  // the plug-in fills it when its Open succeeds
  SoundConversion conversion;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
QVX_ASSERT_SIZE_I686(CSoundFilter, 64);
QVX_ASSERT_OFFSET_I686(CSoundFilter, outputFormat, 4);
QVX_ASSERT_OFFSET_I686(CSoundFilter, sourceFormat, 22);
QVX_ASSERT_OFFSET_I686(CSoundFilter, conversion, 40);
#pragma GCC diagnostic pop

QVXS2_API QVX_THISCALL CSoundFilterMgr* CSoundFilterMgr_Construct(CSoundFilterMgr* self);
// Copies the descriptor-list pointer: both managers then share one list.
QVXS2_API QVX_THISCALL CSoundFilterMgr* CSoundFilterMgr_CopyConstruct(CSoundFilterMgr* self,
                                                                    const CSoundFilterMgr* other);
QVXS2_API QVX_THISCALL void CSoundFilterMgr_Destruct(CSoundFilterMgr* self);
QVXS2_API CSoundFilterMgr* NewSoundFilterMgr();

// The sound filters ("*.sft") of a folder. Initialising the first manager
// creates the library's sound API; freeing the last one releases it.
class CSoundFilterMgr : public CFilterMgr {
 public:
  CSoundFilterMgr();
  ~CSoundFilterMgr();

  void* DeletingDestructor(std::uint32_t flags) override;
  void Free() override QVX_SYMBOL("CSoundFilterMgr_Free");

  using CFilterMgr::InitializeA;
  using CFilterMgr::InitializeW;
  qvx::Bool32 InitializeW(const wchar_t* folder, qvx::Word userValue) QVX_SYMBOL("CSoundFilterMgr_InitializeW");
  qvx::Bool32 InitializeA(const char* folder, qvx::Word userValue) QVX_SYMBOL("CSoundFilterMgr_InitializeA");
};
QVX_ASSERT_SIZE_I686(CSoundFilterMgr, 8);

// The first filter, in priority order, that accepts the stream (asked with
// the stream put back after every probe) and opens it, its output format
// set to its source format; null when none does.
QVXS2_API CSoundFilter* OpenSoundThroughFilters(CFilterMgr* manager, CInputFile* stream);
