// An application object for the length of a test, made and destroyed
// through the library's exports (so that it serves programs that link the
// library's objects and programs that import the DLL alike).
#pragma once

#include <windows.h>

#include "qvx/media_app.h"

namespace qvx::test {

class MediaAppHolder {
 public:
  explicit MediaAppHolder(HPALETTE palette = nullptr) : app_(CreateMediaApp(GetModuleHandleW(nullptr), palette)) {}
  ~MediaAppHolder() { DestroyMediaApp(app_); }
  MediaAppHolder(const MediaAppHolder&) = delete;
  MediaAppHolder& operator=(const MediaAppHolder&) = delete;

  MediaApp* get() const { return app_; }
  MediaApp* operator->() const { return app_; }
  operator MediaApp*() const { return app_; }

 private:
  MediaApp* app_;
};

}  // namespace qvx::test
