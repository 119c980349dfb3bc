#include <algorithm>

#include "source/country/country.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/kovidler.h"
#include "source/country/dayflowledgers.h"
#include "source/common/fieldforms.h"
#include "source/country/countrydate.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/economy/construction.h"
#include "source/economy/convoy.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/modifiers/staticmodifier.h"
#include "source/modifiers/timedmodifier.h"
#include "source/units/deployment.h"
#include "source/units/divisiontemplate.h"
#include "source/units/leader.h"
#include "source/units/unit.h"
#include "source/units/unitlistorder.h"

namespace {

const char kNoMission[] = "no_mission";

CList<CFixedPoint> SliderValues(const CArray<CDistributionSetting*>& sliders)
{
    CList<CFixedPoint> values;
    for (const CDistributionSetting* slider : sliders)
        values.AddTail(slider->GetPercentage());
    return values;
}

template <typename T>
void WriteEach(CTokenWriter& writer, int key, const CList<T*>& objects)
{
    for (const auto* node = objects.GetHead(); node; node = node->next)
        writer.WriteObject(key, *node->value);
}

// Each record under the keyword of its kind.
template <typename T>
void WriteEachOfType(CTokenWriter& writer, const CList<T*>& objects)
{
    for (const auto* node = objects.GetHead(); node; node = node->next)
        writer.WriteObject(node->value->GetType(), *node->value);
}

// A name quoted in text, so that one with blanks reads back as one key.
void WriteQuotedKey(CTokenWriter& writer, const CString& name)
{
    CToken key;
    writer.WriteIndent();
    writer.WriteValueToken(key.SetString(name));
    writer.WriteTokenId(kTokenEquals);
}

} // namespace

void CCountry::WriteFields(CTokenWriter& writer)
{
    const CCurrentGameState* state = CCurrentGameState::GetInstance();
    if (state && state->GetController(m_tag.GetIndex()) != 0 && !m_tag.IsRebelTag())
        writer.WriteBool(kKeywordHuman, true);
    writer.WriteObject(kKeywordFlags, m_flags);
    writer.WriteObject(kKeywordVariables, m_variables);
    writer.WriteInt(kKeywordCapital, m_capital);
    writer.WriteInt(kKeywordActingCapital, m_actingCapital);
    if (m_governmentInExile)
        writer.WriteBool(kKeywordGovernmentInExile, true);
    if (m_surrendered)
        writer.WriteBool(kKeywordSurrendered, true);
    writer.WriteObject(kKeywordStrategicWarfare, m_strategicWarfare);
    writer.WriteObject(kKeywordPool, m_ledgers[kLedgerPool]);
    writer.WriteObject(kKeywordHome, m_ledgers[kLedgerHome]);
    writer.WriteObject(kKeywordUsage, m_ledgers[kLedgerUsage]);
    writer.WriteObject(kKeywordConvoyedOut, m_ledgers[kLedgerConvoyedOut]);
    writer.WriteObject(kKeywordTradedFor, m_ledgers[kLedgerTradedFor]);
    writer.WriteObject(kKeywordTradedAway, m_ledgers[kLedgerTradedAway]);
    for (const CSavedLedger& saved : kDayFlowLedgers)
        writer.WriteObject(saved.keyword, m_ledgers[saved.ledger]);
    writer.WriteObject(kKeywordTechnology, *m_technology);
    const CTechnologyDataBase& technologies = GetTechnologyDataBase();
    for (int index = 0; index < technologies.GetNumberOfCategories(); ++index)
        writer.WriteFixedPointNamed(technologies.GetCategory(index)->GetKey(), m_abilities.GetAt(index));
    for (const auto* node = m_researchQueue.GetHead(); node; node = node->next)
        writer.WriteString(kKeywordResearch, node->value->GetKey());
    WriteDate(writer, kKeywordLastElection, m_lastElection);
    writer.WriteBool(kKeywordElection, !m_noElection);
    WriteEach(writer, kKeywordRemoveFow, m_removeFow);
    if (m_lastRebelAcceptance.GetYear() > 1)
        WriteDate(writer, kKeywordLastRebelAcceptance, m_lastRebelAcceptance);
    writer.WriteFixedPoint(kKeywordWarExhaustion, m_warExhaustion);
    writer.WriteFixedPoint(kKeywordDiploInfluence, m_diploInfluence);
    writer.WriteInt(kKeywordSpiescaught, m_spiesCaught);
    // The day's industry, which other countries and the triggers read before
    // the next daily step works it out again.
    writer.WriteInt(kKeywordIc, m_maxIc);
    writer.WriteInt(kKeywordTotalIc, m_totalIc);
    // The day's leadership likewise: the research minister counts its slots
    // by it between two daily steps.
    writer.WriteFixedPoint(kKeywordTotalLeadership, m_totalLeadership);
    writer.WriteFixedPointList(kKeywordDistribution, SliderValues(m_distribution));
    writer.WriteFixedPointList(kKeywordLeadership, SliderValues(m_leadership));
    writer.WriteObject(kKeywordOrganization, m_organization);
    writer.WriteObject(kKeywordPopularity, m_popularity);
    writer.WriteFixedPoint(kKeywordNeutrality, m_neutrality);
    WriteCountryTag(writer, kKeywordHighestThreat, m_highestThreat);
    writer.WriteFixedPoint(kKeywordOfficers, m_officers);
    WriteGovernment(writer);
    WriteEach(writer, kKeywordModifier, m_modifierList);
    // Held until the monthly step looks again, though their conditions may
    // have lapsed: a load must not look at them anew.
    for (const auto* node = m_triggeredModifiers.GetHead(); node; node = node->next)
        writer.WriteKeywordNamed(node->value->GetKey(), kKeywordYes);
    writer.WriteFixedPoint(kKeywordManpower, m_manpower);
    writer.WriteFixedPoint(kKeywordMaxManpower, m_maxManpower);
    // Held until a check of one of its ports or the monthly step.
    if (m_blockadeRatio != CFixedPoint())
        writer.WriteFixedPoint(kKeywordBlockadeRatio, m_blockadeRatio);
    writer.WriteFixedPoint(kKeywordNukes, m_nukes);
    WriteEachOfType(writer, m_productionQueue);
    WriteForces(writer);
    WriteRelations(writer);
    WriteTemplates(writer);
    // Where each unit-name list goes on, so that a loaded game names its
    // next units as the saved one would.
    if (std::any_of(m_modelCounters.begin(), m_modelCounters.end(), [](int position) { return position != 0; }))
        writer.WriteIntVector(kKeywordCounter, m_modelCounters);
    if (m_activeMission.HasMission())
        writer.WriteObject(kKeywordActiveMission, m_activeMission);
    WriteDate(writer, kKeywordLastMissionCancel, m_lastMissionCancel);
    if (!m_lastMission.IsEmpty() && m_lastMission != kNoMission)
        writer.WriteString(kKeywordLastMission, m_lastMission);
    // Saved, so that a loaded or joining machine excludes it as well.
    if (!m_cancelledMission.IsEmpty())
        writer.WriteString(kKeywordCancelledMission, m_cancelledMission);
    writer.WriteObject(kKeywordAiHardStrategy, m_aiHardStrategy);
    writer.WriteObject(kKeywordAi, m_ai);
    WriteAIState(writer);
    if (IsSliderLockSaved())
        writer.WriteIntVector(kKeywordSliderLocks, m_sliderLocks);
    CArray<CString> friends;
    for (const auto* node = m_historicalFriends.GetHead(); node; node = node->next)
        friends.Add(node->value.GetString());
    writer.WriteStringVector(kKeywordHistoricalFriends, friends);
    if (m_mobilize)
        writer.WriteBool(kKeywordMobilize, true);
    writer.WriteObject(kKeywordAlignment, m_alignment);
    writer.WriteFixedPoint(kKeywordDissent, m_dissent);
    writer.WriteFixedPoint(kKeywordNationalUnity, m_nationalUnity);
    writer.WriteInt(kKeywordEscorts, m_escorts);
    writer.WriteInt(kKeywordConvoys, m_convoys);
    // The last balance's need, which the AI reads before the next day's
    // balance: a loaded game must see what the unbroken one saw.
    if (m_neededTransports != 0)
        writer.WriteInt(kKeywordNeededTransports, m_neededTransports);
    WriteEach(writer, kKeywordConvoy, m_convoyList);
    writer.WriteFixedPoint(kKeywordSpies, m_spies);
    WriteSpyLists(writer);
    m_espionage->WriteCursors(writer);
    writer.WriteFixedPoint(kKeywordProvVp, m_provVp);
    writer.WriteFixedPoint(kKeywordOffmapVp, m_offmapVp);
}

// The government, the real ministers and laws from index 1, the ideology.
void CCountry::WriteGovernment(CTokenWriter& writer)
{
    if (m_government->IsValid())
        writer.WriteString(kKeywordGovernment, m_government->GetKey());
    const CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    for (int index = 1; index < m_positionMinisters.GetSize(); ++index) {
        const CMinister* minister = m_positionMinisters.GetAt(index);
        if (minister->IsValid())
            writer.WriteUnsignedNamed(positions.GetByIndex(index)->GetKey(), minister->GetID().number);
    }
    const CLawDataBase& laws = GetLawDataBase();
    for (int index = 1; index < m_laws.GetSize(); ++index) {
        const CLaw* law = m_laws.GetAt(index);
        if (law->IsValid())
            writer.WriteStringNamed(laws.GetLawGroupAt(index)->GetKey(), law->GetKey());
    }
    writer.WriteString(kKeywordIdeology, m_ideology->GetKey());
}

void CCountry::WriteForces(CTokenWriter& writer)
{
    writer.WriteBool(kKeywordAutoMaintainConvoy, m_autoMaintainConvoy);
    writer.WriteBool(kKeywordAutoSupplyConvoy, m_autoSupplyConvoy);
    writer.WriteBool(kKeywordAutoResourceConvoy, m_autoResourceConvoy);
    writer.WriteBool(kKeywordAutoAssignLeaders, m_autoAssignLeaders);
    writer.WriteKey(kKeywordActiveLeaders);
    writer.BeginBlock();
    for (const auto* node = m_activeLeaders.GetHead(); node; node = node->next)
        writer.WriteObjectNamed(CString::FromUnsigned(node->value->GetID().number), *node->value);
    writer.EndBlock();
    WriteUnits(writer);
    WriteEachOfType(writer, m_deploymentQueue);
}

// Units carried by a fleet, by air units or on a carrier are written by
// their carrier.
void CCountry::WriteUnits(CTokenWriter& writer)
{
    RecordUnitListPlaces(m_units);
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        if (!unit.IsTopLevel() || unit.IsWrittenByCarrier())
            continue;
        if (dynamic_cast<const CArmy*>(&unit)) {
            writer.WriteObject(unit.GetLevelToken(), unit);
        } else if (dynamic_cast<const CNavy*>(&unit)) {
            writer.WriteObject(kKeywordNavy, unit);
        } else if (dynamic_cast<const CAir*>(&unit)) {
            writer.WriteObject(kKeywordAir, unit);
        }
    }
    ForgetUnitListPlaces();
}

// The records towards every country, then the pending actions and the
// minister list. Those towards countries without land are kept too: a load
// resets every record, and a country that comes back (a vassal released, a
// government in exile) would otherwise meet relations the game never had.
void CCountry::WriteRelations(CTokenWriter& writer)
{
    for (CDiplomacyStatus* status : m_diplomacyStatus) {
        if (status->GetTarget().GetIndex() != 0 && status->GetTarget().GetCountry() != nullptr)
            writer.WriteObjectNamed(status->GetTarget().GetString(), *status);
    }
    for (const auto* node = m_pendingActions.GetHead(); node; node = node->next)
        writer.WriteObject(node->value->GetTypeToken(), *node->value);
    WriteMinisterIds(writer, m_ministers);
}

void CCountry::WriteTemplates(CTokenWriter& writer)
{
    writer.WriteKey(kKeywordSavedTemplates);
    writer.BeginBlock();
    for (CDivisionTemplate* divisionTemplate : m_savedTemplates) {
        WriteQuotedKey(writer, divisionTemplate->GetName());
        divisionTemplate->Write(writer);
    }
    writer.EndBlock();
}

bool CCountry::IsSliderLockSaved() const
{
    const CCountryTag* player = m_idler ? m_idler->GetPlayerCountry() : nullptr;
    return player && player->GetIndex() == m_tag.GetIndex();
}

void CCountry::WriteSpyLists(CTokenWriter& writer)
{
    CArray<int> priorities;
    CArray<CFixedPoint> allocations;
    CArray<CString> dates;
    CArray<int> missions;
    for (const CSpyPresence& record : m_spyPresence) {
        priorities.Add(record.GetPriority());
        allocations.Add(record.GetLevel());
        dates.Add(record.GetDate().ToString());
        missions.Add(record.GetMission());
    }
    writer.WriteIntVector(kKeywordSpyPriority, priorities);
    writer.WriteFixedPointVector(kKeywordSpyAllocation, allocations);
    writer.WriteStringVector(kKeywordSpyDate, dates);
    writer.WriteIntVector(kKeywordSpyMission, missions);
}

// The blank after each id is written in both forms; in binary it stands as a
// string token that the reader resolves to no minister.
void CCountry::WriteMinisterIds(CTokenWriter& writer, const CList<CMinister*>& ministers)
{
    CToken token;
    writer.WriteIndent();
    writer.WriteTokenId(kKeywordMinisters);
    writer.WriteTokenId(kTokenEquals);
    writer.WriteTokenId(kTokenOpenBrace);
    for (const auto* node = ministers.GetHead(); node; node = node->next) {
        writer.WriteToken(token.SetUnsigned(node->value->GetID().number));
        writer.WriteToken(token.SetString(" "));
    }
    writer.WriteTokenId(kTokenCloseBrace);
    writer.WriteTokenId(kTokenLineBreak);
}
