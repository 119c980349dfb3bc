#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

// The production screen's theatre buttons. The AI plans theatres and
// assigns units on every machine alike, so a press reaches it as a command:
// recalculation marks the country's theatres for planning anew at the next
// hour, assignment makes the unit allocation due at the AI's next hour.
class CPlanTheatresCommand : public CCommand
{
public:
    static constexpr int kType = 1850;

    CPlanTheatresCommand() : CCommand(kType) {}
    CPlanTheatresCommand(const CCountryTag& country, bool assign)
        : CCommand(kType), m_country(country), m_assign(assign)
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

    bool IsAssignment() const { return m_assign; }

private:
    CCountryTag m_country;
    bool m_assign = false;
};
