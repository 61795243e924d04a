#include "app/pending_operations.h"

void DeleteAllSprites(PlayWindow*) {}

namespace qvx::lib {

void StopMediaAppSounds(MediaApp*) {}

}  // namespace qvx::lib
