#pragma once

#include <functional>

#include "source/render/meshsimplifier.h"

// A grid of size x size vertices one apart, row by row, at the heights and
// in the groups the functions give, two faces a cell; neighbours and faces
// linked as a mesh builder links them.
inline SimplifyMesh MakeSimplifyGrid(int size, const std::function<int(int, int)>& group,
                                     const std::function<float(int, int)>& height = [](int, int) { return 0.0f; })
{
    SimplifyMesh mesh;
    for (int z = 0; z < size; ++z)
    {
        for (int x = 0; x < size; ++x)
        {
            mesh.vertices.emplace_back(glm::vec3(static_cast<float>(x), height(x, z), static_cast<float>(z)),
                                       group(x, z));
            mesh.vertices.back().index = static_cast<int>(mesh.vertices.size()) - 1;
        }
    }
    for (int z = 0; z + 1 < size; ++z)
    {
        for (int x = 0; x + 1 < size; ++x)
        {
            const int a = z * size + x;
            mesh.faces.push_back({{a, a + size, a + 1}});
            mesh.faces.push_back({{a + 1, a + size, a + size + 1}});
        }
    }
    for (int face = 0; face < static_cast<int>(mesh.faces.size()); ++face)
    {
        for (int corner : mesh.faces[face].corners)
        {
            mesh.vertices[corner].faces.Insert(face);
            for (int other : mesh.faces[face].corners)
            {
                if (other != corner)
                    mesh.vertices[corner].neighbours.Insert(other);
            }
        }
    }
    return mesh;
}
