#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/persistent.h"

class CEventScope;

// A condition node of a script; its children are the conditions written in
// its block, owned by it. No keyword creates a child yet: every key of a
// block is skipped, so a block reads as empty.
class CTrigger : public CList<CTrigger*>, public CPersistent
{
public:
    CTrigger() = default;
    CTrigger(const CTrigger&) = delete;
    CTrigger& operator=(const CTrigger&) = delete;
    ~CTrigger() override;

    void ReadField(CTokenReader& reader, int key) override { HandleToken(reader, key); }
    virtual void HandleToken(CTokenReader& reader, int key);
    virtual bool IsTrue(CEventScope& scope) = 0;
};

// Holds when every child holds; an empty block holds.
class CAndTrigger : public CTrigger
{
public:
    bool IsTrue(CEventScope& scope) override;
};
