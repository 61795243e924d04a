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
    .addOrUpdate = kReqAddOrUpdateTextNode,
    .edit = {.size = 156, .version = 1, .transposition = 0, .transform = 20, .autoAdd = 153},
    .layout = nodes::NodeLayoutOf<nodes::text::TextRunData>(),
    .rows =
        {
            .add = 0,
            .remove = 1,
            .setParent = 2,
            .setCoordinate = {3, 4, 5},
            .setAngle = {6, 7, 8},
            .setScale = {9, 10, 11},
            .show = 12,
            .hide = 13,
            .setVisibility = 14,
            .cullingOff = 18,
            .cullingBox = 15,
            .cullingFrustumBox = 16,
            .cullingFrustumSphere = 17,
            .setCulling = 19,
            .debugOff = 20,
            .debugOn = 21,
            .setDebug = 22,
            .setPosition = 34,
            .setRotation = 35,
            .setScales = 36,
            .collisionsOn = 25,
            .collisionsOff = 26,
            .setCollisions = 27,
            .setRadius = {28, 29, 30},
            .setTranslation = {31, 32, 33},
            .addedToEngine = 0,
            .hasParent = 1,
            .comparePosition = {2, 3, 4},
            .isVisible = 5,
            .isDrawingDebug = 6,
            .isTrulyVisible = 7,
            .usesCollisions = 8,
            .hasCollided = 9,
            .hasCollidedWithNode = 10,
            .parentNode = 0,
            .position = {1, 2, 3},
            .rotation = {4, 5, 6},
            .scale = {7, 8, 9},
            .autoCull = 10,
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
