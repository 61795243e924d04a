// LumbrixST as the node-base suite sees it: its numbers and offsets, and
// the older forms of five rows (visibility without request 99, collision
// switches that keep the results, collision conditions that answer from
// the results as they stand).
#pragma once

#include "extensions/nodes/node_base/node_profile.h"
#include "nodes/static_mesh/static_mesh_run_data.h"

namespace qvx::test {

inline const NodeProfile kStaticMeshProfile = {
    .plugin = "LumbrixST",
    .addOrUpdate = kRequestAddOrUpdateStaticMeshNode,
    .edit = {.size = 364, .version = 1, .transposition = 282, .transform = 292, .autoAdd = 360},
    .layout = nodes::NodeLayoutOf<nodes::static_mesh::StaticMeshRunData>(),
    .sharedRows = SharedRows::kNodeBase,
    .rows =
        {
            .setPosition = 35,
            .setRotation = 36,
            .setScales = 37,
            .collisionsOn = 26,
            .collisionsOff = 27,
            .setCollisions = 28,
            .setRadius = {29, 30, 31},
            .setTranslation = {32, 33, 34},
            .isTrulyVisible = 13,
            .usesCollisions = 11,
            .hasCollided = 12,
            .hasCollidedWithNode = 14,
            .absolutePosition = {23, 24, 25},
            .absoluteRotation = {26, 27, 28},
            .absoluteScale = {29, 30, 31},
            .radius = {14, 15, 16},
            .translation = {17, 18, 19},
            .intersection = {20, 21, 22},
            .lastCollision = 32,
        },
    .quirks =
        {
            .visibilityMinusOneSends99 = false,
            .collisionsOffEmptiesResults = false,
            .collisionConditionsUpdateFirst = false,
        },
};

}  // namespace qvx::test
