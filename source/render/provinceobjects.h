#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "morvanelib/core/point.h"
#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/graphics/vertexindexbuffer.h"

class CGraphics;
class CGraphicsDevice;

// A province's triangles in its own space, kept for drawing and picking.
struct CProvinceMesh
{
    std::vector<glm::vec3> positions;
    std::vector<std::uint16_t> indices;
    // The triangles as a list, for the device.
    std::unique_ptr<CVertexBuffer> vertices;
};

// The scene object of one province, under which everything standing in the
// province hangs: its in-view state culls all of it.
class CProvinceCollisionObject : public C3dVisibleObject
{
public:
    // The object stands at the anchor, (x, 0, y) in map pixels.
    CProvinceCollisionObject(C3dObjectType* type, CGraphics& graphics, CPoint<int> anchor, int provinceId);

    virtual void DrawProvinceMesh(CGraphicsDevice&) {}
    virtual bool IsLand() const = 0;

    const CPoint<int>& GetAnchor() const { return m_anchor; }
    int GetProvinceId() const { return m_provinceId; }

protected:
    CGraphics& GetGraphics() const { return m_graphics; }

private:
    CGraphics& m_graphics;
    CPoint<int> m_anchor;
    int m_provinceId;
};

// A land province: owns its mesh and answers ray picks against it.
class CProvinceObject : public CProvinceCollisionObject
{
public:
    CProvinceObject(C3dObjectType* type, CGraphics& graphics, CPoint<int> anchor, int provinceId);
    ~CProvinceObject() override;

    // -1 while out of view or missed, else the distance to the nearest hit.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f), const glm::vec3& vector = glm::vec3(0.0f),
                  void* passed = nullptr, bool flag = false) const override;
    // The bounding sphere, moved by the world matrix, against the view
    // volume.
    bool IsInView(const CCamera* camera) const override;
    void DrawProvinceMesh(CGraphicsDevice& device) override;
    bool IsLand() const override { return true; }

    // World creation hands over the mesh and its local bounding sphere.
    void SetMesh(std::unique_ptr<CProvinceMesh> mesh, const glm::vec3& centre, float radius);
    const CProvinceMesh* GetMesh() const { return m_mesh.get(); }

    static int GetLiveCount();

private:
    std::unique_ptr<CProvinceMesh> m_mesh;
    glm::vec3 m_sphereCentre{0.0f};
    float m_sphereRadius = 0.0f;
};

// A sea province: a flat square drawn through its type.
class CProvinceWaterObject : public CProvinceCollisionObject
{
public:
    CProvinceWaterObject(C3dObjectType* type, CGraphics& graphics, CPoint<int> anchor, int provinceId);
    ~CProvinceWaterObject() override;

    void DrawProvinceMesh(CGraphicsDevice& device) override;
    bool IsLand() const override { return false; }

    static int GetLiveCount();
};

// The type of the land provinces' objects: nothing of its own.
class CProvinceType : public C3dObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override { ReadCommonField(reader, key); }
    void Load(CGraphics&) override {}
    void Unload(CGraphics&) override {}
};

// The type of the sea provinces' objects: the square they draw.
class CProvinceWaterType : public C3dObjectType
{
public:
    static constexpr float kSquareHeight = 0.52f;

    void ReadField(CTokenReader& reader, int key) override { ReadCommonField(reader, key); }
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    // Draws the square's two triangles with the transforms set now.
    void DrawSquare(CGraphicsDevice& device) const;

private:
    CVertexIndexBuffer m_square;
};

// A new province type for the keyword when it is one of the two, else null.
CObjectType* CreateProvinceObjectType(int keyword);
