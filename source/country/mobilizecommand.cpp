/*
 * Switches a country between mobilized and demobilized, with the effects on threat, messages and
 * manpower. The command carries the wanted state rather than a flip, so IsValid refuses it once
 * the country is in that state. Execute changes the state first, then updates the relation lists,
 * spreads threat, announces the change and, on demobilizing only, refunds manpower.
 */
#include "source/country/mobilizecommand.h"

#include <algorithm>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/common/fieldforms.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/country/countrymessages.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace
{

// Less above the maximum than this is no excess.
const CFixedPoint kLeastExcess = CFixedPoint::FromRawSaturated(1);

} // namespace

void RefundExcessStrength(CCountry& country)
{
    CFixedPoint refund;
    for (const auto* unit = country.GetUnits().GetHead(); unit; unit = unit->next) {
        for (const auto* node = unit->value->GetSubUnitList().GetHead(); node; node = node->next) {
            const CSubUnit& subUnit = *node->value;
            const CFixedPoint excess = subUnit.GetStrength() - subUnit.GetMaxStrength(false);
            const CSubUnitDefinition& type = subUnit.GetDefinition();
            // The first test drops zero and negative excess; the second avoids dividing by zero.
            if (excess < kLeastExcess || type.GetDefaultStrength() <= CFixedPoint())
                continue;
            // Turns excess strength into its share of the build manpower. With excess 10, default
            // strength 40 and cost 4: 10 * 1000 / 40 = 250, times 4 = 1000, over 1000 = 1. Scaling
            // up before dividing keeps small fractions.
            refund += excess * CFixedPoint(1000) / type.GetDefaultStrength() * type.GetBuildCostMP() /
                      CFixedPoint(1000);
        }
    }
    // The total is held at zero or above: -5 with a refund of 2 gives 0, not -3.
    country.SetManpower(std::max(country.GetManpower() + refund, CFixedPoint()));
}

void CToggleMobilizationCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteBool(kKeywordWhich, m_mobilize);
}

void CToggleMobilizationCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordCountry)
        m_country = ReadCountryTag(reader);
    else if (key == kKeywordWhich)
        reader.ReadBool(m_mobilize);
    else
        CCommand::ReadField(reader, key);
}

bool CToggleMobilizationCommand::IsValid()
{
    const CCountry* country = GetCommandCountry(m_country);
    // War blocks both directions, and the state test keeps threat and refund from being applied
    // twice.
    return country && country->IsMobilized() != m_mobilize && !country->IsAtWar();
}

bool CToggleMobilizationCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CToggleMobilizationCommand::Execute()
{
    if (!IsValid())
        return;
    CCountry& country = *GetCommandCountry(m_country);
    country.SetMobilized(m_mobilize);
    country.UpdateRelationLists();
    SpreadThreat(country);
    Announce();
    // Comes after SetMobilized, so that the excess is measured against the maximum strength of the
    // demobilized country.
    if (!m_mobilize)
        RefundExcessStrength(country);
}

void CToggleMobilizationCommand::SpreadThreat(CCountry& country) const
{
    const CProvince* capital = country.GetActingCapitalLocation();
    if (!capital)
        return;
    const CFixedPoint impact = GetDefines()->GetCountry(kCountryMobilizeThreatImpact);
    // Demobilizing spreads the same impact with its sign turned.
    country.SpreadThreatByDistance(impact, CFixedPoint(m_mobilize ? 1 : -1), *capital);
}

void CToggleMobilizationCommand::Announce() const
{
    if (GetCommandCountry(GetCurrentGameState().GetPlayerCountry()) == nullptr)
        return;
    CMessageVariables variables = GetLocalPlayerVariables(true);
    variables.emplace_back("COUNTRY", m_country.GetName());
    const bool ours = IsLocalPlayerCountry(m_country);
    const char* type = m_mobilize ? (ours ? "WE_MOBILIZE" : "OTHER_MOBILIZE")
                                  : (ours ? "WE_DEMOBILIZE" : "OTHER_DEMOBILIZE");
    CMessageHandler::GetInstance().ShowMessageOfType(type, m_country, kNullCountryTag, variables);
}

std::unique_ptr<CCommand> CToggleMobilizationCommand::Clone(const CString&) const
{
    // Copies field by field, so a field added to the class must be added here too.
    auto clone = std::make_unique<CToggleMobilizationCommand>();
    clone->m_country = m_country;
    clone->m_mobilize = m_mobilize;
    return clone;
}
