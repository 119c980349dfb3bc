#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// One named series of a ledger graph: the point i is (x[i], y[i]).
struct SGraphStatisticsItem : public CPersistent
{
    // "ledger_data_y" and "ledger_data_x", each only when it holds values,
    // then "name".
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CString name = "Empty";
    CArray<int> y;
    CArray<int> x;
};

// Named series of a ledger graph, one per country, in the order they were
// begun; saved as a block of the game state.
class CGraphStatistics : public CPersistent
{
public:
    // "ledger_data" = { item } for each series.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    void Clear() { m_items.RemoveAll(); }
    // Adds the point to the first series of exactly that name, or begins a
    // series with it.
    void TakeYearlySample(const CString& name, int y, int x);
    const CList<SGraphStatisticsItem>& GetItems() const { return m_items; }

private:
    CList<SGraphStatisticsItem> m_items;
};
