/*
 * Sets a country's distribution sliders and their locks by command. The shared base carries the
 * values and asks the derived class, through GetSliders, which of the country's lists they belong
 * to, so the investment and leadership commands differ only in that answer and their type. The
 * lock command stands apart and addresses one production slider by index.
 */
#include "source/country/slidercommands.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/economy/distributionsetting.h"
#include "source/game/commandauthority.h"

// Values are made shares only here, not in ReadField, so those that arrive are kept as sent and
// IsValid judges them. As shares of their total, 1, 1 and 2 become 25, 25 and 50.
CChangeSlidersCommand::CChangeSlidersCommand(int type, const CCountryTag& country, const CArray<CFixedPoint>& values)
    : CCommand(type), m_country(country), m_values(NormaliseDistribution(values))
{
}

void CChangeSlidersCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    if (m_values.GetSize() > 0)
        writer.WriteFixedPointVector(kKeywordData, m_values);
}

void CChangeSlidersCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordData:
        // The reader appends, so the list is emptied first. Otherwise a repeated data field would
        // leave more values than there are sliders.
        m_values.RemoveAll();
        reader.ReadFixedPointVectorAppend(m_values);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CChangeSlidersCommand::IsValid()
{
    const CCountry* country = GetCommandCountry(m_country);
    return country && FitsDistribution(GetSliders(*country), m_values);
}

bool CChangeSlidersCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CChangeSlidersCommand::Execute()
{
    if (const CCountry* country = GetCommandCountry(m_country))
        SetDistribution(GetSliders(*country), m_values);
}

std::unique_ptr<CCommand> CChangeInvestmentCommand::Clone(const CString&) const
{
    return std::make_unique<CChangeInvestmentCommand>(*this);
}

// The list is const but the settings it points to are not, which is why a const country is enough
// to change its sliders.
const CArray<CDistributionSetting*>& CChangeInvestmentCommand::GetSliders(const CCountry& country) const
{
    return country.GetProductionDistribution();
}

std::unique_ptr<CCommand> CChangeLeadershipCommand::Clone(const CString&) const
{
    return std::make_unique<CChangeLeadershipCommand>(*this);
}

const CArray<CDistributionSetting*>& CChangeLeadershipCommand::GetSliders(const CCountry& country) const
{
    return country.GetLeadershipDistribution();
}

void CSetSliderLockCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteInt(kKeywordIndex, m_index);
    writer.WriteInt(kKeywordValue, m_locked ? 1 : 0);
}

void CSetSliderLockCommand::ReadField(CTokenReader& reader, int key)
{
    // Declared before the switch because a jump to a later case label may not pass over an
    // initialised variable.
    int value = 0;
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordIndex:
        reader.ReadInt(m_index);
        break;
    case kKeywordValue:
        reader.ReadInt(value);
        m_locked = value != 0;
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CSetSliderLockCommand::IsValid()
{
    const CCountry* country = GetCommandCountry(m_country);
    // The default index of -1 fails here, so a command that arrives without an index is refused.
    // With five sliders, 0 to 4 pass.
    return country && m_index >= 0 && m_index < country->GetProductionDistribution().GetSize();
}

bool CSetSliderLockCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsCountry(sender, m_country);
}

void CSetSliderLockCommand::Execute()
{
    if (!IsValid())
        return;
    GetCommandCountry(m_country)->SetSliderLocked(m_index, m_locked);
}

std::unique_ptr<CCommand> CSetSliderLockCommand::Clone(const CString&) const
{
    return std::make_unique<CSetSliderLockCommand>(*this);
}
