// CFilterMgr: loading the filter DLLs of a folder, the sorted descriptor
// list, and the queries and object creation over it.
#include "qvx/filters.h"

#include <cwchar>
#include <new>

#include "filters/filter_descriptor.h"
#include "filters/filter_strings.h"
#include "qvx/memory.h"
#include "qvx/streams.h"
#include "qvx/text.h"
#include "services/text_internal.h"

QVX_EXPORT_VTABLE(CFilterMgr_vtable, 10CFilterMgr);

namespace qvx::lib {

// Also null when the manager has no list yet, so loops can use the result as their condition and
// end at the last filter.
FilterDescriptor* FilterAt(const CFilterMgr& manager, std::int32_t index) {
  if (!manager.list || index < 0 || index >= manager.list->count) return nullptr;
  return static_cast<FilterDescriptor*>(manager.list->items[index]);
}

// The copy is shallow. On success the strings and the module belong to the list's copy; on false
// they are still the caller's to release.
bool InsertFilter(CFilterMgr& manager, std::int32_t index, const FilterDescriptor& descriptor) {
  BlockArray& list = *manager.list;
  if (index < 0 || index > list.count) return false;
  FilterDescriptor* copy = nullptr;
  if (!AllocateBlock(1, copy)) return false;
  // Both allocations come before any item moves, which is what keeps the list unchanged on
  // failure.
  if (!GrowBlockArray(&list.items, &list.count, &list.capacity, list.count + 1)) {
    FreeBlock(copy);
    return false;
  }
  *copy = descriptor;
  // Moves from the end down so that nothing is overwritten: inserting at 1 in a list of three
  // copies item 2 to 3, then 1 to 2, and leaves slot 1 for the new one.
  for (std::int32_t i = list.count; i > index; --i) list.items[i] = list.items[i - 1];
  list.items[index] = copy;
  ++list.count;
  return true;
}

// A filter without the export, or a null stream, counts as "cannot read". The position is restored
// because the next filter asked, or the one created, must see the same bytes.
Bool32 AskCanRead(const FilterDescriptor& descriptor, CInputFile* stream) {
  if (!descriptor.canRead || !stream) return 0;
  const std::uint32_t position = stream->GetPosition();
  const Bool32 answer = descriptor.canRead(stream);
  if (stream->GetPosition() != position) stream->Seek(static_cast<std::int32_t>(position), kSeekFromStart);
  return answer;
}

}  // namespace qvx::lib

namespace lib = qvx::lib;

namespace {

// folder + "\" (unless it ends with one) + name, on the library heap.
wchar_t* JoinPath(const wchar_t* folder, const wchar_t* name) {
  // An empty folder also gets the separator, so the result is then "\" and the name.
  const std::size_t folderLength = std::wcslen(folder);
  const bool separator = folderLength == 0 || folder[folderLength - 1] != L'\\';
  const std::size_t length = folderLength + (separator ? 1 : 0) + std::wcslen(name);
  wchar_t* path = nullptr;
  if (!qvx::AllocateBlock(length + 1, path)) return nullptr;
  std::wmemcpy(path, folder, folderLength);
  if (separator) path[folderLength] = L'\\';
  // The name starts at the total length less its own, which is right with or without the
  // separator, and the copy brings the terminator.
  std::wcscpy(path + length - std::wcslen(name), name);
  return path;
}

// Null when the module does not export the name, which the callers use to tell optional entries
// from required ones.
template <typename Entry>
Entry Lookup(HMODULE module, const char* name) {
  // Through the generic function type, which any function type converts to.
  return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Loads without the system's error boxes: a broken DLL is skipped silently.
HMODULE LoadQuietly(const wchar_t* path) {
  DWORD previous = 0;
  const bool changed = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous) != 0;
  HMODULE module = LoadLibraryU(path);
  // `previous` is only meaningful when the mode was really changed, so it is put back only then.
  if (changed) SetThreadErrorMode(previous, nullptr);
  return module;
}

// Fills the descriptor from the DLL's exports; false when a required one is missing.
bool ReadExports(HMODULE module, qvx::Word userValue, FilterDescriptor& filter) {
  filter.create = Lookup<FilterCreateEntry>(module, "CreateFilter");
  filter.canRead = Lookup<FilterCanReadEntry>(module, "CanReadFile");
  const auto id = Lookup<FilterIdEntry>(module, "GetFilterID");
  const auto nameA = Lookup<FilterNameEntryA>(module, "GetFilterName");
  const auto nameW = Lookup<FilterNameEntryW>(module, "GetFilterNameW");
  // Checked before any export is called. A creator, an identifier and a name in either width are
  // required; CanReadFile, the priority, the extensions and the dependencies are optional.
  if (!filter.create || !id || (!nameA && !nameW)) return false;

  const auto priority = Lookup<FilterPriorityEntry>(module, "GetPriority");
  filter.priority = priority ? priority() : qvx::kDefaultFilterPriority;
  filter.filterId = id();
  // The wide export wins when both exist, and just one width is stored. The same holds for the
  // extensions and dependencies below.
  if (nameW) {
    filter.nameW = nameW();
  } else {
    filter.nameA = nameA();
  }
  if (const auto exts = Lookup<FilterStringsEntryW>(module, "GetFilterExtsW")) {
    filter.extensionsW = exts();
  } else if (const auto extsA = Lookup<FilterStringsEntryA>(module, "GetFilterExts")) {
    filter.extensionsA = extsA();
  }
  if (const auto dependencies = Lookup<FilterStringsEntryW>(module, "GetDependenciesW")) {
    filter.dependenciesW = dependencies();
  } else if (const auto dependenciesA = Lookup<FilterStringsEntryA>(module, "GetDependencies")) {
    filter.dependenciesA = dependenciesA();
  }
  filter.module = module;
  filter.userValue = userValue;
  return true;
}

// Before the first filter of equal or greater priority: a filter found
// later goes before earlier ones of the same priority.
std::int32_t InsertionIndex(const CFilterMgr& manager, std::int32_t priority) {
  // The list stays in ascending order of priority: with 10, 20, 20, 30 a new 20 goes to index 1,
  // ahead of both others.
  std::int32_t index = 0;
  while (const FilterDescriptor* filter = lib::FilterAt(manager, index)) {
    if (filter->priority >= priority) break;
    ++index;
  }
  return index;
}

void LoadFilter(CFilterMgr& manager, const wchar_t* folder, const wchar_t* fileName, qvx::Word userValue) {
  // Zeroed, so that whatever the DLL does not export stays null.
  FilterDescriptor filter{};
  filter.pathW = JoinPath(folder, fileName);
  if (!filter.pathW) return;
  HMODULE module = LoadQuietly(filter.pathW);
  // The order matters: the priority used for the insertion index is known only after the exports
  // are read. Once inserted, the list's copy owns the module and the path, so nothing is released
  // here.
  if (module && ReadExports(module, userValue, filter) &&
      lib::InsertFilter(manager, InsertionIndex(manager, filter.priority), filter)) {
    return;
  }
  // The strings read so far are the DLL's own, so the module and the joined path are all there is
  // to give back.
  if (module) FreeLibrary(module);
  qvx::FreeBlock(filter.pathW);
}

// The strings the DLL returned are gone once it is unloaded, so from here on only those marked in
// `made` and the owned path may be touched. Objects made by the filter may run the DLL's code and
// should be gone before this.
void UnloadFilter(FilterDescriptor* filter) {
  if (filter->module) FreeLibrary(filter->module);
  lib::FreeFilterStrings(*filter);
  qvx::FreeBlock(filter);
}

}  // namespace

CFilterMgr::CFilterMgr() : list(nullptr) {}

// The qualified name calls this class's own Free, without virtual dispatch.
CFilterMgr::~CFilterMgr() { CFilterMgr::Free(); }

void* CFilterMgr::DeletingDestructor(std::uint32_t flags) {
  this->~CFilterMgr();
  if (flags & 1) {
    void* self = this;
    FreeMemory(&self);
  }
  return this;
}

// Builds the manager in memory the caller provides. CFilterMgr_Destruct is its counterpart and
// leaves that memory alone.
CFilterMgr* CFilterMgr_Construct(CFilterMgr* self) { return new (self) CFilterMgr; }

void CFilterMgr_Destruct(CFilterMgr* self) { self->~CFilterMgr(); }

// The memory comes from AllocMemory, so it has to go back through FreeMemory, as
// DeletingDestructor does when bit 0 is set.
CFilterMgr* NewFilterMgr() {
  void* memory = nullptr;
  if (!AllocMemory(sizeof(CFilterMgr), &memory)) return nullptr;
  return new (memory) CFilterMgr;
}

// Starts over: filters loaded before are unloaded first. Returns 0 only when the list itself
// cannot be allocated. A missing folder, no matching file or a DLL that fails to load still gives
// 1, so GetCount tells whether something was loaded.
qvx::Bool32 CFilterMgr::InitializeW(const wchar_t* folder, const wchar_t* pattern, qvx::Word userValue) {
  if (list) Free();
  if (!qvx::AllocateBlock(1, list)) return 0;
  if (!folder || !*folder) return 1;

  wchar_t* search = JoinPath(folder, pattern ? pattern : L"");
  if (!search) return 1;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileU(search, &found);
  qvx::FreeBlock(search);
  if (find == INVALID_HANDLE_VALUE) return 1;
  do {
    // The search reports bare file names, so the folder is passed along to rebuild the full path.
    LoadFilter(*this, folder, found.cFileName, userValue);
  } while (FindNextFileU(find, &found));
  FindClose(find);
  return 1;
}

qvx::Bool32 CFilterMgr::InitializeA(const char* folder, const char* pattern, qvx::Word userValue) {
  // The converted texts are held by these objects until InitializeW has returned.
  const lib::WideText wideFolder(AnsiToWide(folder, kConversionCodePage));
  const lib::WideText widePattern(AnsiToWide(pattern, kConversionCodePage));
  return InitializeW(wideFolder.get(), widePattern.get(), userValue);
}

// Each filter is unloaded before the array that points to it is freed, and the array before the
// list that holds it. Name, path and extension pointers handed out earlier must not be used
// afterwards.
void CFilterMgr::Free() {
  if (!list) return;
  for (std::int32_t i = 0; i < list->count; ++i) UnloadFilter(static_cast<FilterDescriptor*>(list->items[i]));
  qvx::FreeBlock(list->items);
  qvx::FreeBlock(list);
}

std::int32_t CFilterMgr::GetCount() { return list ? list->count : 0; }

const char* CFilterMgr::GetNameA(std::int32_t index) {
  FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter ? lib::FilterNameA(*filter) : lib::kNoTextA;
}

// Takes the descriptor as changeable, unlike GetPathW: only the wide path is stored on loading, so
// the narrow one has to be made from it.
const char* CFilterMgr::GetPathA(std::int32_t index) {
  FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter ? lib::FilterPathA(*filter) : lib::kNoTextA;
}

std::uint32_t CFilterMgr::GetID(std::int32_t index) {
  const FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter ? filter->filterId : 0;
}

// Gives the first match in priority order, or -1. The index holds only until a filter is inserted
// or removed.
std::int32_t CFilterMgr::FindID(std::uint32_t id) {
  for (std::int32_t index = 0; const FilterDescriptor* filter = lib::FilterAt(*this, index); ++index) {
    if (filter->filterId == id) return index;
  }
  return -1;
}

const char* const* CFilterMgr::GetExtensionsA(std::int32_t index) {
  FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter ? lib::FilterExtensionsA(*filter) : lib::kNoStringsA;
}

const char* const* CFilterMgr::GetDependenciesA(std::int32_t index) {
  FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter ? lib::FilterDependenciesA(*filter) : lib::kNoStringsA;
}

qvx::Bool32 CFilterMgr::CanRead(std::int32_t index, CInputFile* stream) {
  const FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter ? lib::AskCanRead(*filter, stream) : 0;
}

// Asks the filters in list order, lowest priority value first. One that accepts the stream but
// fails to create its object is passed over and the search goes on.
void* CFilterMgr::CreateForStream(CInputFile* stream) {
  for (std::int32_t index = 0; const FilterDescriptor* filter = lib::FilterAt(*this, index); ++index) {
    if (!lib::AskCanRead(*filter, stream)) continue;
    if (void* object = filter->create(filter->userValue)) return object;
  }
  return nullptr;
}

// When several filters share an identifier, a later one is tried if an earlier one returns no
// object.
void* CFilterMgr::CreateByID(std::uint32_t id) {
  for (std::int32_t index = 0; const FilterDescriptor* filter = lib::FilterAt(*this, index); ++index) {
    if (filter->filterId != id) continue;
    if (void* object = filter->create(filter->userValue)) return object;
  }
  return nullptr;
}

// Tries this one filter only; a null result means either a bad index or a failed creation.
void* CFilterMgr::CreateAt(std::int32_t index) {
  const FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter ? filter->create(filter->userValue) : nullptr;
}

void CFilterMgr::Remove(std::int32_t index) {
  FilterDescriptor* filter = lib::FilterAt(*this, index);
  if (!filter) return;
  // Unloading frees the descriptor, so its slot dangles until the next call takes it out of the
  // array. Nothing may look at the list between the two.
  UnloadFilter(filter);
  RemoveBlockArrayItem(&list->items, &list->count, &list->capacity, index);
}

const wchar_t* CFilterMgr::GetNameW(std::int32_t index) {
  FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter ? lib::FilterNameW(*filter) : lib::kNoTextW;
}

// The wide path is stored on loading, so it is returned directly. It belongs to the descriptor and
// lasts until the filter is removed or the manager freed.
const wchar_t* CFilterMgr::GetPathW(std::int32_t index) {
  const FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter && filter->pathW ? filter->pathW : lib::kNoTextW;
}

const wchar_t* const* CFilterMgr::GetExtensionsW(std::int32_t index) {
  FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter ? lib::FilterExtensionsW(*filter) : lib::kNoStringsW;
}

const wchar_t* const* CFilterMgr::GetDependenciesW(std::int32_t index) {
  FilterDescriptor* filter = lib::FilterAt(*this, index);
  return filter ? lib::FilterDependenciesW(*filter) : lib::kNoStringsW;
}
