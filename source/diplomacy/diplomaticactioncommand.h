#pragma once

#include <memory>

#include "morvanelib/net/command.h"

class CCountryTag;
class CDiplomaticAction;

// Carries one diplomatic action to every machine, where it takes effect in
// tick order: the actor's diplomat leaves with a proposal, the action runs,
// and a copy waits with the other side for its answer or as news.
class CDiplomaticActionCommand : public CCommand
{
public:
    static constexpr int kType = 692;

    // Holds the shared null action until a block names a kind.
    CDiplomaticActionCommand();
    // Null stands for the null action.
    explicit CDiplomaticActionCommand(std::unique_ptr<CDiplomaticAction> action);
    ~CDiplomaticActionCommand() override;

    // The base keys, then the action under its kind's keyword.
    void WriteFields(CTokenWriter& writer) override;
    // The first block of a kind replaces the null action; a second one makes
    // the command refused.
    void ReadField(CTokenReader& reader, int key) override;
    // A proposal only from the machine that leads the actor, an answer only
    // from the one that leads the recipient.
    bool IsAllowedFrom(const CCommandSender& sender) override;
    // The actor of a proposal, the recipient of an answer.
    int GetActingCountryIndex() override;
    // Two real countries, a known answer state, no diplomat of the actor on
    // its way for a proposal, an open proposal for an answer, and a valid
    // action.
    bool IsValid() override;
    void Execute() override;
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

    const CDiplomaticAction& GetAction() const;

private:
    CDiplomaticActionCommand(const CDiplomaticActionCommand& other);
    CDiplomaticAction& Action();
    const CCountryTag& GetActingCountry() const;
    bool NamesTwoCountries() const;
    bool IsAnswerableIfAnswer() const;

    std::unique_ptr<CDiplomaticAction> m_action;
    bool m_refused = false;
};
