#pragma once

#include "morvanelib/graphics/3dvisibleobject.h"
#include "source/render/projectiontype.h"

class C3dObjectGroup;
class CProvinceCollisionObject;

// A decal of a projection type on one province, timed from when it was
// made; once over it hands itself to the graphics object's removal list.
class CProjectionObject : public C3dVisibleObject
{
public:
    CProjectionObject(CProjectionType& type, CProvinceCollisionObject& target);

    void Draw(CGraphics& graphics, CGraphicsDevice& device, const glm::mat4& world, float time, short frame,
              int extra) override;
    void DrawAlternate(CGraphics& graphics, int value) override;

    CProvinceCollisionObject& GetTarget() const { return m_target; }
    const CProjectionTimes& GetTimes() const { return m_times; }
    bool IsRemoved() const { return m_removed; }

private:
    CProjectionType& m_type;
    CProvinceCollisionObject& m_target;
    CProjectionTimes m_times;
    bool m_removed = false;
};

// A decal of the projection type on the province, added to the group; a
// name of no projection type is logged and gives null.
CProjectionObject* CreateProjectionObject(CGraphics& graphics, C3dObjectGroup& group, const CString& typeName,
                                          CProvinceCollisionObject& target);
