#pragma once

#include <memory>

class CGraphics;
class CVertexIndexBuffer;

// Drawing height of a billboard quad's centre.
constexpr float kBillboardCentreHeight = 3.0f;

// One upright textured quad, two triangles of a list: half height a, raised
// by -b, u up to uSize, v up to vSize, as wide as aspect times its height.
// Vertices are 20 bytes (position, one coordinate pair); the caller gives
// the vertex layout it draws with. Without a device the buffer stays empty.
std::unique_ptr<CVertexIndexBuffer> CreateBillboardQuad(CGraphics& graphics, float a, float b, float uSize,
                                                        float vSize, float aspect);
