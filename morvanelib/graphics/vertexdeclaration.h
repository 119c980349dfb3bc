#pragma once

#include <cstdint>
#include <vector>

struct CVertexLayout;

// One element of a vertex declaration, with the 3D interface's codes for
// its type and usage. A declaration's list ends with the end marker.
struct CVertexElement
{
    std::uint16_t stream;
    std::uint16_t offset;
    std::uint8_t type;
    std::uint8_t method;
    std::uint8_t usage;
    std::uint8_t usageIndex;

    bool operator==(const CVertexElement&) const = default;
};

namespace VertexDeclaration
{
inline constexpr std::uint8_t kFloat2 = 1;
inline constexpr std::uint8_t kFloat3 = 2;
inline constexpr std::uint8_t kColor = 4;
inline constexpr std::uint8_t kUnused = 17;
inline constexpr std::uint8_t kPosition = 0;
inline constexpr std::uint8_t kNormal = 3;
inline constexpr std::uint8_t kTexCoord = 5;
inline constexpr std::uint8_t kDiffuse = 10;
inline constexpr std::uint16_t kEndStream = 255;
inline constexpr CVertexElement kEnd{kEndStream, 0, kUnused, 0, 0, 0};
} // namespace VertexDeclaration

// A flag of our own beside the vertex format flags: the position is two
// floats, which the shaders place on the ground as x and z.
constexpr unsigned int kVertexPositionXY = 0x4000;
// Another of our own: the colour follows the first texture coordinates
// instead of the position (the map's land border vertices).
constexpr unsigned int kVertexDiffuseAfterTexture1 = 0x8000;
// A skinned vertex of 80 bytes, the other flags unused: position, normal,
// tangent (four floats), texture coordinates, four blend indices and four
// blend weights, all floats.
constexpr unsigned int kVertexSkinned = 0x10000;

// The vertex of that format. The blend indices are positions in the draw's
// bone palette, kept as floats; the weights of a vertex add up to one.
struct CSkinnedVertex
{
    float position[3];
    float normal[3];
    float tangent[4];
    float uv[2];
    float blendIndices[4];
    float blendWeights[4];
};
static_assert(sizeof(CSkinnedVertex) == 80);

// The device's layout of the declaration's vertices: a position, a normal, a
// colour and up to two texture coordinate pairs of stream 0, placed as the
// layout places them. False, with the layout unchanged, for any other shape.
bool ToVertexLayout(const std::vector<CVertexElement>& declaration, int stride, CVertexLayout& layout);
