// Conversion between wide and 8-bit text with the library's code page.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <cwchar>
#include <cstring>

#include "qvx/memory.h"
#include "services/text_internal.h"

namespace {

// Converts text in two ways: into a caller's bounded buffer, cut to fit, or into a new zero-filled
// block that the caller releases with FreeConvertedString. The allocating functions pass their
// code page through ResolveCodePage, which can substitute the library-wide setting; the bounded
// ones use theirs as given. Both settings are atomics, so they can be read and changed from
// different threads.
std::atomic<bool> g_useWideApi{false};
// 0 is the system ANSI code page.
std::atomic<UINT> g_conversionCodePage{0};

}  // namespace

namespace qvx::lib {

bool UseWideApi() { return g_useWideApi; }
void SetUseWideApi(bool useWide) { g_useWideApi = useWide; }

UINT ResolveCodePage(int codePage) {
  return codePage == kConversionCodePage ? g_conversionCodePage.load() : static_cast<UINT>(codePage);
}

namespace {

// Converts the whole text first, then keeps what fits: the converters refuse
// a short buffer instead of cutting the text.
template <typename Out, typename Convert>
void CopyBounded(Out* out, int capacity, int needed, Convert convert) {
  // The buffer is emptied first, so a failed measurement leaves an empty string rather than old
  // contents.
  out[0] = 0;
  if (needed <= 0 || capacity <= 1) return;
  if (needed <= capacity) {
    convert(out, needed);
  } else {
    // For "hello", needed is 6 with the zero; a capacity of 4 takes "hel" from the full
    // conversion, and the last slot becomes the terminator.
    std::basic_string<Out> whole(static_cast<std::size_t>(needed), Out{});
    convert(whole.data(), needed);
    std::copy_n(whole.data(), capacity - 1, out);
  }
  out[capacity - 1] = 0;
}

}  // namespace

void CopyAnsiToWide(wchar_t* out, int capacity, const char* text, UINT codePage) {
  if (!out || capacity <= 0) return;
  if (!text) {
    out[0] = L'\0';
    return;
  }
  // This call only measures; the result counts the terminating zero because the source length is
  // -1.
  const int needed = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
  CopyBounded(out, capacity, needed,
              [&](wchar_t* to, int size) { MultiByteToWideChar(codePage, 0, text, -1, to, size); });
}

void CopyWideToAnsi(char* out, int capacity, const wchar_t* text, UINT codePage) {
  if (!out || capacity <= 0) return;
  if (!text) {
    out[0] = '\0';
    return;
  }
  const int needed = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
  CopyBounded(out, capacity, needed, [&](char* to, int size) {
    WideCharToMultiByte(codePage, 0, text, -1, to, size, nullptr, nullptr);
  });
}

}  // namespace qvx::lib

char* WideToAnsi(const wchar_t* text, int codePage) {
  if (!text) return nullptr;
  const std::size_t length = std::wcslen(text);
  // Three bytes per character covers every multi-byte code page; the zero
  // fill provides the terminator.
  void* block = nullptr;
  if (!AllocZeroedMemory(3 * length + 3, &block)) return nullptr;
  // The converters reject a length of 0, so empty text skips the call and still returns an
  // allocated empty string.
  if (length) {
    WideCharToMultiByte(qvx::lib::ResolveCodePage(codePage), 0, text, static_cast<int>(length),
                        static_cast<char*>(block), static_cast<int>(3 * length + 2), nullptr, nullptr);
  }
  return static_cast<char*>(block);
}

wchar_t* AnsiToWide(const char* text, int codePage) {
  if (!text) return nullptr;
  const std::size_t length = std::strlen(text);
  void* block = nullptr;
  // One wide character per input byte is room enough, and the extra zeroed one terminates the
  // text, since a conversion with an explicit length adds no zero.
  if (!AllocZeroedMemory((length + 1) * sizeof(wchar_t), &block)) return nullptr;
  if (length) {
    MultiByteToWideChar(qvx::lib::ResolveCodePage(codePage), 0, text, static_cast<int>(length),
                        static_cast<wchar_t*>(block), static_cast<int>(length));
  }
  return static_cast<wchar_t*>(block);
}

void FreeConvertedString(void* text) { FreeMemory(&text); }

UINT GetConversionCodePage() { return g_conversionCodePage; }

// Returns the previous code page in the same atomic step, so a caller can restore it later.
UINT SetConversionCodePage(UINT codePage) { return g_conversionCodePage.exchange(codePage); }

// The wide API counts as present when GetVersionExW itself succeeds; the version it reports is not
// looked at.
qvx::Bool32 DetectUnicodeApi() {
  OSVERSIONINFOW version{};
  // The call fails unless the structure size is filled in beforehand.
  version.dwOSVersionInfoSize = sizeof(version);
  // Five 4-byte fields and 128 two-byte characters make 276.
  static_assert(sizeof(OSVERSIONINFOW) == 276);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const bool wide = GetVersionExW(&version) != 0;
#pragma GCC diagnostic pop
  g_useWideApi = wide;
  return wide ? 1 : 0;
}
