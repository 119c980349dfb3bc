#include "source/country/slidercommands.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/economy/distributionsetting.h"
#include "source/game/commandauthority.h"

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
