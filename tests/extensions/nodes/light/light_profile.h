// LumbrixLI as the node-base suite sees it: no transposition and no
// per-frame work, collision switches that keep the results, and collision
// conditions that answer from the results as they stand.
#pragma once

#include "extensions/nodes/node_base/node_profile.h"
#include "nodes/light/light_run_data.h"

namespace qvx::test {

inline const NodeProfile kLightProfile = {
    .plugin = "LumbrixLI",
    .addOrUpdate = kRequestAddOrUpdateLightNode,
    .edit = {.size = 132, .version = 1, .transposition = 0, .transform = 20, .autoAdd = 130},
    .layout = nodes::NodeLayoutOf<nodes::light::LightRunData>(),
    .sharedRows = SharedRows::kNodeBase,
    .rows =
        {
            .setPosition = 46,
            .setRotation = 47,
            .setScales = 48,
            .collisionsOn = 37,
            .collisionsOff = 38,
            .setCollisions = 39,
            .setRadius = {40, 41, 42},
            .setTranslation = {43, 44, 45},
            .isTrulyVisible = 7,
            .usesCollisions = 8,
            .hasCollided = 9,
            .hasCollidedWithNode = 10,
            .absolutePosition = {22, 23, 24},
            .absoluteRotation = {25, 26, 27},
            .absoluteScale = {28, 29, 30},
            .radius = {31, 32, 33},
            .translation = {34, 35, 36},
            .intersection = {37, 38, 39},
            .lastCollision = 43,
            .location = {40, 41, 42},
        },
    .quirks =
        {
            .handleResult = 1,
            .frameRefresh = FrameRefresh::kNone,
            .collisionsOffEmptiesResults = false,
            .collisionConditionsUpdateFirst = false,
        },
};

}  // namespace qvx::test
