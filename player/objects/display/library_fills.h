// Fill objects of the library made in the program's own memory through
// the library's exported constructors and destructors (the classes' own
// constructors live in the library), for as long as a drawing call needs
// them.
#pragma once

#include <new>

#include "qvx/fills.h"

namespace qvx::player {

template <typename Fill, void (*Destroy)(Fill*)>
class LibraryFill {
 public:
  LibraryFill(const LibraryFill&) = delete;
  LibraryFill& operator=(const LibraryFill&) = delete;
  ~LibraryFill() { Destroy(get()); }

  Fill* get() { return std::launder(reinterpret_cast<Fill*>(storage_)); }
  operator CFillData*() { return get(); }

 protected:
  LibraryFill() = default;
  Fill* place() { return reinterpret_cast<Fill*>(storage_); }

 private:
  alignas(Fill) unsigned char storage_[sizeof(Fill)];
};

inline void DestroyFlatFill(CFillFlat* fill) { CFillFlat_Destruct(fill); }
inline void DestroyGradientFill(CFillDir* fill) { CFillDir_Destruct(fill); }
inline void DestroyMosaicFill(CFillMosaic* fill) { CFillMosaic_Destruct(fill); }

class FlatFill : public LibraryFill<CFillFlat, DestroyFlatFill> {
 public:
  explicit FlatFill(COLORREF32 colour) { CFillFlat_Construct(place(), colour); }
};

class GradientFill : public LibraryFill<CFillDir, DestroyGradientFill> {
 public:
  GradientFill(COLORREF32 first, COLORREF32 second, std::int32_t direction) {
    CFillDir_Construct(place(), first, second, direction, 0, 0);
  }
};

class MosaicFill : public LibraryFill<CFillMosaic, DestroyMosaicFill> {
 public:
  explicit MosaicFill(cSurfaceHandle* image) { CFillMosaic_Construct(place(), image, 0, 0); }
};

}  // namespace qvx::player
