/*
 * Saves, restores and extends the named series of a ledger graph. Each item writes its own values
 * and name inside the block that the list opens for it. Later samples look series up by the
 * restored names, so a loaded game extends its old ones.
 */
#include "source/game/graphstatistics.h"

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/fieldreading.h"

void SGraphStatisticsItem::WriteFields(CTokenWriter& writer)
{
    writer.WriteIntVector(kKeywordLedgerDataY, y);
    writer.WriteIntVector(kKeywordLedgerDataX, x);
    writer.WriteString(kKeywordName, name);
}

void SGraphStatisticsItem::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordName:
        reader.ReadString(name);
        return;
    case kKeywordLedgerDataX:
    case kKeywordLedgerDataY:
        if (IsBlockValue(reader))
            reader.ReadIntVectorAppend(key == kKeywordLedgerDataX ? x : y);
        return;
    default:
        reader.SkipValue();
    }
}

void CGraphStatistics::WriteFields(CTokenWriter& writer)
{
    for (auto* node = m_items.GetHead(); node; node = node->next)
        writer.WriteObject(kKeywordLedgerData, node->value);
}

void CGraphStatistics::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordLedgerData) {
        reader.SkipValue();
        return;
    }
    // The item is read in place at the tail, so the series keep their saved order.
    if (IsBlockValue(reader))
        reader.ReadObject(&m_items.AddTail(SGraphStatisticsItem())->value);
}

void CGraphStatistics::TakeYearlySample(const CString& name, int y, int x)
{
    for (auto* node = m_items.GetHead(); node; node = node->next) {
        if (node->value.name == name) {
            // Both arrays grow together, which keeps x[i] paired with y[i].
            node->value.y.Add(y);
            node->value.x.Add(x);
            return;
        }
    }
    SGraphStatisticsItem& item = m_items.AddTail(SGraphStatisticsItem())->value;
    // Replaces the default "Empty", under which next year's sample would not find this series.
    item.name = name;
    item.y.Add(y);
    item.x.Add(x);
}
