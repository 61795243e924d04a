// The built-in movements' scenes of qvxgamecyclebench.
#pragma once

#include "support/fake_platform.h"

void BenchMovementScenes(qvx::test::FakePlatform& platform);
