#include "source/app/unitmapobject.h"

#include <map>

#include "morvanelib/graphics/spherehit.h"
#include "source/units/unit.h"

namespace
{

constexpr float kUnitRadius = 1.0f;

std::map<const CUnit*, CUnitMapObject*>& GetRegistry()
{
    static std::map<const CUnit*, CUnitMapObject*> registry;
    return registry;
}

} // namespace

float CUnitModel::GetHitDistance(const glm::mat4& view, const glm::vec3& ray, bool) const
{
    return GetSphereHitDistance(view, GetWorldMatrix(), ray, kUnitRadius);
}

CUnitMapObject::CUnitMapObject(CUnit& unit) : m_unit(unit)
{
    GetRegistry()[&unit] = this;
}

CUnitMapObject::~CUnitMapObject()
{
    auto found = GetRegistry().find(&m_unit);
    if (found != GetRegistry().end() && found->second == this)
        GetRegistry().erase(found);
}

int CUnitMapObject::GetSelectableType() const
{
    if (m_unit.IsNavy())
        return kFleet;
    return m_unit.IsAir() ? kAirUnit : kArmy;
}

CString CUnitMapObject::GetName() const
{
    return m_unit.GetName();
}

CUnitMapObject* GetUnitMapObject(const CUnit& unit)
{
    auto found = GetRegistry().find(&unit);
    return found == GetRegistry().end() ? nullptr : found->second;
}
