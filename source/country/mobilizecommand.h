#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

class CCountry;

// Mobilises or demobilises a country, never during a war: the other
// countries feel the threat, and demobilising refunds once the manpower of
// the strength above the units' new maxima. Only the machine that leads the
// country may send it.
class CToggleMobilizationCommand : public CCommand
{
public:
    static constexpr int kType = 1353;

    CToggleMobilizationCommand() : CCommand(kType) {}
    CToggleMobilizationCommand(const CCountryTag& country, bool mobilize)
        : CCommand(kType), m_country(country), m_mobilize(mobilize)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    void SpreadThreat(CCountry& country) const;
    void Announce() const;

    CCountryTag m_country;
    bool m_mobilize = false;
};

// The manpower of the strength above each sub-unit's maximum, as a share of
// its type's full strength; the strength itself stays.
void RefundExcessStrength(CCountry& country);
