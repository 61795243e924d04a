// LumbrixPR as the node-base suite sees it: the node base as it is, with
// every row, at the primitive's numbers and offsets.
#pragma once

#include <cstddef>

#include "extensions/nodes/node_base/node_profile.h"
#include "nodes/primitive/primitive_run_data.h"

namespace qvx::test {

// Actions, conditions and expressions are numbered separately, so a number may stand twice: 43 is
// the action that turns collisions on and also the third radius expression, and 50 is both a
// translation action and the last-collision expression. Triples hold one row for each axis, in x,
// y, z order. The layout is computed from PrimitiveRunData and follows changes to that struct,
// while the edit offsets are literals that must be kept in step by hand.
inline const NodeProfile kPrimitiveProfile = {
    .plugin = "LumbrixPR",
    .addOrUpdate = kRequestAddOrUpdatePrimitiveNode,
    .edit = {.size = 176, .version = 1, .transposition = 94, .transform = 104, .autoAdd = 172},
    .layout = nodes::NodeLayoutOf<nodes::primitive::PrimitiveRunData>(),
    .sharedRows = SharedRows::kNodeBase,
    .rows =
        {
            .setPosition = 52,
            .setRotation = 53,
            .setScales = 54,
            .collisionsOn = 43,
            .collisionsOff = 44,
            .setCollisions = 45,
            .setRadius = {46, 47, 48},
            .setTranslation = {49, 50, 51},
            .isTrulyVisible = 11,
            .usesCollisions = 9,
            .hasCollided = 10,
            .hasCollidedWithNode = 12,
            .absolutePosition = {32, 33, 34},
            .absoluteRotation = {35, 36, 37},
            .absoluteScale = {38, 39, 40},
            .radius = {41, 42, 43},
            .translation = {44, 45, 46},
            .intersection = {47, 48, 49},
            .lastCollision = 50,
            .location = {51, 52, 53},
        },
    .quirks = {},
};

}  // namespace qvx::test
