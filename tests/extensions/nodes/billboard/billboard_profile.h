// LumbrixBI as the node-base suite sees it: no rotation and no scale, the
// parent before the collision settings, coordinate, position and
// visibility setters that spare the engine an unchanged value, a per-frame
// refresh that carries the callback, collision switches that keep the
// results, and collision conditions that answer from them as they stand.
#pragma once

#include "extensions/nodes/node_base/node_profile.h"
#include "nodes/billboard/billboard_run_data.h"

namespace qvx::test {

inline const NodeProfile kBillboardProfile = {
    .plugin = "LumbrixBI",
    .addOrUpdate = kRequestAddOrUpdateBillboardNode,
    .edit = {.size = 116, .version = 2, .transposition = 112, .transform = 20, .autoAdd = 110},
    .layout = nodes::billboard::BillboardLayout(),
    .sharedRows = SharedRows::kNodeBase,
    .rows =
        {
            .setPosition = 39,
            .collisionsOn = 30,
            .collisionsOff = 31,
            .setCollisions = 32,
            .setRadius = {33, 34, 35},
            .setTranslation = {36, 37, 38},
            .isTrulyVisible = 9,
            .usesCollisions = 10,
            .hasCollided = 11,
            .hasCollidedWithNode = 12,
            .absolutePosition = {18, 19, 20},
            .radius = {27, 28, 29},
            .translation = {30, 31, 32},
            .intersection = {33, 34, 35},
            .lastCollision = 39,
            .location = {36, 37, 38},
        },
    .quirks =
        {
            .frameRefresh = FrameRefresh::kWithCallback,
            .visibilityMinusOneSends99 = false,
            .collisionsOffEmptiesResults = false,
            .collisionConditionsUpdateFirst = false,
            .onlyOnChangeSetters = true,
        },
};

}  // namespace qvx::test
