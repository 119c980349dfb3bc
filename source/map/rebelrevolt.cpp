/*
 * Raises a new army for a rebel faction in one province and reports it to the player. The army is
 * registered with its owner and with the faction before its regiments are built, then placed in
 * the province, and only after that engaged with the units there. Partisans take the same path,
 * but their army belongs to the province's owner instead of the rebel tag.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/map/rebelfaction.h"
#include "source/map/rebeltype.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbattles.h"
#include "source/units/unitname.h"

namespace
{

// Each technology level a new regiment carries.
constexpr int kRegimentLevelSite = 0;
// RiseUp cuts larger revolts to this: a requested size of 12 still raises 4 regiments.
constexpr int kMaxRegiments = 4;

CString Messenger()
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "MESSAGE_HEAD_MARS");
}

// Each technology of the type at a random level below the target's own.
void DrawTechnologyLevels(CSubUnit& regiment, const CCountry* target)
{
    for (CSubUnit::CTechnologyEntry& entry : regiment.GetTechnologyEntries()) {
        const int level = target ? target->GetTechnologyStatus().GetLevel(*entry.technology) : 0;
        // A target at level 5 gives a level from 0 to 4. The test for 0 covers a missing target
        // and keeps the remainder from dividing by zero.
        entry.level = level != 0 ? GetRandomInteger(kRegimentLevelSite) % level : 0;
    }
}

} // namespace

CString CRebelFaction::GetUniqueArmyName() const
{
    // The lowest free number wins, so a faction whose armies hold the first and third names gives
    // the next one the second.
    for (int number = 1;; ++number) {
        const CString name = CString::FromInt(number) +
                             ::GetLocalisedText(CSourceLocation(__FILE__, __LINE__), GetOrdinalSuffixKey(number)) + " " +
                             GetArmyName();
        if (!HasArmyNamed(name))
            return name;
    }
}

CID CRebelFaction::RiseUp(CProvince& province, int size)
{
    if (size == 0 || !m_type)
        return CID();
    const CCountry* provinceOwner = CountryOf(province.GetOwner());
    // Partisans need three things: a type that converts by itself, an owner whose government is in
    // exile, and a province controlled by someone other than its owner.
    const bool partisans = m_type->IsAutoConvert() && provinceOwner && provinceOwner->IsGovernmentInExile() &&
                           province.GetOwner().GetIndex() != province.GetController().GetIndex();
    CCountry* owner = CountryOf(partisans ? province.GetOwner() : m_rebelTag);
    if (!owner)
        return CID();
    size = std::clamp(size, 1, kMaxRegiments);

    auto* army = new CArmy();
    army->SetID(NewRebelId());
    // The name is chosen before the army joins m_armies, and the id is set before that because the
    // list stores ids.
    army->SetName(GetUniqueArmyName());
    owner->AddUnit(army);
    m_armies.AddTail(army->GetID());

    CCountry* country = CountryOf(m_country);
    const CCountry* target = CountryOf(m_target);
    const CSubUnitDefinition& definition = *m_type->GetUnit();
    for (int made = 0; made < size; ++made) {
        auto regiment = std::make_unique<CRegiment>();
        regiment->SetID(NewRebelId());
        if (country) {
            // Built anew for every regiment, so that names given earlier in this loop count as
            // taken too. It holds pointers to the regiments' own names and lives only for this
            // block.
            CHashTable<CString> taken(61);
            std::vector<CArmy*> armies;
            CollectArmyUnits(armies);
            for (const CArmy* held : armies) {
                for (const auto* node = held->GetSubUnitList().GetHead(); node; node = node->next)
                    taken.Insert(const_cast<CString*>(&node->value->GetName()));
            }
            regiment->SetName(country->GetSubUnitName(definition, &province, &taken));
        }
        regiment->SetDefinition(definition);
        regiment->SetHome(&province);
        if (country)
            regiment->AddExperience(country->GetGlobalModifier().GetValue(kModifierPartisanEfficiency));
        DrawTechnologyLevels(*regiment, target);
        regiment->RebuildDefinition();
        army->AddSubUnit(regiment.release());
    }
    army->SetLocation(&province);

    if (IsDebugLogEnabled())
        CLogStream(__FILE__, __LINE__, LOG_RANDOM)
            << m_name << " revolt in " << province.GetName() << ", " << province.GetOwner().GetName() << " "
            << army->GetID().number << " " << army->GetID().type << " size: " << army->GetSubUnitCount() << "\n";

    // Controller and id are copied before the engagement, so the message and the result describe
    // the moment the rebels rose.
    const CCountryTag controller = province.GetController();
    const CID id = army->GetID();
    EngageUnitsInProvince(*army, province);
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    // A player who controls the province gets the revolt message even when the rebels are
    // partisans; the partisan message goes only to a player who owns the province without
    // controlling it.
    if (controller.GetIndex() != 0 && controller.GetIndex() == player.GetIndex())
        CMessageHandler::GetInstance().ShowMessageOfType(
            "REVOLT", m_rebelTag, m_rebelTag,
            {{"MESSENGER", Messenger()}, {"REBELS", m_name}, {"REBELDESC", GetDescription()}, {"PROV", province.GetName()}});
    else if (partisans && owner->GetCountryTag().GetIndex() == player.GetIndex())
        CMessageHandler::GetInstance().ShowMessageOfType(
            "PARTISANS", owner->GetCountryTag(), owner->GetCountryTag(),
            {{"MESSENGER", Messenger()}, {"PROV", province.GetName()}, {"EVIL", controller.GetName()}});
    return id;
}
