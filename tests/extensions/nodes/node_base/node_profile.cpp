/*
 * Completes a profile's table numbers: rows the profile sets itself are kept, and unset ones get
 * the node base's numbering if the profile shares it.
 */
#include "extensions/nodes/node_base/node_profile.h"

#include <cstddef>

namespace qvx::test {

namespace {

// Negative marks an unset row, because 0 is a real number: add is action 0.
void Fill(int& row, int number) {
  if (row < 0) row = number;
}

// Axes are filled one by one: from 6, {-1, 20, -1} becomes {6, 20, 8}.
void Fill(int (&rows)[3], int first) {
  for (int axis = 0; axis < 3; ++axis) Fill(rows[axis], first + axis);
}

}  // namespace

NodeRows RowsOf(const NodeProfile& profile) {
  NodeRows rows = profile.rows;
  if (profile.sharedRows != SharedRows::kNodeBase) return rows;
  // Actions.
  Fill(rows.add, 0);
  Fill(rows.remove, 1);
  Fill(rows.setParent, 2);
  Fill(rows.setCoordinate, 3);
  Fill(rows.show, 12);
  Fill(rows.hide, 13);
  Fill(rows.setVisibility, 14);
  Fill(rows.cullingBox, 15);
  Fill(rows.cullingFrustumBox, 16);
  Fill(rows.cullingFrustumSphere, 17);
  Fill(rows.cullingOff, 18);
  Fill(rows.setCulling, 19);
  Fill(rows.debugOff, 20);
  Fill(rows.debugOn, 21);
  Fill(rows.setDebug, 22);
  // Conditions.
  Fill(rows.addedToEngine, 0);
  Fill(rows.hasParent, 1);
  Fill(rows.comparePosition, 2);
  Fill(rows.isVisible, 5);
  Fill(rows.isDrawingDebug, 6);
  // Expressions.
  Fill(rows.parentNode, 0);
  Fill(rows.position, 1);
  Fill(rows.autoCull, 10);
  // Without a rotation these rows stay as the profile gave them, and the scale numbers below do
  // not move up.
  if (profile.layout.rotation.present()) {
    Fill(rows.setAngle, 6);
    Fill(rows.rotation, 4);
  }
  if (profile.layout.scale.present()) {
    Fill(rows.setScale, 9);
    Fill(rows.scale, 7);
  }
  return rows;
}

}  // namespace qvx::test
