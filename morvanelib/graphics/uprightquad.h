#pragma once

class CGraphicsDevice;
class CVertexIndexBuffer;

// The corners of an upright quad in its own plane (z 0), with the texture's
// share it shows: u from 0 at the left to maxU, v from 0 at the top to maxV.
struct CUprightQuad
{
    float halfWidth;
    float bottom;
    float top;
    float maxU;
    float maxV;
};

// Fills the buffer with the quad's four 20-byte vertices (position, one
// coordinate pair) and the six indices of its two triangles.
void FillUprightQuad(CVertexIndexBuffer& buffer, CGraphicsDevice& device, const CUprightQuad& quad);
