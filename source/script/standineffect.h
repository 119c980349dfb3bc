#pragma once

#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/script/effect.h"

// An effect whose keyword reads keys of its own inside its block; until its
// class is built the keys are read and dropped.
class COwnBlockEffect : public CEffect
{
public:
    void HandleToken(CTokenReader& reader, int) override { reader.SkipValue(); }
};

// A value kept as written: a flag name, a province or a name its class
// reads in its own way.
class CWordEffect : public CEffect
{
public:
    void HandleValue(const CToken& value) override { m_word = value.text; }
    const CString& GetWord() const { return m_word; }

private:
    CString m_word;
};

// A keyword effect whose action comes later: it reads its value as its kind
// does, does nothing and describes nothing. One class stands for all of
// them; the name tells which.
template <class TKind>
class CStandInEffect final : public TKind
{
public:
    explicit CStandInEffect(const char* className) : m_className(className) {}

    void Execute(CEventScope&, int) override {}
    CString GetListDescription(CEventScope&, int, const CString&, int) override { return CString(); }
    const char* GetClassName() const override { return m_className; }

private:
    const char* m_className;
};
