/*
 * Keeps one decal's times and draws it through its type, whichever of the two draw calls comes in.
 * When the type marks the times finished, the object hides itself and is handed to the graphics
 * object a single time. It holds references to its type and target, so both must outlive it.
 */
#include "source/render/projectionobject.h"

#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/render/provinceobjects.h"

CProjectionObject::CProjectionObject(CProjectionType& type, CProvinceCollisionObject& target)
    : C3dVisibleObject(&type), m_type(type), m_target(target)
{
    m_times.start = CProjectionType::GetClockSeconds();
    m_times.phase = m_times.start;
}

void CProjectionObject::Draw(CGraphics& graphics, CGraphicsDevice&, const glm::mat4&, float, short, int)
{
    DrawAlternate(graphics, 0);
}

void CProjectionObject::DrawAlternate(CGraphics& graphics, int)
{
    m_type.DrawDecal(graphics, m_target, glm::vec3(GetLocalMatrix()[3]), m_times);
    if (!m_times.finished || m_removed)
        return;
    graphics.AddAnimatedObject(this, GetGroup());
    Hide();
    m_removed = true;
}

CProjectionObject* CreateProjectionObject(CGraphics& graphics, C3dObjectGroup& group, const CString& typeName,
                                          CProvinceCollisionObject& target)
{
    // A null from the lookup and an object type of another class both end as null here.
    auto* type = dynamic_cast<CProjectionType*>(graphics.FindObjectType(typeName));
    if (!type)
    {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No projection type '" << typeName << "'\n";
        return nullptr;
    }
    auto* object = new CProjectionObject(*type, target);
    group.AddObject(object);
    return object;
}
