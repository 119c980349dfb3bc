#include "source/views/diplomacy/countrylistsort.h"

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/spypresence.h"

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

CFixedPoint RelationOf(const CCountryTag& country, const CCountryTag& reference)
{
    const CCountry* record = country.GetCountry();
    const CDiplomacyStatus* status = record != nullptr ? record->GetRelation(reference) : nullptr;
    return status != nullptr ? status->GetValue() : CFixedPoint();
}

const CSpyPresence* SpiesOf(const CCountryTag& reference, const CCountryTag& other)
{
    const CCountry* country = reference.GetCountry();
    return country != nullptr ? country->GetSpyPresence(other) : nullptr;
}

// Direction true: the listed key below the added one lets the added pass.
template <typename TKey>
bool IsPassed(TKey listed, TKey added, bool direction)
{
    return direction ? listed < added : added < listed;
}

} // namespace

CountryValue MakeCountryValue(const CCountryTag& tag, float value)
{
    return CountryValue{tag, value, NameOf(tag)};
}

bool CountryValueLess::operator()(const CountryValue& listed, const CountryValue& added) const
{
    if (byName) {
        // CString orders by unsigned bytes.
        const bool listedFirst = !(added.name < listed.name);
        return listedFirst ? direction : !direction;
    }
    return direction ? added.value > listed.value : added.value < listed.value;
}

bool ThreatLess::operator()(const CCountryTag& listed, const CCountryTag& added) const
{
    return IsPassed(ThreatOf(reference, listed), ThreatOf(reference, added), direction);
}

bool CountryBalanceLess::operator()(const CCountryTag& listed, const CCountryTag& added) const
{
    return IsPassed(BalanceOf(listed, goods), BalanceOf(added, goods), direction);
}

CList<CCountryTag> SortByName(const CList<CCountryTag>& countries, bool direction)
{
    CList<CountryValue> byName;
    for (const auto* node = countries.GetHead(); node; node = node->next)
        InsertSorted(byName, MakeCountryValue(node->value, 0.0f), CountryValueLess{direction, true});
    CList<CCountryTag> sorted;
    for (const auto* node = byName.GetHead(); node; node = node->next)
        sorted.AddTail(node->value.tag);
    return sorted;
}

bool RelationLess::operator()(const CCountryTag& listed, const CCountryTag& added) const
{
    return IsPassed(RelationOf(listed, reference), RelationOf(added, reference), direction);
}

bool SpyPriorityLess::operator()(const CCountryTag& listed, const CCountryTag& added) const
{
    const CSpyPresence* listedSpies = SpiesOf(reference, listed);
    const CSpyPresence* addedSpies = SpiesOf(reference, added);
    return IsPassed(listedSpies != nullptr ? listedSpies->GetPriority() : 0,
                    addedSpies != nullptr ? addedSpies->GetPriority() : 0, direction);
}

bool SpyLevelLess::operator()(const CCountryTag& listed, const CCountryTag& added) const
{
    const CSpyPresence* listedSpies = SpiesOf(reference, listed);
    const CSpyPresence* addedSpies = SpiesOf(reference, added);
    return IsPassed(listedSpies != nullptr ? listedSpies->GetLevel() : CFixedPoint(),
                    addedSpies != nullptr ? addedSpies->GetLevel() : CFixedPoint(), direction);
}
