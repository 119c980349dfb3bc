#include "source/views/diplomacy/countrylistsort.h"

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"

namespace
{

CString NameOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? country->GetLocalisedName() : CString();
}

// The reference country's threat toward the other; none without a record.
CFixedPoint ThreatOf(const CCountryTag& reference, const CCountryTag& other)
{
    const CCountry* country = reference.GetCountry();
    const CDiplomacyStatus* status = country != nullptr ? country->GetRelation(other) : nullptr;
    return status != nullptr ? status->GetThreat() : CFixedPoint();
}

CFixedPoint BalanceOf(const CCountryTag& tag, int goods)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? country->GetDailyBalance(goods) : CFixedPoint();
}

} // namespace

bool CountryValueLess::operator()(const CountryValue& listed, const CountryValue& added) const
{
    if (byName) {
        // CString orders by unsigned bytes.
        const bool listedFirst = !(NameOf(added.tag) < NameOf(listed.tag));
        return listedFirst ? direction : !direction;
    }
    return direction ? added.value > listed.value : added.value < listed.value;
}

bool ThreatLess::operator()(const CCountryTag& listed, const CCountryTag& added) const
{
    const CFixedPoint listedThreat = ThreatOf(reference, listed);
    const CFixedPoint addedThreat = ThreatOf(reference, added);
    return direction ? listedThreat < addedThreat : addedThreat < listedThreat;
}

bool CountryBalanceLess::operator()(const CCountryTag& listed, const CCountryTag& added) const
{
    const CFixedPoint listedBalance = BalanceOf(listed, goods);
    const CFixedPoint addedBalance = BalanceOf(added, goods);
    return direction ? listedBalance < addedBalance : addedBalance < listedBalance;
}
