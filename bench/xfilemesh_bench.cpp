/*
 * Times the reading of an X model in its text form. The model is a flat grid built once in memory
 * before the timed loop, so neither making the text nor a disk counts in the result. Each pass
 * reads the same text into a fresh mesh and checks the number of indices it got.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "morvanelib/graphics/xfilemesh.h"

namespace
{
constexpr int kSide = 100;

std::string Coordinate(int value)
{
    return std::to_string(value) + ".000000;";
}

// A ground of 100 x 100 quads, each two triangles: 20,000 triangles with a
// normal and texture coordinates at every corner, as exporters write them.
std::string MakeGrid()
{
    const int corners = (kSide + 1) * (kSide + 1);
    std::string positions;
    std::string coordinates;
    for (int z = 0; z <= kSide; ++z)
    {
        for (int x = 0; x <= kSide; ++x)
        {
            // A comma follows every entry but the last, at x = z = 100, which closes the list with
            // a semicolon. Positions and coordinates can share it, having one entry per corner
            // each.
            const char* end = x == kSide && z == kSide ? ";\n" : ",\n";
            positions += Coordinate(x) + "0.500000;" + Coordinate(z) + end;
            coordinates += "0.250000;0.750000;" + std::string(end);
        }
    }
    std::string faces;
    std::string normalFaces;
    for (int z = 0; z < kSide; ++z)
    {
        for (int x = 0; x < kSide; ++x)
        {
            // Corners count along x first, 101 to a row. For x = 2, z = 1 this is 103 with 204 in
            // the next row, giving the triangles 103, 204, 104 and 104, 204, 205.
            const int corner = z * (kSide + 1) + x;
            const char* end = x == kSide - 1 && z == kSide - 1 ? ";\n" : ",\n";
            // The quad's second triangle still follows, so this one ends in a comma even in the
            // last quad.
            faces += "3;" + std::to_string(corner) + "," + std::to_string(corner + kSide + 1) + "," +
                     std::to_string(corner + 1) + ";,\n";
            faces += "3;" + std::to_string(corner + 1) + "," + std::to_string(corner + kSide + 1) + "," +
                     std::to_string(corner + kSide + 2) + ";" + end;
            // Every corner of both triangles uses normal 0, the single upward one written in
            // MeshNormals.
            normalFaces += "3;0,0,0;,\n3;0,0,0;" + std::string(end);
        }
    }
    const std::string faceCount = std::to_string(kSide * kSide * 2) + ";\n";
    return "xof 0303txt 0032\nFrame Ground {\nFrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }\n"
           "Mesh {\n" +
           std::to_string(corners) + ";\n" + positions + faceCount + faces + "MeshNormals {\n1;\n0;1;0;;\n" +
           faceCount + normalFaces + "}\nMeshTextureCoords {\n" + std::to_string(corners) + ";\n" + coordinates +
           "}\nMeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }\n}\n}\n";
}

// Goal: under 30 ms for reading a 20,000-triangle model.
void BM_ReadXFileMesh(benchmark::State& state)
{
    const std::string text = MakeGrid();
    for (auto _ : state)
    {
        CXFileMesh mesh;
        CString error;
        benchmark::DoNotOptimize(
            ReadXFileMesh(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), mesh, error));
        // Three indices for each of 20,000 triangles make 60,000; any other count is reported as
        // an error.
        if (mesh.indices.size() != kSide * kSide * 6)
            state.SkipWithError("the grid did not read");
    }
}
BENCHMARK(BM_ReadXFileMesh)->Unit(benchmark::kMillisecond);
} // namespace
