// A node's parent, kept as a Fixed Value (0: none), never as an address, and
// whether the node belongs to a given engine.
#pragma once

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::nodes {

// "Set Parent Node to %0": the engine decides; without a live engine the
// node is left without parent. Any kind of object may be the parent.
Word QVX_STDCALL SetNodeParent(ObjectHeader* node, Word, Word);
// "%o : Has Parent Node": the parent still named by the engine and still
// one of the frame's objects; otherwise the parent is forgotten.
Word QVX_STDCALL HasNodeParent(ObjectHeader* node, Word, Word);
// "ParentNode(": the parent as the engine confirms it; 0, and forgotten,
// without a live engine.
Word NodeParent(ObjectHeader* node, Word p);
// "%o : Added to Lumbrix Engine (%0)": the Fixed Value names the node's
// stored engine.
Word QVX_STDCALL IsNodeInEngine(ObjectHeader* node, Word, Word);

}  // namespace qvx::nodes
