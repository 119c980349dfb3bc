#pragma once

#include "source/ai/aistrategy.h"
#include "source/script/effect.h"

// "add_ai_strategy": a block of strategy keys, read as a strategy record and
// merged into the scope's country's scripted strategy, whose personality it
// sets when it names one; the working strategy is then evaluated anew.
class CAddAIStrategyEffect final : public CEffect
{
public:
    CAddAIStrategyEffect() : m_strategy(kNullCountryTag) {}

    void HandleToken(CTokenReader& reader, int key) override { m_strategy.ReadField(reader, key); }
    void Execute(CEventScope& scope, int argument) override;
    const char* GetClassName() const override { return "CAddAIStrategyEffect"; }

    const CAIStrategy& GetStrategy() const { return m_strategy; }

private:
    CAIStrategy m_strategy;
};

// "fixed_ai_strategy": whether the scope's country's working strategy stays
// as it is.
class CFixedAIStrategyEffect final : public CBoolEffect
{
public:
    void Execute(CEventScope& scope, int argument) override;
    const char* GetClassName() const override { return "CFixedAIStrategyEffect"; }
};
