/*
 * Makes one country the vassal of another, either by releasing it from the overlord's land or by
 * returning a government in exile. Both commands check their countries through FindCountries, hand
 * over provinces first and then use BecomeVassal for the political side. The relation lists of
 * both countries are updated last, once ownership, control and relations have settled. The free
 * functions hold the rules on cores, held provinces and candidates, so that other code can ask the
 * same questions without a command.
 */
#include "source/country/vassalcommands.h"

#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/common/fieldforms.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/country/countrymessages.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/province.h"
#include "source/map/rebelmessages.h"

namespace
{

// What becoming a vassal adds to the overlord's relation with it.
const int kVassalRelationGain = 500;

// The released country's cores that the overlord owns and controls, its
// capital excepted, in the order of the core list.
std::vector<CProvince*> CollectReleasedProvinces(const CCountry& from, const CCountry& to)
{
    // The cores are those of the released country, while the holder is the overlord. If the
    // overlord holds cores 10, 11 and 12 and 11 is its own capital, 10 and 12 are released.
    std::vector<CProvince*> provinces = CollectHeldCores(from, to.GetCountryTag());
    std::erase_if(provinces, [&](const CProvince* province) { return province->GetId() == to.GetTrueCapital(); });
    return provinces;
}

const CFaction* FactionOf(const CCountryTag& tag)
{
    // A tag without a country gives null, which differs from the invalid faction object that
    // stands for being outside any faction.
    const CCountry* country = GetCommandCountry(tag);
    return country ? country->GetFaction() : nullptr;
}

bool IsHeldByFaction(const CProvince& province, const CCountry& liberator)
{
    return FactionOf(province.GetController()) == liberator.GetFaction();
}

} // namespace

std::vector<CProvince*> CollectHeldCores(const CCountry& candidate, const CCountryTag& holder)
{
    std::vector<CProvince*> provinces;
    for (const auto* node = candidate.GetCoreProvinces().GetHead(); node; node = node->next) {
        CProvince* province = GetCurrentGameState().GetProvince(node->value);
        // Ownership and control must both lie with the holder, so a core under foreign occupation,
        // or one the holder merely occupies, is left out.
        if (province && province->GetOwner() == holder && province->GetController() == holder)
            provinces.push_back(province);
    }
    return provinces;
}

int CountLiberatedProvinces(const CCountry& exile, const CCountry& liberator)
{
    int count = 0;
    for (const auto* node = exile.GetOwnedProvinces().GetHead(); node; node = node->next) {
        const CProvince* province = GetCurrentGameState().GetProvince(node->value);
        // The controller may be any member of the liberator's faction. That includes the exile
        // itself when it belongs to that faction.
        count += province && IsHeldByFaction(*province, liberator) ? 1 : 0;
    }
    return count;
}

bool IsLiberationCandidate(const CCountry& liberator, const CCountry& exile)
{
    if (&exile == &liberator || !exile.IsGovernmentInExile() || !exile.Exists())
        return false;
    const CProvince* capital = GetCurrentGameState().GetProvince(exile.GetTrueCapital());
    const CCountryTag& tag = liberator.GetCountryTag();
    // The liberator has to control the capital itself; control by another member of its faction
    // isn't enough here, although it is for the provinces handed back.
    return capital && capital->GetController() == tag && !exile.IsEnemy(tag);
}

void BecomeVassal(CCountry& overlord, CCountry& vassal)
{
    CCurrentGameState& state = GetCurrentGameState();
    auto* relation = new CVassal();
    // The relation gets its two tags and its start date before it is registered and added to the
    // diplomacy, so neither sees it half filled.
    relation->Init(overlord.GetCountryTag(), vassal.GetCountryTag(), state.GetDate());
    relation->Register();
    state.GetDiplomacy().AddRelation(relation);
    vassal.UpdateAlignment(overlord.GetAlignmentCord());
    overlord.ChangeRelation(vassal.GetCountryTag(), CFixedPoint(kVassalRelationGain));
    CGovernment* government = overlord.GetGovernment();
    // The vassal keeps its own government when it already shares the overlord's, or when the
    // overlord's isn't valid for a new country.
    if (vassal.GetGovernment() != government && government->IsValidForNewCountry())
        vassal.SetGovernment(government);
    // Ministers are appointed after the government is settled, so the cabinet is chosen under the
    // government that stays.
    vassal.AutoAppointMinisters(true, false);
    // A country outside any faction still returns a faction object, one whose IsValid is false, so
    // the test is on validity and not on null.
    if (overlord.GetFaction()->IsValid())
        vassal.JoinFaction(overlord.GetFaction());
}

void CVassalCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordFrom, m_from);
    WriteCountryTag(writer, kKeywordTo, m_to);
}

void CVassalCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordFrom)
        m_from = ReadCountryTag(reader);
    else if (key == kKeywordTo)
        m_to = ReadCountryTag(reader);
    else
        CCommand::ReadField(reader, key);
}

bool CVassalCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_to);
}

bool CVassalCommand::FindCountries(CCountry*& from, CCountry*& to) const
{
    from = GetCommandCountry(m_from);
    to = GetCommandCountry(m_to);
    // Both pointers are set even when the result is false, and either may then be null. Callers
    // must go by the result before they use them.
    return from && to && from != to && m_from.IsReal() && m_to.IsReal();
}

bool CCreateVassalCommand::IsValid()
{
    CCountry* from = nullptr;
    CCountry* to = nullptr;
    // The order matters: from and to are dereferenced only after FindCountries has passed. An
    // empty list refuses the release, as the new country would gain no land.
    return FindCountries(from, to) && to->GetPossiblePuppets().Contains(m_from) &&
           !CollectReleasedProvinces(*from, *to).empty();
}

void CCreateVassalCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& from = *GetCommandCountry(m_from);
    CCountry& to = *GetCommandCountry(m_to);
    // The list is collected while the overlord still owns the provinces; after the grant the same
    // search would no longer find them. Independence comes before BecomeVassal, so the country has
    // its land when the relation, government and faction are set.
    GetRebelMessageHandler().GrantIndependence(m_from, CollectReleasedProvinces(from, to));
    BecomeVassal(to, from);
    from.UpdateRelationLists();
    to.UpdateRelationLists();
}

std::unique_ptr<CCommand> CCreateVassalCommand::Clone(const CString&) const
{
    return std::make_unique<CCreateVassalCommand>(m_from, m_to);
}

bool CLiberateCountryCommand::IsValid()
{
    CCountry* from = nullptr;
    CCountry* to = nullptr;
    return FindCountries(from, to) && IsLiberationCandidate(*to, *from);
}

void CLiberateCountryCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& from = *GetCommandCountry(m_from);
    CCountry& to = *GetCommandCountry(m_to);
    CCurrentGameState& state = GetCurrentGameState();
    {
        // A copy: the list is the country's own, which the hand-over may touch.
        const CList<int> owned = from.GetOwnedProvinces();
        // The batch covers the whole hand-over and ends with the inner block, before the area
        // groups are rebuilt from the new controllers.
        CAreaUpdateBatch batch;
        for (const auto* node = owned.GetHead(); node; node = node->next) {
            CProvince* province = state.GetProvince(node->value);
            // Provinces held by countries outside the liberator's side keep their controller, so
            // the returned country may come back with part of its land occupied.
            if (province && IsHeldByFaction(*province, to))
                province->SetController(m_from, state.GetDate(), true, false);
        }
    }
    RebuildAreaGroups();
    // Two countries outside any faction share none.
    if (!to.GetFaction()->IsValid() || from.GetFaction() != to.GetFaction())
        BecomeVassal(to, from);
    Announce(from);
    // IsValid asks for a government in exile, so once this is cleared a second copy of the command
    // does nothing.
    from.SetGovernmentInExile(false);
    from.UpdateRelationLists();
    to.UpdateRelationLists();
}

void CLiberateCountryCommand::Announce(const CCountry& from) const
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    // Without a country of its own the local player gets no message.
    if (GetCommandCountry(player) == nullptr)
        return;
    CMessageVariables variables = GetLocalPlayerVariables(false);
    variables.emplace_back("FREE", m_from.GetName());
    variables.emplace_back("FROM", m_to.GetName());
    const CProvince* capital = GetCurrentGameState().GetProvince(from.GetTrueCapital());
    variables.emplace_back("FCAPITAL", NameOrEmpty(capital));
    const bool liberator = player == m_to;
    const bool liberated = player == m_from;
    // The text depends on who is looking: the liberator, the liberated country or a third one. The
    // message names the other party to the liberated country, and the liberated country to
    // everyone else.
    const char* type = liberator ? "WE_RETURN_EXILE" : liberated ? "RETURN_EXILE_US" : "RETURN_EXILE";
    CMessageHandler::GetInstance().ShowMessageOfType(type, liberated ? m_to : m_from, kNullCountryTag, variables);
}

std::unique_ptr<CCommand> CLiberateCountryCommand::Clone(const CString&) const
{
    return std::make_unique<CLiberateCountryCommand>(m_from, m_to);
}
