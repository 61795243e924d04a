// A node and its engine: creation from the edit data, adding the node to an
// engine and refreshing it there, following the object's 2D position every
// frame, and removing the node again.
//
// A node is detached (no engine stored), added (an engine stored, which has
// written its handle) or orphaned (the stored engine has left the frame:
// nothing is sent and the stored values are the node's answers).
#pragma once

#include <cstdint>

#include "framework/edit_data.h"
#include "nodes/node_definition.h"
#include "qvx/abi.h"
#include "qvx/engine_protocol.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::nodes {

// The stored engine when requests may go to it (IsEngineLive), else null.
ObjectHeader* LiveEngineOf(ObjectHeader* node);

// A zeroed request naming the node: the engine at 84, the handle at 88.
EngineMessage NodeRequest(ObjectHeader* node, ObjectHeader* engine);

// The kind's add-or-update request naming the node in the kind's form
// (UpdateForm), with its callback where it has one: the engine adds a node
// it does not hold and refreshes it otherwise, from the run data in place.
// Callers have checked the engine.
void SendNodeUpdate(ObjectHeader* node, ObjectHeader* engine);

// After every change of a setting: without a live engine the value waits
// in the run data for the next add or refresh.
void UpdateNode(ObjectHeader* node);

// The node base's settings from the edit data (nothing is sent): the
// transposition mode and the position it gives, then rotation, scale,
// visibility, culling (not clamped), debug drawing, collisions and the
// auto-add flag.
void CreateNodeFromEditData(ObjectHeader* node, const extension::EditDataView& edit, const NodeEditLayout& layout,
                            const ObjectCreateParams& params);

// Sets the axes that a transposition mode (1 to 7) fills from a 2D position;
// other modes change nothing.
void TransposePosition(Vector3& position, std::int32_t mode, std::int32_t x, std::int32_t y);

// The first frame of a node with "Auto Add to Engine": every engine object of
// the frame receives the add, in table order, and the last stays stored. The
// walk is made once, whether or not it finds an engine.
void AddToFrameEnginesOnce(ObjectHeader* node);

// HandleRunObject of the kinds that follow their 2D position: after the
// first-frame add, the position follows the object by the transposition
// mode and a live engine gets a refresh, without callback unless the kind
// says otherwise. Returns 2.
std::int32_t HandleNode(ObjectHeader* node);

// HandleRunObject of the kinds that do no per-frame work: the first-frame
// add, then 1, so that the runtime calls it no more.
std::int32_t HandleNodeOnce(ObjectHeader* node);

// The node's part of DestroyRunObject: removal from a live engine.
void RemoveNodeOnDestroy(ObjectHeader* node);
// DestroyRunObject's part of the kinds that own nothing else.
void DestroyNode(ObjectHeader* node, Bool32 fast);

// "Add to Lumbrix Engine (%0)".
Word QVX_STDCALL AddNodeToEngine(ObjectHeader* node, Word, Word);
// "Remove from Lumbrix Engine (%0)": the removal goes to the selected engine.
Word QVX_STDCALL RemoveNodeFromEngine(ObjectHeader* node, Word, Word);

}  // namespace qvx::nodes
