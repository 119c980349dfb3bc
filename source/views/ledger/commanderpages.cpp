// The ledger's commanders: the player's land, naval and air leaders in
// active service with rank, skill, experience, command and first two traits
// (pages 17 to 19).
#include <array>
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/country/country.h"
#include "source/units/leader.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/views/ledger/ledgerrows.h"
#include "source/views/ledger/statisticsledger.h"
#include "source/views/playercountry.h"

namespace
{

const CString kMilitaryTitle("Overview_Military");
// Subtracted from the page number to index the table below: page 17 gives 0 for land, 18 gives 1
// for sea and 19 gives 2 for air.
constexpr int kFirstCommanderPage = 17;
constexpr int kShownTraits = 2;

// Cell indices in the order of the page's headings and column edges; all three must change
// together. The first trait is cell 5 and the second cell 6, counted on from kCommanderFirstTrait.
enum ECommanderColumn
{
    kCommanderName,
    kCommanderRank,
    kCommanderSkill,
    kCommanderExperience,
    kCommanderCommission,
    kCommanderFirstTrait,
};

struct CCommanderPage
{
    const char* titleKey;
    int leaderType;
};

const std::array<CCommanderPage, 3> kCommanderPages = {{
    {"LEDGER_LAND_COMMMANDER", CLeader::kLand},
    {"LEDGER_SEA_COMMMANDER", CLeader::kSea},
    {"LEDGER_AIR_COMMMANDER", CLeader::kAir},
}};

const std::vector<std::pair<int, int>> kCommanderEdges = {{0, 125},   {130, 200}, {200, 250}, {250, 325},
                                                          {325, 550}, {555, 655}, {660, 850}};

// Writes both cells even for a leader with fewer traits: the cells are reused from row to row, and
// a skipped one would still show the trait of the leader before.
void SetTraits(std::vector<CLedgerCell>& cells, const CLeader& leader)
{
    const auto* node = leader.GetTraits().GetHead();
    for (int shown = 0; shown < kShownTraits; ++shown) {
        cells[kCommanderFirstTrait + shown].SetText(node != nullptr ? node->value->GetName() : CString());
        if (node != nullptr)
            node = node->next;
    }
}

} // namespace

void CStatisticsLedger::BuildLandCommanderPage()
{
    BuildCommanderPage(17);
}

void CStatisticsLedger::BuildSeaCommanderPage()
{
    BuildCommanderPage(18);
}

void CStatisticsLedger::BuildAirCommanderPage()
{
    BuildCommanderPage(19);
}

// The table lookup is checked, so a page outside 17 to 19 throws std::out_of_range.
void CStatisticsLedger::BuildCommanderPage(int page)
{
    const CCommanderPage& spec = kCommanderPages.at(page - kFirstCommanderPage);
    SetHeaderText(spec.titleKey);
    std::vector<CLedgerCell> cells =
        MakeLedgerHeaders({"LEDGER_NAME", "LEDGER_RANK", "LEDGER_SKILL", "LEDGER_EXPERIENCE", "LEDGER_COMMISION",
                           "LEDGER_TRAIT1", "LEDGER_TRAIT2"});
    // The table takes its headings from the cells now; afterwards the same vector is overwritten
    // for each leader, which also keeps the number of cells in step with the headings.
    m_table = std::make_unique<CLedgerTable>(cells);
    m_table->SetTitle(kMilitaryTitle);
    if (const CCountry* country = GetPlayerCountryRecord()) {
        for (const auto* node = country->GetActiveLeaders().GetHead(); node != nullptr; node = node->next) {
            const CLeader& leader = *node->value;
            // The country keeps its active leaders of every type in one list, so each page walks
            // all of it and picks its own.
            if (leader.GetType() != spec.leaderType)
                continue;
            cells[kCommanderName].SetText(leader.GetName());
            cells[kCommanderRank].SetText(leader.GetStatusText());
            cells[kCommanderSkill].SetNumber(leader.GetSkill());
            cells[kCommanderExperience].SetFloatFromFixedPoint(leader.GetExperience());
            const CUnit* unit = leader.GetUnit();
            cells[kCommanderCommission].SetText(unit != nullptr ? unit->GetName() : GetLedgerText("LEDGER_NONE"));
            SetTraits(cells, leader);
            // Keyed by identity: two leaders of one name are two rows.
            m_table->AddRow(CString::FromUnsigned(leader.GetID().number), MakeLedgerRow(cells), true);
        }
    }
    // Reached without a country too, which leaves a page of headings and no rows.
    CloseFrame(m_table->GetColumnKey(0), MakeLedgerColumns(kCommanderEdges));
}
