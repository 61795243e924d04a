// The session's questions to its current filter, answered 0 (or -1 for the
// filter's index) while it has none.
#include "filters/filter_strings.h"
#include "qvx/filter_impl.h"
#include "qvx/filters.h"
#include "qvx/image_files.h"

namespace {

// Passes questions put to the session on to the filter it holds at that moment, so the answers
// here are not cached and can change when the filter does. Ask makes the null check in one place:
// it runs the given lambda on the filter, or returns `missing`, a value-initialized Result unless
// the caller gives another, so numbers come back as 0 and pointers as null. The void forwarders
// test the pointer themselves. The filter's index and names are looked up through the manager, so
// they need both pointers.
template <typename Result, typename Question>
Result Ask(CFilterImpl* filter, Question question, Result missing = Result{}) {
  return filter ? question(*filter) : missing;
}

}  // namespace

std::int32_t ImageFileSession::GetWidth() {
  // Result has to be named in the call, because a default argument takes no part in template
  // deduction.
  return Ask<std::int32_t>(filter, [](CFilterImpl& f) { return f.GetWidth(); });
}

std::int32_t ImageFileSession::GetHeight() {
  return Ask<std::int32_t>(filter, [](CFilterImpl& f) { return f.GetHeight(); });
}

std::int32_t ImageFileSession::GetDepth() {
  return Ask<std::int32_t>(filter, [](CFilterImpl& f) { return f.GetDepth(); });
}

LOGPALETTE* ImageFileSession::GetPalette() {
  return Ask<LOGPALETTE*>(filter, [](CFilterImpl& f) { return f.GetPalette(); });
}

std::int32_t ImageFileSession::GetBytesPerRow() {
  return Ask<std::int32_t>(filter, [](CFilterImpl& f) { return f.GetBytesPerRow(); });
}

std::int32_t ImageFileSession::GetImageBytes() {
  return Ask<std::int32_t>(filter, [](CFilterImpl& f) { return f.GetImageBytes(); });
}

std::int32_t ImageFileSession::GetFrameCount() {
  return Ask<std::int32_t>(filter, [](CFilterImpl& f) { return f.GetFrameCount(); });
}

std::int32_t ImageFileSession::GetCurrentFrame() {
  return Ask<std::int32_t>(filter, [](CFilterImpl& f) { return f.GetCurrentFrame(); });
}

qvx::Bool32 ImageFileSession::HasFrames() {
  return Ask<qvx::Bool32>(filter, [](CFilterImpl& f) { return f.HasFrames(); });
}

std::uint32_t ImageFileSession::GetFlags() {
  return Ask<std::uint32_t>(filter, [](CFilterImpl& f) { return f.GetFlags(); });
}

std::uint32_t ImageFileSession::GetOptions(qvx::Word value) {
  return Ask<std::uint32_t>(filter, [value](CFilterImpl& f) { return f.GetOptions(value); });
}

qvx::Word ImageFileSession::Reserved31() {
  return Ask<qvx::Word>(filter, [](CFilterImpl& f) { return f.Reserved31(); });
}

qvx::Word ImageFileSession::Reserved32() {
  return Ask<qvx::Word>(filter, [](CFilterImpl& f) { return f.Reserved32(); });
}

qvx::Word ImageFileSession::Reserved35() {
  return Ask<qvx::Word>(filter, [](CFilterImpl& f) { return f.Reserved35(); });
}

qvx::Word ImageFileSession::Reserved36() {
  return Ask<qvx::Word>(filter, [](CFilterImpl& f) { return f.Reserved36(); });
}

void ImageFileSession::GetRect(RECT* rect) {
  if (filter) filter->GetRect(rect);
}

// Without a filter the value is dropped; it is not kept for a filter chosen later.
void ImageFileSession::SetFilterOption(qvx::Word value) {
  if (filter) filter->SetOption(value);
}

void ImageFileSession::SetWriteValue(qvx::Word value) {
  // The filter also receives the session's output as it stands at the time of this call.
  if (filter) filter->SetWriteValue(output, value);
}

qvx::Bool32 ImageFileSession::CanWriteImages() {
  return Ask<qvx::Bool32>(filter, [](CFilterImpl& f) { return f.CanWriteImages(); });
}

qvx::Bool32 ImageFileSession::CanWriteAnimations() {
  return Ask<qvx::Bool32>(filter, [](CFilterImpl& f) { return f.CanWriteAnimations(); });
}

qvx::Bool32 ImageFileSession::HasAlpha() {
  return Ask<qvx::Bool32>(filter, [](CFilterImpl& f) { return f.HasAlpha(); });
}

qvx::Bool32 ImageFileSession::GetTransparentColor(COLORREF* colour) {
  // Without a filter `colour` is not written, so callers must look at the result before using it,
  // as TakeTransparentColor does.
  return Ask<qvx::Bool32>(filter, [colour](CFilterImpl& f) { return f.GetTransparentColor(colour); });
}

std::uint32_t ImageFileSession::GetWritableDepths() {
  return Ask<std::uint32_t>(filter, [](CFilterImpl& f) { return f.GetWritableDepths(); });
}

std::uint32_t ImageFileSession::GetFilterID() {
  return Ask<std::uint32_t>(filter, [](CFilterImpl& f) { return f.GetFilterID(); });
}

std::int32_t ImageFileSession::GetFilterIndex() {
  // The answer -1 keeps a session without a filter distinct from one whose filter has index 0.
  if (!filter || !manager) return -1;
  return manager->FindID(filter->GetFilterID());
}

const char* ImageFileSession::GetFilterNameA() {
  if (!filter || !manager) return qvx::lib::kNoTextA;
  // The filter knows its ID, while the manager names filters by index, hence the step through
  // FindID.
  return manager->GetNameA(manager->FindID(filter->GetFilterID()));
}

const wchar_t* ImageFileSession::GetFilterNameW() {
  if (!filter || !manager) return qvx::lib::kNoTextW;
  return manager->GetNameW(manager->FindID(filter->GetFilterID()));
}

// Stored in the session itself, so unlike SetFilterOption it also takes effect without a filter.
void ImageFileSession::SetOption(qvx::Word value) { option = value; }
