#include "surfaces/pending_operations.h"

namespace qvx::lib {

Bool32 FillObjectRect(CFillData*, cSurfaceHandle*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, Bool32) {
  return 0;
}
Bool32 FillObjectSurface(CFillData*, cSurfaceHandle*, std::int32_t, std::int32_t, Bool32) { return 0; }

}  // namespace qvx::lib
