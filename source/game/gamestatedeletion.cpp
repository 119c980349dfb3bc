/*
 * Takes units out of the game and keeps the ships lost with them. Units wait in m_unitsToDelete
 * until DeleteQueuedUnits empties it through DeleteUnit, which cuts a unit's ties to the AI,
 * combats, parent, children, country, leader and carrier before freeing it. A navy's subunits go
 * through DisposeSubUnit, which keeps ships in m_sunkShips and frees the rest. That list owns its
 * ships, which are saved and loaded with it until DeleteSunkShips frees them.
 */
#include <algorithm>
#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/aisubscriber.h"
#include "source/common/fieldreading.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace
{

// The air groups a ship carried stay where they stand, without a base and
// with nothing to do.
void ReleaseCarriedAir(CShip& ship)
{
    // Walks a copy, so that clearing each unit's base cannot disturb the list under the loop.
    CList<CUnit*> carried = ship.GetCarrierBase().GetUnits();
    for (const auto* node = carried.GetHead(); node; node = node->next) {
        CUnit& air = *node->value;
        air.SetBase(nullptr);
        air.SetOrder(CreateOrderByType(&air, kKeywordNone, nullptr));
        air.SetLocation(air.GetLocationProvince());
    }
}

void ReportMissingFromCountry(const CUnit& unit, const CCountry* country)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "pUnit->GetCountry().GetCountry().GetUnits().Contains(pUnit) != true\n";
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "pUnit->GetCountry(): "
                                              << (country ? country->GetCountryTag().GetName() : CString()) << " ("
                                              << unit.GetOwner().GetIndex() << ") \n";
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "pUnit->IsArmy(): " << (unit.IsArmy() ? 1 : 0)
                                              << "   pUnit->GetLocation(): " << unit.GetLocation() << "\n";
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "pUnit->GetNumSubUnits(): " << unit.GetSubUnitCount() << "\n";
}

} // namespace

// Takes ownership: anything but a ship is freed at once, so callers must not use the pointer
// afterwards.
void CGameState::AddSunkShip(CSubUnit* subUnit)
{
    if (subUnit->IsShip())
        m_sunkShips.AddTail(subUnit);
    else
        delete subUnit;
}

void CGameState::DisposeSubUnit(CSubUnit* subUnit)
{
    // The carried air must be released first, while the subunit is sure to exist.
    if (auto* ship = dynamic_cast<CShip*>(subUnit))
        ReleaseCarriedAir(*ship);
    AddSunkShip(subUnit);
}

void CGameState::WriteSunkShips(CTokenWriter& writer)
{
    writer.WriteKey(kKeywordSunkShips);
    writer.BeginBlock();
    for (const auto* node = m_sunkShips.GetHead(); node; node = node->next)
        writer.WriteObjectNamed(node->value->GetOwnerTag().GetString(), *node->value);
    writer.EndBlock();
}

void CGameState::ReadSunkShips(CTokenReader& reader)
{
    ReadEachField(reader, [this](CTokenReader& shipReader, int) {
        auto ship = std::make_unique<CShip>();
        // The owner comes from the block's key, where WriteSunkShips put it.
        ship->SetOwnerTag(LookupCountryTag(CString(shipReader.GetKey().text)));
        // A ship whose block cannot be read is not released to the list and is freed here.
        if (ReadBlockInto(shipReader, *ship))
            m_sunkShips.AddTail(ship.release());
    });
}

// The ships leave their owners first: the countries forget their names
// when they are reset, and may already be gone when the game state goes.
void CGameState::DeleteSunkShips()
{
    for (const auto* node = m_sunkShips.GetHead(); node; node = node->next) {
        node->value->SetOwnerTag(CCountryTag());
        delete node->value;
    }
    m_sunkShips.RemoveAll();
}

namespace
{

// The agent holding the unit lets it go and every agent forgets it, before
// it goes.
void NotifyAIUnitDeleted(CUnit& unit)
{
    if (unit.IsArmy())
        NotifyAIArmyDeleted(&unit);
    else if (unit.IsNavy())
        NotifyAINavyDeleted(&unit);
    else if (unit.IsAir())
        NotifyAIAirDeleted(&unit);
}

} // namespace

void CCurrentGameState::QueueUnitForDeletion(CUnit& unit)
{
    if (!IsQueuedForDeletion(unit))
        m_unitsToDelete.push_back(&unit);
}

bool CCurrentGameState::IsQueuedForDeletion(const CUnit& unit) const
{
    return std::find(m_unitsToDelete.begin(), m_unitsToDelete.end(), &unit) != m_unitsToDelete.end();
}

// Deleting one unit can delete others (a fleet's cargo), which then leave
// the queue themselves.
void CCurrentGameState::DeleteQueuedUnits()
{
    // Takes the front afresh each time, because DeleteUnit may erase several entries. With a fleet
    // and its cargo army queued, deleting the fleet removes both and the loop ends after one call.
    while (!m_unitsToDelete.empty())
        DeleteUnit(m_unitsToDelete.front());
}

void CCurrentGameState::DeleteUnit(CUnit* unit)
{
    // Leaves the queue before anything else, so that no freed unit stays in it and
    // DeleteQueuedUnits always advances.
    m_unitsToDelete.erase(std::remove(m_unitsToDelete.begin(), m_unitsToDelete.end(), unit), m_unitsToDelete.end());
    NotifyAIUnitDeleted(*unit);
    unit->LeaveAllCombats();
    unit->DetachFromParent();
    // Copied because detaching a child can change the parent's own list. The children outlive this
    // unit.
    const CList<CUnit*> children = unit->GetChildren();
    for (const auto* node = children.GetHead(); node; node = node->next)
        node->value->DetachFromParent();
    if (unit->IsNavy()) {
        // Rereads the head after each removal. The subunit leaves the unit before disposal, which
        // may free it.
        while (!unit->GetSubUnitList().IsEmpty()) {
            CSubUnit* subUnit = unit->GetSubUnitList().GetHeadData();
            unit->RemoveSubUnit(subUnit);
            DisposeSubUnit(subUnit);
        }
    }
    CArmy* army = unit->AsArmy();
    CCountry* country = unit->GetOwnerCountry();
    // Must come before RemoveUnit, which would make the check fail for every unit. An army on a
    // transport is exempt from being listed by its country.
    if (!(army && army->IsOnTransport()) && !(country && country->GetUnits().Contains(unit)))
        ReportMissingFromCountry(*unit, country);
    if (country)
        country->RemoveUnit(unit);
    unit->SetLocation(nullptr);
    if (unit->HasLeader())
        unit->SetLeader(nullptr);
    if (army && army->GetCarrier())
        army->GetCarrier()->ReleaseCargo(*army);
    if (auto* carrier = dynamic_cast<CCarrierUnit*>(unit)) {
        // Copied because each nested DeleteUnit makes a loaded army release itself from this
        // carrier, which therefore has to stay alive until the loop is done.
        const CList<CUnit*> cargo = carrier->GetLoadedUnits();
        for (const auto* node = cargo.GetHead(); node; node = node->next)
            DeleteUnit(node->value);
    }
    unit->SetBase(nullptr);
    // Raised only around the delete itself. Cargo is deleted earlier, so a nested call cannot
    // lower the flag while this unit is being destroyed.
    m_deletingUnit = true;
    delete unit;
    m_deletingUnit = false;
}
