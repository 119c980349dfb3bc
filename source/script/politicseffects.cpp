/*
 * Carries out script effects on the scope's own country, covering government, faction, ministers,
 * party values, research and exile, and builds the text that announces each. Execute changes the
 * game, while GetDescription repeats the lookups and only reads; nothing is kept between the two,
 * so each judges the scope as it is at the call. Where a change has several conditions, they sit
 * in one helper that both methods ask, which keeps text and action in step. Joining or leaving a
 * faction also moves the country in and out of the leader's wars, and going into exile can hand
 * provinces to a host.
 */
#include "source/script/politicseffects.h"

#include <cstring>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/colourmark.h"
#include "source/common/datafile.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/minister.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/continent.h"
#include "source/map/province.h"
#include "source/script/eventscope.h"
#include "source/script/politicsvalues.h"

namespace
{

CCountry* ScopeCountry(const CEventScope& scope)
{
    return CountryOf(scope.GetOwnCountry());
}

CInternationalizedText KeyText(const char* key)
{
    return GetText(CSourceLocation(__FILE__, __LINE__), key);
}

CString Render(CInternationalizedText& text)
{
    return text.GetString(GetSettings()->GetGuiBlock());
}

CString Highlighted(const CString& name)
{
    return CString(kColourNeutral) + name + kColourEnd;
}

const CKovDate& Today()
{
    return GetCurrentGameState().GetDate();
}

// A change of one party's value; 0 changes nothing and a result below 0
// leaves the value, as the table's setter does.
void ChangePartyValue(CIdeologyData& table, const CIdeology& ideology, CFixedPoint change)
{
    // The new value is the old one plus the change: 20 with a change of -5 is set to 15. A zero
    // change does not reach the setter at all.
    if (change != CFixedPoint())
        table.SetValue(ideology, table.GetValue(ideology) + change, kCauseEvent);
}

// Available to the country or holding one of its posts.
bool ServesIn(const CCountry& country, const CMinister& minister)
{
    // The list holds non-const pointers, so the cast is needed to look the minister up in it.
    if (country.GetMinisters().Contains(const_cast<CMinister*>(&minister)))
        return true;
    const CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    // A minister in a post counts even if the list above lacks him. The search starts at position
    // 1 and leaves out index 0.
    for (int index = 1; index < positions.GetCount(); ++index) {
        if (country.GetMinister(*positions.GetByIndex(index)) == &minister)
            return true;
    }
    return false;
}

bool LeadsSide(const CList<CCountryTag>& side, const CCountryTag& country)
{
    // The first country on a side counts as its leader. The empty check must come first, as an
    // empty list has no head to read.
    return !side.IsEmpty() && side.GetHead()->value == country;
}

bool LeadsAttack(const CWar& war, const CCountryTag& country)
{
    return LeadsSide(war.GetAttackers(), country);
}

// The wars whose first attacker or first defender is the country, copied so
// that joining or leaving may change the game's list.
std::vector<CWar*> WarsLedBy(const CCountryTag& country)
{
    // Only the pointers are copied; the wars still belong to the game and must live as long as the
    // caller's loop. A war enters the result once, even if both tests would match.
    std::vector<CWar*> wars;
    for (const auto* node = GetCurrentGameState().GetActiveWars().GetHead(); node; node = node->next) {
        if (LeadsAttack(*node->value, country) || LeadsSide(node->value->GetDefenders(), country))
            wars.push_back(node->value);
    }
    return wars;
}

} // namespace

void CGovernmentEffect::HandleValue(const CToken& value)
{
    // The comparison is exact, so only "REB" in capitals counts as rebels; any other text is
    // looked up as a government's name.
    m_rebels = std::strcmp(value.text, "REB") == 0;
    m_government = m_rebels ? nullptr : GetGovernmentByName(value.text);
}

// Rebel factions carry no government yet, so "REB" finds none.
CGovernment* CGovernmentEffect::Resolve(const CEventScope&) const
{
    return m_government;
}

void CGovernmentEffect::Execute(CEventScope& scope, int)
{
    CCountry* country = ScopeCountry(scope);
    CGovernment* government = Resolve(scope);
    // A missing country or an unresolved government, which includes "REB", makes the effect do
    // nothing.
    if (!country || !government)
        return;
    // The government is set first, so that the ministers are appointed with the new one already in
    // place.
    country->SetGovernment(government, true);
    country->AutoAppointMinisters(true, false);
}

CString CGovernmentEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    const CCountry* country = ScopeCountry(scope);
    const CGovernment* government = Resolve(scope);
    // Nothing is announced when the country already has this government.
    if (!country || !government || country->GetGovernment() == government)
        return CString();
    CInternationalizedText text = KeyText("GOV_CHANGE");
    text.AddString("GOV", Highlighted(government->GetName()));
    return Render(text);
}

void CFactionEffect::ReadValue(CTokenReader& reader)
{
    const CString name = reader.GetValue().text;
    m_faction = GetIdeologyDataBase().GetFactionByName(name);
    // An unknown name is logged but the faction object is kept. It must not be null here, and as
    // it is not valid, Find refuses it and the effect stays idle.
    if (!m_faction->IsValid())
        LogDataError(reader, "Unknown faction '" + name + "'.");
}

// Must succeed before IsMember, CanLeave or Describe is called, since those use m_faction
// unchecked. The country is written even when the answer is false, and may then be null.
bool CFactionEffect::Find(const CEventScope& scope, CCountry*& country) const
{
    country = ScopeCountry(scope);
    return country && m_faction && m_faction->IsValid();
}

bool CFactionEffect::IsMember(const CCountry& country) const
{
    return m_faction->GetMembers().Contains(country.GetCountryTag());
}

CString CFactionEffect::Describe(const char* key) const
{
    CInternationalizedText text = KeyText(key);
    text.AddString("FACTION", Highlighted(m_faction->GetName()));
    return Render(text);
}

void CJoinFactionEffect::Execute(CEventScope& scope, int)
{
    CCountry* country = nullptr;
    if (!Find(scope, country) || IsMember(*country))
        return;
    // The leader is copied before joining, so the wars are those of the leader the faction had
    // without the new member.
    const CCountryTag leader = m_faction->GetFactionLeader();
    country->JoinFaction(m_faction);
    // A faction without a leader has no wars to join, so the country is a member and the rest is
    // skipped.
    if (leader.IsNull())
        return;
    for (CWar* war : WarsLedBy(leader)) {
        // WarsLedBy returns only wars in which the leader heads a side, so if it does not head the
        // attack it heads the defence. The newcomer goes on the same side.
        if (LeadsAttack(*war, leader))
            war->AddAttacker(country->GetCountryTag(), false, false);
        else
            war->AddDefender(country->GetCountryTag(), false, false);
    }
    // Updated once after the loop, when the country has entered all the wars.
    country->UpdateWarState();
}

CString CJoinFactionEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CCountry* country = nullptr;
    return Find(scope, country) && !IsMember(*country) ? Describe("JOIN_FACTION_EFFECT") : CString();
}

// The leader itself cannot leave, which also means that the wars handled in Execute are led by
// some other country.
bool CLeaveFactionEffect::CanLeave(const CCountry& country) const
{
    return IsMember(country) && !(m_faction->GetFactionLeader() == country.GetCountryTag());
}

void CLeaveFactionEffect::Execute(CEventScope& scope, int)
{
    CCountry* country = nullptr;
    if (!Find(scope, country) || !CanLeave(*country))
        return;
    const CCountryTag& tag = country->GetCountryTag();
    const CCountryTag leader = m_faction->GetFactionLeader();
    for (CWar* war : WarsLedBy(leader)) {
        // The country leaves a war only if it stands on the leader's side. If the leader heads the
        // attack and the country is among the defenders, neither branch applies and it fights on.
        if (LeadsAttack(*war, leader) && war->IsAttacker(tag))
            war->RemoveAttacker(tag, false);
        else if (!LeadsAttack(*war, leader) && war->IsDefender(tag))
            war->RemoveDefender(tag, false);
    }
    country->UpdateWarState();
    // Membership ends last, after the wars were left and the war state updated, so all of that
    // still runs with the country in the faction.
    country->LeaveFaction();
}

CString CLeaveFactionEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CCountry* country = nullptr;
    return Find(scope, country) && CanLeave(*country) ? Describe("LEAVE_FACTION_EFFECT") : CString();
}

void CRemoveMinisterEffect::Execute(CEventScope& scope, int)
{
    // The minister's id is the value divided by 1000, so 4012000 names minister 4012.
    CMinister* minister = MinisterOfId(m_value / 1000);
    // The minister goes by way of a death message to the scope's own country; one who is already
    // dead on the current date gets no second message.
    if (minister && ScopeCountry(scope) && minister->IsAliveOn(Today()))
        minister->PostDeathMessage(scope.GetOwnCountry());
}

CString CRemoveMinisterEffect::GetDescription(CEventScope&, const CString&, int)
{
    const CMinister* minister = MinisterOfId(m_value / 1000);
    if (!minister)
        return CString();
    CInternationalizedText text = KeyText("REMOVE_MINISTER_EFFECT");
    text.AddString("NAME", minister->GetName());
    return Render(text);
}

// Null unless the minister exists, can hold the position, is alive today, serves the country and
// does not hold this very post already. Someone in another post of the country still qualifies.
CMinister* CReplaceMinisterEffect::FindCandidate(const CEventScope& scope) const
{
    CMinister* minister = MinisterOfId(m_value / 1000);
    CCountry* country = ScopeCountry(scope);
    if (!minister || !country || !minister->HasPosition(&m_position) || !minister->IsAliveOn(Today()) ||
        !ServesIn(*country, *minister) || country->GetMinister(m_position) == minister)
        return nullptr;
    return minister;
}

void CReplaceMinisterEffect::Execute(CEventScope& scope, int)
{
    // A candidate is found only for a scope with a country, so the second lookup needs no check of
    // its own.
    if (CMinister* minister = FindCandidate(scope))
        ScopeCountry(scope)->SetMinister(m_position, minister);
}

CString CReplaceMinisterEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    const CMinister* minister = FindCandidate(scope);
    if (!minister)
        return CString();
    CInternationalizedText text = KeyText("REPLACE_MINISTER_EFFECT");
    text.AddString("NAME", minister->GetName());
    text.AddString("POSITION", m_position.GetName());
    return Render(text);
}

// Each kind pairs a function that gives the country's party table with the text keys for a gain
// and a loss, so one class serves both tables.
const CRulingPartyEffect::CKind CRulingPartyEffect::kOrganisation = {
    "COrganisationEffect", OrganisationOf, "ADD_RULING_PARTY_ORG_EFFECT", "REMOVE_RULING_PARTY_ORG_EFFECT"};
const CRulingPartyEffect::CKind CRulingPartyEffect::kPopularity = {
    "CPopularityEffect", PopularityOf, "ADD_RULING_PARTY_POP_EFFECT", "REMOVE_RULING_PARTY_POP_EFFECT"};

void CRulingPartyEffect::Execute(CEventScope& scope, int)
{
    CCountry* country = ScopeCountry(scope);
    // Without a country there is no ruling party either, so the country is dereferenced only when
    // it exists.
    if (const CIdeology* ruling = country ? RulingIdeologyOf(*country) : nullptr)
        ChangePartyValue(m_kind.table(*country), *ruling, m_value);
}

CString CRulingPartyEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    // The key carries the direction and the number is shown without its sign: -2.5 uses the remove
    // key with 2.5. Zero also takes the remove key.
    const bool add = m_value > CFixedPoint();
    const CCountry* country = ScopeCountry(scope);
    CInternationalizedText text = KeyText(add ? m_kind.addKey : m_kind.removeKey);
    text.AddString("NAME", IdeologyNameIn(country ? RulingIdeologyOf(*country) : nullptr, scope));
    text.AddString("VALUE", CString::FromFixedPoint(add ? m_value : m_value.Negate()));
    return Render(text);
}

void CAllOrganisationPopularityEffect::HandleToken(CTokenReader& reader, int key)
{
    // A value that is a block is skipped whole, whatever its key, so that its contents are not
    // read as keys of this effect. Other unknown keys are ignored.
    if (reader.GetValue().IsType(kTokenOpenBrace))
        reader.SkipValue();
    else if (key == kKeywordOrganisation)
        m_organisation = ReadClampedFixedPoint(reader.GetValue());
    else if (key == kKeywordPopularity)
        m_popularity = ReadClampedFixedPoint(reader.GetValue());
}

void CAllOrganisationPopularityEffect::Execute(CEventScope& scope, int)
{
    if (CCountry* country = ScopeCountry(scope)) {
        // The two tables change independently, so a zero in one leaves that table alone while the
        // other still moves.
        ChangePartyValue(OrganisationOf(*country), m_ideology, m_organisation);
        ChangePartyValue(PopularityOf(*country), m_ideology, m_popularity);
    }
}

CString CAllOrganisationPopularityEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    // The text speaks of removal only if both changes are below zero. With -1 and 2 the adding
    // text is used, and -1 appears in the bad colour to stand out; with -1 and -2 both numbers are
    // plain and keep their minus.
    const bool remove = m_organisation < CFixedPoint() && m_popularity < CFixedPoint();
    CInternationalizedText text =
        KeyText(remove ? "REMOVE_ORGANISATION_POPULARITY_EFFECT" : "ADD_ORGANISATION_POPULARITY_EFFECT");
    const auto shown = [remove](CFixedPoint change) {
        const CString number = CString::FromFixedPoint(change);
        return !remove && change < CFixedPoint() ? CString(kColourBad) + number + kColourEnd : number;
    };
    text.AddString("IDEOLOGY", IdeologyNameIn(&m_ideology, scope));
    text.AddString("ORGANISATION", shown(m_organisation));
    text.AddString("POPULARITY", shown(m_popularity));
    return Render(text);
}

void CTechnologyInvestmentEffect::Execute(CEventScope& scope, int)
{
    CFixedPoint points;
    // The value is already in the fixed point's raw units and is taken over without scaling.
    points.SetRaw(m_value);
    if (CCountry* country = ScopeCountry(scope))
        country->GetTechnologyStatus().AddResearchProgress(m_technology, points);
}

CString CTechnologyInvestmentEffect::GetDescription(CEventScope&, const CString&, int)
{
    CFixedPoint points;
    points.SetRaw(m_value);
    // The sign picks the colour and the value the word: -5 gives sign -1 and LOSE, and the number
    // keeps its minus. Zero has sign 0 but reads as GAIN.
    const int sign = m_value > 0 ? 1 : (m_value < 0 ? -1 : 0);
    CInternationalizedText text = KeyText("TECH_INVEST");
    text.AddString("TECH", m_technology.GetName());
    text.AddText("DIRECTION", KeyText(m_value >= 0 ? "GAIN" : "LOSE"));
    text.AddString("VALUE", CString(GetSignColour(sign, true)) + CString::FromFixedPoint(points) + kColourEnd);
    return Render(text);
}

void CFormGovernmentInExileAction::Execute(CEventScope& scope, int)
{
    CCountry* country = ScopeCountry(scope);
    if (!country)
        return;
    const CCountryTag& from = scope.GetFromCountry();
    const CCountry* host = CountryOf(from);
    // Without a FROM country no province changes hands and only the exile status is set.
    if (host) {
        const CProvince* capital = host->GetCapitalLocation();
        // A host without a capital has no continent here, and provinces then qualify only through
        // their area.
        const CContinent* continent = capital ? capital->GetContinent() : nullptr;
        // Provinces are collected first and handed over afterwards, because a change of control
        // may alter the list being walked. It also means that each border test sees the map before
        // any handover, so one province given away does not draw in the next.
        CList<CProvince*> handed;
        for (const auto* node = country->GetControlledProvinces().GetHead(); node; node = node->next) {
            CProvince* province = GetCurrentGameState().GetProvince(node->value);
            if (province == nullptr)
                continue;
            const COwnerArea* area = province->GetOwnerArea();
            // Either reason is enough: the province lies on the continent of the host's capital,
            // or its area borders an area the host controls. The null checks keep two missing
            // continents from counting as a match.
            if ((continent && province->GetContinent() == continent) ||
                (area && area->BordersAreaControlledBy(from)))
                handed.AddTail(province);
        }
        // Areas follow each change, as with any change of control.
        for (const auto* node = handed.GetHead(); node; node = node->next)
            node->value->SetController(from, Today(), true, true);
    }
    country->SetGovernmentInExile(m_value);
}

CString CFormGovernmentInExileAction::GetDescription(CEventScope&, const CString&, int)
{
    CInternationalizedText text = KeyText(m_value ? "FORM_GOVERMENT_IN_EXILE" : "REVOKE_GOVERMENT_IN_EXILE");
    return Render(text);
}
