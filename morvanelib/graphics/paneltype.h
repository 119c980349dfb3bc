#pragma once

#include <memory>

#include <glm/mat4x4.hpp>

#include "morvanelib/graphics/3dobjecttype.h"
#include "morvanelib/graphics/3dvisibleobject.h"
#include "morvanelib/graphics/matrixoperations.h"

struct CPrimitiveRecord;
struct CStripRecord;

// A textured square that faces the camera, over a backdrop of the
// object's colour.
class CPanelType : public C3dObjectType
{
public:
    void ReadField(CTokenReader& reader, int key) override;
    void Load(CGraphics& graphics) override;
    void Unload(CGraphics& graphics) override;
    C3dObject* CreateInstance(CGraphics& graphics) override;

    const CString& GetTextureFile() const { return m_textureFile; }

private:
    CGraphics* m_graphics = nullptr;
    CString m_textureFile;
};

// The unit square in its local x-y plane, turned to the camera at each
// draw, and pickable by a ray.
class CPanelObject : public C3dVisibleObject
{
public:
    CPanelObject(C3dObjectType* type, CGraphics& graphics, const CString& textureFile);
    ~CPanelObject() override;

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    // The ray of the pick matrix (a view) and the direction in its space.
    float HitTest(float x, float y, const glm::mat4& pick = glm::mat4(1.0f), const glm::vec3& vector = glm::vec3(0.0f),
                  void* passed = nullptr, bool flag = false) const override;
    // The distance along a ray of world space to the square as last drawn,
    // or -1.
    float HitTestRay(const CRay& ray) const;
    // The square's matrix: the camera-facing turn, then the given placement.
    void SetBillboardMatrix(const glm::mat4& placement);
    const glm::mat4& GetBillboardMatrix() const { return m_billboard; }

private:
    void DrawBackdrop(CGraphicsDevice& device);
    void DrawSquare(CGraphicsDevice& device);

    CGraphics& m_graphics;
    std::unique_ptr<CPrimitiveRecord> m_square;
    std::unique_ptr<CStripRecord> m_backdrop;
    int m_whiteSlot = -1;
    glm::mat4 m_view{1.0f};
    glm::mat4 m_billboard{1.0f};
};
