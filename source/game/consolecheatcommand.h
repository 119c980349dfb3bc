#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

// A cheat typed into the developer console: the line's words, the country it
// acts for (the typer's player country) and the typer's machine. It runs in
// tick order on every machine, so that cheats change every machine's game
// alike, and its reply goes to the console of the machine that typed it.
// The machine controlling the acting country sends it (the host for a
// machine without a country); in multiplayer only while the host allows
// cheats; "morehumans" only the host.
class CConsoleCheatCommand : public CCommand
{
public:
    static constexpr int kType = 1840;

    CConsoleCheatCommand() : CCommand(kType) {}

    // Whether the line's words name a cheat rather than a command that stays
    // on this machine.
    static bool IsCheat(const std::vector<CString>& words);
    // The command of a cheat typed on the machine for the country, its words
    // in the form every machine reads alike. Null when the words are bad or
    // ask for nothing; reply then holds what the console answers at once, or
    // stays empty.
    static std::unique_ptr<CConsoleCheatCommand> Create(const std::vector<CString>& words, const CCountryTag& country,
                                                        int machineId, CString& reply);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // The words are those Create would send for the country, checked again
    // against the game of the receiving machine.
    bool IsValid() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override;
    void Execute() override;

    const std::vector<CString>& GetWords() const { return m_words; }
    const CCountryTag& GetCountry() const { return m_country; }

private:
    CConsoleCheatCommand(std::vector<CString> words, const CCountryTag& country, int machineId);

    std::vector<CString> m_words;
    CCountryTag m_country;
    int m_machineId = -1;
};
