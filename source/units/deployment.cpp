/*
 * Holds finished units and buildings until they are placed in a province, and saves and loads them
 * meanwhile. CanDeployIn tests a province and Deploy then places the content without repeating
 * that test, so callers must ask first. A waiting unit is owned by its deployment and passes to
 * the country when placed; a building is only a pointer to a shared type whose level gets raised.
 * Loading picks the unit's class from its save key.
 */
#include "source/units/deployment.h"

#include <functional>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/common/fieldreading.h"
#include "source/common/nameorempty.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/game/gamestate.h"
#include "source/game/gamestatisticsobserver.h"
#include "source/game/savedprovince.h"
#include "source/map/area.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

// A province without the building counts as level 0, so callers need no null test.
CFixedPoint LevelOf(const CProvinceBuilding* building)
{
    return building ? building->GetLevel() : CFixedPoint();
}

} // namespace

void CDeployment::AfterRead()
{
    // The value stays the same; the call is made for what SetID does beyond storing it. An empty
    // id, or a save that is only being checked, skips it.
    if (GetID() != CID() && !IsCheckingSaveGame())
        SetID(GetID());
}

// A key that is neither navy nor air is taken for an army level, so callers should test it with
// IsUnitLevelToken first, as ReadField does.
std::unique_ptr<CUnit> MakeUnitOfToken(int key)
{
    if (key == kKeywordNavy)
        return std::make_unique<CNavy>();
    if (key == kKeywordAir)
        return std::make_unique<CAir>();
    return std::make_unique<CArmy>(GetUnitLevelFromToken(key));
}

// Defined here because the header only declares CUnit, and destroying the unique_ptr needs the
// full type.
CUnitDeployment::~CUnitDeployment() = default;

void CUnitDeployment::SetUnit(std::unique_ptr<CUnit> unit)
{
    m_unit = std::move(unit);
}

void CUnitDeployment::WriteFields(CTokenWriter& writer)
{
    CReferenceObject::WriteFields(writer);
    // The level token doubles as the kind: ReadField recognises it and MakeUnitOfToken builds the
    // matching class.
    if (m_unit)
        writer.WriteObject(m_unit->GetLevelToken(), *m_unit);
}

void CUnitDeployment::ReadField(CTokenReader& reader, int key)
{
    if (IsUnitLevelToken(key)) {
        ReadUnit(reader, key);
        return;
    }
    CReferenceObject::ReadField(reader, key);
}

void CUnitDeployment::ReadUnit(CTokenReader& reader, int key)
{
    std::unique_ptr<CUnit> unit = MakeUnitOfToken(key);
    // Idler and owner are set before the block is read, so they are in place while the unit's
    // fields load.
    if (CCountry* country = GetCountryTag().GetCountry())
        unit->SetIdler(country->GetIdler());
    unit->SetOwner(GetCountryTag());
    // If the block cannot be read, the new unit is destroyed on return and the one held before
    // stays.
    if (ReadBlockInto(reader, *unit))
        m_unit = std::move(unit);
}

int CUnitDeployment::GetType() const
{
    return kKeywordUnitDeployment;
}

bool CUnitDeployment::CanDeployIn(const CProvince& province) const
{
    if (!m_unit)
        return false;
    // Fleets and air groups need a base with a level above 0; armies skip both tests.
    if (m_unit->IsNavy() && LevelOf(province.GetNavalBaseBuilding()) <= CFixedPoint())
        return false;
    if (m_unit->IsAir() && LevelOf(province.GetAirBaseBuilding()) <= CFixedPoint())
        return false;
    const CCountry* country = GetCountryTag().GetCountry();
    const CProvince* capital = country ? country->GetActingCapitalLocation() : nullptr;
    // The province must lie in the same owner area as the acting capital. The null test comes
    // first, so two missing areas do not count as a match.
    return capital && province.GetOwnerArea() && province.GetOwnerArea() == capital->GetOwnerArea();
}

void CUnitDeployment::Deploy(CProvince& province)
{
    CCountry* country = GetCountryTag().GetCountry();
    if (!m_unit || !country)
        return;
    // From here the country holds the unit and the deployment is empty, so a second Deploy would
    // return at the test above.
    CUnit* unit = m_unit.release();
    country->AddUnit(unit);
    const CDeployment& placed = *this;
    GetGameStatisticsObservers().NotifyAll(&TGameStatisticsObserver::OnUnitDeployed, std::cref(placed));
    unit->SetLocation(&province);
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    if (state && state->GetPlayerCountry() == unit->GetOwner()) {
        CMessageHandler::GetInstance().ShowMessageOfType("UNITDEPLOYED", unit->GetOwner(), CCountryTag(),
                                                       {{"UNIT", unit->GetName()}, {"LOCATION", province.GetName()}});
    }
    if (unit->IsNavy())
        unit->SetBase(province.GetNavalBase());
    else if (unit->IsAir())
        unit->SetBase(province.GetAirBase());
    unit->SetLocation(&province);
    if (country->IsAutoAssigningLeaders())
        unit->AutoAssignLeader();
    const CSubUnit* first = unit->GetSubUnitList().IsEmpty() ? nullptr : unit->GetSubUnitList().GetHead()->value;
    CProvince* capital = country->GetActingCapitalLocation();
    // Only a regular unit placed in peacetime spreads threat, and its first sub-unit decides for
    // the whole unit. Without a capital there is no place to spread it from.
    if (first && !first->IsReserve() && !country->IsAtWar() && capital) {
        const CFixedPoint threat = GetDefines()->GetDiplomacy(kDiplomacyRegularConstructionThreatImpact);
        country->SpreadThreat(threat, CFixedPoint(1), *capital);
    }
}

// The only sub-unit's name names a unit of one; else the unit's own.
CString CUnitDeployment::GetName() const
{
    if (!m_unit)
        return CString();
    // A count of one also ensures that the list has a head to read.
    if (m_unit->GetSubUnitCount() == 1)
        return m_unit->GetSubUnitList().GetHead()->value->GetName();
    return m_unit->GetName();
}

void CUnitDeployment::BindScreen(CKovIdler* idler)
{
    if (m_unit)
        m_unit->SetIdler(idler);
}

void CBuildingDeployment::WriteFields(CTokenWriter& writer)
{
    CReferenceObject::WriteFields(writer);
    // The field is written even without a building, as 0.
    writer.WriteInt(kKeywordBuilding, m_building ? m_building->GetIndex() : 0);
}

void CBuildingDeployment::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordBuilding) {
        m_building = ReadSavedBuilding(reader, "building deployment");
        return;
    }
    CReferenceObject::ReadField(reader, key);
}

int CBuildingDeployment::GetType() const
{
    return kKeywordBuildingDeployment;
}

bool CBuildingDeployment::CanDeployIn(const CProvince& province) const
{
    const CCountry* country = GetCountryTag().GetCountry();
    if (!m_building || !country)
        return false;
    if (m_building->IsPort() && !province.GetPort())
        return false;
    if (!country->IsBuildingAllowed(*m_building, province) || province.GetController() != GetCountryTag())
        return false;
    // The two bases can only be placed where none stands. A naval base needs a level of exactly 0,
    // an air base one below 1: a level of 0.5 refuses the first and allows the second.
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    if (m_building == buildings.GetNavalBaseType())
        return LevelOf(province.GetNavalBaseBuilding()) == CFixedPoint();
    if (m_building == buildings.GetAirBaseType())
        return LevelOf(province.GetAirBaseBuilding()).GetTruncated() == 0;
    return true;
}

void CBuildingDeployment::Deploy(CProvince& province)
{
    if (!m_building)
        return;
    // Noted before the level rises, so that the area refreshes its naval bases only when this
    // placement creates one, not when it enlarges one.
    const bool hadNavalBase = province.IsNavalBase();
    RaiseBuildingLevel(province, *m_building);
    if (!hadNavalBase && province.IsNavalBase() && province.GetOwnerArea())
        province.GetOwnerArea()->RefreshNavalBases();
    ShowBuildingDone(province.GetController(), *m_building, province);
}

CString CBuildingDeployment::GetName() const
{
    return NameOrEmpty(m_building);
}

// The building is kept by address, so it must outlive the deployment.
std::unique_ptr<CDeployment> MakeBuildingDeployment(const CCountryTag& tag, const CBuilding& building, const CID& id)
{
    auto deployment = std::make_unique<CBuildingDeployment>(tag);
    deployment->SetID(id);
    deployment->SetBuilding(&building);
    return deployment;
}
