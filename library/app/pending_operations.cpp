/*
 * Defines DeleteAllSprites with an empty body, so calling it has no effect.
 */
#include "app/pending_operations.h"

void DeleteAllSprites(PlayWindow*) {}
