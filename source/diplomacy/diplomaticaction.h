#pragma once

#include <memory>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

class CCommand;
class CKovIdler;

// A diplomatic step of one country, the actor, towards another, the
// recipient: a one-sided act or a proposal and, on a copy, its answer. It
// reaches every machine inside a CDiplomaticActionCommand, so that its
// effects happen everywhere in the same order.
class CDiplomaticAction : public CPersistent
{
public:
    enum EType
    {
        PROPOSE = 0,
        DECLINE = 1,
        ACCEPT = 2,
    };

    CDiplomaticAction(const CCountryTag& actor, const CCountryTag& recipient, const CKovDate& date, EType type,
                      bool value);
    CDiplomaticAction& operator=(const CDiplomaticAction&) = delete;

    // "type", "actor", "recipient", "date", "value", "last_command_date";
    // kinds with members append their keys.
    void WriteFields(CTokenWriter& writer) override;
    // Letters naming no country read as the null tag.
    void ReadField(CTokenReader& reader, int key) override;

    // Dates the action's sending today and wraps a copy of it in the command
    // that carries it to every machine.
    std::unique_ptr<CCommand> CreateCommand();
    // The effects, messages and sounds of the answer state it carries.
    virtual void Execute() = 0;
    // Whether the action can still take effect now.
    virtual bool IsValid() const = 0;
    // The full check before an action is offered.
    virtual bool IsSelectable() const;
    // The keyword of the kind; 0 for the null action.
    virtual int GetTypeToken() const = 0;
    // The same kind, tags, date, answer state and value flag; the copy's
    // last command date is its date.
    virtual std::unique_ptr<CDiplomaticAction> Clone() const = 0;
    // The chance in percent with which a recipient of the AI accepts.
    virtual int GetAIAcceptance() const = 0;
    virtual bool RequiresAnswer() const = 0;
    // The key the title and texts are built from; empty for the null action.
    virtual CString GetMessageKey() const = 0;
    // Whether a proposal waits for the actor's diplomat to the recipient.
    virtual bool UsesDiplomat() const { return true; }
    // Whether the proposal that this copy answers is still open: the actor's
    // diplomat to the recipient is the one this proposal sent.
    virtual bool IsAnswerAwaited() const;
    // The localised text of the message key with "TITLE" appended.
    CString GetTitle() const;
    // The text of the first requirement of the kind that is not met, or its
    // short description when all are; empty for kinds without texts yet.
    virtual CString GetRequirementText() const { return CString(); }
    // What the action does and costs; empty for kinds without texts yet.
    virtual CString GetDescription() const { return CString(); }
    // Hands the local player's idler the offer to answer, for the kinds
    // and states a player answers; nothing otherwise.
    virtual void ShowProposal(CKovIdler&) const {}

    const CCountryTag& GetActor() const { return m_actor; }
    const CCountryTag& GetRecipient() const { return m_recipient; }
    // Who sends it: the actor proposes, the recipient answers.
    const CCountryTag& GetActingCountry() const { return m_type == PROPOSE ? m_actor : m_recipient; }
    // Kinds whose terms name the two countries set them too.
    virtual void SetActor(const CCountryTag& actor) { m_actor = actor; }
    virtual void SetRecipient(const CCountryTag& recipient) { m_recipient = recipient; }
    // The answer state; a value read from outside may be none of EType.
    int GetType() const { return m_type; }
    void SetType(EType type) { m_type = type; }
    bool HasKnownType() const { return m_type >= PROPOSE && m_type <= ACCEPT; }
    const CKovDate& GetDate() const { return m_date; }
    void SetDate(const CKovDate& date) { m_date = date; }
    const CKovDate& GetLastCommandDate() const { return m_lastCommandDate; }
    void SetLastCommandDate(const CKovDate& date) { m_lastCommandDate = date; }
    bool GetValue() const { return m_value; }
    void SetValue(bool value) { m_value = value; }

protected:
    // What Clone copies: all but the last command date, which becomes the date.
    CDiplomaticAction(const CDiplomaticAction& other);

    // The requirement texts that kinds share: a key without variables, the
    // actor's diplomat on its way to the recipient with its arrival, and
    // too little influence for the cost, shown with the decimals.
    static CString RequirementText(const char* key);
    CString DiplomatEnrouteText() const;
    static CString NoInfluenceText(CFixedPoint cost, int decimals = 2);
    // The terms of the actor's open proposal to the recipient, kept where
    // every machine keeps its diplomat: a proposal records them, an answer
    // closes them, and only an answer with the same terms is awaited.
    void RecordOfferedTerms(const CString& terms) const;
    bool AreOfferedTerms(const CString& terms) const;

private:
    CCountryTag m_actor;
    CCountryTag m_recipient;
    int m_type;
    CKovDate m_date;
    CKovDate m_lastCommandDate;
    bool m_value;
};

// The action that stands for none: both tags null, never valid, and it does
// nothing.
class CNullDiplomaticAction : public CDiplomaticAction
{
public:
    CNullDiplomaticAction();

    void Execute() override {}
    bool IsValid() const override { return false; }
    bool IsSelectable() const override { return false; }
    int GetTypeToken() const override { return 0; }
    std::unique_ptr<CDiplomaticAction> Clone() const override;
    int GetAIAcceptance() const override { return 0; }
    bool RequiresAnswer() const override { return false; }
    CString GetMessageKey() const override { return CString(); }
};

// The one shared null action, made on first use. Its holders never delete it.
CNullDiplomaticAction* GetNullDiplomaticAction();
void DestroyNullDiplomaticAction();

// A new empty action of the kind the keyword names, between the null tags:
// "limited_war" gives a declaration of war with the value flag clear. Null
// for a keyword that names no kind; the holder then keeps the null action.
std::unique_ptr<CDiplomaticAction> CreateDiplomaticAction(int token);
