// The ledger's page of the player's goods flows of the last day, a row per
// goods ledger of the country (page 8).
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/views/ledger/statisticsledger.h"

namespace
{

// Joins a row's text key to the country's ledger that supplies its numbers.
struct CFlow
{
    const char* key;
    EGoodsLedger ledger;
};

// The order in which rows are added. CloseFrame sorts the table afterwards, so the order on screen
// may differ.
const CFlow kFlows[] = {
    {"LEDGER_HOME_PRODUCED", kLedgerHome},
    {"LEDGER_CONVOYED_IN", kLedgerConvoyedIn},
    {"LEDGER_CONVOYED_OUT", kLedgerConvoyedOut},
    {"LEDGER_REPAID_DEBT", kLedgerRepaidDebt},
    {"LEDGER_INCOMING_DEBT", kLedgerIncomingDebt},
    {"LEDGER_CONVERTED_TO", kLedgerConvertedTo},
    {"LEDGER_CONVERTED_FROM", kLedgerConvertedFrom},
    {"LEDGER_PUPPET_FROM", kLedgerPuppetFrom},
    {"LEDGER_PUPPET_TO", kLedgerPuppetTo},
    {"LEDGER_USED_INDUSTRY", kLedgerUsedIndustry},
    {"LEDGER_USED_TROOPS", kLedgerUsage},
    {"LEDGER_FROM_EXILES", kLedgerFromExiles},
    {"LEDGER_TRADED_FOR", kLedgerTradedFor},
    {"LEDGER_TRADED_AWAY", kLedgerTradedAway},
};

constexpr int kCategoryWidth = 130;
constexpr int kGoodsWidth = 70;

} // namespace

// Overwrites the caller's cells, which serve as a buffer from row to row. They must hold a
// category cell and one per goods, or the checked access throws. The row is keyed by the text key,
// not by the translated text.
void AddGoodsLedgerRow(const char* key, CLedgerTable& table, const CGoodsPool& ledger, std::vector<CLedgerCell>& cells)
{
    cells.front().SetText(GetLedgerText(key));
    for (int goods = 0; goods < kGoodsCount; ++goods)
        cells.at(static_cast<std::size_t>(goods) + 1).SetFloatFromFixedPoint(ledger.Get(goods));
    AddLedgerRow(table, CString(key), cells);
}

void CStatisticsLedger::BuildResourceFlowPage()
{
    // These cells are the headers first and the row buffer later, so OpenPage has to take them
    // before the first row overwrites them.
    std::vector<CLedgerCell> cells = MakeLedgerHeaders({"LEDGER_CATEGORY"});
    for (int goods = 0; goods < kGoodsCount; ++goods)
        cells.emplace_back(GetGoodsKey(goods));
    OpenPage("LEDGER_FLOW_TITLE", CString("Overview_Economics"), cells);
    // Without a player country the page still opens and closes properly, with headers and no rows.
    if (const CCountry* player = GetCurrentGameState().GetPlayerCountry().GetCountry()) {
        for (const CFlow& flow : kFlows)
            AddGoodsLedgerRow(flow.key, *m_table, player->GetLedger(flow.ledger), cells);
    }
    const int columns = static_cast<int>(cells.size());
    // The category column spans 0 to 130, the first goods 130 to 200, the next 200 to 270.
    CloseFrame(m_table->GetColumnKey(0),
               MakeSteppedLedgerColumns(kCategoryWidth, kCategoryWidth, kGoodsWidth, kGoodsWidth, columns));
}
