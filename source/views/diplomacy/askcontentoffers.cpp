#include "source/views/diplomacy/askcontentoffers.h"

#include <array>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/country/namelists.h"
#include "source/diplomacy/callallyaction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/diplomacy/relation.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/diplomacy/tradeaction.h"
#include "source/diplomacy/war.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "source/views/diplomacy/unitdescendants.h"

namespace
{

CString Render(const CInternationalizedText& text)
{
    return text.GetString(GetSettings()->GetGuiBlock());
}

std::array<CFixedPoint, CTradeRoute::kGoodsKinds> TradedAmounts(const CTradeRoute& route, bool from)
{
    std::array<CFixedPoint, CTradeRoute::kGoodsKinds> amounts;
    for (int goods = 0; goods < CTradeRoute::kGoodsKinds; ++goods)
        amounts[goods] = from ? route.GetTradedFromOf(goods) : route.GetTradedToOf(goods);
    return amounts;
}

const char* ExpeditionTypeKey(const CUnit& unit)
{
    if (unit.IsNavy())
        return "EXP_SHIP";
    return unit.IsAir() ? "EXP_SQUADRON" : "EXP_DIVISION";
}

CString LocalisedName(const CCountryTag& country)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), country.GetName());
}

CString TagList(const CList<CCountryTag>& countries)
{
    CString list;
    return FormatCountryTagList(list, countries);
}

// Where the caller stands towards the player: "WCRD_WARNING" when nothing
// binds the two.
CString DefenderTie(const CCallAllyAction& call)
{
    const CSourceLocation here(__FILE__, __LINE__);
    const CDiplomacyStatus* tie = FindStatus(call.GetActor(), call.GetRecipient());
    if (tie != nullptr && tie->HasAlliance())
        return GetLocalisedText(here, "WCRD_DEF");
    if (tie != nullptr && tie->IsOverlord())
        return GetLocalisedText(here, "WCRD_VAS");
    if (tie != nullptr && tie->IsGuaranteed())
        return GetLocalisedText(here, "WCRD_GUA");
    return GetLocalisedText(here, "WCRD_WARNING", "WHO", LocalisedName(call.GetVersus()));
}

// The guarantors and an overlord not allied with the enemy join against an
// attacker.
CString AttackerWarnings(const CCountry& enemy, const CCountryTag& enemyTag)
{
    const CSourceLocation here(__FILE__, __LINE__);
    CString text;
    if (!enemy.GetGuarantors().IsEmpty())
        text += GetLocalisedText(here, "CW_WARNGUARANTEED2",
                                 {{"COUNTRY", TagList(enemy.GetGuarantors())}, {"ENEMY", LocalisedName(enemyTag)}});
    const CCountryTag& overlord = enemy.GetOverlord();
    const CDiplomacyStatus* toOverlord = enemy.IsSubject() ? enemy.GetRelation(overlord) : nullptr;
    if (enemy.IsSubject() && (toOverlord == nullptr || !toOverlord->HasAlliance()))
        text += GetLocalisedText(here, "CW_WARNOVERLORD2",
                                 {{"ENEMY", LocalisedName(enemyTag)},
                                  {"COUNTRY", LocalisedName(overlord) + " (@" + overlord.GetString() + ")"}});
    return text;
}

} // namespace

CAskTrade::CAskTrade(CKovIdler& owner, const CDiplomaticAction& proposal) : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to trade proposal screen when not actually a proposal",
            [this]() -> std::optional<CString> { return Describe(); });
}

const CTradeAction* CAskTrade::GetTradeAction() const
{
    return dynamic_cast<const CTradeAction*>(&GetAction());
}

CString CAskTrade::Describe() const
{
    const CTradeAction* trade = GetTradeAction();
    if (trade == nullptr)
        return CString();
    const CSourceLocation here(__FILE__, __LINE__);
    const CTradeRoute& route = trade->GetRoute();
    CString text =
        GetLocalisedText(here, "TRADEREQDESC",
                         {{"COUNTRY", LocalisedName(trade->GetActor())},
                          {"FROM", CTradeAction::FormatTradeGoods(TradedAmounts(route, true))},
                          {"TO", CTradeAction::FormatTradeGoods(TradedAmounts(route, false))}});
    const CCountry* actor = trade->GetActor().GetCountry();
    if (actor != nullptr && actor->NeedConvoyToTradeWith(trade->GetRecipient()))
        text += GetLocalisedText(here, "CONV_AT_TRADE", "CONV", LocalisedName(route.GetConvoyResponsible()));
    return text;
}

// Allies trade too: an offer between them stands while it is valid.
bool CAskTrade::PassesTests() const
{
    return IsWithinTwoMonths() && IsActionValid();
}

CAskBuyLicence::CAskBuyLicence(CKovIdler& owner, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to buy licence when not actually a proposal", [this] { return Describe(); });
}

std::optional<CString> CAskBuyLicence::Describe() const
{
    const auto* licence = dynamic_cast<const CLicenceTechnologyAction*>(&GetAction());
    if (licence == nullptr || !licence->GetValue())
        return std::nullopt;
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "ASKBUYLICENCEREQDESC");
    text.AddText("ACTOR", CountryNameText(licence->GetActor()));
    text.AddString("TYPE", licence->GetDesignName());
    text.AddString("NUM", CString::FromInt(licence->GetUnitCount()));
    text.AddString("CASH", CString::FromFixedPointDecimals(licence->GetMoney(), 1));
    return Render(text);
}

bool CAskBuyLicence::PassesTests() const
{
    return IsWithinTwoMonths() && IsActionValid();
}

CAskExpedition::CAskExpedition(CKovIdler& owner, const CDiplomaticAction& proposal)
    : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to expedition proposal screen when not actually a proposal", [this] { return Describe(); });
}

std::optional<CString> CAskExpedition::Describe() const
{
    const auto* expedition = dynamic_cast<const CSendExpeditionaryForceAction*>(&GetAction());
    const CUnit* unit = expedition != nullptr ? expedition->GetUnit() : nullptr;
    if (unit == nullptr || !expedition->GetValue())
        return std::nullopt;
    const CSourceLocation here(__FILE__, __LINE__);
    CInternationalizedText text = GetText(here, "ASKEXPEDITIONREQDESC");
    text.AddText("ACTOR", CountryNameText(expedition->GetActor()));
    text.AddString("UNIT", unit->GetName());
    text.AddInt("NUM", CountDescendants(*unit));
    text.AddString("PROV", NameOrEmpty(unit->GetLocationProvince()));
    text.AddString("TYPE", GetLocalisedText(here, ExpeditionTypeKey(*unit)));
    return Render(text);
}

// Only a unit that still exists can be lent.
bool CAskExpedition::PassesTests() const
{
    const auto* expedition = dynamic_cast<const CSendExpeditionaryForceAction*>(&GetAction());
    return expedition != nullptr && expedition->GetUnit() != nullptr && IsWithinTwoMonths() && IsActionValid();
}

CAskJoinWar::CAskJoinWar(CKovIdler& owner, const CDiplomaticAction& proposal) : CDiplomacyDialog(owner, proposal)
{
    Present("Atempted to call to arms screen when not actually a proposal",
            [this]() -> std::optional<CString> { return Describe(); });
}

CString CAskJoinWar::Describe() const
{
    const auto* call = dynamic_cast<const CCallAllyAction*>(&GetAction());
    const CCountry* enemy = call != nullptr ? call->GetVersus().GetCountry() : nullptr;
    if (enemy == nullptr)
        return CString();
    const CSourceLocation here(__FILE__, __LINE__);
    const CCountryTag& actor = call->GetActor();
    const CDiplomacyStatus* toEnemy = FindStatus(actor, call->GetVersus());
    const CWar* war = toEnemy != nullptr ? toEnemy->GetWar() : nullptr;
    const bool defending = war != nullptr && !war->IsAttacker(actor) && war->IsDefender(actor);
    const CList<CCountryTag>* opposite = nullptr;
    if (war != nullptr && war->IsAttacker(actor))
        opposite = &war->GetDefenders();
    else if (defending)
        opposite = &war->GetAttackers();

    CInternationalizedText request = GetText(here, "CALLREQDESC");
    request.AddText("COUNTRY", CountryNameText(actor));
    if (opposite != nullptr) {
        CString names;
        request.AddString("LIST", FormatCountryNameList(names, *opposite));
    }
    CString text = Render(request) + (defending ? DefenderTie(*call) : GetLocalisedText(here, "WCRD_ATT"));
    if (!enemy->GetAllies().IsEmpty())
        text += GetLocalisedText(here, "CW_WARNALLIES2", {{"ENEMY", LocalisedName(call->GetVersus())},
                                                          {"COUNTRY", TagList(enemy->GetAllies())}});
    if (!defending)
        text += AttackerWarnings(*enemy, call->GetVersus());
    return text;
}

bool CAskJoinWar::PassesTests() const
{
    return IsWithinTwoMonths();
}
