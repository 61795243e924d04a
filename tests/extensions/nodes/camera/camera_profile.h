// LumbrixCA as the node-base suite sees it: the node base's rows at the
// camera's numbers and offsets, without transposition, "Add to Lumbrix
// Engine (%0)" or "%o : Added to Lumbrix Engine (%0)" (its stack rows take
// their place), the first frame adding the node to the first engine only,
// and collision conditions that answer from the last test.
#pragma once

#include "extensions/nodes/node_base/node_profile.h"
#include "nodes/camera/camera_run_data.h"

namespace qvx::test {

inline const NodeProfile kCameraProfile = {
    .plugin = "LumbrixCA",
    .addOrUpdate = kRequestAddOrUpdateCameraNode,
    .edit = {.size = 136, .version = 1, .transposition = 0, .transform = 24, .autoAdd = 133},
    .layout = nodes::NodeLayoutOf<nodes::camera::CameraRunData>(),
    .rows =
        {
            .add = 0,  // "Add to Lumbrix Engine (%0) stack"
            .setParent = 4,
            .setCoordinate = {5, 6, 7},
            .setAngle = {8, 9, 10},
            .setScale = {11, 12, 13},
            .show = 14,
            .hide = 15,
            .setVisibility = 16,
            .cullingOff = 20,
            .cullingBox = 17,
            .cullingFrustumBox = 18,
            .cullingFrustumSphere = 19,
            .setCulling = 21,
            .debugOff = 22,
            .debugOn = 23,
            .setDebug = 24,
            .setPosition = 49,
            .setRotation = 50,
            .setScales = 51,
            .collisionsOn = 38,
            .collisionsOff = 39,
            .setCollisions = 40,
            .setRadius = {41, 42, 43},
            .setTranslation = {44, 45, 46},
            .hasParent = 1,
            .comparePosition = {2, 3, 4},
            .isVisible = 5,
            .isDrawingDebug = 6,
            .isTrulyVisible = 10,
            .usesCollisions = 8,
            .hasCollided = 9,
            .hasCollidedWithNode = 11,
            .parentNode = 1,
            .position = {2, 3, 4},
            .rotation = {5, 6, 7},
            .scale = {8, 9, 10},
            .autoCull = 11,
            .absolutePosition = {31, 32, 33},
            .absoluteRotation = {34, 35, 36},
            .absoluteScale = {37, 38, 39},
            .radius = {22, 23, 24},
            .translation = {25, 26, 27},
            .intersection = {28, 29, 30},
            .lastCollision = 46,
            .location = {47, 48, 49},
        },
    .quirks =
        {
            .handleResult = 0,
            .autoAdd = AutoAdd::kFirstEngineOnly,
            .frameRefresh = FrameRefresh::kNone,
            .collisionConditionsUpdateFirst = false,
            .joinsCameraStack = true,
        },
};

}  // namespace qvx::test
