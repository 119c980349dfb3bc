// The ledger's victory-point pages: the countries with land and their
// points (page 0), and the provinces worth points with the faction they
// count for (page 1).
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/app/kovidler.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/ledger/statisticsledger.h"

namespace
{

// Both pages in this file give their tables this title.
const CString kOverviewTitle("Overview_Statistics");
// Has to match the number of headings and of cells per row in BuildNationalStatisticsPage().
constexpr int kNationalColumns = 5;

// Page 1's columns: province, points, controller, neutral and the first
// three groups; further groups draw over the last.
const std::vector<CLedgerRect> kProvinceColumns = {
    {0, 0, 150, 30},   {150, 0, 250, 30}, {250, 0, 350, 30}, {350, 0, 425, 30},
    {425, 0, 500, 30}, {500, 0, 575, 30}, {575, 0, 625, 30},
};

CTableLedgerItem TextCell(const CString& text)
{
    return CTableLedgerItem(text, CString(), false, false, CString());
}

CTableLedgerItem NumberCell(float value)
{
    return CTableLedgerItem(value, false, false, CString(), false);
}

CTableLedgerItem IntCell(int value)
{
    return CTableLedgerItem(value, CString(), false);
}

// The multiplayer flag of the screen that the player's country knows.
bool IsMultiplayerScreen()
{
    // A missing player country or idler counts as single player, so the national page still lists
    // its countries then.
    const CCountry* player = GetCurrentGameState().GetPlayerCountry().GetCountry();
    const CKovIdler* idler = player != nullptr ? player->GetIdler() : nullptr;
    return idler != nullptr && idler->IsMultiplayer();
}

// The real ideology groups in the database's order.
std::vector<const CIdeologyGroup*> RealGroups()
{
    // Invalid groups are dropped here, so callers can use each entry without testing it again.
    std::vector<const CIdeologyGroup*> groups;
    const CIdeologyDataBase& ideologies = GetIdeologyDataBase();
    for (int index = 0; index < ideologies.GetGroupCount(); ++index) {
        const CIdeologyGroup* group = ideologies.GetGroupByIndex(index);
        if (group->IsValid())
            groups.push_back(group);
    }
    return groups;
}

} // namespace

void CStatisticsLedger::BuildNationalStatisticsPage()
{
    SetHeaderText("ELEDGER_NATIONAL_STATISTICS");
    m_table = CLedgerTable::CLedgerTableFromColumns({GetLedgerText("LEDGER_COUNTRY"), GetLedgerText("LEDGER_FACTION"),
                                                     GetLedgerText("LEDGER_VP"), GetLedgerText("LEDGER_OFFMAP_VP"),
                                                     GetLedgerText("LEDGER_TOTAL_VP")});
    m_table->SetTitle(kOverviewTitle);
    // In multiplayer the loop below never runs: the page keeps its title, headings and frame but
    // has no rows.
    const bool multiplayer = IsMultiplayerScreen();
    const CCountryDataBase& countries = GetCountryDataBase();
    for (int index = 0; index < countries.GetCount() && !multiplayer; ++index) {
        const CCountry* country = countries.GetCountry(index);
        // Countries without owned provinces are left out, and so are those whose localised name is
        // empty.
        if (country->GetNumberOfOwnedProvinces() <= 0)
            continue;
        const CString name = country->GetLocalisedName();
        if (name.IsEmpty())
            continue;
        // The two values are added as fixed-point numbers and only the sum is converted for the
        // last cell: 12.5 on the map and 3 off it show as 15.5.
        const CFixedPoint province = country->GetProvinceVictoryPoints();
        const CFixedPoint offmap = country->GetOffmapVictoryPoints();
        // The country's tag letters serve as the row's key, and the first cell carries the
        // country's index along with its name.
        m_table->AddRow(country->GetCountryTag().GetLetters(),
                        {CTableLedgerItem(name, country->GetCountryTag().GetIndex(), false),
                         TextCell(country->GetFaction()->GetName()), NumberCell(province.Get()),
                         NumberCell(offmap.Get()), NumberCell((province + offmap).Get())},
                        true);
    }
    CloseFrame(m_table->GetColumnKey(0), BuildLedgerColumnRects(*m_gui, CString("nat_stat"), kNationalColumns));
}

void CStatisticsLedger::BuildVictoryPointProvincesPage()
{
    SetHeaderText("Nation Statistics");
    // Fetched once and used for both the headings and the cells, so that each group's points land
    // under its own name.
    const std::vector<const CIdeologyGroup*> groups = RealGroups();
    std::vector<CString> names = {GetLedgerText("LEDGER_PROVINCE"), GetLedgerText("LEDGER_VALUE"),
                                  GetLedgerText("LEDGER_CONTROLLER"), GetLedgerText("LEDGER_NEUTRAL")};
    for (const CIdeologyGroup* group : groups)
        names.push_back(group->GetName());
    m_table = CLedgerTable::CLedgerTableFromColumns(names);
    m_table->SetTitle(kOverviewTitle);
    const CCurrentGameState& state = GetCurrentGameState();
    for (int id = 0; id < state.GetNumProvinces(); ++id) {
        const CProvince* province = state.GetProvince(id);
        // A missing province counts as worth nothing, so the test below skips it before it is
        // dereferenced.
        const int points = province != nullptr ? province->GetVictoryPoints() : 0;
        if (points <= 0)
            continue;
        const CCountry* controller = province->GetController().GetCountry();
        const CFaction* faction = controller != nullptr ? controller->GetFaction() : nullptr;
        // A province is neutral when its controller has no country, no faction or an invalid
        // faction. Its points then go to the neutral column and every group column shows 0.
        const bool neutral = faction == nullptr || !faction->IsValid();
        CLedgerTable::CRow row = {TextCell(province->GetName()), IntCell(points),
                                  TextCell(province->GetController().GetName()), IntCell(neutral ? points : 0)};
        // Factions are compared by address. With three groups, a province worth 5 whose controller
        // is in the second group's faction gets 0 under neutral, then 0, 5 and 0. If no group has
        // that faction, all these cells are 0.
        for (const CIdeologyGroup* group : groups)
            row.push_back(IntCell(!neutral && group->GetFaction() == faction ? points : 0));
        // The province id, written as text, is the row's key. The row is moved into the table, so
        // it must not be used after this.
        m_table->AddRow(CString::FromInt(id), std::move(row), true);
    }
    // The seven rectangles cover the four fixed columns and three groups.
    CloseFrame(m_table->GetColumnKey(0), kProvinceColumns);
}
