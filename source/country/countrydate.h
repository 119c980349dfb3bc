#pragma once

#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

// A dated entry about another country, such as the end of a lifted fog of
// war: "id" the country's tag, "date" the date, both quoted.
class CCountryDate : public CPersistent
{
public:
    CCountryDate() = default;
    CCountryDate(const CCountryTag& tag, const CKovDate& date) : m_tag(tag), m_date(date) {}

    void WriteFields(CTokenWriter& writer) override;
    // Other keys are passed over without a report.
    void ReadField(CTokenReader& reader, int key) override;

    const CCountryTag& GetTag() const { return m_tag; }
    const CKovDate& GetDate() const { return m_date; }
    void SetDate(const CKovDate& date) { m_date = date; }

private:
    CCountryTag m_tag;
    CKovDate m_date;
};
