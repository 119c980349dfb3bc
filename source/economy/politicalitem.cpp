/*
 * Gives political items their texts and decides whether a country may adopt them. An item's key
 * serves both as its registered keyword and as the stem of its localisation keys, so the texts are
 * looked up on request instead of being stored. Items with a condition fill it while their block
 * is read, then evaluate or describe it in a scope built for the country asked about.
 */
#include "source/economy/politicalitem.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/common/fieldreading.h"
#include "source/common/localisedtext.h"
#include "source/country/countrytag.h"
#include "source/economy/politicsdatabase.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"

CPoliticalItem::CPoliticalItem(const CString& key, int index)
    : m_keywordId(GetOrAddKeywordId(key)), m_key(key), m_index(index)
{
}

CString CPoliticalItem::GetName() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key);
}

CString CPoliticalItem::GetDescriptionText() const
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), m_key + "_desc");
}

CString CPoliticalItem::GetCountryName(const CCountryTag& country) const
{
    // With the key "no_occupation" and the letters "ABC" the lookup is for "no_occupation_ABC". A
    // result equal to that key counts as no text of the country's own, and the general name is
    // used.
    const CString countryKey = m_key + "_" + country.GetLetters();
    const CString text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), countryKey);
    return text == countryKey ? GetName() : text;
}

void LogPoliticalItem(const char* kind, int index, const CString& key, const CString& name, const CString& suffix)
{
    CLogStream(__FILE__, __LINE__, LOG_SETUP) << kind << " #" << index << " tag = " << key << " name = " << name
                                              << suffix << "\n";
}

CAllowedPoliticalItem::CAllowedPoliticalItem(const CString& key, int index)
    : CPoliticalItem(key, index), m_allow(std::make_unique<CAndTrigger>())
{
}

CAllowedPoliticalItem::~CAllowedPoliticalItem() = default;

void CAllowedPoliticalItem::ReadField(CTokenReader& reader, int key)
{
    // The trigger exists from construction on, so it can be dereferenced here and in ValidFor even
    // when the block has no condition.
    if (key == kKeywordAllow)
        ReadBlockInto(reader, *m_allow);
    else
        CPoliticalItem::ReadField(reader, key);
}

bool CAllowedPoliticalItem::ValidFor(const CCountryTag& country) const
{
    CEventScope scope(0);
    scope.SetCountry(country);
    return m_allow->IsTrue(scope);
}

CString CAllowedPoliticalItem::DescribeAllow(const CCountryTag& country) const
{
    CEventScope scope(0);
    scope.SetCountry(country);
    scope.MakeOwnOrigin();
    return DescribeCondition(*m_allow, scope, 0);
}
