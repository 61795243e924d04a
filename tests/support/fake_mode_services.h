// The library's display-mode services played for full-screen switching:
// a list of modes, a switch that can be refused, surfaces that are tokens
// of the fake's own, and every call recorded as a line of text.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/full_screen/display_mode_match.h"
#include "shell/full_screen/display_mode_services.h"

namespace qvx::test {

class FakeModeServices final : public player::DisplayModeServices {
 public:
  FakeModeServices() : scope_(*this) {}

  std::vector<DisplayModeRecord> modes;
  bool refuseSwitch = false;
  bool noPrototype = false;
  std::int32_t driver = 0;        // what the surfaces report
  std::uint32_t modeInForce = 0;  // SetMediaAppDisplayMode's answer; 0: the mode asked for
  std::vector<std::string> calls;
  // The match records as each enumeration began.
  std::vector<player::DisplayModeMatch> matches;
  int liveSurfaces = 0;

  cSurfaceHandle* Prototype(std::int32_t depth, std::int32_t type, std::int32_t driverAsked) override {
    Note("Prototype " + std::to_string(depth) + " " + std::to_string(type) + " " + std::to_string(driverAsked));
    return noPrototype ? nullptr : Token(0);
  }
  cSurfaceHandle* NewSurface(cSurfaceHandle* prototype, std::int32_t width, std::int32_t height) override {
    Note("NewSurface " + Name(prototype) + " " + std::to_string(width) + "x" + std::to_string(height));
    ++liveSurfaces;
    return Token(1);
  }
  void DeleteSurface(cSurfaceHandle* surface) override {
    if (!surface) return;
    Note("DeleteSurface " + Name(surface));
    --liveSurfaces;
  }
  std::int32_t Driver(cSurfaceHandle*) override { return driver; }
  void EnumDisplayModes(cSurfaceHandle* surface, DisplayModeCallback callback, Word user) override {
    Note("EnumDisplayModes " + Name(surface));
    matches.push_back(*reinterpret_cast<const player::DisplayModeMatch*>(user));
    for (const DisplayModeRecord& mode : modes) {
      if (!callback(&mode, user)) break;
    }
  }
  bool SetDisplayMode(cSurfaceHandle* surface, HWND window, std::int32_t width, std::int32_t height,
                      std::int32_t depth) override {
    Note("SetDisplayMode " + Name(surface) + " " + WindowName(window) + " " + std::to_string(width) + "x" +
         std::to_string(height) + "x" + std::to_string(depth));
    return !refuseSwitch;
  }
  void RestoreDisplayMode(cSurfaceHandle* surface, HWND window) override {
    Note("RestoreDisplayMode " + Name(surface) + " " + WindowName(window));
  }
  void CopyDisplayModeState(cSurfaceHandle* to, cSurfaceHandle* from) override {
    Note("CopyDisplayModeState " + Name(to) + " " + Name(from));
  }
  void SetPresentMode(cSurfaceHandle* surface, std::int32_t mode) override {
    Note("SetPresentMode " + Name(surface) + " " + std::to_string(mode));
  }
  void FreeImageSurfaceBank(MediaApp*) override { Note("FreeImageSurfaceBank"); }
  std::uint32_t SetMediaAppDisplayMode(MediaApp*, std::uint32_t mode) override {
    Note("SetMediaAppDisplayMode " + std::to_string(mode));
    return modeInForce ? modeInForce : mode;
  }

  // Names for the windows the calls are made with.
  HWND mainWindow = nullptr;
  HWND frameWindow = nullptr;
  // A surface of another owner, named "window surface" in the calls.
  cSurfaceHandle* windowSurface = nullptr;

 private:
  cSurfaceHandle* Token(int index) {
    return reinterpret_cast<cSurfaceHandle*>(&tokens_[static_cast<std::size_t>(index)]);
  }
  std::string Name(cSurfaceHandle* surface) {
    if (surface == Token(0)) return "prototype";
    if (surface == Token(1)) return "mode surface";
    if (surface && surface == windowSurface) return "window surface";
    return surface ? "another surface" : "null";
  }
  std::string WindowName(HWND window) const {
    if (window && window == mainWindow) return "main";
    if (window && window == frameWindow) return "frame";
    return window ? "another window" : "null";
  }
  void Note(std::string call) { calls.push_back(std::move(call)); }

  std::array<std::array<std::uint8_t, 16>, 2> tokens_{};
  player::ScopedModeServices scope_;
};

}  // namespace qvx::test
