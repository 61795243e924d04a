// Filter managers: the DLLs of a folder that export the filter interface
// ("*.ift" image filters, "*.sft" sound filters), kept sorted by priority,
// asked about their names, identifiers, extensions and dependencies, and
// asked for filter objects. The runtime program creates and queries managers
// through the exported tables, so slot order and layout are a contract.
//
// Indexes are 0-based positions in the sorted list; an index outside it
// answers as a missing filter does (0, -1, an empty string or array).
#pragma once

#include <windows.h>

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/containers.h"
#include "qvx/shared_bodies.h"

class CInputFile;

namespace qvx {

// Lower priorities are asked first; filters without "GetPriority" get this.
inline constexpr std::int32_t kDefaultFilterPriority = 8192;

}  // namespace qvx

// The entry points of a filter DLL, looked up by name; all stdcall.
// "CreateFilter": a new filter object (CFilterImpl or CSoundFilter), or null.
using FilterCreateEntry = void*(WINAPI*)(qvx::Word userValue);
// "CanReadFile": whether the filter reads the stream from its position.
using FilterCanReadEntry = qvx::Bool32(WINAPI*)(CInputFile* stream);
// "GetFilterID", "GetPriority".
using FilterIdEntry = std::uint32_t(WINAPI*)();
using FilterPriorityEntry = std::int32_t(WINAPI*)();
// "GetFilterName" / "GetFilterNameW".
using FilterNameEntryA = const char*(WINAPI*)();
using FilterNameEntryW = const wchar_t*(WINAPI*)();
// "GetFilterExts", "GetDependencies" and their W forms: null-ended arrays.
using FilterStringsEntryA = const char* const*(WINAPI*)();
using FilterStringsEntryW = const wchar_t* const*(WINAPI*)();

class CFilterMgr;

QVXS2_API QVX_THISCALL CFilterMgr* CFilterMgr_Construct(CFilterMgr* self);
QVXS2_API QVX_THISCALL void CFilterMgr_Destruct(CFilterMgr* self);
// A manager on the library heap, deleted with Delete (ReleaseObject); null
// when memory fails.
QVXS2_API CFilterMgr* NewFilterMgr();

class CFilterMgr {
 public:
  CFilterMgr();
  CFilterMgr(const CFilterMgr&) = delete;
  CFilterMgr& operator=(const CFilterMgr&) = delete;
  ~CFilterMgr();

  virtual void* DeletingDestructor(std::uint32_t flags);
  // Loads every DLL of `folder` matching `pattern` that exports the filter
  // interface, after freeing the filters loaded before. 0 only when the
  // list cannot be made; without a folder the manager stays empty.
  virtual qvx::Bool32 InitializeW(const wchar_t* folder, const wchar_t* pattern, qvx::Word userValue)
      QVX_SYMBOL("CFilterMgr_InitializeW");
  virtual qvx::Bool32 InitializeA(const char* folder, const char* pattern, qvx::Word userValue)
      QVX_SYMBOL("CFilterMgr_InitializeA");
  // Unloads every filter; objects they made must be released first.
  virtual void Free() QVX_SYMBOL("CFilterMgr_Free");
  virtual void Delete() QVX_SYMBOL(QVX_BODY_RELEASE_OBJECT);
  virtual std::int32_t GetCount() QVX_SYMBOL("CFilterMgr_GetCount");
  // 8-bit strings are made from the wide ones on first request (and wide
  // from 8-bit) and kept until the filter is unloaded.
  virtual const char* GetNameA(std::int32_t index) QVX_SYMBOL("CFilterMgr_GetNameA");
  virtual const char* GetPathA(std::int32_t index) QVX_SYMBOL("CFilterMgr_GetPathA");
  virtual std::uint32_t GetID(std::int32_t index) QVX_SYMBOL("CFilterMgr_GetID");
  // The first filter with the identifier, -1 when none.
  virtual std::int32_t FindID(std::uint32_t id) QVX_SYMBOL("CFilterMgr_FindID");
  virtual const char* const* GetExtensionsA(std::int32_t index) QVX_SYMBOL("CFilterMgr_GetExtensionsA");
  virtual const char* const* GetDependenciesA(std::int32_t index) QVX_SYMBOL("CFilterMgr_GetDependenciesA");
  // The filter's "CanReadFile" answer (0 without one); the stream is left
  // where it was.
  virtual qvx::Bool32 CanRead(std::int32_t index, CInputFile* stream) QVX_SYMBOL("CFilterMgr_CanRead");
  // A filter object from the first filter, in priority order, that accepts
  // the stream and makes one; null when none does.
  virtual void* CreateForStream(CInputFile* stream) QVX_SYMBOL("CFilterMgr_CreateForStream");
  virtual void* CreateByID(std::uint32_t id) QVX_SYMBOL("CFilterMgr_CreateByID");
  virtual void* CreateAt(std::int32_t index) QVX_SYMBOL("CFilterMgr_CreateAt");
  // Unloads one filter; the later ones move up.
  virtual void Remove(std::int32_t index) QVX_SYMBOL("CFilterMgr_Remove");
  virtual const wchar_t* GetNameW(std::int32_t index) QVX_SYMBOL("CFilterMgr_GetNameW");
  virtual const wchar_t* GetPathW(std::int32_t index) QVX_SYMBOL("CFilterMgr_GetPathW");
  virtual const wchar_t* const* GetExtensionsW(std::int32_t index) QVX_SYMBOL("CFilterMgr_GetExtensionsW");
  virtual const wchar_t* const* GetDependenciesW(std::int32_t index) QVX_SYMBOL("CFilterMgr_GetDependenciesW");

  // Pointers to the filters' descriptors; null before the first
  // initialisation and after Free.
  BlockArray* list;
};
QVX_ASSERT_SIZE_I686(CFilterMgr, 8);

class CImageFilterMgr;

QVXS2_API QVX_THISCALL CImageFilterMgr* CImageFilterMgr_Construct(CImageFilterMgr* self);
QVXS2_API QVX_THISCALL void CImageFilterMgr_Destruct(CImageFilterMgr* self);
QVXS2_API CImageFilterMgr* NewImageFilterMgr();

// The image filters ("*.ift") of a folder.
class CImageFilterMgr : public CFilterMgr {
 public:
  CImageFilterMgr();
  ~CImageFilterMgr();

  void* DeletingDestructor(std::uint32_t flags) override;
  void Free() override QVX_SYMBOL("CImageFilterMgr_Free");

  using CFilterMgr::InitializeA;
  using CFilterMgr::InitializeW;
  qvx::Bool32 InitializeW(const wchar_t* folder, qvx::Word userValue) QVX_SYMBOL("CImageFilterMgr_InitializeW");
  qvx::Bool32 InitializeA(const char* folder, qvx::Word userValue) QVX_SYMBOL("CImageFilterMgr_InitializeA");

  // Ask a filter object made for the question, then released; 0 for an
  // index outside the list or a filter that makes no object.
  qvx::Bool32 FilterReadsAnimations(std::int32_t index) QVX_SYMBOL("CImageFilterMgr_FilterReadsAnimations");
  qvx::Bool32 FilterReadsImages(std::int32_t index) QVX_SYMBOL("CImageFilterMgr_FilterReadsImages");
};
QVX_ASSERT_SIZE_I686(CImageFilterMgr, 8);
