#pragma once

#include "source/common/rawblock.h"
#include "source/country/countrytag.h"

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

private:
    CCountryTag m_actor;
    CCountryTag m_recipient;
    int m_type = 0;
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
