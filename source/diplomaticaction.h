#pragma once

#include "morvanelib/persistent.h"
#include "source/countrytag.h"

// A diplomatic step of one country, the actor, towards another, the
// recipient.
class CDiplomaticAction : public CPersistent
{
public:
    CDiplomaticAction(const CCountryTag& actor, const CCountryTag& recipient);

    const CCountryTag& GetActor() const { return m_actor; }
    const CCountryTag& GetRecipient() const { return m_recipient; }

private:
    CCountryTag m_actor;
    CCountryTag m_recipient;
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
