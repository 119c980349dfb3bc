#pragma once

#include "morvanelib/core/list.h"
#include "source/script/effect.h"

// "random": its children run in the scope when a draw modulo 100 falls
// below the chance in percent. One draw is taken every time, run or
// description, so that a description foretells the run in a reseeded scope.
class CRandomEffect : public CIntEffect
{
public:
    void HandleToken(CTokenReader& reader, int key) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CRandomEffect"; }

private:
    bool IsDrawn(CEventScope& scope) const;
};

// "random_list": numbered entries, one of which runs in the scope, each
// chosen for as many remainders of a draw as its weight.
class CRandomListEffect : public CEffect
{
public:
    void HandleToken(CTokenReader& reader, int key) override;
    void Execute(CEventScope& scope, int argument) override;
    CString GetDescription(CEventScope& scope, const CString& prefix, int index) override;
    CString GetListDescription(CEventScope& scope, int depth, const CString& prefix, int index) override;
    const char* GetClassName() const override { return "CRandomListEffect"; }

private:
    // The entry a draw picks; null when the weights add up to nothing, in
    // which case nothing is drawn.
    CEffect* PickEntry(CEventScope& scope);

    long long m_total = 0;
    CList<int> m_weights;
};
