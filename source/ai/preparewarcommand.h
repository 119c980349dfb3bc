#pragma once

#include <memory>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"

class CDecision;

// Sets the score of the war a country's AI prepares against another, with
// the diplomatic decision to take in place of a declaration, or gives that
// war up. The prepared wars are saved and read by every machine's strategy,
// while the AI runs only where the country's AI runs: so they change only
// through this command, sent by the machine that leads the country.
class CPrepareWarCommand : public CCommand
{
public:
    static constexpr int kType = 954;

    CPrepareWarCommand() : CCommand(kType) {}
    // A decision keeps an entry's decision, as the strategy does.
    CPrepareWarCommand(const CCountryTag& country, const CCountryTag& target, CFixedPoint score,
                       const CDecision* decision);
    // Gives the war up.
    CPrepareWarCommand(const CCountryTag& country, const CCountryTag& target);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // Both countries exist and differ, and a decision named is a diplomatic
    // one.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CDecision* ResolveDecision() const;

    CCountryTag m_country;
    CCountryTag m_target;
    CFixedPoint m_score;
    CString m_decision;
    bool m_cancel = false;
};
