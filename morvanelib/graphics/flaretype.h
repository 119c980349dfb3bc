#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/screenvertex.h"

class CTextureHandler;

// A point of a flare as its object moves it and its type draws it.
struct CFlarePoint
{
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 0.0f;
};

// A cloud of textured points ("flareType", "gunSmoke"): the points of one of
// its objects are drawn in as many batches as the type has textures, each
// batch with its own texture, added to what lies behind. Every point is a
// square facing the camera, as large as a scaled point sprite of the first
// point's size would be.
class CFlareType : public C3dObjectType
{
public:
    static constexpr int kTextureCapacity = 25;
    static constexpr float kEmptyListPointSize = 3.0f;

    // Any key, its own or the base's, forgets the points drawn last.
    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    // The buffer goes; the next fill makes it again.
    void OnLostDevice() override;
    C3dObject* CreateInstance(CGraphics& graphics) override;

    // The squares of the points, facing the camera of the device's view, go
    // into the buffer, which grows to hold them and never shrinks.
    void FillPoints(CGraphicsDevice& device, const glm::mat4& world, const std::vector<CFlarePoint>& points);
    // Batch i takes texture (offset + i) modulo the texture count; points
    // beyond the whole batches are not drawn.
    void DrawPoints(CGraphicsDevice& device, const std::vector<CFlarePoint>& points, int textureOffset);

    int GetTextureCount() const { return m_textureFiles.GetSize(); }
    const CString& GetTextureFile(int index) const { return m_textureFiles.GetAt(index); }
    // -1 until points are filled after the last key was read.
    int GetPointCount() const { return m_pointCount; }
    int GetCapacity() const { return m_capacity; }
    bool HasPointBuffer() const { return m_pointBuffer != nullptr; }
    // The size each point of the list is drawn with.
    static float GetPointSize(const std::vector<CFlarePoint>& points);

private:
    void ReadTextureFiles(CTokenReader& reader);
    bool EnsureBuffer(CGraphicsDevice& device, int points);

    CArray<CString> m_textureFiles;
    CTextureHandler* m_textures = nullptr;
    std::vector<int> m_slots;
    std::unique_ptr<CVertexBuffer> m_pointBuffer;
    // The squares filled last, kept to spare a new array every frame.
    std::vector<CTexturedVertex> m_vertices;
    int m_pointCount = -1;
    int m_capacity = 0;
};
