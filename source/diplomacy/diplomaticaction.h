#pragma once

#include <memory>

#include "source/common/rawblock.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

class CCommand;

// A diplomatic step of one country, the actor, towards another, the
// recipient. Until diplomacy comes one class stands for every kind: an action
// read from a saved block remembers the keyword of its kind and keeps its
// block as read.
class CDiplomaticAction : public CRawBlock
{
public:
    CDiplomaticAction(const CCountryTag& actor, const CCountryTag& recipient);
    // An action of the kind of the keyword, between the null tags until its
    // block is read.
    explicit CDiplomaticAction(int type);

    const CCountryTag& GetActor() const { return m_actor; }
    const CCountryTag& GetRecipient() const { return m_recipient; }
    int GetType() const { return m_type; }

    // 0 while the recipient has not answered.
    int GetAnswerState() const { return m_answerState; }
    void SetAnswerState(int state) { m_answerState = state; }
    // When the action last went out as a command.
    const CKovDate& GetLastCommandDate() const { return m_lastCommandDate; }
    void SetLastCommandDate(const CKovDate& date) { m_lastCommandDate = date; }
    // Whether the recipient may take it up as it stands: for most kinds,
    // whether its value flag is set.
    virtual bool IsAcceptable() const { return m_value; }
    void SetValue(bool value) { m_value = value; }
    // Dates the action today and wraps it in the command that carries it to
    // every machine.
    std::unique_ptr<CCommand> CreateCommand();

private:
    CCountryTag m_actor;
    CCountryTag m_recipient;
    int m_type = 0;
    int m_answerState = 0;
    CKovDate m_lastCommandDate;
    bool m_value = false;
};

// The action that stands for none, between the null tags.
class CNullDiplomaticAction : public CDiplomaticAction
{
public:
    CNullDiplomaticAction();
};

// The one shared null action, made on first use. Its holders never delete it.
CNullDiplomaticAction* GetNullDiplomaticAction();
void DestroyNullDiplomaticAction();
