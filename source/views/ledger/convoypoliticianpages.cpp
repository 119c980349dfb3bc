// The ledger's pages of the player's convoys with their daily goods (page
// 9) and of its ministers, once for each post they could fill (page 10).
#include <iterator>
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/goodspool.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/minister.h"
#include "source/economy/ministertype.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/ledger/statisticsledger.h"

namespace
{

// Nine columns: the two ends, transports, escorts and the five goods. Another good in the array
// below needs a rectangle here as well.
const std::vector<CLedgerRect> kConvoyColumns = {
    {0, 0, 85, 30},    {85, 0, 170, 30},  {170, 0, 230, 30}, {235, 0, 290, 30}, {290, 0, 350, 30},
    {350, 0, 410, 30}, {410, 0, 470, 30}, {470, 0, 540, 30}, {540, 0, 600, 30},
};

const std::vector<CLedgerRect> kPoliticianColumns = {
    {0, 0, 150, 30}, {150, 0, 325, 30}, {325, 0, 400, 30}, {400, 0, 600, 30}, {600, 0, 825, 30},
};

// The goods of the convoy columns, after the ends and the ships.
constexpr int kConvoyGoods[] = {kGoodsMetal, kGoodsEnergy, kGoodsCrudeOil, kGoodsRareMaterials, kGoodsSupplies};
// Four headings come before the goods, so the good at position i fills cell 4 + i: metal is in
// cell 4 and supplies in cell 8.
constexpr std::size_t kFirstGoodsColumn = 4;

// A convoy end without a province gives an empty cell.
CString ProvinceName(const CProvince* province)
{
    return province != nullptr ? province->GetName() : CString();
}

CString IdeologyName(const CMinister& minister, const CCountryTag& tag)
{
    return minister.GetIdeology() != nullptr ? minister.GetIdeology()->GetCountryName(tag) : CString();
}

} // namespace

void CStatisticsLedger::BuildConvoysPage()
{
    std::vector<CLedgerCell> cells =
        MakeLedgerHeaders({"LEDGER_FROM", "LEDGER_TO", "LEDGER_TRANSPORTS", "LEDGER_ESCORTS"});
    // Headings and values both walk kConvoyGoods, so a column cannot show another good than it
    // names. These headings must be added before OpenPage receives the cells.
    for (int goods : kConvoyGoods)
        cells.emplace_back(GetGoodsKey(goods));
    OpenPage("LEDGER_CONVOYS_TITLE", CString("Overview_Economics"), cells);
    const CCountry* player = GetCurrentGameState().GetPlayerCountry().GetCountry();
    // Without a player country the loop starts at null and the page closes with its headings
    // alone.
    for (const auto* node = player ? player->GetConvoys().GetHead() : nullptr; node; node = node->next) {
        const CConvoy& convoy = *node->value;
        cells[0].SetText(ProvinceName(convoy.GetStartProvince()));
        cells[1].SetText(ProvinceName(convoy.GetEndProvince()));
        cells[2].SetNumber(convoy.GetTransports());
        cells[3].SetNumber(convoy.GetEscorts());
        for (std::size_t column = 0; column < std::size(kConvoyGoods); ++column)
            cells[kFirstGoodsColumn + column].SetFloatFromFixedPoint(convoy.GetDaily().Get(kConvoyGoods[column]));
        // Keyed by the convoy's id, because two convoys may run between the same provinces.
        AddLedgerRow(*m_table, GetLedgerIdKey(convoy.GetID()), cells);
    }
    CloseFrame(m_table->GetColumnKey(0), kConvoyColumns);
}

// Pairs every minister with every post and adds a row for each pair in which the minister has a
// valid type. One who suits two posts gets two rows, each with the personality for that post.
void CStatisticsLedger::BuildPoliticiansPage()
{
    std::vector<CLedgerCell> cells = MakeLedgerHeaders(
        {"LEDGER_NAME", "LEDGER_IDEOLOGY", "LEDGER_POSSIBLE", "LEDGER_PERSONALITY", "LEDGER_JOB"});
    OpenPage("LEDGER_POLITICIANS_TITLE", CString("Overview_Misc"), cells);
    const CCountry* player = GetCurrentGameState().GetPlayerCountry().GetCountry();
    const CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    for (const auto* node = player ? player->GetMinisters().GetHead() : nullptr; node; node = node->next) {
        const CMinister& minister = *node->value;
        for (int index = 0; index < positions.GetCount(); ++index) {
            const CGovernmentPosition& position = *positions.GetByIndex(index);
            const CMinisterType* type = minister.GetTypeForPosition(&position);
            if (type == nullptr || !type->IsValid())
                continue;
            // Compared by address, so the job column names the post only in the row of the post
            // the minister holds now; the other rows of the same minister say none.
            const bool holds = player->GetMinister(position) == &minister;
            cells[0].SetText(minister.GetName());
            cells[1].SetText(IdeologyName(minister, player->GetCountryTag()));
            // Having a type for the post is enough for a row; whether the player can make the
            // appointment is a separate question, answered here with yes or no.
            cells[2].SetText(GetYesNoText(player->CanAppoint(minister, position)));
            cells[3].SetText(type->GetName());
            cells[4].SetText(holds ? position.GetName() : GetLedgerText("LEDGER_NONE"));
            // The minister's id alone would be the same for all of its rows, so the post's key is
            // added to tell them apart.
            AddLedgerRow(*m_table, GetLedgerIdKey(minister.GetID()) + "." + position.GetKey(), cells);
        }
    }
    CloseFrame(m_table->GetColumnKey(0), kPoliticianColumns);
}
