#pragma once
#include <cstdint>

namespace cs {

/// Backend resources of a mesh, texture or shader; `owner` names the backend that made them, so a
/// resource outliving its context is made again by the next one instead of reusing stale names.
struct GpuHandle {
    uint32_t owner = 0;
    uint32_t a = 0, b = 0, c = 0;
    uint64_t version = ~0ull;  ///< content version last uploaded
    int capacity = 0;          ///< vertices the vertex buffer holds
    int indexCapacity = 0;     ///< indices the index buffer holds
    bool whiteVertices = true; ///< a mesh whose every vertex colour is white (or that has none)
    bool flatFaces = false;    ///< a mesh whose every triangle has one normal at its three corners
};

}  // namespace cs
