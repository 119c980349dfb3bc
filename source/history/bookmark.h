#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

// A start date that the game set-up offers: a name and a description, each
// as its text key and its text in the player's language, an icon and the
// countries suggested for play. Travels by value inside the select-bookmark
// command, which leaves the icon behind.
class CBookmark : public CPersistent
{
public:
    // "name", "desc", "date" and one "country" per suggested country.
    void WriteFields(CTokenWriter& writer) override;
    // Any other key is unexpected; a tag that names no country is logged and
    // skipped.
    void ReadField(CTokenReader& reader, int key) override;

    const CString& GetName() const { return m_name; }
    const CString& GetDescription() const { return m_description; }
    const CString& GetNameKey() const { return m_nameKey; }
    const CString& GetDescriptionKey() const { return m_descriptionKey; }
    const CString& GetIcon() const { return m_icon; }
    const CList<CCountryTag>& GetCountries() const { return m_countries; }
    const CKovDate& GetDate() const { return m_date; }

private:
    static void ReadText(CTokenReader& reader, CString& key, CString& text);
    void ReadCountry(CTokenReader& reader);

    CString m_name;
    CString m_description;
    CString m_nameKey;
    CString m_descriptionKey;
    CString m_icon;
    CList<CCountryTag> m_countries;
    CKovDate m_date;
};
