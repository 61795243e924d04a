// LumbrixSK as the node-base suite sees it: visibility, rotation and scale
// only, its settings laid out apart from the other kinds' in its edit data,
// an update that names its run data at 88 and hands over no callback, and
// no per-frame work.
#pragma once

#include "extensions/nodes/node_base/node_profile.h"
#include "nodes/sky/sky_run_data.h"

namespace qvx::test {

inline const NodeProfile kSkyProfile = {
    .plugin = "LumbrixSK",
    .addOrUpdate = kRequestAddOrUpdateSkyNode,
    .edit = {.size = 84, .version = 1, .transposition = 0, .transform = 0, .autoAdd = 57},
    .layout = nodes::sky::SkyLayout(),
    .rows =
        {
            .add = 0,
            .remove = 1,
            .setAngle = {33, 34, 35},
            .setScale = {37, 38, 39},
            .show = 2,
            .hide = 3,
            .setVisibility = 4,
            .setRotation = 36,
            .setScales = 40,
            .addedToEngine = 0,
            .isVisible = 1,
            .rotation = {4, 5, 6},
            .scale = {7, 8, 9},
        },
    .quirks =
        {
            .handleResult = 1,
            .frameRefresh = FrameRefresh::kNone,
            .updateForm = nodes::UpdateForm::kRunDataAt88,
        },
};

}  // namespace qvx::test
