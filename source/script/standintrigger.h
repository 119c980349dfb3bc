#pragma once

#include "morvanelib/tokens/tokenreader.h"
#include "source/script/trigger.h"

// A trigger whose keyword reads keys of its own inside its block; until its
// class is built the keys are read and dropped.
class COwnBlockTrigger : public CTrigger
{
public:
    void HandleToken(CTokenReader& reader, int) override { reader.SkipValue(); }
};

// A keyword trigger whose test comes later: it reads its value as its kind
// does, holds true and describes nothing. One class stands for all of them;
// the name tells which.
template <class TKind>
class CStandInTrigger final : public TKind
{
public:
    explicit CStandInTrigger(const char* className) : m_className(className) {}

    bool IsTrue(CEventScope&) override { return true; }
    CString GetDescription(CEventScope&, bool, int) override { return CString(); }
    const char* GetClassName() const override { return m_className; }

private:
    const char* m_className;
};
