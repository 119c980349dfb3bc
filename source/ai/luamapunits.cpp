// What the military, production and research ministers read: provinces,
// continents and theatres, units and sub-unit types, building types and
// technologies, with the databases' lookups. Nothing here changes the game.

#include "source/ai/luamapunits.h"

#include <stdexcept>
#include <string>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "source/ai/luaiterator.h"
#include "source/ai/subunitconstructionentry.h"
#include "source/country/countrytag.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/map/building.h"
#include "source/map/continent.h"
#include "source/map/province.h"
#include "source/map/theatre.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

// Names and keys go to Lua as copies: a reference would outlive a unit that
// the game deletes.
template <class T>
CString GetKeyOf(const T& object)
{
    return object.GetKey();
}

// Equality for Lua's == on items handed out by the game: two Lua objects that refer to the same
// item are different userdata, so Lua asks this function, and equal indices make them equal. It
// suits items of one kind only, as an index says nothing of the type it belongs to.
template <class T>
bool SameIndex(const T& a, const T& b)
{
    return a.GetIndex() == b.GetIndex();
}

// Returns the database's own array by reference. The iterator policy stores the address of what
// this returns and reads the array's size again on each step, so a copy returned here would be
// gone before the script took its first element.
const CArray<CSubUnitDefinition*>& GetSubUnitTypes()
{
    return GetSubUnitDataBase().GetSubUnitList();
}

// The script's text is made into a CString for the lookup, and the pointer found goes to Lua
// unchecked: luabind turns a null pointer into nil, so a script can test the result.
const CSubUnitDefinition* FindSubUnit(CScriptText key)
{
    return GetSubUnitDataBase().GetSubUnit(CString(key.text));
}

CString GetUnitName(const CUnit& unit)
{
    return unit.GetName();
}

// The names cross over here: what Lua calls GetName is the localised name, while the C++ GetName
// is given to Lua as GetTag. Binding the C++ method under its own name would change what scripts
// read.
CString GetContinentName(const CContinent& continent)
{
    return continent.GetLocalisedName();
}

CString GetContinentTag(const CContinent& continent)
{
    return continent.GetName();
}

// Compares addresses, so two Lua objects are equal when they refer to the same continent in the
// game; a copy of a continent would not equal its source.
bool SameContinent(const CContinent& a, const CContinent& b)
{
    return &a == &b;
}

// The reference must stay one to the province's own list: the iterator made from it compares the
// live list's size and head with those of its last step to notice a removed unit.
const CList<CUnit*>& GetProvinceUnits(const CProvince& province)
{
    return province.GetUnits();
}

// The infrastructure of the province's building, before modifiers.
CFixedPoint GetMaxInfrastructure(const CProvince& province)
{
    return CFixedPoint::FromRawSaturated(province.GetInfrastructureBase());
}

// The building is taken by reference although the province wants a pointer: luabind refuses nil
// for a reference, so a script that passes nil gets an error instead of asking about a null
// building.
bool HasBuilding(const CProvince& province, const CBuilding& building)
{
    return province.HasBuilding(&building);
}

CBuilding* FindBuilding(CScriptText name)
{
    return GetBuildingDataBase().GetBuildingByName(CString(name.text));
}

// Unlike the lookup by name, a wrong index raises an error: luabind catches the exception and
// gives its text to the script as a Lua error.
CBuilding* GetBuildingFromIndex(CScriptInt index)
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    // Valid indices run from 0 to the count less one. With 10 building types, 9 is accepted, while
    // 10 and -1 are refused before the database is read.
    if (index < 0 || index >= buildings.GetBuildingCount())
        throw std::out_of_range("no building type has the index " + std::to_string(index.value));
    return buildings.GetBuilding(index);
}

// The status is unnamed because the year depends on the technology and the level alone. It stays
// as first parameter so that scripts can write status:GetYear(technology, level), where Lua passes
// the object before the arguments.
int GetYear(const CTechnologyStatus&, const CTechnology& technology, CScriptInt level)
{
    return CTechnologyStatus::GetYear(technology, level);
}

// The list holds its bonuses by value, so each step of the iterator gives Lua a copy of one bonus,
// which stays valid after the walk; the list itself is still returned by reference for the
// iterator to follow.
const CList<CResearchBonus>& GetResearchBonus(const CTechnology& technology)
{
    return technology.GetResearchBonus();
}

} // namespace

// Functions in the class's scope take no object: scripts call them on the class name with a dot.
// The inner parentheses keep the comma as luabind's operator that joins the two registrations into
// one.
luabind::scope BindSubUnitDataBase(const char* name)
{
    return luabind::class_<CSubUnitDataBase>(name).scope[(
        luabind::def("GetSubUnitList", &GetSubUnitTypes, morvane_iterator_policy),
        luabind::def("GetSubUnit", &FindSubUnit))];
}

// GetKey goes through GetKeyOf to return a string of its own; the other entries name the class's
// methods directly through ScriptMethod.
luabind::scope BindSubUnitDefinition(const char* name)
{
    using T = CSubUnitDefinition;
    return luabind::class_<T>(name)
        .def("GetName", ScriptMethod<T, &T::GetName>)
        .def("GetKey", &GetKeyOf<T>)
        .def("IsShip", ScriptMethod<T, &T::IsShip>)
        .def("IsRegiment", ScriptMethod<T, &T::IsRegiment>)
        .def("IsCag", ScriptMethod<T, &T::IsCag>)
        .def("IsBuildable", ScriptMethod<T, &T::IsBuildable>)
        .def("IsTransport", ScriptMethod<T, &T::IsTransport>)
        .def("IsCapitalShip", ScriptMethod<T, &T::IsCapitalShip>)
        .def("IsSub", ScriptMethod<T, &T::IsSub>)
        .def("CanParadrop", ScriptMethod<T, &T::CanParadrop>)
        .def("IsBomber", ScriptMethod<T, &T::IsBomber>)
        .def("IsCarrier", ScriptMethod<T, &T::IsCarrier>)
        .def("IsValid", ScriptMethod<T, &T::IsValid>)
        .def("GetIndex", ScriptMethod<T, &T::GetIndex>)
        .def("IsSecondRank", ScriptMethod<T, &T::IsSecondRank>)
        .def("GetCompletionSize", ScriptMethod<T, &T::GetCompletionSize>)
        .def("GetBuildCostIC", ScriptMethod<T, &T::GetBuildCostIC>)
        .def("GetBuildCostMP", ScriptMethod<T, &T::GetBuildCostMP>)
        .def("GetBuildTime", ScriptMethod<T, &T::GetBuildTime>)
        .def("GetDefaultStrength", ScriptMethod<T, &T::GetDefaultStrength>)
        .def("GetCombatWidth", ScriptMethod<T, &T::GetCombatWidth>)
        .def("GetDefensivness", ScriptMethod<T, &T::GetDefensivness>)
        .def("GetToughness", ScriptMethod<T, &T::GetToughness>)
        .def("GetSoftness", ScriptMethod<T, &T::GetSoftness>);
}

// GetName uses the copying helper, so a name that a script keeps stays readable after the unit is
// deleted. GetChildren gives an iterator function, not a list, so a script cannot index or count
// it.
luabind::scope BindUnit(const char* name)
{
    return luabind::class_<CUnit>(name)
        .def("GetName", &GetUnitName)
        .def("IsMoving", ScriptMethod<CUnit, &CUnit::IsMoving>)
        .def("GetChildren", ScriptMethod<CUnit, &CUnit::GetChildren>, morvane_iterator_policy);
}

luabind::scope BindContinent(const char* name)
{
    return luabind::class_<CContinent>(name)
        .def("GetName", &GetContinentName)
        .def("GetTag", &GetContinentTag)
        .def("__eq", &SameContinent);
}

luabind::scope BindProvince(const char* name)
{
    using T = CProvince;
    return luabind::class_<T>(name)
        .def("GetProvinceID", ScriptMethod<T, &T::GetId>)
        .def("GetUnits", &GetProvinceUnits, morvane_iterator_policy)
        .def("GetContinent", ScriptMethod<T, &T::GetContinent>)
        .def("GetInfrastructure", ScriptMethod<T, &T::GetInfrastructure>)
        .def("GetMaxInfrastructure", &GetMaxInfrastructure)
        .def("HasBuilding", &HasBuilding)
        .def("IsFrontProvince", ScriptMethod<T, &T::IsFrontProvince>)
        .def("HasAdjacentEnemyOrCB", ScriptMethod<T, &T::HasAdjacentEnemyOrCB>)
        .def("GetController", ScriptMethod<T, &T::GetController>)
        .def("GetOwner", ScriptMethod<T, &T::GetOwner>)
        .def("GetIntelLevel", ScriptMethod<T, &T::GetIntelLevel>);
}

luabind::scope BindTheatre(const char* name)
{
    return luabind::class_<CTheatre>(name).def("GetPriority", ScriptMethod<CTheatre, &CTheatre::GetPriority>);
}

// Scripts can build these entries themselves from a sub-unit type and a priority. The fields are
// read-only in Lua, so another priority needs a new entry. The type is a pointer, for which
// luabind accepts nil as null.
luabind::scope BindSubUnitConstructionEntry(const char* name)
{
    using T = CSubUnitConstructionEntry;
    return luabind::class_<T>(name)
        .def(luabind::constructor<const CSubUnitDefinition*, CScriptInt>())
        .def_readonly("pUnit", &T::unit)
        .def_readonly("nPrio", &T::priority);
}

luabind::scope BindBuilding(const char* name)
{
    return luabind::class_<CBuilding>(name)
        .def("GetName", ScriptMethod<CBuilding, &CBuilding::GetName>)
        .def("GetIndex", ScriptMethod<CBuilding, &CBuilding::GetIndex>);
}

// Two ways to the same building types: GetBuilding takes a name and passes on what the lookup
// finds, GetBuildingFromIndex takes an index and raises an error when it is out of range.
luabind::scope BindBuildingDataBase(const char* name)
{
    return luabind::class_<CBuildingDataBase>(name).scope[(
        luabind::def("GetBuilding", &FindBuilding),
        luabind::def("GetBuildingFromIndex", &GetBuildingFromIndex))];
}

luabind::scope BindTechnologyCategory(const char* name)
{
    using T = CTechnologyCategory;
    return luabind::class_<T>(name)
        .def("GetKey", &GetKeyOf<T>)
        .def("GetIndex", ScriptMethod<T, &T::GetIndex>)
        .def("__eq", &SameIndex<T>);
}

luabind::scope BindTechnologyStatus(const char* name)
{
    using T = CTechnologyStatus;
    return luabind::class_<T>(name)
        .def("CanResearch", ScriptMethod<T, &T::CanResearch>)
        .def("GetEffectiveYear", ScriptMethod<T, &T::GetEffectiveYear>)
        .def("GetLevel", ScriptMethod<T, &T::GetLevel>)
        .def("GetCost", ScriptMethod<T, &T::GetCost>)
        .def("IsUnitAvailable", ScriptMethod<T, &T::IsUnitAvailable>)
        .def("GetYear", &GetYear);
}

luabind::scope BindResearchBonus(const char* name)
{
    return luabind::class_<CResearchBonus>(name)
        .def_readonly("_pCategory", &CResearchBonus::category)
        .def_readonly("_vWeight", &CResearchBonus::weight);
}

luabind::scope BindTechnologyFolder(const char* name)
{
    using T = CTechnologyFolder;
    return luabind::class_<T>(name)
        .def("GetKey", &GetKeyOf<T>)
        .def("GetIndex", ScriptMethod<T, &T::GetIndex>)
        .def("IsValid", ScriptMethod<T, &T::IsValid>);
}

luabind::scope BindTechnology(const char* name)
{
    using T = CTechnology;
    return luabind::class_<T>(name)
        .def("GetKey", &GetKeyOf<T>)
        .def("GetIndex", ScriptMethod<T, &T::GetIndex>)
        .def("IsValid", ScriptMethod<T, &T::IsValid>)
        .def("IsOneLevelOnly", ScriptMethod<T, &T::IsOneLevelOnly>)
        .def("CanUpgrade", ScriptMethod<T, &T::CanUpgrade>)
        .def("GetFolder", ScriptMethod<T, &T::GetFolder>)
        .def("GetDifficulty", ScriptMethod<T, &T::GetDifficulty>)
        .def("GetEnableUnit", ScriptMethod<T, &T::GetEnableUnit>)
        .def("CanResearch", ScriptMethod<T, &T::CanResearch>)
        .def("GetResearchBonus", &GetResearchBonus, morvane_iterator_policy)
        .def("__eq", &SameIndex<T>);
}

// Naming CTechnology as base lets Lua pass this object wherever a technology is expected and call
// the methods bound for it. CTechnology must be registered first, since luabind looks up the base
// while it registers the derived class.
luabind::scope BindNullTechnology(const char* name)
{
    return luabind::class_<CNullTechnology, CTechnology>(name);
}

// Both results go through the iterator policy, which keeps the container's address, so the two
// methods must return containers that live on after the call and not temporary ones.
luabind::scope BindTechnologyDataBase(const char* name)
{
    return luabind::class_<CTechnologyDataBase>(name).scope[(
        luabind::def("GetTechnologies", &CTechnologyDataBase::GetTechnologies, morvane_iterator_policy),
        luabind::def("GetCategories", &CTechnologyDataBase::GetCategories, morvane_iterator_policy))];
}
