#include "source/country.h"

#include "morvanelib/tokenreader.h"
#include "morvanelib/tokenwriter.h"
#include "source/area.h"
#include "source/province.h"

namespace
{

constexpr int kKeywordManpower = 431;
constexpr int kKeywordCapital = 446;

} // namespace

void CCountry::WriteFields(CTokenWriter& writer)
{
    writer.WriteFixedPoint(kKeywordManpower, m_manpower);
    writer.WriteInt(kKeywordCapital, m_capital);
}

void CCountry::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordManpower:
        reader.ReadFixedPoint(m_manpower);
        break;
    case kKeywordCapital:
        reader.ReadInt(m_capital);
        break;
    default:
        reader.SkipValue();
        break;
    }
}

void CCountry::Reset()
{
    m_capital = 0;
    m_manpower = CFixedPoint();
}

bool CCountry::IsEnemy(const CCountryTag& tag) const
{
    if (tag == m_tag)
        return false;
    if (tag.IsRebelTag() || m_tag.IsRebelTag())
        return true;
    const auto relation = m_relations.find(tag.GetIndex());
    return relation != m_relations.end() && relation->second.HasWar();
}

bool CCountry::IsFriend(const CCountryTag& tag, bool withAllies) const
{
    if (tag == m_tag)
        return true;
    const auto relation = m_relations.find(tag.GetIndex());
    return withAllies && relation != m_relations.end() && relation->second.HasAlliance();
}

void CCountry::AddCoreProvince(int provinceId)
{
    if (!m_coreProvinces.Contains(provinceId))
        m_coreProvinces.AddTail(provinceId);
}

void CCountry::AddRadarProvince(int provinceId)
{
    if (!m_radarProvinces.Contains(provinceId))
        m_radarProvinces.AddTail(provinceId);
}

int CCountry::FindCapitalConnection(CProvince* province, CList<int>&, const CCountryTag&)
{
    if (!m_actingCapital || !province->GetOwnerArea() || province->GetOwnerArea() != m_actingCapital->GetOwnerArea())
        return 0;
    return m_actingCapital->GetId();
}
