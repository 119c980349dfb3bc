/*
 * Turns a declaration into a running war and draws in everyone bound to either side. Execute first
 * settles which war is used and who stands where, then adds subjects and calls guarantors, then
 * the recipient's overlord, both factions and finally the allies, each step skipping countries
 * that earlier ones dealt with. Three members carry that knowledge between the steps: m_reversed
 * tells whether the actor stands on the defending side, while m_attackers and m_defenders record
 * who was joined or called. Countries that may refuse are approached through CCallAllyAction;
 * subjects and faction members are added directly.
 */
#include "source/diplomacy/declarewaraction.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/command.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/defineindex.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/country/countrymessages.h"
#include "source/country/namelists.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/diplomacydefines.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/relationkinds.h"
#include "source/diplomacy/war.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"

namespace
{

// Countries without a status toward each other count as not at war.
bool HasWarWith(const CCountryTag& from, const CCountryTag& to)
{
    const CDiplomacyStatus* status = FindStatus(from, to);
    return status != nullptr && status->HasWar();
}

template <typename TVisit>
void ForEachCountry(TVisit visit)
{
    // Starts at index 1, so the entry at index 0 is never visited, and empty slots are skipped:
    // with a count of 4 it tries 1, 2 and 3. The fixed index order lets every machine join and
    // call countries in the same sequence.
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        if (CCountry* country = state.GetCountryByIndex(index))
            visit(*country);
    }
}

// The local player's country was drawn into the war by its faction; the
// news lies at the victim's acting capital.
void ShowFactionWarNews(const CCountryTag& actor, const CCountryTag& victim, const CFaction& faction)
{
    const CSourceLocation here(__FILE__, __LINE__);
    CMessageVariables variables = GetLocalPlayerVariables(false);
    variables.emplace_back("ACTOR", actor.GetName());
    variables.emplace_back("VICTIM", victim.GetName());
    variables.emplace_back("MESSENGER", GetLocalisedText(here, "MESSAGE_HEAD_MARS"));
    variables.emplace_back("BADWORD", GetLocalisedText(here, CDeclareWarAction::GetBadWordKey(actor)));
    variables.emplace_back("FACTION", faction.GetName());
    const CCountry* country = victim.GetCountry();
    CMessageHandler& messages = CMessageHandler::GetInstance();
    const CMessage message(messages.GetMessageType("FACTIONWAROFF"), MakeLiteralVariables(variables), actor,
                           country ? country->GetActingCapitalLocation() : nullptr, victim);
    messages.ShowMessage(message, &messages, &CMessageHandler::GoToMessageLocation);
}

} // namespace

CDeclareWarAction::CDeclareWarAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date)
    : CDiplomaticAction(actor, recipient, date, PROPOSE, true)
{
}

CDeclareWarAction::CDeclareWarAction(const CCountryTag& actor, const CCountryTag& recipient)
    : CDeclareWarAction(actor, recipient, GetCurrentGameState().GetDate())
{
}

// Only the base part is copied. That is enough because Execute sets m_reversed and empties both
// lists before anything reads them.
CDeclareWarAction::CDeclareWarAction(const CDeclareWarAction& other) : CDiplomaticAction(other)
{
}

int CDeclareWarAction::GetTypeToken() const
{
    return kKeywordDeclarewar;
}

std::unique_ptr<CDiplomaticAction> CDeclareWarAction::Clone() const
{
    return std::unique_ptr<CDiplomaticAction>(new CDeclareWarAction(*this));
}

// Looser than IsSelectable: influence, neutrality, pacts, guarantees and shared factions are not
// looked at here, only that the two are neither at war nor allied.
bool CDeclareWarAction::IsValid() const
{
    const CDiplomacyStatus* status = FindStatus(GetActor(), GetRecipient());
    return status != nullptr && CountryOf(GetRecipient()) != nullptr && !status->HasWar() && !status->HasAlliance();
}

bool CDeclareWarAction::IsSelectable() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    const CDiplomacyStatus* mine = FindStatus(GetActor(), GetRecipient());
    const CDiplomacyStatus* theirs = FindStatus(GetRecipient(), GetActor());
    if (!CDiplomaticAction::IsSelectable() || actor == nullptr || recipient == nullptr || mine == nullptr ||
        theirs == nullptr)
        return false;
    // The status read here is the recipient's toward the actor, so it is a guarantee given by the
    // recipient to the actor that bars the war.
    if (theirs->IsGuaranting() || actor->GetDiplomaticInfluence() < GetDiplomacyDefine(kDiplomacyWardecInfluenceCost) ||
        actor->HasDiplomatEnroute(GetRecipient()) || mine->HasWar() || mine->HasAlliance() ||
        GetRecipient().IsRebelTag() || mine->HasNap())
        return false;
    // The HasFaction test keeps two countries that both lack a faction from comparing as members
    // of the same one.
    if (recipient->HasFaction() && recipient->GetFaction() == actor->GetFaction())
        return false;
    // Subjects and outsiders do not fight directly: a subject can be attacked only by its overlord
    // and can itself attack only its overlord.
    if ((recipient->IsSubject() && !(recipient->GetOverlord() == GetActor())) ||
        (actor->IsSubject() && !(actor->GetOverlord() == GetRecipient())))
        return false;
    // The limit is inclusive: with a limit of 40, a neutrality of 40 allows the war and 41 does
    // not. GetRequirementText applies the same limit and has to change with it.
    return actor->GetMaxNeutralityForWarWith(GetRecipient().GetIndex()) >= actor->GetNeutrality();
}

CString CDeclareWarAction::GetRequirementText() const
{
    const CCountry* actor = CountryOf(GetActor());
    const CCountry* recipient = CountryOf(GetRecipient());
    const CDiplomacyStatus* mine = FindStatus(GetActor(), GetRecipient());
    const CDiplomacyStatus* theirs = FindStatus(GetRecipient(), GetActor());
    // The first obstacle found is the one reported, so the order of these tests decides what the
    // player reads when several apply.
    if (GetActor().GetIndex() == GetRecipient().GetIndex())
        return RequirementText("ACT_NO_SELF");
    if (actor == nullptr || recipient == nullptr || mine == nullptr || theirs == nullptr)
        return CString();
    if (theirs->IsGuaranting())
        return RequirementText("DECLWAR_GUARANTEE");
    if (actor->HasDiplomatEnroute(GetRecipient()))
        return DiplomatEnrouteText();
    if (mine->HasNap())
        return RequirementText("NO_WAR_NAP");
    if ((recipient->HasFaction() && recipient->GetFaction() == actor->GetFaction()) || mine->HasAlliance())
        return RequirementText("NO_WAR_ALLIED");
    if (actor->GetDiplomaticInfluence() < GetDiplomacyDefine(kDiplomacyWardecInfluenceCost))
        return NoInfluenceText(GetDiplomacyDefine(kDiplomacyWardecInfluenceCost));
    const CFixedPoint limit = actor->GetMaxNeutralityForWarWith(GetRecipient().GetIndex());
    if (actor->GetNeutrality() <= limit)
        return RequirementText("ACT_WARDESC");
    // Neutrality is the last obstacle tested, and its text shows both the actor's value and the
    // limit it exceeds.
    const CSourceLocation here(__FILE__, __LINE__);
    CInternationalizedText text = GetText(here, "DIP_WAR_NEUTR");
    text.AddString("NEUT", CString::FromFixedPointDecimals(actor->GetNeutrality(), 2));
    text.AddText("THEM", GetText(here, GetRecipient().GetName()));
    text.AddString("THREAT", CString::FromFixedPointDecimals(limit, 2));
    return text.GetString(GetSettings()->GetGuiBlock());
}

CString CDeclareWarAction::GetDescription() const
{
    const CSourceLocation here(__FILE__, __LINE__);
    CString text =
        GetLocalisedText(here, "DECWARREQDESC2", "COUNTRY", GetLocalisedText(here, GetRecipient().GetName())) + "\n";
    // A clear value flag stands for a limited war, the same reading TakeSides applies when it
    // creates one.
    if (!GetValue())
        text += "\n" + GetLocalisedText(here, "LIM_WARDESC") + "\n";
    const CCountry* recipient = CountryOf(GetRecipient());
    CString countries;
    // Allies and guarantors are listed as a warning, since Execute calls both of these groups to
    // the recipient's aid.
    if (recipient && !recipient->GetAllies().IsEmpty())
        text += GetLocalisedText(here, "CW_WARNALLIES", "COUNTRY",
                                 FormatCountryTagList(countries, recipient->GetAllies()));
    if (recipient && !recipient->GetGuarantors().IsEmpty())
        text += GetLocalisedText(here, "CW_WARNGUARANTEED", "COUNTRY",
                                 FormatCountryTagList(countries, recipient->GetGuarantors()));
    const CProvince* capital = recipient ? recipient->GetActingCapitalLocation() : nullptr;
    return text + "\n" +
           GetLocalisedText(here, "DIP_INFLUENCECOST", "COST",
                            TwoDecimals(GetDiplomacyDefine(kDiplomacyWardecInfluenceCost))) +
           "\n" +
           GetLocalisedText(here, "DIP_THREAT",
                            {{"AMOUNT", TwoDecimals(GetDiplomacyDefine(kDiplomacyWardecBeligerency))},
                             {"PROV", NameOrEmpty(capital)}});
}

// The tag index picks the phrase, so one country keeps the same one and the log and the messages
// agree: index 7 gives 7 % 3 = 1, the second key.
const char* CDeclareWarAction::GetBadWordKey(const CCountryTag& actor)
{
    static const char* const kKeys[] = {"MESS_BADWORDS1", "MESS_BADWORDS2", "MESS_BADWORDS3"};
    return kKeys[actor.GetIndex() % 3];
}

// The order matters. The war must exist with both main countries in it before anyone is called,
// because CCallAllyAction finds it through their statuses. Subjects, guarantors, overlord and
// factions go before the allies, so that CallAllies can leave out those already fighting or
// listed.
void CDeclareWarAction::Execute()
{
    CCountry* actor = CountryOf(GetActor());
    CCountry* recipient = CountryOf(GetRecipient());
    if (actor == nullptr || recipient == nullptr)
        return;
    // TakeSides returns either a war it has found or a new one, never null.
    CWar& war = *TakeSides(*actor, *recipient);
    actor->ChangeRelation(GetRecipient(), CFixedPoint() - GetDiplomacyDefine(kDiplomacyWardecWarDiplomacyHit));
    // The lists are emptied before the first step that fills them, so a second run of the same
    // action starts clean.
    m_attackers.RemoveAll();
    m_defenders.RemoveAll();
    // Threat spreads outward from the recipient's acting capital; without one no threat is added.
    if (const CProvince* capital = recipient->GetActingCapitalLocation())
        actor->SpreadThreatByDistance(GetDiplomacyDefine(kDiplomacyWardecBeligerency), CFixedPoint(1), *capital);
    actor->ChangeDiplomaticInfluence(CFixedPoint() - GetDiplomacyDefine(kDiplomacyWardecInfluenceCost));
    BringInSubjectsAndGuarantors(war);
    for (const auto& [from, to] : {std::pair(GetActor(), GetRecipient()), std::pair(GetRecipient(), GetActor())}) {
        if (CDiplomacyStatus* status = FindStatus(from, to))
            status->SetMilitaryAccess(false);
    }
    actor->OnWarStateChanged();
    recipient->OnWarStateChanged();
    ShowNews(war);
    CallOverlord(*recipient);
    BringFactionsIntoWar(war);
    // In a limited war the actor fights without its allies, while the recipient's allies are
    // called in either case. The war's own flag is tested, since a war that was joined may differ
    // from this action's value flag.
    if (!war.IsLimited())
        CallAllies(war, GetActor(), GetRecipient());
    CallAllies(war, GetRecipient(), GetActor());
    RefreshDiplomacyScreens();
    actor->UpdateRelationLists();
    recipient->UpdateRelationLists();
}

// Looks for a war in which the actor already fights the leader of another faction, so that the new
// enemy can be folded into it. Despite its name it can change state: a recipient without a faction
// is put into that leader's faction. The first such leader in the enemy list decides.
CWar* CDeclareWarAction::FindFactionWar(CCountry& actor, CCountry& recipient) const
{
    if (!actor.HasFaction())
        return nullptr;
    for (const auto* node = actor.GetCurrentAtWarWith().GetHead(); node; node = node->next) {
        const CCountry* enemy = CountryOf(node->value);
        if (enemy == nullptr || !enemy->HasFaction() || !enemy->IsFactionLeader())
            continue;
        // A recipient that already belongs to a faction keeps it, yet still enters the same war.
        if (!recipient.HasFaction())
            recipient.JoinFaction(enemy->GetFaction());
        return FindStatus(GetActor(), node->value)->GetWar();
    }
    return nullptr;
}

CWar* CDeclareWarAction::TakeSides(CCountry& actor, CCountry& recipient)
{
    const CKovDate& today = GetCurrentGameState().GetDate();
    m_reversed = false;
    CWar* war = FindFactionWar(actor, recipient);
    if (war != nullptr) {
        // An actor that defends in the found war keeps that side and the recipient becomes an
        // attacker, though it is the one being declared on. From here on m_reversed makes the
        // other steps swap sides.
        m_reversed = !war->IsAttacker(GetActor());
        if (m_reversed)
            war->AddAttacker(GetRecipient(), true, false);
        else
            war->AddDefender(GetRecipient(), true, false);
        war->SetDate(today);
        return war;
    }
    war = new CWar();
    // The new war is entered in the game's list of active wars at once, before its sides are
    // filled.
    GetCurrentGameState().GetActiveWars().AddTail(war);
    war->AddAttacker(GetActor(), true, false);
    war->AddDefender(GetRecipient(), true, false);
    war->SetDate(today);
    war->BuildName(false);
    // Only a new war takes its limited flag from this action; one that was joined keeps its own.
    if (!GetValue())
        war->SetLimited(true);
    return war;
}

// Translates "the recipient's side" into the war's own sides. Normally that is the defenders (true
// != false). If the actor was already defending, m_reversed is true, true != true is false, and
// the attackers are tested instead.
bool CDeclareWarAction::IsOnSide(const CWar& war, const CCountryTag& tag, bool recipientSide) const
{
    return recipientSide != m_reversed ? war.IsDefender(tag) : war.IsAttacker(tag);
}

void CDeclareWarAction::JoinSide(CWar& war, const CCountryTag& tag, bool recipientSide)
{
    // Must use the same condition as IsOnSide. The lists follow the war's sides, not the roles of
    // actor and recipient.
    if (recipientSide != m_reversed) {
        war.AddDefender(tag, true, false);
        m_defenders.AddTail(tag);
    } else {
        war.AddAttacker(tag, true, false);
        m_attackers.AddTail(tag);
    }
}

// Guarantees that a faction gives call only the actor's own subjects.
void CDeclareWarAction::BringInSubjectsAndGuarantors(CWar& war)
{
    ForEachCountry([&](CCountry& country) {
        const CCountryTag& tag = country.GetCountryTag();
        if (tag == GetActor())
            return;
        const CCountryTag& overlord = country.GetOverlord();
        // Subjects join their overlord's side without being asked. The null test keeps independent
        // countries out of both overlord comparisons.
        if (!overlord.IsNull() && overlord == GetRecipient() && !IsOnSide(war, tag, true)) {
            JoinSide(war, tag, true);
            return;
        }
        if (!overlord.IsNull() && overlord == GetActor() && !IsOnSide(war, tag, false)) {
            JoinSide(war, tag, false);
            return;
        }
        const CDiplomacyStatus* status = country.GetRelation(GetRecipient());
        // What remains is a country that guarantees the recipient. One already listed or itself at
        // war with the recipient is passed over.
        if (status == nullptr || !status->IsGuaranting() || m_defenders.Contains(tag) || status->HasWar())
            return;
        if (status->GetGuarantee()->IsFactionGuarantee() && !(overlord == GetActor()))
            return;
        // A guarantor is only asked, and may refuse. The set value flag makes the call appear as
        // an offer and spares the recipient the influence cost if it is honoured.
        CallToArms(GetRecipient(), tag, GetActor(), true);
        // Listed although it may not have joined yet, so that CallOverlord and CallAllies do not
        // call it again.
        m_defenders.AddTail(tag);
    });
}

// The call runs in place through its command, without the session: every
// machine makes it alike while it runs this declaration.
void CDeclareWarAction::CallToArms(const CCountryTag& caller, const CCountryTag& called,
                                   const CCountryTag& enemy, bool value) const
{
    CCallAllyAction call(caller, called, enemy, GetCurrentGameState().GetDate());
    call.SetValue(value);
    call.CreateCommand()->Execute();
}

// The local player reads the news as the declarer, the victim or a bystander.
void CDeclareWarAction::ShowNews(const CWar& war) const
{
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    // The bystander's version is the default and also serves a machine with no player country.
    const char* type = "DECLWAROTHER";
    if (!player.IsNull() && player == GetActor())
        type = "WEDECLWAR";
    else if (!player.IsNull() && player == GetRecipient())
        type = "DECLWAR";
    const CSourceLocation here(__FILE__, __LINE__);
    CInternationalizedText text = GetText(here, type);
    text.AddText("AGRESSOR", GetText(here, GetActor().GetName()));
    text.AddText("DEFENDER", GetText(here, GetRecipient().GetName()));
    text.AddText("MESSENGER", GetText(here, "MESSAGE_HEAD_MARS"));
    text.AddText("BADWORD", GetText(here, GetBadWordKey(GetActor())));
    text.AddString("LIM", war.IsLimited() ? GetLocalisedText(here, "DECLWAR_LIMITED") : CString());
    CLogStream(__FILE__, __LINE__, LOG_GAME) << text.GetString(GetSettings()->GetGuiBlock()) << "\n";
    CMessageHandler::GetInstance().ShowMessageOfType(type, GetActor(), GetRecipient());
}

void CDeclareWarAction::CallOverlord(const CCountry& recipient)
{
    const CCountryTag overlord = recipient.GetOverlord();
    // An overlord that also guaranteed the recipient is in m_defenders by now and is not called
    // twice.
    if (!recipient.IsSubject() || overlord.IsNull() || m_defenders.Contains(overlord))
        return;
    CallToArms(GetRecipient(), overlord, GetActor(), true);
    m_defenders.AddTail(overlord);
}

void CDeclareWarAction::BringFactionsIntoWar(CWar& war)
{
    // The war's sides decide here, not who declared: with m_reversed set, the recipient's faction
    // joins the attackers and the actor's the defenders.
    const CCountryTag& attacker = m_reversed ? GetRecipient() : GetActor();
    const CCountryTag& defender = m_reversed ? GetActor() : GetRecipient();
    // A limited war keeps the attacking side's faction out, but the defending side's faction
    // always comes in.
    if (!war.IsLimited())
        BringFactionIntoWar(war, attacker, true);
    BringFactionIntoWar(war, defender, false);
}

void CDeclareWarAction::BringFactionIntoWar(CWar& war, const CCountryTag& side, bool attackers) const
{
    const CCountry* country = CountryOf(side);
    if (country == nullptr || !country->HasFaction())
        return;
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    for (const auto* node = country->GetFaction()->GetMembers().GetHead(); node; node = node->next) {
        const CCountryTag member = node->value;
        // Both main countries already have their places from TakeSides, and members that already
        // fight on this side are not added again.
        if (member == GetActor() || member == GetRecipient() ||
            (attackers ? war.IsAttacker(member) : war.IsDefender(member)))
            continue;
        if (attackers)
            war.AddAttacker(member, true, false);
        else
            war.AddDefender(member, true, false);
        // Members are not asked, so a player whose country is drawn in this way learns of it from
        // this message.
        if (!player.IsNull() && member == player)
            ShowFactionWarNews(GetActor(), GetRecipient(), *country->GetFaction());
    }
}

// Every ally of the side that does not fight the enemy yet is called, with
// the value flag set in a limited war; the call is marked whatever the kind
// of war, so that no later call repeats it.
void CDeclareWarAction::CallAllies(const CWar& war, const CCountryTag& side, const CCountryTag& enemy) const
{
    ForEachCountry([&](const CCountry& country) {
        const CCountryTag& tag = country.GetCountryTag();
        // The lists catch countries that were called but have not joined, which IsPartOfWar alone
        // would miss.
        const bool listed =
            (side == GetRecipient() && m_defenders.Contains(tag)) || (side == GetActor() && m_attackers.Contains(tag));
        if (listed || war.IsPartOfWar(tag))
            return;
        const CDiplomacyStatus* status = FindStatus(side, tag);
        // The flag passed here also settles the price: Honour charges the caller when it is clear,
        // so help in an unlimited war costs influence and help in a limited one does not.
        if (status != nullptr && status->HasAlliance() && !HasWarWith(tag, enemy))
            CallToArms(side, tag, enemy, war.IsLimited());
    });
}
