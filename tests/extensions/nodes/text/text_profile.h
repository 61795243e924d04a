// LumbrixTX as the node-base suite sees it: no transposition and no
// per-frame work, visibility without request 99, collision switches that
// keep the results, and collision conditions that answer from them as they
// stand.
#pragma once

#include "extensions/nodes/node_base/node_profile.h"
#include "nodes/text/text_run_data.h"

namespace qvx::test {

inline const NodeProfile kTextProfile = {
    .plugin = "LumbrixTX",
    .addOrUpdate = kRequestAddOrUpdateTextNode,
    .edit = {.size = 156, .version = 1, .transposition = 0, .transform = 20, .autoAdd = 153},
    .layout = nodes::NodeLayoutOf<nodes::text::TextRunData>(),
    .sharedRows = SharedRows::kNodeBase,
    .rows =
        {
            .setPosition = 34,
            .setRotation = 35,
            .setScales = 36,
            .collisionsOn = 25,
            .collisionsOff = 26,
            .setCollisions = 27,
            .setRadius = {28, 29, 30},
            .setTranslation = {31, 32, 33},
            .isTrulyVisible = 7,
            .usesCollisions = 8,
            .hasCollided = 9,
            .hasCollidedWithNode = 10,
            .absolutePosition = {13, 14, 15},
            .absoluteRotation = {16, 17, 18},
            .absoluteScale = {19, 20, 21},
            .radius = {22, 23, 24},
            .translation = {25, 26, 27},
            .intersection = {28, 29, 30},
            .lastCollision = 31,
            .location = {32, 33, 34},
        },
    .quirks =
        {
            .handleResult = 1,
            .frameRefresh = FrameRefresh::kNone,
            .visibilityMinusOneSends99 = false,
            .collisionsOffEmptiesResults = false,
            .collisionConditionsUpdateFirst = false,
        },
};

}  // namespace qvx::test
