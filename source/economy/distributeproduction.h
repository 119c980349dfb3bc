#pragma once

#include "source/economy/distributionsetting.h"

class CConstruction;

// Pays the production queue front to back from the slider's share of the
// IC; an item paid only in part leaves nothing for those behind it.
class CDistributeProduction : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;
    void DailyUpdate(CFixedPoint amount, bool priming) override;
    CFixedPoint GetNeeded() const override { return m_need; }
    // The sum of the daily costs of the queue.
    void RecountNeed();
    CFixedPoint GetUsedToday() const { return m_usedToday; }
    CString GetNeedColor(float share) const override;
    CTextLine GetDetailText(float share) const override;

protected:
    const char* GetNameKey() const override { return "DISTRIBUTE_PRODUCTION"; }

private:
    // Answers whether the item is done and left the queue.
    bool Fund(CConstruction& item, CFixedPoint& available);

    CFixedPoint m_need;
    CFixedPoint m_usedToday;
};
