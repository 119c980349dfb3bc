/*
 * Searches the game state for facts that contradict each other and logs them as errors, changing
 * nothing. CheckConsistency walks the provinces, then the countries that own land, and hands them
 * to CheckProvince and CheckRelations. The industry limit is worked out once up front and passed
 * down, so the building database is not searched again for each province. Separately, the ledger
 * accessors keep a key and a flag per slot in two arrays sharing one index range.
 */
#include "source/game/gamestate.h"

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"

namespace
{

// The highest level of the industry building, which bounds a province's IC.
int GetIndustryLimit()
{
    const CBuildingDataBase& buildings = GetBuildingDataBase();
    for (int index = 0; index < buildings.GetBuildingCount(); ++index) {
        const CBuilding* building = buildings.GetBuilding(index);
        // The first building whose type is kModifierIc decides. Without one the limit is 0, and
        // CheckProvince then reports a province with an IC total above zero.
        if (building->type && building->type->GetIndex() == kModifierIc)
            return building->GetMaxLevel();
    }
    return 0;
}

bool HasNavalBaseLevel(const CProvince& province)
{
    const CProvinceBuilding* navalBase = province.GetNavalBaseBuilding();
    return navalBase && navalBase->GetLevel() > CFixedPoint();
}

} // namespace

void CCurrentGameState::CheckConsistency() const
{
    const int limit = GetIndustryLimit();
    for (int id = 0; id < GetNumProvinces(); ++id) {
        if (const CProvince* province = GetProvince(id))
            CheckProvince(*province, limit);
    }
    // Index 0 is left out, as in CheckRelations. Two countries at war that both own provinces are
    // looked at from each side, so one conflict can be logged twice.
    for (int index = 1; index < GetNumCountries(); ++index) {
        const CCountry* country = GetCountryByIndex(index);
        if (country && !country->GetOwnedProvinces().IsEmpty())
            CheckRelations(*country);
    }
}

void CCurrentGameState::CheckProvince(const CProvince& province, int industryLimit) const
{
    const int id = province.GetId();
    // A total equal to the limit passes: with a limit of 10, a total of 10 is accepted and 10.5 is
    // reported.
    if (province.GetModifierTotal(kModifierIc) > CFixedPoint(industryLimit))
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << GetDate().ToString() << " : There is too much IC defined for " << id << ", the maximum is only "
                              << industryLimit << ".\n";
    if (!province.GetPort() && HasNavalBaseLevel(province))
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << GetDate().ToString() << " : Navalbase defined for #" << id << " but no port is set in this province. \n";
    const CCountryTag& owner = province.GetOwner();
    const CCountryTag& controller = province.GetController();
    const CCountry* occupier = CountryOf(controller);
    // Foreign control is accepted when the controller's country counts the owner as an enemy. A
    // controller without a country is skipped, as there is no one to ask.
    if (controller.GetIndex() != owner.GetIndex() && occupier && !occupier->IsEnemy(owner))
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << GetDate().ToString() << " : Inconsistency in owner/controller for #" << id << " (" << province.GetName()
                              << " )   (Owner = " << owner.GetLetters() << " ) (Controller = "
                              << controller.GetLetters() << " ) when not at war.\n";
}

void CCurrentGameState::CheckRelations(const CCountry& country) const
{
    for (int index = 1; index < GetNumCountries(); ++index) {
        const CCountry* other = GetCountryByIndex(index);
        const CDiplomacyStatus* relation = other ? country.GetRelation(other->GetCountryTag()) : nullptr;
        if (!relation || !relation->GetWar())
            continue;
        // The alliance is tested first, so a pair with both conflicts gets just the alliance
        // message.
        const char* problem = relation->HasAlliance()         ? " has an alliance when at WAR.\n"
                              : relation->HasVassalRelation() ? " has a vassal-relationship when at WAR.\n"
                                                              : nullptr;
        if (problem)
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << GetDate().ToString() << " " << country.GetCountryTag().GetName() << " and "
                                  << other->GetCountryTag().GetName() << problem;
    }
}

void CGameState::SetLedgerSlot(int index, const CString& key, bool set)
{
    if (index < 0 || index >= kLedgerSlotCount)
        return;
    m_ledgerKeys[index] = key;
    // Stored as exactly 1 or 0 because IsLedgerSlotSet compares with 1. The key is replaced even
    // when the slot is being cleared.
    m_ledgerFlags[index] = set ? 1 : 0;
}

CString CGameState::GetLedgerKey(int index) const
{
    return index >= 0 && index < kLedgerSlotCount ? m_ledgerKeys[index] : CString();
}

bool CGameState::IsLedgerSlotSet(int index) const
{
    return index >= 0 && index < kLedgerSlotCount && m_ledgerFlags[index] == 1;
}
