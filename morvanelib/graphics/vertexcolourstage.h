#pragma once

class CGraphicsDevice;

// While it lives, texture stage 0 takes colour and alpha from the vertices
// alone; its end restores texture times vertex colour.
class CVertexColourStage
{
public:
    explicit CVertexColourStage(CGraphicsDevice& device);
    ~CVertexColourStage();
    CVertexColourStage(const CVertexColourStage&) = delete;
    CVertexColourStage& operator=(const CVertexColourStage&) = delete;

private:
    CGraphicsDevice& m_device;
};
