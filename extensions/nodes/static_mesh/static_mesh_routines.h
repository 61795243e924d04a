// The static mesh's own routines: loading its mesh by name, plain or as an
// octree, what it answers about that mesh, and its run object's parts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qvx/abi.h"
#include "qvx/object_create_params.h"
#include "qvx/object_header.h"

namespace qvx::nodes::static_mesh {

// "Load Static Mesh: %0" and "Load OctTree Static Mesh: %0": the path and the
// flag are stored; a live engine drops the node and adds it again, loading
// the mesh from the path in place. A name that does not fit the path field
// is refused: nothing changes and nothing is sent.
Word QVX_STDCALL LoadStaticMesh(ObjectHeader* node, Word, Word);
Word QVX_STDCALL LoadOctreeStaticMesh(ObjectHeader* node, Word, Word);
// "%o : Has loaded a Mesh": an engine is stored and has written a handle,
// whether or not that engine is still in the frame.
Word QVX_STDCALL HasStaticMeshLoaded(ObjectHeader* node, Word, Word);
// "%o : Is an OctTree".
Word QVX_STDCALL IsStaticMeshOctree(ObjectHeader* node, Word, Word);
// "MeshPath$(": the path, also after a save of the mesh layer wrote it.
Word StaticMeshPath(ObjectHeader* node, Word p);

std::int32_t CreateStaticMesh(ObjectHeader* node, const std::byte* editData, const ObjectCreateParams* params);
void DestroyStaticMesh(ObjectHeader* node, Bool32 fast);

// UpdateFileNames' routine that rewrites a stored path in place.
using RelocatePath = void(QVX_STDCALL*)(Word value, char* path);

}  // namespace qvx::nodes::static_mesh
