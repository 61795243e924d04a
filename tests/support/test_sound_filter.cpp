// A sound filter plug-in as an outside party would build one: a DLL with
// the named stdcall exports whose decoding objects derive from the
// library's CSoundFilter, reaching its constructor and destructor through
// the library's ordinals (test_sound_decoder.h).
//
// Built in several variants, one DLL each:
//   TEST_SOUND_FILTER_PCM    "QVSP" sounds, wide name, default priority
//   TEST_SOUND_FILTER_PEEK   "QVSK" sounds, 8-bit name, priority 100; its
//                            "CanReadFile" reads 16 bytes ahead
//   TEST_SOUND_FILTER_BLIND  priority 50 and no "CanReadFile": it would
//                            open any sound, so it must never be asked
#include <windows.h>

#include "imported_base_table.h"
#include "test_sound_decoder.h"

#define TEST_FILTER_EXPORT extern "C" __declspec(dllexport)

#if defined(TEST_SOUND_FILTER_PCM)
#define TEST_SOUND_MAGIC "QVSP"
#define TEST_SOUND_ID 0x50535651u
#elif defined(TEST_SOUND_FILTER_PEEK)
#define TEST_SOUND_MAGIC "QVSK"
#define TEST_SOUND_ID 0x4B535651u
#elif defined(TEST_SOUND_FILTER_BLIND)
#define TEST_SOUND_MAGIC nullptr
#define TEST_SOUND_ID 0x444E4C42u
#else
#error a TEST_SOUND_FILTER_ variant must be defined
#endif

extern "C" __declspec(dllimport) const void* const CSoundFilter_vtable[];

namespace {

constexpr std::size_t kBaseTableSlots = 9;

}  // namespace

// The head of the base's table (see imported_base_table.h).
const void* g_baseTableHead[qvx::test::kTableHeadWords + kBaseTableSlots] QVX_SYMBOL("_ZTV12CSoundFilter");

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) qvx::test::CopyImportedTable(g_baseTableHead, CSoundFilter_vtable);
  return TRUE;
}

TEST_FILTER_EXPORT void* WINAPI CreateFilter(qvx::Word) {
  return new (std::nothrow) qvx::test::TestSoundDecoder(TEST_SOUND_MAGIC, TEST_SOUND_ID);
}
TEST_FILTER_EXPORT std::uint32_t WINAPI GetFilterID() { return TEST_SOUND_ID; }

#if defined(TEST_SOUND_FILTER_PCM)
TEST_FILTER_EXPORT const wchar_t* WINAPI GetFilterNameW() { return L"QVSP test"; }
TEST_FILTER_EXPORT qvx::Bool32 WINAPI CanReadFile(CInputFile* stream) {
  return qvx::test::StartsWithSoundMagic(stream, TEST_SOUND_MAGIC);
}
#elif defined(TEST_SOUND_FILTER_PEEK)
TEST_FILTER_EXPORT const char* WINAPI GetFilterName() { return "QVSK test"; }
TEST_FILTER_EXPORT std::int32_t WINAPI GetPriority() { return 100; }
TEST_FILTER_EXPORT qvx::Bool32 WINAPI CanReadFile(CInputFile* stream) {
  char ahead[16];
  return stream->Read(ahead, sizeof ahead) == 0 && std::memcmp(ahead, TEST_SOUND_MAGIC, 4) == 0;
}
#else
TEST_FILTER_EXPORT const wchar_t* WINAPI GetFilterNameW() { return L"Blind"; }
TEST_FILTER_EXPORT std::int32_t WINAPI GetPriority() { return 50; }
#endif
