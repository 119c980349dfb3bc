/*
 * Asks the listed countries in turn, skipping tags without a country, and stops at the first
 * enemy.
 */
#include "source/country/countrylist.h"

#include "source/country/country.h"

bool CCountryList::IsEnemy(const CCountryTag& tag) const
{
    for (const CNode* node = GetHead(); node; node = node->next) {
        const CCountry* country = node->value.GetCountry();
        if (country && country->IsEnemy(tag))
            return true;
    }
    return false;
}
