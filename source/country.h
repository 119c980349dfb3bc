#pragma once

#include "morvanelib/fixedpoint.h"
#include "morvanelib/persistent.h"
#include "source/countrytag.h"

// One country of the game. So far only its tag and the little of its record
// that the saved game needs to show that a country block survives saving
// and loading: the capital and the manpower pool.
class CCountry : public CPersistent
{
public:
    explicit CCountry(const CCountryTag& tag) : m_tag(tag) {}

    void WriteFields(CTokenWriter& writer) override;
    // Keys of the record that is not built yet are passed over.
    void ReadField(CTokenReader& reader, int key) override;
    void Reset();

    const CCountryTag& GetTag() const { return m_tag; }
    int GetCapital() const { return m_capital; }
    void SetCapital(int province) { m_capital = province; }
    CFixedPoint GetManpower() const { return m_manpower; }
    void SetManpower(CFixedPoint manpower) { m_manpower = manpower; }

private:
    CCountryTag m_tag;
    int m_capital = 0;
    CFixedPoint m_manpower;
};
