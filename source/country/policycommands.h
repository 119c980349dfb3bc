#pragma once

#include "morvanelib/net/command.h"
#include "source/country/countrytag.h"
#include "source/script/eventscope.h"

class CGovernment;

// Gives a country a new form of government, recorded in its history, and
// tells every player. Only the machine that leads the country may send it.
class CChangeFoG : public CCommand
{
public:
    static constexpr int kType = 687;

    CChangeFoG() : CCommand(kType) {}
    CChangeFoG(const CCountryTag& country, CGovernment& government)
        : CCommand(kType), m_country(country), m_government(&government)
    {
    }

    void WriteFields(CTokenWriter& writer) override;
    // A government name that names none leaves the command without one.
    void ReadField(CTokenReader& reader, int key) override;
    // A real country and a government of the database.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_country.GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CCountryTag m_country;
    CGovernment* m_government = nullptr;
};

// Records that the scope's country accepted a rebel faction's demands, and
// tells every player. Only the machine that leads the country may send it.
class CExecuteRebelAcceptanceCommand : public CCommand
{
public:
    static constexpr int kType = 1527;

    CExecuteRebelAcceptanceCommand();
    explicit CExecuteRebelAcceptanceCommand(const CEventScope& scope);
    CExecuteRebelAcceptanceCommand(const CExecuteRebelAcceptanceCommand& other);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // A live rebel faction and a real country.
    bool IsValid() override;
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_scope.GetOwnCountry().GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

private:
    CEventScope m_scope;
};
