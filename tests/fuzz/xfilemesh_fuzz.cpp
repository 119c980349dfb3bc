// Parses arbitrary bytes as a text .x file: a mesh that parses must have one
// subset per material, the subsets covering its indices in order, and every
// index within its vertices.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "morvanelib/graphics/xfilemesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CXFileMesh mesh;
    CString error;
    if (!ReadXFileMesh(data, size, mesh, error))
        return 0;
    if (mesh.subsets.size() != mesh.materials.size() || mesh.indices.size() % 3 != 0)
        std::abort();
    std::size_t next = 0;
    for (const CXFileSubset& subset : mesh.subsets)
    {
        if (static_cast<std::size_t>(subset.firstIndex) != next)
            std::abort();
        next += static_cast<std::size_t>(subset.triangleCount) * 3;
    }
    if (next != mesh.indices.size())
        std::abort();
    for (std::uint32_t index : mesh.indices)
    {
        if (index >= mesh.vertices.size())
            std::abort();
    }
    return 0;
}
