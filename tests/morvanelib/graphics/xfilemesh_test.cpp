/*
 * Reads small text .x files with ReadXFileMesh and checks the single triangle mesh they are joined
 * into. Frame transforms are applied to the vertices, faces are cut into triangles, and the
 * triangles are sorted into subsets, one per material of each mesh. Good texts go through
 * ReadGood, which reports a failed read; bad ones go through Read, and the error text is searched
 * for the expected reason. Both share kHeader, the opening that marks the text form with 32-bit
 * floats.
 */
#include "morvanelib/graphics/xfilemesh.h"

#include <string>

#include <gtest/gtest.h>

namespace
{
const std::string kHeader = "xof 0303txt 0032\n";

// A unit quad on the ground, its one face split into two triangles.
const std::string kQuad = "Mesh Quad {\n"
                          " 4; 0;0;0;, 1;0;0;, 1;0;1;, 0;0;1;;\n"
                          " 1; 4;0,1,2,3;;\n"
                          " MeshNormals { 1; 0;1;0;; 1; 4;0,0,0,0;; }\n"
                          " MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }\n"
                          " MeshMaterialList { 1; 1; 0;\n"
                          "  Material { 0.5;0.25;1;0.75;; 8; 0.1;0.2;0.3;; 0.4;0.5;0.6;;\n"
                          "   TextureFilename { \"tank_color.dds\"; } }\n"
                          " }\n"
                          "}\n";

bool Read(const std::string& text, CXFileMesh& mesh, CString& error)
{
    return ReadXFileMesh(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), mesh, error);
}

// A failed read is reported with EXPECT because gtest's ASSERT macros return without a value and
// so can't stand in a function that returns a mesh. The caller goes on with whatever was read and
// needs its own ASSERT on a size before it takes an element.
CXFileMesh ReadGood(const std::string& text)
{
    CXFileMesh mesh;
    CString error;
    EXPECT_TRUE(Read(text, mesh, error)) << error.GetCharPtr();
    return mesh;
}

TEST(XFileMeshTest, AFaceBecomesAFanWithItsNormalsCoordinatesAndMaterial)
{
    const CXFileMesh mesh = ReadGood(kHeader + kQuad);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The fan turns around the face's first corner: 0,1,2,3 becomes 0,1,2 and 0,2,3.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    // Corner 2 lies at (1, 0, 1) with coordinates (1, 1), so a mix-up with corner 0 would show in
    // each value but the normal.
    const CXFileVertex& corner = mesh.vertices[2];
    EXPECT_EQ(corner.position[0], 1.0f);
    EXPECT_EQ(corner.position[2], 1.0f);
    EXPECT_EQ(corner.normal[1], 1.0f);
    EXPECT_EQ(corner.u, 1.0f);
    EXPECT_EQ(corner.v, 1.0f);
    ASSERT_EQ(mesh.materials.size(), 1u);
    const CXFileMaterial& material = mesh.materials[0];
    EXPECT_EQ(material.diffuse, glm::vec4(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_EQ(material.power, 8.0f);
    EXPECT_EQ(material.specular, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(material.emissive, glm::vec3(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(material.textureFile, "tank_color.dds");
    ASSERT_EQ(mesh.subsets.size(), 1u);
    EXPECT_EQ(mesh.subsets[0].firstIndex, 0);
    EXPECT_EQ(mesh.subsets[0].triangleCount, 2);
}

// The inner frame doubles, the outer one moves by 10 along x; the normal
// of a face scaled unevenly stays of length 1.
TEST(XFileMeshTest, FramesMoveTheirMeshesInnerTransformFirst)
{
    // The template block in front describes a format and must leave no trace in the mesh.
    const std::string text = kHeader +
                              "template Frame { <3D82AB46-62DA-11cf-AB39-0020AF71E433> [...] }\n"
                              "Frame Outer {\n"
                              " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 10,0,0,1;; }\n"
                              " Frame Inner {\n"
                              "  FrameTransformMatrix { 2,0,0,0, 0,1,0,0, 0,0,2,0, 0,0,0,1;; }\n" +
                              kQuad + " }\n}\n";
    const CXFileMesh mesh = ReadGood(text);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The corner (1, 0, 1) doubles to (2, 0, 2) and then moves to x = 12. With the outer transform
    // first, x would be (1 + 10) * 2 = 22.
    EXPECT_EQ(mesh.vertices[2].position[0], 12.0f);
    EXPECT_EQ(mesh.vertices[2].position[2], 2.0f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].normal[1], 1.0f);
}

// Two meshes of two materials each: the subsets follow the materials, the
// second mesh's faces past its short list take the list's last material,
// and a referenced material comes from the top of the file.
TEST(XFileMeshTest, MeshesAreJoinedWithOneSubsetPerMaterial)
{
    // A's list "1, 0" gives its first face material 1 and its second material 0. B has three faces
    // but lists only "0, 1", so its third face takes material 1 as well.
    const std::string text = kHeader +
                             "// comment\n# another\n"
                             "Material Red { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }\n"
                             "Mesh A { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n"
                             " 2; 3;0,1,2;, 3;0,2,1;;\n"
                             " MeshMaterialList { 2; 2; 1, 0;; { Red } Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; } } }\n"
                             "Mesh B { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;;\n"
                             " 3; 3;0,1,2;, 3;1,3,2;, 3;0,2,3;;\n"
                             " MeshMaterialList { 2; 2; 0, 1;; { Red } { Red } } }\n";
    const CXFileMesh mesh = ReadGood(text);
    // Materials of different meshes are not merged: Red is referred to three times and takes three
    // of the four places.
    ASSERT_EQ(mesh.materials.size(), 4u);
    EXPECT_EQ(mesh.materials[0].diffuse, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(mesh.materials[1].diffuse, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_EQ(mesh.subsets.size(), 4u);
    // Subsets lie one behind the other, and firstIndex counts indices, not triangles: 1, 1, 1 and
    // 2 triangles start at 0, 3, 6 and 9.
    const int triangles[] = {1, 1, 1, 2};
    int first = 0;
    for (int index = 0; index < 4; ++index)
    {
        EXPECT_EQ(mesh.subsets[index].firstIndex, first) << index;
        EXPECT_EQ(mesh.subsets[index].triangleCount, triangles[index]) << index;
        first += triangles[index] * 3;
    }
    EXPECT_EQ(mesh.vertices.size(), 7u);
    // Mesh A's second face has material 0, so it opens the indices.
    EXPECT_EQ((std::vector<std::uint32_t>(mesh.indices.begin(), mesh.indices.begin() + 3)),
              (std::vector<std::uint32_t>{0, 2, 1}));
    // B's indices point past A's vertices.
    EXPECT_EQ(mesh.indices.back(), 6u);
}

TEST(XFileMeshTest, AMeshWithoutMaterialListDrawsWhite)
{
    // A single white material without a texture is supplied, so the faces still belong to a
    // subset.
    const CXFileMesh mesh = ReadGood(kHeader + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }");
    ASSERT_EQ(mesh.materials.size(), 1u);
    EXPECT_EQ(mesh.materials[0].diffuse, glm::vec4(1.0f));
    EXPECT_TRUE(mesh.materials[0].textureFile.IsEmpty());
    EXPECT_EQ(mesh.subsets[0].triangleCount, 1);
}

TEST(XFileMeshTest, OtherFormsAndCountsOrIndicesTheFileDoesNotHoldAreRefused)
{
    // Left without its closing brace, so that a case can add a block to the mesh, or end there and
    // be refused for the missing brace.
    const std::string triangle = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1; 3;0,1,2;;\n";
    // Some cases also fix the order of the checks. Red is undefined in most of them, yet a bad
    // face index or too many material faces is reported before the name is looked up. With Red
    // defined, a list that announces two materials and holds one fails on its count. More material
    // faces than mesh faces are refused, while fewer are filled up as in Mesh B above. The last
    // case passes a length of 11 because a plain C string would end at its zero byte.
    const struct Case
    {
        std::string text;
        const char* reason;
    } cases[] = {
        {"xof 0303bin 0032 binary", "text form"},
        {"xof 0303tzip0032 compressed", "text form"},
        {"xof 0303txt 0016 ", "floats"},
        {"mesh", "not an .x file"},
        {kHeader + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,3;; }", "line 2: an index past its list"},
        {kHeader + "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }", "fewer than three"},
        {kHeader + "Mesh { 99999; 0;0;0;; }", "count past the end"},
        {kHeader + "Mesh { 3; 0;0;0;, 1;x;0;, 0;1;0;; }", "a number expected"},
        {kHeader + triangle + " MeshNormals { 1; 0;1;0;; 2; 3;0,0,0;, 3;0,0,0;; } }", "normal faces"},
        {kHeader + triangle + " MeshNormals { 1; 0;1;0;; 1; 3;0,0,1;; } }", "an index past its list"},
        {kHeader + triangle + " MeshNormals { 1; 0;1;0;; 1; 4;0,0,0,0;; } }", "other corners"},
        {kHeader + triangle + " MeshTextureCoords { 2; 0;0;, 1;1;; } }", "texture coordinates"},
        {kHeader + triangle + " MeshMaterialList { 1; 1; 1;; { Red } } }", "an index past its list"},
        {kHeader + triangle + " MeshMaterialList { 2; 1; 0;; { Red } } }", "no such name"},
        {kHeader + "Material Red { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }\n" + triangle +
             " MeshMaterialList { 2; 1; 0;; { Red } } }",
         "the list's count"},
        {kHeader + triangle + " MeshMaterialList { 1; 2; 0,0;; { Red } } }", "material faces"},
        {kHeader + triangle, "a mesh's } expected"},
        {kHeader + "Frame { Frame { " + triangle + "}", "a frame's } expected"},
        {kHeader + "Frame { Unknown { { } ", "ends inside"},
        {kHeader + "Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"open; } }", "closing quote"},
        {kHeader + "}", "an object expected"},
        {kHeader + std::string("Frame { \0 }", 11), "an object's { expected"},
    };
    for (const Case& c : cases)
    {
        CXFileMesh mesh;
        CString error;
        EXPECT_FALSE(Read(c.text, mesh, error)) << c.text;
        EXPECT_NE(std::string(error.GetCharPtr()).find(c.reason), std::string::npos)
            << c.text << " -> " << error.GetCharPtr();
        // A refused file leaves no half-read vertices in the result.
        EXPECT_TRUE(mesh.vertices.empty());
    }
}

TEST(XFileMeshTest, FramesNestedPastTheLimitAreRefused)
{
    std::string text = kHeader;
    // The frames are never closed, so the depth must be noticed on the way down, before the text
    // runs out.
    for (int depth = 0; depth < 100; ++depth)
        text += "Frame {";
    CXFileMesh mesh;
    CString error;
    EXPECT_FALSE(Read(text, mesh, error));
    EXPECT_NE(std::string(error.GetCharPtr()).find("too deep"), std::string::npos);
}
} // namespace
