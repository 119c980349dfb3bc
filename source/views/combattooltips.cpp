// The statistics tooltips of the combat window's rows.
#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/guiobject.h"
#include "source/combat/battlemodifier.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/weather.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/views/combatoptions.h"
#include "source/views/percenttext.h"

namespace
{

// The source location passed on is the one in this helper, whichever tooltip asks for the text.
CString Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

CString Fixed(CFixedPoint value, int decimals)
{
    return CString::FromFixedPointDecimals(value, decimals);
}

// Red for 0 and below, green with a plus above; a negative value brings
// its own minus.
CString Signed(CFixedPoint value)
{
    // The colour is left open here; FormatBattleModifierLine closes it and adds the percent sign.
    const CString colour = value.GetRaw() < 1 ? CString(kColourBad) : CString(kColourGood) + "+";
    return colour + GetPercentText(value, 2);
}

// Works like WholePercentOf, with raw -1 for a zero divisor, but keeps the thousandths so that
// StrengthLine can show a decimal: raw 1500 over raw 2000 gives raw 750, or 0.750.
CFixedPoint Ratio(CFixedPoint a, CFixedPoint b)
{
    CFixedPoint ratio;
    ratio.SetRaw(b.GetRaw() == 0 ? -1 : static_cast<int>(static_cast<std::int64_t>(a.GetRaw()) * 1000 / b.GetRaw()));
    return ratio;
}

CString StrengthLine(CFixedPoint strength, CFixedPoint maximum)
{
    return Text("CURR_COMB_STR") + kColourNeutral + GetPercentText(Ratio(strength, maximum), 1) + "%" + kColourEnd + "\n";
}

// Organisation appears here as a plain value, while the org_bar shows it as a share of the default
// organisation.
CString OrganisationLine(CFixedPoint organisation)
{
    return Text("CURR_COMB_ORG") + kColourNeutral + Fixed(organisation, 1) + kColourEnd + "\n";
}

CString ModifierLine(const char* key, CFixedPoint modifier)
{
    return Text(key) + ": " + kColourNeutral + GetPercentText(modifier, 2) + kColourEnd + "%\n";
}

// Accepts any range whose elements have kind, attack and defence, so units, ships and wings can
// share it. The two total factors come first, then one line for each modifier in the order of the
// range.
template <typename TModifiers>
CString BattleLines(CFixedPoint attack, CFixedPoint defence, const TModifiers& modifiers)
{
    CString text = ModifierLine("BATTLE_ATTACKMOD", attack) + ModifierLine("BATTLE_DEFENDMOD", defence);
    for (const auto& modifier : modifiers)
        text += FormatBattleModifierLine(SBattleModifier{modifier.kind, modifier.attack, modifier.defence});
    return text;
}

// Compares names, not the widgets themselves as CButtonRow::IsWidget does, so a widget of that
// name in any row matches.
bool IsWidget(const CGuiObject* widget, const char* name)
{
    return widget != nullptr && widget->GetName() == name;
}

CTextLine LineOf(const CString& text)
{
    CTextLine line;
    line.text = text;
    return line;
}

} // namespace

CString FormatBattleModifierLine(const SBattleModifier& modifier)
{
    CString text = modifier.GetDescription() + ": " + Signed(modifier.a) + kColourEnd;
    // Equal values are printed once. When they differ, the percent sign of the first comes with
    // the slash and that of the second with the line's end, giving the form a%/b%.
    if (modifier.a != modifier.b)
        text += CString("%/") + Signed(modifier.b) + kColourEnd;
    return text + "%\n";
}

CTextLine CUnitOption::GetCommittedTooltip(const CGuiObject* widget)
{
    const CUnit* unit = LookUp();
    if (unit == nullptr)
        return {};
    if (IsWidget(widget, "str_bar"))
        return LineOf(StrengthLine(unit->GetStrength(), unit->GetMaxStrength()));
    if (IsWidget(widget, "org_bar"))
        return LineOf(OrganisationLine(unit->GetAverageOrganisation()));
    if (IsWidget(widget, "unit_cw_strip"))
        return LineOf(Text("UNIT_COMBAT_WIDTH") + ": " + kColourNeutral +
                      Fixed(unit->GetStatistics().GetStatistic(kStatCombatWidth), 1) + kColourEnd + "\n");
    // Any widget other than the two bars and the width strip, null included, gets the leader and
    // the battle factors.
    CString text;
    if (unit->HasLeader()) {
        const CLeader* leader = unit->GetLeader();
        text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "LEADER_COMMAND_INFO",
                                {{"NAME", leader->GetName()}, {"SKILL", CString::FromInt(leader->GetSkill())}});
    } else {
        // The key ending in 2 is for a unit of exactly one sub-unit; every other count takes the
        // one ending in 1.
        text = Text(unit->GetSubUnitCount() == 1 ? "NO_LEADER_FOR_THIS_2" : "NO_LEADER_FOR_THIS_1") + "\n";
    }
    return LineOf(text + BattleLines(unit->GetAttackFactor(), unit->GetDefenceFactor(), unit->GetBattleModifiers()));
}

CTextLine CUnitOption::GetReserveTooltip()
{
    const CUnit* unit = LookUp();
    if (unit == nullptr)
        return {};
    // The chance is asked for the side this row was built for.
    return LineOf(ModifierLine("BATTLE_REINFORCE_CHANCE", unit->GetBattleReinforceChance(m_isAttacker)));
}

CTextLine CWingOption::GetStatisticsTooltip(const CGuiObject* widget) const
{
    if (const CSubUnit* wing = LookUpWing()) {
        if (IsWidget(widget, "str_bar"))
            return LineOf(StrengthLine(wing->GetStrength(), wing->GetMaxStrength(false)));
        if (IsWidget(widget, "org_bar"))
            return LineOf(OrganisationLine(wing->GetOrganisation()));
        return LineOf(BattleLines(wing->GetAttackFactor(), wing->GetDefenceFactor(), wing->GetBattleModifiers()));
    }
    // A wing row whose wing is gone also ends up here; its id is still set, so GetTargetText
    // returns an empty string for it.
    return LineOf(GetTargetText());
}

CString CWingOption::GetTargetText() const
{
    if (!(m_id == CID()))
        return CString();
    // The building is tested before the province because a building row can be described without
    // one. Level 2.500 of size 5.000 reads as 2.50/5.
    if (m_building != nullptr)
        return Fixed(m_building->GetLevel(), 2) + "/" + Fixed(m_building->GetSize(), 0);
    if (m_province == nullptr)
        return CString();
    // Only the amount is given, since the 200 that fills the bar is a display scale and not a
    // limit of the pool.
    if (m_poolGoods != kNoGoods)
        return Fixed(m_province->GetPool().Get(m_poolGoods), 2);
    if (m_productionGoods != kNoGoods)
        return Fixed(m_province->GetCurrentProducing().Get(m_productionGoods), 2) + "/" +
               Fixed(m_province->GetMaxProducing().Get(m_productionGoods), 2);
    return CString();
}

CTextLine CShipOption::GetStatisticsTooltip(const CGuiObject* widget)
{
    const CSubUnit* ship = LookUp();
    if (ship == nullptr)
        return {};
    if (IsWidget(widget, "str_bar"))
        return LineOf(StrengthLine(ship->GetStrength(), ship->GetMaxStrength(false)));
    if (IsWidget(widget, "org_bar"))
        return LineOf(OrganisationLine(ship->GetOrganisation()));
    CString text("==>");
    // The cast fails both for a ship without a target and for a target that is not a sub-unit, and
    // both show the empty brackets. PlaceIcon, in contrast, counts any target.
    if (const auto* target = dynamic_cast<const CSubUnit*>(ship->GetTargetUnit())) {
        const CCountry* owner = target->GetOwnerTag().GetCountry();
        // An enemy target is shown in the good colour. A target whose owner is no enemy, or whose
        // tag yields no country, gets the bad one.
        const bool enemy = owner != nullptr && owner->IsEnemy(ship->GetOwnerTag());
        text += CString(enemy ? kColourGood : kColourBad) + target->GetName() + kColourEnd;
    } else {
        text += "<> ";
    }
    // This is the distance that also places the ship's icon; the value printed as firing range
    // below comes from GetDistance instead.
    text += " (" + Fixed(ship->GetCurrentDistance(), 0) + "km)\n";
    // A ship without a unit loses the line on range and weather but still gets its battle factors.
    if (const CUnit* unit = ship->GetUnit()) {
        text += Text("BATTLE_FIRINGRANGE") + Fixed(ship->GetDistance(), 1) + "km";
        const CProvince* location = unit->GetLocationProvince();
        const CFixedPoint impact = location ? location->GetWeather().GetPrecipitationImpact() : CFixedPoint();
        // The weather is mentioned only when it has an effect. Unlike in Signed, a positive value
        // gets no plus here.
        if (impact.GetRaw() != 0)
            text += CString("(") + (impact.GetRaw() < 0 ? kColourBad : kColourGood) + GetPercentText(impact, 0) + "%" +
                    kColourEnd + ")";
        text += "\n";
    }
    return LineOf(text + BattleLines(ship->GetAttackFactor(), ship->GetDefenceFactor(), ship->GetBattleModifiers()));
}
