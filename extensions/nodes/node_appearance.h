// Showing and hiding a node, its automatic culling and its debug drawing.
// Each setter stores the value and then sends the update when the engine is
// live.
#pragma once

#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_header.h"

namespace qvx::nodes {

Word QVX_STDCALL ShowNode(ObjectHeader* node, Word, Word);
Word QVX_STDCALL HideNode(ObjectHeader* node, Word, Word);
// "Set visibility to %0": 0 hides, any other value shows; -1 also asks a
// live engine for its own treatment (request 99) before the update.
Word QVX_STDCALL SetNodeVisibility(ObjectHeader* node, Word, Word);
// The form that knows nothing of -1: it only shows or hides.
Word QVX_STDCALL SetNodeVisibilityShowingOnly(ObjectHeader* node, Word, Word);
// The same, sparing the engine a visibility the node already has.
Word QVX_STDCALL SetNodeVisibilityWhenChanged(ObjectHeader* node, Word, Word);

// "Set Automatic Culling mode to Off/Box/Frustum Box/Frustum Sphere".
template <std::int16_t Mode>
Word QVX_STDCALL SetNodeCullingTo(ObjectHeader* node, Word, Word);
extern template Word QVX_STDCALL SetNodeCullingTo<0>(ObjectHeader*, Word, Word);
extern template Word QVX_STDCALL SetNodeCullingTo<1>(ObjectHeader*, Word, Word);
extern template Word QVX_STDCALL SetNodeCullingTo<2>(ObjectHeader*, Word, Word);
extern template Word QVX_STDCALL SetNodeCullingTo<3>(ObjectHeader*, Word, Word);
// "Set Automatic Culling mode to %0": clamped to 0..3.
Word QVX_STDCALL SetNodeCulling(ObjectHeader* node, Word, Word);

Word QVX_STDCALL DrawNodeDebugDataOff(ObjectHeader* node, Word, Word);
Word QVX_STDCALL DrawNodeDebugDataOn(ObjectHeader* node, Word, Word);
// "Draw Debug Data: %0": on for any value but 0.
Word QVX_STDCALL SetNodeDebugData(ObjectHeader* node, Word, Word);

Word QVX_STDCALL IsNodeVisible(ObjectHeader* node, Word, Word);
Word QVX_STDCALL IsNodeDrawingDebugData(ObjectHeader* node, Word, Word);
// "%o : Is truly visible": the engine's answer, for the node and all its
// parents, when the node has a parent and a live engine; else the flag.
Word QVX_STDCALL IsNodeTrulyVisible(ObjectHeader* node, Word, Word);

// "AutoCull(".
Word NodeCulling(ObjectHeader* node, Word p);

}  // namespace qvx::nodes
