// Text files of 50 MB loaded and saved in each of the seven encodings, as
// extensions load and save them, against copying the same bytes in memory
// (memcpy, measured in the same run).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "qvx/memory.h"
#include "runner/persistence/text_files.h"

namespace {

using namespace qvx::player;

constexpr std::size_t kCharacters = 25u << 20;  // 50 MB as UTF-16
constexpr int kRepetitions = 5;

// Words with an accented letter now and then: every encoding holds them.
std::wstring Text() {
  static const wchar_t* const kWords[] = {L"frame ", L"objet ", L"caf\u00E9 ", L"sprite\r\n", L"\u00E9t\u00E9 "};
  std::wstring text;
  text.reserve(kCharacters + 16);
  std::uint32_t x = 7;
  while (text.size() < kCharacters) {
    x = x * 1103515245u + 12345u;
    text += kWords[(x >> 16) % 5];
  }
  text.resize(kCharacters);
  return text;
}

double MemcpySeconds(std::size_t bytes) {
  std::vector<std::uint8_t> source(bytes, 1), target(bytes);
  return bench::FastestSeconds(
      [&] {
        std::memcpy(target.data(), source.data(), bytes);
        bench::Keep(target[bytes / 2]);
      },
      kRepetitions);
}

// The same copy into memory just taken from the heap: what touching new
// pages costs on this machine, which loading and saving pay for their blocks.
double FreshMemcpySeconds(std::size_t bytes) {
  std::vector<std::uint8_t> source(bytes, 1);
  return bench::FastestSeconds(
      [&] {
        void* target = nullptr;
        AllocMemory(bytes, &target);
        std::memcpy(target, source.data(), bytes);
        bench::Keep(static_cast<std::uint8_t*>(target)[bytes / 2]);
        FreeMemory(&target);
      },
      kRepetitions);
}

std::wstring TempFileName() {
  wchar_t folder[MAX_PATH], name[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, L"qvt", 0, name);
  return name;
}

}  // namespace

int wmain() {
  const std::wstring text = Text();
  const std::wstring file = TempFileName();
  static const char* const kNames[] = {"ANSI",     "UTF-8 with mark",    "UTF-8",   "UTF-16LE with mark",
                                       "UTF-16LE", "UTF-16BE with mark", "UTF-16BE"};
  std::printf("text files of %zu characters: MB of the file per second, and the fraction of memcpy's rate\n",
              text.size());
  const std::size_t referenceBytes = text.size() * sizeof(wchar_t);
  std::printf("memcpy of %.1f MB: %.1f MB/s; into memory just allocated: %.1f MB/s\n", referenceBytes / 1e6,
              referenceBytes / MemcpySeconds(referenceBytes) / 1e6,
              referenceBytes / FreshMemcpySeconds(referenceBytes) / 1e6);
  for (std::int32_t encoding = 0; encoding <= 6; ++encoding) {
    bool ok = true;
    const double save = bench::FastestSeconds(
        [&] { ok = ok && SaveTextFile(file.c_str(), text.c_str(), encoding) == 1; }, kRepetitions);
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &attributes);
    const std::size_t bytes = attributes.nFileSizeLow;
    const double load = bench::FastestSeconds(
        [&] {
          wchar_t* loaded = LoadTextFile(file.c_str(), encoding, false);
          ok = ok && loaded && std::wcslen(loaded) == text.size();
          qvx::FreeBlock(loaded);
        },
        kRepetitions);
    const double reference = MemcpySeconds(bytes);
    std::printf("%-20s %5.1f MB  load %7.1f MB/s (%5.3f)   save %7.1f MB/s (%5.3f)%s\n", kNames[encoding], bytes / 1e6,
                bytes / load / 1e6, reference / load, bytes / save / 1e6, reference / save, ok ? "" : "   FAILED");
  }
  DeleteFileW(file.c_str());
  return 0;
}
