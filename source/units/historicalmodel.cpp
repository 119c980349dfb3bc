/*
 * Turns script entries for one equipment generation into technology levels, stamps those levels
 * onto sub-units and finds a display name. Reading checks each key against the technology database
 * and the model's type, so the type must be set before any field is read. The stored pairs then
 * drive the stamping, while naming uses only country, type and number.
 */
#include "source/units/historicalmodel.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/localisedtext.h"
#include "source/config/romannumeral.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/economy/technology.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"

void CHistoricalModel::ReadField(CTokenReader& reader, int)
{
    const CString key(reader.GetKey().text);
    const CTechnology* technology = GetTechnologyDataBase().GetTechnologyByName(key);
    if (!technology) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Unknown technology type'" << key << "' for "
                                                  << m_country.GetLetters() << " -" << m_type->GetKey() << "\n";
    } else if (!technology->HasUnitBlock(*m_type)) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << key << " is not a valid tech for " << m_country.GetLetters()
                                                  << " -" << m_type->GetKey() << "\n";
    } else {
        // Level starts at 0 so that a defined value is stored even if the reader leaves it
        // untouched.
        int level = 0;
        reader.ReadInt(level);
        AddLevel(technology, level);
        return;
    }
    // Both rejected cases arrive here with the value still unread; without the skip it would be
    // taken for the next key.
    reader.SkipValue();
}

namespace {

// The text of a key, or empty when the key has none of its own.
CString OwnText(const CString& key)
{
    // A lookup that hands back the key itself counts as a miss, which lets GetName go on to its
    // next fallback.
    const CString text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
    return text == key ? CString() : text;
}

} // namespace

void CHistoricalModel::ApplyToSubUnit(CSubUnit& subUnit) const
{
    for (const auto* node = m_levels.GetHead(); node; node = node->next) {
        if (CSubUnit::CTechnologyEntry* entry = subUnit.FindEntry(*node->value.technology))
            entry->level = node->value.level;
    }
}

CString CHistoricalModel::GetName() const
{
    // The number is zero-based in the key but one-based on screen: model 2 looks up a key ending
    // in "_2", and its last fallback shows "(III)".
    const CString key = m_type->GetKey() + "_" + CString::FromInt(m_number);
    CString name = OwnText(m_country.GetString() + "_" + key);
    const CCountry* country = m_country.GetCountry();
    if (name.IsEmpty() && country && country->GetFaction()->IsValid()) {
        const CCountryTag leader = country->GetFaction()->GetFactionLeader();
        if (!leader.IsNull() && !(leader == m_country))
            name = OwnText(leader.GetString() + "_" + key);
    }
    if (name.IsEmpty())
        name = OwnText(key);
    if (name.IsEmpty())
        name = m_type->GetName() + " (" + ToRomanNumeral(m_number + 1) + ")";
    return name;
}
