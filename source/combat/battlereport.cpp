/*
 * Closes a battle with its consequences and its message to the local player. ReportBattleEnd runs
 * once for a battle: it settles who won, improves relations after a land battle, and then sees the
 * fight from the player's side. The figures come from the two combatants, whose reported losses
 * include the force left to a beaten side. They are gathered as pairs of placeholder and text,
 * added to the player's own country variables and sent with the message type of the battle's kind.
 */
#include <utility>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "source/app/messagehandler.h"
#include "source/combat/battletexts.h"
#include "source/combat/combat.h"
#include "source/combat/sunkshiplist.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/unitlist.h"

namespace {

using CBattleVariables = std::vector<std::pair<CString, CString>>;

// The relation a winner friendly to the province's owner gains with it.
const CFixedPoint kLiberatorRelation(5);
// Scales the strength of land units to the whole numbers of the report: 9.5 becomes 950.
const CFixedPoint kHundred(100);

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

// The figures and names from the player's side, for land and air battles.
void AddSideFigures(CBattleVariables& variables, const CCombatant& own, const CCombatant& other, bool ownLost, int kind)
{
    variables.emplace_back("USLOSS", CString::FromInt(own.GetReportedLoss(kind)));
    variables.emplace_back("THEIRLOST", CString::FromInt(other.GetReportedLoss(kind)));
    variables.emplace_back("USNUM", CString::FromInt(own.GetReportedStrength()));
    variables.emplace_back("THEIRNUM", CString::FromInt(other.GetReportedStrength()));
    variables.emplace_back("OTHER", FormatSideNames(other.GetUnits()));
    // The two results are opposites, as the report knows no draw.
    if (ownLost) {
        variables.emplace_back("OTHERRESULT", Localised("RESULT_WON"));
        variables.emplace_back("RESULT", Localised("RESULT_LOSS"));
    } else {
        variables.emplace_back("RESULT", Localised("RESULT_WON"));
        variables.emplace_back("OTHERRESULT", Localised("RESULT_LOSS"));
    }
}

// An empty list becomes the localised word for none, so the message has no blank where the ships
// should stand.
CString SunkShipsOrNone(const CCombatant& side)
{
    const CString ships = FormatSunkShipList(side.GetSunkShips());
    return ships.IsEmpty() ? Localised("NONE") : ships;
}

void AddNavalFigures(CBattleVariables& variables, const CCombatant& own, const CCombatant& other, bool ownLost)
{
    variables.emplace_back("RESULT", Localised(ownLost ? "RESULT_LOSS" : "RESULT_WON"));
    variables.emplace_back("OTHER", FormatSideNames(other.GetUnits()));
    variables.emplace_back("OTHERRESULT", Localised(ownLost ? "COMBAT_TRIUMPH" : "COMBAT_FLEE"));
    variables.emplace_back("SHIPS", SunkShipsOrNone(own));
    variables.emplace_back("THEIRSHIP", SunkShipsOrNone(other));
    variables.emplace_back("WINNER", Localised(ownLost ? "COMBAT_WINNERTYPE_THEIR" : "COMBAT_WINNERTYPE_OUR"));
}

// What a side forced off the field still had counts as lost.
int RemainingForce(const CCombatant& side, int kind)
{
    // What is counted depends on the kind of battle: scaled strength on land, sub-units at sea and
    // in the air. Land strength is cut after scaling, so 12.345 gives 1234.
    const CUnitList units(side.GetUnits());
    switch (kind) {
    case kCombatLand:
        return (units.GetTotalStrength() * kHundred).GetTruncated();
    case kCombatNaval:
        return units.GetNavySubUnitCount();
    case kCombatAir:
        return units.GetSubUnitCount();
    default:
        return 0;
    }
}

} // namespace

// Adds up the side's sizes over all unit types; in an air battle each wing has put one into them.
int CCombatant::GetReportedStrength() const
{
    int strength = 0;
    for (int value : m_size)
        strength += value;
    return strength;
}

int CCombatant::GetReportedLoss(int kind) const
{
    // The fraction is cut before the remaining force is added: a beaten air side with losses of
    // 3.7 and four wings left reports 3 + 4 = 7.
    const int loss = m_losses.GetTruncated();
    return m_beaten ? loss + RemainingForce(*this, kind) : loss;
}

CString CCombat::FormatPercentChange(const CString& label, CFixedPoint value, CFixedPoint factor)
{
    // The colour follows the product while the plus sign follows the value alone. A value of 2.5
    // with factor -1 is written "+2.50" in the colour for a negative change, which suits figures
    // whose rise is bad.
    const CFixedPoint product = value * factor;
    const int sign = product < CFixedPoint() ? -1 : product > CFixedPoint() ? 1 : 0;
    CString text = label + ": " + GetSignColour(sign, true);
    if (value > CFixedPoint())
        text += "+";
    return text + CString::FromFixedPointDecimals(value, 2) + kColourEnd + "%";
}

// A battle may end twice, beaten in its hour and emptied by a unit leaving:
// the first report holds. Convoy interceptions report through the raid.
void CCombat::ReportBattleEnd(bool attackerLost)
{
    if (m_reported || m_interception)
        return;
    // Set before the tests below, so a battle that ends with an empty side also counts as
    // reported.
    m_reported = true;
    // The code below takes the first country of both sides, here and in ChangeWinnersRelations, so
    // neither list may be empty.
    if (m_attacker->GetCountries().IsEmpty() || m_defender->GetCountries().IsEmpty())
        return;
    const CCombatant& winners = attackerLost ? *m_defender : *m_attacker;
    const CCombatant& losers = attackerLost ? *m_attacker : *m_defender;
    const int kind = GetKind();
    // Relations change whether or not the player took part, so this must stay ahead of the test
    // that leaves when he did not.
    if (kind == kCombatLand)
        ChangeWinnersRelations(winners, losers);
    if (kind != kCombatLand && kind != kCombatNaval && kind != kCombatAir)
        return;
    const CCountryTag& player = GetCurrentGameState().GetPlayerCountry();
    // A player found on both sides is treated as an attacker.
    const bool attacking = m_attacker->GetCountries().Contains(player);
    const bool defending = !attacking && m_defender->GetCountries().Contains(player);
    // The outcome is known from the attacker's side and is turned round for a defending player: if
    // the attacker lost, the defender won.
    const bool playerLost = defending ? !attackerLost : attackerLost;
    const CCombatant& own = defending ? *m_defender : *m_attacker;
    const CCombatant& other = defending ? *m_attacker : *m_defender;
    CBattleVariables variables = GetPlayerTextVariables(player);
    if (kind == kCombatLand) {
        variables.emplace_back("OUREXHAUSTION", FormatPercentChange("WE", CFixedPoint(), CFixedPoint(-1)));
        variables.emplace_back("ENEMYEXHAUSTION", FormatPercentChange("WE", CFixedPoint(), CFixedPoint(-1)));
    }
    variables.emplace_back("WINORLOSE", Localised(playerLost ? "YOU_LOST" : "YOU_WON"));
    // A player on neither side gets no message; the attacker's view taken above was only a
    // default.
    if (!attacking && !defending)
        return;
    variables.emplace_back("MESSENGER", CMessageHandler::TranslateText("MESSAGE_HEAD_MARS"));
    variables.emplace_back("NAME", GetName());
    const CCountryTag& defenderTag = m_defender->GetCountries().GetHeadData();
    if (kind == kCombatNaval) {
        AddNavalFigures(variables, own, other, playerLost);
        // The message runs from attacker to defender. The player stands for his own side even when
        // he is not its first country, and the other side is named by its first.
        const CCountryTag& from = attacking ? player : m_attacker->GetCountries().GetHeadData();
        SendBattleMessage("NAVALBATTLEOVER", from, attacking ? defenderTag : player, variables);
        return;
    }
    AddSideFigures(variables, own, other, playerLost, kind);
    SendBattleMessage(kind == kCombatLand ? "LANDBATTLEOVER" : "AIRBATTLEOVER", player, defenderTag, variables);
}

// Winners friendly to an owner at war with the losers are thanked for the
// fight in its land.
void CCombat::ChangeWinnersRelations(const CCombatant& winners, const CCombatant& losers) const
{
    if (!m_province)
        return;
    const CCountryTag& owner = m_province->GetOwner();
    const CCountry* ownerCountry = owner.GetCountry();
    // Only the first losing country is tested for being the owner's enemy. An owner tag with index
    // 0 or without a country ends the matter here.
    if (owner.GetIndex() == 0 || !ownerCountry || !ownerCountry->IsEnemy(losers.GetCountries().GetHeadData()))
        return;
    for (const auto* node = winners.GetCountries().GetHead(); node; node = node->next) {
        CCountry* winner = node->value.GetCountry();
        // The owner may be among the winners itself and must not change its relation with itself.
        if (node->value == owner || !winner || !winner->IsFriend(owner, true))
            continue;
        winner->ChangeRelation(owner, kLiberatorRelation);
    }
}

void CCombat::SendBattleMessage(const char* type, const CCountryTag& from, const CCountryTag& to,
                                const CBattleVariables& variables) const
{
    CMessageHandler::GetInstance().ShowMessageOfType(type, from, to, variables);
}
