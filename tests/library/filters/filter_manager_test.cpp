// The filter manager over real plug-in DLLs: what it loads and skips, the
// priority order, the strings it converts and keeps, the stream position
// around "CanReadFile", and the filter objects it makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "library/filters/filter_fixture.h"
#include "qvx/filter_impl.h"
#include "qvx/filters.h"
#include "qvx/streams.h"

namespace qvx::test {
namespace {

// Lists the IDs in the manager's own order, so that comparing the result checks the priority order
// along with what was loaded.
std::vector<std::uint32_t> Ids(CFilterMgr& manager) {
  std::vector<std::uint32_t> ids;
  for (std::int32_t i = 0; i < manager.GetCount(); ++i) ids.push_back(manager.GetID(i));
  return ids;
}

std::uint32_t IdOfFile(const std::wstring& name) {
  if (name == L"qvt.ift") return kQvtId;
  if (name == L"bmp.ift") return kBmpId;
  if (name == L"name_only.ift") return kNameOnlyId;
  return kBrokenId;
}

// Reads an array of string pointers that ends with a null pointer. The array itself must not be
// null; one without strings still has its ending entry. The strings are copied, so the result does
// not depend on the manager's storage.
template <typename Char>
std::vector<std::basic_string<Char>> Strings(const Char* const* strings) {
  std::vector<std::basic_string<Char>> out;
  for (; *strings; ++strings) out.emplace_back(*strings);
  return out;
}

// Plug-ins copied into a folder, and a plain manager over it.
struct Loaded {
  // The manager is initialised in the body because the plug-ins must already be in the folder when
  // it is searched.
  explicit Loaded(std::initializer_list<const wchar_t*> filters) : folder(filters) {
    manager.InitializeW(folder.path().c_str(), L"*.ift", 0);
  }
  FilterFolder folder;
  CFilterMgr manager;  // unloads its filters before the folder goes
};

// The object's code lives in the plug-in's DLL, so it must be released while the manager still has
// that DLL loaded.
void ReleaseFilter(void* object) {
  ASSERT_NE(object, nullptr);
  static_cast<CFilterImpl*>(object)->Release();
}

TEST(FilterManager, AFolderWithoutFiltersGivesAnEmptyManager) {
  FilterFolder empty({});
  empty.Write(L"notes.txt", {1, 2, 3});
  const std::wstring missing = empty.File(L"absent");
  // In turn: a folder with an unrelated file, one that does not exist, an empty name and a null
  // pointer. All are answered with 1, so that result does not mean that a filter was found; the
  // count tells.
  for (const wchar_t* folder : {empty.path().c_str(), missing.c_str(), L"", static_cast<const wchar_t*>(nullptr)}) {
    CFilterMgr manager;
    EXPECT_EQ(manager.InitializeW(folder, L"*.ift", 0), 1);
    ASSERT_NE(manager.list, nullptr) << "the list exists even without filters";
    EXPECT_EQ(manager.GetCount(), 0);
    CInputMemFile stream;
    stream.Attach("QVTI", 4);
    EXPECT_EQ(manager.CreateForStream(&stream), nullptr);
  }
}

TEST(FilterManager, ListsByPriorityWithTheLaterFoundFirstAmongEquals) {
  // Priorities: bmp 100, qvt and name_only 8192.
  FilterFolder folder({L"qvt", L"bmp", L"name_only"});
  // Directory order is read back and not assumed. If it is bmp, name_only, qvt, then bmp comes
  // first with the lower number 100, and the two equals follow in reverse: qvt, name_only.
  std::vector<std::wstring> found = folder.Listing(L"*.ift");
  ASSERT_EQ(found.size(), 3u);
  std::vector<std::uint32_t> expected{kBmpId};
  for (auto name = found.rbegin(); name != found.rend(); ++name) {
    if (*name != L"bmp.ift") expected.push_back(IdOfFile(*name));
  }
  CFilterMgr manager;
  manager.InitializeW(folder.path().c_str(), L"*.ift", 0);
  EXPECT_EQ(Ids(manager), expected);
  EXPECT_EQ(manager.FindID(kBmpId), 0);
  EXPECT_EQ(manager.FindID(0x12345678), -1);
}

TEST(FilterManager, SkipsFilesThatAreNoFilters) {
  // Three ways to be passed over: no_create loads but lacks the entry point, junk.ift has the
  // right extension but cannot be loaded, and other.dll does not match the pattern.
  FilterFolder folder({L"qvt", L"no_create"});
  folder.Write(L"junk.ift", {'M', 'Z', 0, 0, 1, 2, 3});
  folder.Write(L"other.dll", {});
  CFilterMgr manager;
  manager.InitializeW(folder.path().c_str(), L"*.ift", 0);
  EXPECT_EQ(Ids(manager), std::vector<std::uint32_t>{kQvtId});
  // GetModuleHandleW neither loads a DLL nor adds a reference, so asking does not disturb the
  // result.
  EXPECT_EQ(GetModuleHandleW(folder.File(L"no_create.ift").c_str()), nullptr) << "a DLL without CreateFilter is unloaded";
}

TEST(FilterManager, MakesStringsOfTheOtherWidthOnceAndKeepsThem) {
  Loaded loaded({L"qvt", L"bmp", L"name_only"});
  CFilterMgr& manager = loaded.manager;
  const std::int32_t qvt = manager.FindID(kQvtId);
  const std::int32_t bmp = manager.FindID(kBmpId);
  const std::int32_t nameOnly = manager.FindID(kNameOnlyId);

  const wchar_t* wideName = manager.GetNameW(nameOnly);
  EXPECT_STREQ(wideName, L"Name only");
  // Pointers are compared here, not text: asking again must return the same string, so a pointer a
  // caller already holds stays good.
  EXPECT_EQ(manager.GetNameW(nameOnly), wideName) << "the made name is kept";
  const char* ansiName = manager.GetNameA(qvt);
  EXPECT_STREQ(ansiName, "QVT test");
  EXPECT_EQ(manager.GetNameA(qvt), ansiName);

  EXPECT_EQ(Strings(manager.GetExtensionsW(bmp)), (std::vector<std::wstring>{L"bmp", L"dib"}));
  EXPECT_EQ(Strings(manager.GetExtensionsA(qvt)), (std::vector<std::string>{"qvt", "qvti"}));
  EXPECT_EQ(manager.GetExtensionsA(qvt), manager.GetExtensionsA(qvt));
  EXPECT_EQ(Strings(manager.GetDependenciesA(qvt)), std::vector<std::string>{"qvtcodec.dll"});
  EXPECT_EQ(Strings(manager.GetDependenciesW(bmp)), std::vector<std::wstring>{});
  // A filter that names no extensions gives an empty array and not a null pointer, so callers can
  // walk it without a test.
  EXPECT_EQ(Strings(manager.GetExtensionsA(nameOnly)), std::vector<std::string>{});

  const std::wstring path = loaded.folder.File(L"qvt.ift");
  EXPECT_EQ(manager.GetPathW(qvt), path);
  EXPECT_EQ(manager.GetPathA(qvt), std::string(path.begin(), path.end()));
}

TEST(FilterManager, AFolderEndingInABackslashGetsNoSecondOne) {
  FilterFolder folder({L"qvt"});
  CFilterMgr manager;
  manager.InitializeW((folder.path() + L"\\").c_str(), L"*.ift", 0);
  ASSERT_EQ(manager.GetCount(), 1);
  // Windows would open a path with a doubled backslash as well, so loading alone would not show
  // the difference; the stored path does.
  EXPECT_EQ(manager.GetPathW(0), folder.File(L"qvt.ift"));
}

TEST(FilterManager, AnIndexOutsideTheListAnswersAsNoFilter) {
  Loaded loaded({L"qvt"});
  CFilterMgr& manager = loaded.manager;
  CInputMemFile stream;
  stream.Attach("QVTI", 4);
  // One below the list, the index equal to the count, and one far beyond. Texts and arrays come
  // back empty instead of null, just the created object is null, and Remove leaves the one filter
  // in place.
  for (const std::int32_t index : {-1, 1, 1000}) {
    EXPECT_STREQ(manager.GetNameA(index), "");
    EXPECT_STREQ(manager.GetNameW(index), L"");
    EXPECT_STREQ(manager.GetPathA(index), "");
    EXPECT_STREQ(manager.GetPathW(index), L"");
    EXPECT_EQ(manager.GetID(index), 0u);
    EXPECT_EQ(manager.GetExtensionsW(index)[0], nullptr);
    EXPECT_EQ(manager.GetDependenciesA(index)[0], nullptr);
    EXPECT_EQ(manager.CanRead(index, &stream), 0);
    EXPECT_EQ(manager.CreateAt(index), nullptr);
    manager.Remove(index);
  }
  EXPECT_EQ(manager.GetCount(), 1);
}

TEST(FilterManager, AskingAFilterLeavesTheStreamWhereItWas) {
  Loaded loaded({L"qvt", L"bmp"});
  CFilterMgr& manager = loaded.manager;
  const char data[] = "xxQVTIrest";
  CInputMemFile stream;
  stream.Attach(data, sizeof data);
  // The start is moved off 0 so that going back to the caller's position can be told from
  // rewinding to the beginning.
  stream.Seek(2, kSeekFromStart);
  EXPECT_EQ(manager.CanRead(manager.FindID(kQvtId), &stream), 1);
  EXPECT_EQ(stream.GetPosition(), 2u);
  EXPECT_EQ(manager.CanRead(manager.FindID(kBmpId), &stream), 0);
  EXPECT_EQ(stream.GetPosition(), 2u);

  // The bmp filter is asked first and reads ahead; qvt still sees the magic.
  void* object = manager.CreateForStream(&stream);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(static_cast<CFilterImpl*>(object)->GetFilterID(), kQvtId);
  // The stream is left at the start of the image, so the filter just made can read from where the
  // caller stood.
  EXPECT_EQ(stream.GetPosition(), 2u);
  ReleaseFilter(object);
}

// Without that function a filter can never claim a stream, so CanRead gives 0 and the search by
// stream passes it over. It can still be made by ID or by index.
TEST(FilterManager, AFilterWithoutCanReadFileIsOnlyMadeOnRequest) {
  Loaded loaded({L"name_only"});
  CFilterMgr& manager = loaded.manager;
  CInputMemFile stream;
  stream.Attach("QVTN", 4);
  EXPECT_EQ(manager.CanRead(0, &stream), 0);
  EXPECT_EQ(manager.CreateForStream(&stream), nullptr);
  ReleaseFilter(manager.CreateByID(kNameOnlyId));
  ReleaseFilter(manager.CreateAt(0));
  EXPECT_EQ(manager.CreateByID(kQvtId), nullptr);
}

TEST(FilterManager, RemoveFreeAndANewInitializationUnloadTheirFilters) {
  FilterFolder folder({L"qvt", L"bmp"});
  const std::wstring qvt = folder.File(L"qvt.ift");
  const std::wstring bmp = folder.File(L"bmp.ift");
  CFilterMgr* manager = NewFilterMgr();
  ASSERT_NE(manager, nullptr);
  manager->InitializeW(folder.path().c_str(), L"*.ift", 0);
  // The same folder again. The count must stay at 2 and not grow to 4, and the first set of DLL
  // references must be dropped: a leftover one would keep bmp loaded after Remove below.
  manager->InitializeW(folder.path().c_str(), L"*.ift", 0);
  EXPECT_EQ(manager->GetCount(), 2) << "initialising again replaces the filters";
  manager->Remove(manager->FindID(kBmpId));
  EXPECT_EQ(Ids(*manager), std::vector<std::uint32_t>{kQvtId});
  EXPECT_EQ(GetModuleHandleW(bmp.c_str()), nullptr);
  EXPECT_NE(GetModuleHandleW(qvt.c_str()), nullptr);
  // Free unloads what is left and clears the list but keeps the manager object, which can still be
  // asked for its count. Delete ends the object itself and has to be the last call.
  manager->Free();
  EXPECT_EQ(manager->list, nullptr);
  EXPECT_EQ(manager->GetCount(), 0);
  EXPECT_EQ(GetModuleHandleW(qvt.c_str()), nullptr);
  manager->Delete();
}

TEST(ImageFilterManager, TakesTheImageFiltersOfAFolderAndAsksThemWhatTheyRead) {
  FilterFolder folder({L"qvt", L"bmp"});
  folder.Write(L"sound.sft", {});
  CImageFilterMgr* manager = NewImageFilterMgr();
  ASSERT_NE(manager, nullptr);
  const std::string ansiFolder(folder.path().begin(), folder.path().end());
  // No pattern is passed here, unlike with the plain manager: the image manager chooses its files
  // itself and leaves sound.sft out.
  manager->InitializeA(ansiFolder.c_str(), 0);
  ASSERT_EQ(manager->GetCount(), 2);
  const std::int32_t qvt = manager->FindID(kQvtId);
  const std::int32_t bmp = manager->FindID(kBmpId);
  EXPECT_EQ(manager->FilterReadsAnimations(qvt), 1);
  EXPECT_EQ(manager->FilterReadsAnimations(bmp), 0);
  EXPECT_EQ(manager->FilterReadsImages(bmp), 1);
  // Two filters have indexes 0 and 1, so 2 is just past the end and is answered with 0.
  EXPECT_EQ(manager->FilterReadsImages(2), 0);
  manager->Delete();
}

}  // namespace
}  // namespace qvx::test
