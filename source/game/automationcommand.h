#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

// Hands one area of a player's country to the AI (value 1) or back to the
// player (value 0): area 0 diplomacy, 1 production, 2 technology, 3
// politics, 4 espionage, 5 and 6 the player record's further flags; area 7
// is the military control level (7, 3, 2, 1 or 0). Only the machine of the
// player may send it, for its own player and the country that player holds;
// before the player has chosen one (the game set-up), with the null tag.
class CSetAutomationCommand : public CCommand
{
public:
    // Written as "ai_ministers": which ministers the AI runs for the player.
    static constexpr int kType = 1826;
    static constexpr int kAreaCount = 7;
    static constexpr int kMilitaryLevelArea = 7;

    CSetAutomationCommand();
    CSetAutomationCommand(const CCountryTag& country, int machineId, int area, int value);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    // Sets the player's record, lets the country's AI take or give back its
    // ministers, and has the player's screen show the area's view anew.
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

    const CCountryTag& GetCountry() const { return m_country; }
    int GetMachineId() const { return m_machineId; }
    int GetArea() const { return m_area; }
    int GetValue() const { return m_value; }

private:
    CCountryTag m_country;
    int m_machineId = -1;
    int m_area = -1;
    int m_value = -1;
};
