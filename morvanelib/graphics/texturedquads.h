#pragma once

#include <utility>
#include <vector>

#include "morvanelib/graphics/screenvertex.h"

class CGraphicsDevice;
class CTexture;

// A quad's corners: x from x0 to x1, y from the edge ya (texture v va) to
// the edge yb (v vb), u from u0 at x0 to u1 at x1.
struct CTexturedQuad
{
    float x0;
    float x1;
    float ya;
    float yb;
    float u0;
    float u1;
    float va;
    float vb;
};

// Two triangles of the quad, z 1.
void AppendQuad(std::vector<CTexturedVertex>& vertices, const CTexturedQuad& quad);

// The size the texture is sampled over: the power of two it was padded to
// where the device pads, else the picture's own size.
std::pair<float, float> SampledSize(const CTexture* texture, int width, int height);

// A triangle list drawn in pieces of at most the given whole triangles'
// vertices, since a draw from memory takes no more.
void DrawTriangleList(CGraphicsDevice& device, const std::vector<CTexturedVertex>& vertices, int batchVertices);
