// CImageFilterMgr: the filter manager of "*.ift" image filters, and the
// capability questions asked of a filter object made for them.
#include <new>

#include "qvx/filter_impl.h"
#include "qvx/filters.h"
#include "qvx/memory.h"
#include "qvx/text.h"
#include "services/text_internal.h"

QVX_EXPORT_VTABLE(CImageFilterMgr_vtable, 15CImageFilterMgr);

namespace {

constexpr wchar_t kImageFilterPattern[] = L"*.ift";

// Makes a filter object at `index`, asks it, releases it.
template <typename Question>
qvx::Bool32 AskFilter(CFilterMgr& manager, std::int32_t index, Question question) {
  auto* filter = static_cast<CFilterImpl*>(manager.CreateAt(index));
  // A filter that cannot be made answers 0, the same as one that says no.
  if (!filter) return 0;
  // The answer is taken before Release, after which the filter may no longer exist.
  const qvx::Bool32 answer = question(*filter);
  filter->Release();
  return answer;
}

}  // namespace

CImageFilterMgr::CImageFilterMgr() = default;

CImageFilterMgr::~CImageFilterMgr() = default;

// Bit 0 of the flags also frees the memory, which suits objects from NewImageFilterMgr. The
// pointer returned after that is only an address and must not be used.
void* CImageFilterMgr::DeletingDestructor(std::uint32_t flags) {
  this->~CImageFilterMgr();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

void CImageFilterMgr::Free() { CFilterMgr::Free(); }

// Builds the manager in storage the caller supplies. Its counterpart is CImageFilterMgr_Destruct,
// which runs the destructor and leaves that storage alone.
CImageFilterMgr* CImageFilterMgr_Construct(CImageFilterMgr* self) { return new (self) CImageFilterMgr; }

void CImageFilterMgr_Destruct(CImageFilterMgr* self) { self->~CImageFilterMgr(); }

// Null when memory runs out. The object is given up through DeletingDestructor(1), which returns
// the block to FreeMemory.
CImageFilterMgr* NewImageFilterMgr() {
  void* memory = nullptr;
  if (!AllocMemory(sizeof(CImageFilterMgr), &memory)) return nullptr;
  return new (memory) CImageFilterMgr;
}

qvx::Bool32 CImageFilterMgr::InitializeW(const wchar_t* folder, qvx::Word userValue) {
  return CFilterMgr::InitializeW(folder, kImageFilterPattern, userValue);
}

qvx::Bool32 CImageFilterMgr::InitializeA(const char* folder, qvx::Word userValue) {
  const qvx::lib::WideText wideFolder(AnsiToWide(folder, kConversionCodePage));
  return InitializeW(wideFolder.get(), userValue);
}

// Makes and releases a filter object on each call, so a caller that asks often may want to keep
// the answer.
qvx::Bool32 CImageFilterMgr::FilterReadsAnimations(std::int32_t index) {
  return AskFilter(*this, index, [](CFilterImpl& filter) { return filter.CanReadAnimations(); });
}

qvx::Bool32 CImageFilterMgr::FilterReadsImages(std::int32_t index) {
  return AskFilter(*this, index, [](CFilterImpl& filter) { return filter.CanReadImages(); });
}
