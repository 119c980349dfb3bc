#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

// Ends the mission a country pursues, which it then does not pick again for
// five years; the country's player is told. Only the machine that leads the
// country may send it.
class CCancelMissionCommand : public CCommand
{
public:
    static constexpr int kType = 1598;

    CCancelMissionCommand() : CCommand(kType) {}
    explicit CCancelMissionCommand(const CCountryTag& country) : CCommand(kType), m_country(country) {}

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // The country still pursues a mission.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CCountryTag m_country;
};
