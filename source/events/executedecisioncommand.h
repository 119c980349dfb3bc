#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/net/command.h"
#include "source/script/eventscope.h"

class CDecision;

// Takes a diplomatic decision for the scope's own country: every machine
// re-checks it, tells its player, runs the effects and records the decision
// in the country's history.
class CExecuteDecisionCommand : public CCommand
{
public:
    static constexpr int kType = 1512;

    CExecuteDecisionCommand();
    CExecuteDecisionCommand(const CString& key, const CEventScope& scope);
    CExecuteDecisionCommand(const CExecuteDecisionCommand& other);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    // A diplomatic decision whose potential and allow hold in a sound scope
    // of a country.
    bool IsValid() override;
    // Only the machine that leads the deciding country takes its decisions.
    bool IsAllowedFrom(const CCommandSender& sender) override;
    int GetActingCountryIndex() override { return m_scope.GetOwnCountry().GetIndex(); }
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

    const CString& GetKey() const { return m_key; }
    const CEventScope& GetScope() const { return m_scope; }

private:
    // The decision the key names, once the scope is found sound.
    bool ActsOnlyForItsCountry() const;
    CDecision* Resolve();
    void ShowNews(const CDecision& decision);
    void RecordHistory();

    CString m_key;
    CEventScope m_scope;
};
