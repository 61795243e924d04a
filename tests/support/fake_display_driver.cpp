// A display driver as an outside party would build one: a DLL with the
// three named stdcall entry points whose surface class derives from the
// library's surface base, reaching its constructor, destructor and the
// base operations it does not replace through the library's ordinals.
//
// Built as a working "qvx2d3d9.dll" (kinds 9..12), as a "qvx2d3d8.dll"
// whose SEInitialize refuses, and as a working "qvx2d3d8.dll" (kinds
// 13..16) of another depth, for a folder without the Direct3D 9 one. The
// test steers and watches it through process environment variables, which
// outlive the module:
//   QVX_FAKE_DRIVER_NO_SCREEN   when set to 1, no screen prototype is given
//   QVX_FAKE_DRIVER_<name>_INITIALIZED   SEInitialize calls so far
//   QVX_FAKE_DRIVER_<name>_ASKED         SEGetSIPrototype calls so far
// and through the export FakeDriverLiveSurfaces (surfaces not yet released).
// Built with FAKE_DRIVER_LOGS, its surfaces also log the rendering brackets,
// the blits and stretches drawn onto them and their rectangle fills, one
// line each, which FakeDriverTakeLog hands out (and forgets).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "qvx/surface_implementation.h"
#include "imported_base_table.h"

#ifndef FAKE_DRIVER_NAME
#error FAKE_DRIVER_NAME must name the driver (D3D9 or D3D8)
#endif
#ifndef FAKE_DRIVER_FIRST_KIND
#error FAKE_DRIVER_FIRST_KIND must be the kind of the driver screen surfaces
#endif
#ifndef FAKE_DRIVER_DEPTH
#define FAKE_DRIVER_DEPTH 32
#endif

// The library's surface base table (slot 0 on), imported by ordinal.
extern "C" __declspec(dllimport) const void* const cSurfaceImplementation_vtable[];

// The head of the base's table (see imported_base_table.h).
constexpr std::size_t kBaseTableSlots = 101;
const void* g_baseTableHead[qvx::test::kTableHeadWords + kBaseTableSlots] QVX_SYMBOL("_ZTV22cSurfaceImplementation");

void CopyBaseTable() { qvx::test::CopyImportedTable(g_baseTableHead, cSurfaceImplementation_vtable); }

#define FAKE_WIDE_(text) L## #text
#define FAKE_WIDE(text) FAKE_WIDE_(text)

namespace {

constexpr std::int32_t kScreenType = 4;
constexpr std::int32_t kTypeCount = 4;
constexpr std::int32_t kDriverDepth = FAKE_DRIVER_DEPTH;

long g_liveSurfaces = 0;
std::string g_log;

#ifdef FAKE_DRIVER_LOGS
template <typename... Values>
void Log(const char* format, Values... values) {
  char line[256];
  std::snprintf(line, sizeof line, format, values...);
  g_log += line;
  g_log += '\n';
}
#endif

void CountCall(const wchar_t* what) {
  const std::wstring name = std::wstring(L"QVX_FAKE_DRIVER_") + FAKE_WIDE(FAKE_DRIVER_NAME) + L"_" + what;
  wchar_t value[32] = L"0";
  GetEnvironmentVariableW(name.c_str(), value, 32);
  SetEnvironmentVariableW(name.c_str(), std::to_wstring(std::wcstol(value, nullptr, 10) + 1).c_str());
}

bool ScreenWithheld() {
  wchar_t value[8] = L"";
  return GetEnvironmentVariableW(L"QVX_FAKE_DRIVER_NO_SCREEN", value, 8) && value[0] == L'1';
}

// A driver surface keeps its pixels in plain memory, top-down.
class FakeDriverSurface final : public cSurfaceImplementation {
 public:
  explicit FakeDriverSurface(std::int32_t kind) : kind_(kind) {
    routines = nullptr;
    ++g_liveSurfaces;
  }
  ~FakeDriverSurface() {
    delete[] allocation;
    allocation = nullptr;
    pixels = nullptr;
    --g_liveSurfaces;
  }

  void* DeletingDestructor(std::uint32_t flags) override {
    this->~FakeDriverSurface();
    if (flags & 1) ::operator delete(static_cast<void*>(this));
    return this;
  }

  cSurfaceImplementation* CreateSimilar(std::int32_t newWidth, std::int32_t newHeight) override {
    auto* made = new (std::nothrow) FakeDriverSurface(kind_);
    if (!made) return nullptr;
    const std::int32_t newPitch = newWidth * 4;
    made->InitFromPrototype(this, newWidth, newHeight, newPitch);
    made->allocation = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(newPitch) * newHeight]();
    made->pixels = made->allocation;
    if (!made->allocation) {
      made->Release();
      return nullptr;
    }
    return made;
  }

  std::int32_t GetKind() override { return kind_; }

#ifdef FAKE_DRIVER_LOGS
  qvx::Bool32 BeginRendering(qvx::Bool32 clear, std::uint32_t colour) override {
    Log("begin %s clear %d colour %08X", Name().c_str(), clear, colour);
    return 1;
  }
  qvx::Bool32 EndRendering() override {
    Log("end %s", Name().c_str());
    return 0;
  }
  qvx::Bool32 AcceptsBlitFrom() override { return 1; }
  qvx::Bool32 BlitFrom(cSurfaceImplementation* source, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                       std::int32_t sourceY, std::int32_t w, std::int32_t h, std::int32_t mode, std::int32_t ink,
                       qvx::Word, std::uint32_t flags) override {
    Log("blit %s (%d, %d, %d, %d) to %s at (%d, %d) mode %d ink %d flags %u", NameOf(source).c_str(), sourceX,
        sourceY, w, h, Name().c_str(), x, y, mode, ink, flags);
    return 1;
  }
  qvx::Bool32 AcceptsStretchFrom() override { return 1; }
  qvx::Bool32 StretchFrom(cSurfaceImplementation* source, std::int32_t x, std::int32_t y, std::int32_t w,
                          std::int32_t h, std::int32_t sourceX, std::int32_t sourceY, std::int32_t sourceW,
                          std::int32_t sourceH, std::int32_t mode, std::int32_t ink, qvx::Word,
                          std::uint32_t flags) override {
    Log("stretch %s (%d, %d, %d, %d) to %s (%d, %d, %d, %d) mode %d ink %d flags %u", NameOf(source).c_str(),
        sourceX, sourceY, sourceW, sourceH, Name().c_str(), x, y, w, h, mode, ink, flags);
    return 1;
  }
  qvx::Bool32 FillRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, COLORREF32 colour) override {
    Log("fill %s (%d, %d, %d, %d) colour %06X", Name().c_str(), x, y, w, h, colour);
    return cSurfaceImplementation::FillRect(x, y, w, h, colour);
  }
#endif

 private:
  // Its type and size: "screen 320x240", "render 64x48", ...
  std::string Name() const {
    static const char* const kTypes[kTypeCount] = {"screen", "render", "texture", "image"};
    const std::int32_t type = kind_ - FAKE_DRIVER_FIRST_KIND;
    char name[48];
    std::snprintf(name, sizeof name, "%s %dx%d", type >= 0 && type < kTypeCount ? kTypes[type] : "other", width,
                  height);
    return name;
  }
  static std::string NameOf(cSurfaceImplementation* surface) {
    const std::int32_t kind = surface->GetKind();
    if (kind < FAKE_DRIVER_FIRST_KIND || kind >= FAKE_DRIVER_FIRST_KIND + kTypeCount) {
      char name[48];
      std::snprintf(name, sizeof name, "memory %dx%d", surface->width, surface->height);
      return name;
    }
    return static_cast<FakeDriverSurface*>(surface)->Name();
  }

  std::int32_t kind_;
};

FakeDriverSurface* g_prototypes[kTypeCount] = {};

}  // namespace

extern "C" __declspec(dllexport) qvx::Bool32 WINAPI SEInitialize() {
  CountCall(L"INITIALIZED");
#ifdef FAKE_DRIVER_REFUSES
  return 0;
#else
  return 1;
#endif
}

extern "C" __declspec(dllexport) void WINAPI SEFree() {}

extern "C" __declspec(dllexport) cSurfaceImplementation* WINAPI SEGetSIPrototype(std::int32_t type) {
  CountCall(L"ASKED");
  if (type < kScreenType || type >= kScreenType + kTypeCount) return nullptr;
  if (type == kScreenType && ScreenWithheld()) return nullptr;
  FakeDriverSurface*& prototype = g_prototypes[type - kScreenType];
  if (!prototype) {
    prototype = new (std::nothrow) FakeDriverSurface(FAKE_DRIVER_FIRST_KIND + type - kScreenType);
    // A driver settles the depth of its prototypes once it knows the screen's.
    if (prototype) prototype->SetDepth(kDriverDepth);
  }
  return prototype;
}

extern "C" __declspec(dllexport) long WINAPI FakeDriverLiveSurfaces() { return g_liveSurfaces; }

// Copies the log (cut to the buffer) and forgets it; the bytes the log held.
extern "C" __declspec(dllexport) long WINAPI FakeDriverTakeLog(char* buffer, long size) {
  const long held = static_cast<long>(g_log.size());
  if (buffer && size > 0) {
    const long copied = held < size - 1 ? held : size - 1;
    std::memcpy(buffer, g_log.data(), static_cast<std::size_t>(copied));
    buffer[copied] = '\0';
  }
  g_log.clear();
  return held;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) CopyBaseTable();
  if (reason == DLL_PROCESS_DETACH) {
    for (FakeDriverSurface*& prototype : g_prototypes) {
      if (prototype) prototype->Release();
      prototype = nullptr;
    }
  }
  return TRUE;
}
