#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "morvanelib/gui/ledgertable.h"
#include "source/views/ledger/statisticsledger.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/ledger/ledgerscreen.h"
#include "tests/source/views/viewscreen.h"

// The sample world seen by Germany, with the ledger's layouts on the null
// device; a test opens the ledger on a page and reads its table.
class LedgerPageTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        MakeGermanyThePlayer();
        m_screen.emplace();
        ASSERT_TRUE(m_screen->typesRead);
    }
    void TearDown() override
    {
        m_ledger.reset();
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    CStatisticsLedger& Open(int page)
    {
        m_ledger.reset();
        m_ledger.emplace(m_screen->owner, page, CString("topcolor_statistics"));
        m_ledger->HideGraphs();
        return *m_ledger;
    }

    const CLedgerTable& Table() const { return *m_ledger->GetTable(); }

    // The texts of the sorted row under the key; empty when there is none.
    std::vector<std::string> RowTexts(const CString& key) const
    {
        for (const CLedgerTable::CRow& row : Table().GetRows()) {
            if (row.front().GetRowKey() != key)
                continue;
            std::vector<std::string> texts;
            for (const CTableLedgerItem& item : row)
                texts.push_back(item.GetText().GetString());
            return texts;
        }
        return {};
    }

    // The headings' texts, or their icons' names where they have no text.
    std::vector<std::string> Headings() const
    {
        std::vector<std::string> names;
        for (const CLedgerColumn& column : Table().GetColumns())
            names.push_back(column.GetSortName().GetString());
        return names;
    }

    // The left and right edges of the headings.
    std::vector<std::pair<int, int>> HeaderEdges() const
    {
        std::vector<std::pair<int, int>> edges;
        for (const CLedgerRect& rect : m_ledger->GetTableWidget()->GetHeaderRects())
            edges.emplace_back(rect.left, rect.right);
        return edges;
    }

    std::optional<CLedgerScreen> m_screen;
    std::optional<CStatisticsLedger> m_ledger;
};
