// The ledger's pies: how the player's sub-units, supply, fuel and the cost
// of reinforcing them divide among the force kinds (page 20) and among the
// types of one kind (pages 21 to 23).
#include <array>
#include <optional>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/views/ledger/ledgerrows.h"
#include "source/views/ledger/piechartledgergraphical.h"
#include "source/views/ledger/statisticsledger.h"

namespace
{

// Page number of the first entry of kKindPages: page 22 becomes index 1.
constexpr int kFirstKindPage = 21;
constexpr int kCountPie = 0;
// Index of the last pie, and also the number of pies before it: as a loop bound it fills pies 0 to
// 2 and leaves this one empty.
constexpr int kReinforcementPie = 3;
// Below this the forces are at full strength: the last pie stays empty.
constexpr float kLeastReinforcement = 0.1f;
constexpr int kPaletteSize = 16;

// Colours for the types of a kind page, handed out in order. The seventeenth type shown starts
// again at the first colour.
const CColor::RGBA kPalette[kPaletteSize] = {
    {1, 1, 1, 1},     {1, 0, 0, 1},     {1, 1, 0, 1},       {0, 1, 1, 1},   {1, 0.6f, 0, 1},     {1, 0, 1, 1},
    {1, 1, 0.5f, 1},  {0, 1, 0.5f, 1},  {0.5f, 0.5f, 1, 1}, {1, 0, 0.5f, 1}, {0.2f, 0.2f, 1, 1}, {1, 0, 0.2f, 1},
    {1, 0.2f, 0.2f, 1}, {0.6f, 0, 0.2f, 1}, {0, 0.5f, 0.5f, 1}, {1, 0, 0.2f, 1},
};

// This table, kPieOffsets, kPieUnits and CFigures::Measure share one index, so a pie that moves in
// one of them must move in the others too.
const char* const kPieHeadings[CStatisticsLedger::kPieCount] = {
    "LEDGER_UNIT_SPLIT", "LEDGER_SUPPLY_CONSUMPTION", "LEDGER_FUEL_CONSUMPTION", "LEDGER_UNIT_REINFORCE_NEED"};
const char* const kPieOffsets[CStatisticsLedger::kPieCount] = {"pie_one_offset", "pie_two_offset",
                                                               "pie_three_offset", "pie_four_offset"};
// The unit of the pies' numbers; the count's comes with the kind.
const char* const kPieUnits[CStatisticsLedger::kPieCount] = {nullptr, "LE_SUPPLIES", "LE_FUEL", "IC_MOD_TECH"};

// A kind's or a type's four measures.
struct CFigures
{
    float count = 0.0f;
    float supply = 0.0f;
    float fuel = 0.0f;
    float reinforcement = 0.0f;

    // Takes count and reinforcement alone, because the pages get supply and fuel from different
    // places: the page of all forces from whole units, a kind page from the sub-unit itself.
    void AddSubUnit(const CSubUnit& subUnit)
    {
        count += 1.0f;
        reinforcement += subUnit.GetReinforcementCost().Get();
    }

    // The order in the array is the order of the pies. The index must lie in 0 to kPieCount - 1,
    // as it is not checked.
    float Measure(int pie) const
    {
        const float measures[CStatisticsLedger::kPieCount] = {count, supply, fuel, reinforcement};
        return measures[pie];
    }

    CFigures& operator+=(const CFigures& other)
    {
        count += other.count;
        supply += other.supply;
        fuel += other.fuel;
        reinforcement += other.reinforcement;
        return *this;
    }
};

// A sub-unit type's figures on a kind page, named after the first of its
// sub-units met.
struct CTypeRecord
{
    CFigures figures;
    CString name;
    // Tells types the player has from the empty records in between, which get neither a slice nor
    // a colour.
    bool present = false;

    void Add(const CSubUnit& subUnit, const CFigures& added)
    {
        present = true;
        if (name.IsEmpty())
            name = subUnit.GetDefinition().GetName();
        figures += added;
    }
};

struct CForceKind
{
    const char* textKey;
    CColor::RGBA color;
    const char* countUnitKey;
};

// Indexes both kForceKinds and the figures gathered per kind, so the order here must match that
// table.
enum EForceKind
{
    kLand,
    kAir,
    kNaval,
    kForceKindCount,
};

const CForceKind kForceKinds[kForceKindCount] = {
    {"LEDGER_LAND", {1, 0, 0, 1}, "LEDGER_BRIGADE_TITLE"},
    {"LEDGER_AIR", {0, 1, 0, 1}, "AIRWINGS"},
    {"LEDGER_NAVAL", {0, 0, 1, 1}, "LEDGER_SHIP_TITLE"},
};

struct CKindPage
{
    const char* titleKey;
    // The test a sub-unit must pass to be counted on this page, called through the member pointer.
    bool (CSubUnit::*kind)() const;
    const char* countUnitKey;
};

// Ordered by page, starting at kFirstKindPage.
const std::array<CKindPage, 3> kKindPages = {{
    {"LEDGER_PIE_LAND", &CSubUnit::IsRegiment, "LEDGER_BRIGADE_TITLE"},
    {"LEDGER_PIE_AIR", &CSubUnit::IsWing, "AIRWINGS"},
    {"LEDGER_PIE_NAVAL", &CSubUnit::IsShip, "LEDGER_SHIP_TITLE"},
}};

using CPieSlices = std::array<std::unique_ptr<CPieChartLedgerItems>, CStatisticsLedger::kPieCount>;

CColor ColorOf(const CColor::RGBA& rgba)
{
    return CColor(rgba.r, rgba.g, rgba.b, rgba.a);
}

// Whole percent cut toward zero; nothing of an empty total.
int Percentage(float value, float total)
{
    // Written as a negation so that a total that is not a number also ends here instead of being
    // divided by.
    if (!(total > 0.0f))
        return 0;
    // Shares of 5, 2 and 1 out of 8 become 62, 25 and 12, so the slices of a pie may add up to
    // less than 100.
    return static_cast<int>(static_cast<double>(value) / static_cast<double>(total) * 100.0);
}

CString SliceLabel(const CString& name, const CString& number, const char* unitKey)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), CString("LEDGER_PIE_SLICE"),
                            {{"NAME", name}, {"NUMBER", number}, {"UNIT", GetLedgerText(unitKey)}});
}

// A measure's slice: counts as they are, amounts rounded to whole numbers.
CPieChartLedgerItem MakeSlice(const CColor& color, const CString& name, const CString& count, const CFigures& figures,
                              const CFigures& totals, int pie, const char* countUnitKey)
{
    const float value = figures.Measure(pie);
    // The count arrives as finished text because the two kinds of page format it differently. Its
    // unit comes from the caller as well, since kPieUnits holds null for that pie.
    const CString number = pie == kCountPie ? count : CString::FromFloatDecimals(value, 0);
    return CPieChartLedgerItem(color, SliceLabel(name, number, pie == kCountPie ? countUnitKey : kPieUnits[pie]),
                               Percentage(value, totals.Measure(pie)));
}

// Gives every pie a list, if an empty one. ShowPies dereferences each of them, and an empty list
// is what makes a pie show its window for missing data.
CPieSlices MakeSliceLists()
{
    CPieSlices slices;
    for (std::unique_ptr<CPieChartLedgerItems>& list : slices)
        list = std::make_unique<CPieChartLedgerItems>();
    return slices;
}

// The last pie stays empty while the forces need next to no reinforcement.
bool ShowsReinforcement(const CFigures& totals)
{
    return totals.reinforcement > kLeastReinforcement;
}

// Whatever is neither a regiment nor a wing counts as naval.
EForceKind KindOfSubUnit(const CSubUnit& subUnit)
{
    return subUnit.IsRegiment() ? kLand : subUnit.IsWing() ? kAir : kNaval;
}

// A unit of none of the kinds consumes for none of them.
void AddUnitConsumption(std::array<CFigures, kForceKindCount>& forces, const CUnit& unit)
{
    CFigures* kind = unit.IsArmy() ? &forces[kLand] : unit.IsNavy() ? &forces[kNaval] : unit.IsAir() ? &forces[kAir]
                                                                                                     : nullptr;
    if (kind == nullptr)
        return;
    kind->supply += unit.GetSupplyConsumption(false).Get();
    kind->fuel += unit.GetFuelConsumption(false).Get();
}

// A layout without the entry places the pies from (0, 0); logged.
CPoint<int> PiePosition(const CGui& gui, const char* name)
{
    const std::optional<CPoint<int>> position = FindLedgerPosition(gui, name);
    if (!position)
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Ledger pie position type " << name << " does not exist\n";
    return position.value_or(CPoint<int>{});
}

} // namespace

// Gathers the figures of all units first and makes slices afterwards, because a percentage needs
// the finished totals. Each kind gets a slice in the first three pies even at zero, so here the
// last pie alone can be left without slices.
void CStatisticsLedger::BuildAllForcesPiePage()
{
    SetHeaderText("LEDGER_PIE_ALL");
    std::array<CFigures, kForceKindCount> forces{};
    ForEachPlayerUnit(nullptr, [&forces](const CUnit& unit) {
        AddUnitConsumption(forces, unit);
        // Sub-units are sorted by their own kind, not by the unit's. Those in a unit that
        // AddUnitConsumption passes over still add to count and reinforcement.
        for (const auto* node = unit.GetSubUnitList().GetHead(); node != nullptr; node = node->next)
            forces[KindOfSubUnit(*node->value)].AddSubUnit(*node->value);
    });
    CFigures totals;
    for (const CFigures& figures : forces)
        totals += figures;
    CPieSlices slices = MakeSliceLists();
    const int pies = ShowsReinforcement(totals) ? kPieCount : kReinforcementPie;
    for (int pie = 0; pie < pies; ++pie) {
        for (int kind = 0; kind < kForceKindCount; ++kind) {
            const CForceKind& force = kForceKinds[kind];
            slices[pie]->push_back(MakeSlice(ColorOf(force.color), GetLedgerText(force.textKey),
                                             CString::FromFloat(forces[kind].count), forces[kind], totals, pie,
                                             force.countUnitKey));
        }
    }
    ShowPies(std::move(slices));
}

void CStatisticsLedger::BuildLandPiePage()
{
    BuildKindPiePage(21);
}

void CStatisticsLedger::BuildAirPiePage()
{
    BuildKindPiePage(22);
}

void CStatisticsLedger::BuildNavalPiePage()
{
    BuildKindPiePage(23);
}

// Takes pages 21 to 23; for another number the checked access throws. One pass over the player's
// units fills a record per sub-unit type along with the totals, and a second pass over the records
// makes the slices.
void CStatisticsLedger::BuildKindPiePage(int page)
{
    const CKindPage& spec = kKindPages.at(page - kFirstKindPage);
    SetHeaderText(spec.titleKey);
    // One slot per known type, addressed by the definition's index. Slices therefore follow the
    // order of the database, whatever order the units are met in.
    std::vector<CTypeRecord> records(GetSubUnitDataBase().GetCount());
    CFigures totals;
    ForEachPlayerUnit(nullptr, [&](const CUnit& unit) {
        for (const auto* node = unit.GetSubUnitList().GetHead(); node != nullptr; node = node->next) {
            const CSubUnit& subUnit = *node->value;
            const int index = subUnit.GetDefinition().GetIndex();
            // Sub-units of other kinds are left out, and so are those whose index has no slot in
            // the records.
            if (!(subUnit.*spec.kind)() || index < 0 || index >= static_cast<int>(records.size()))
                continue;
            CFigures figures;
            // Consumption is asked of the sub-unit here, since one unit may hold several types
            // that have to be told apart.
            figures.supply = subUnit.GetSupplyConsumption(false).Get();
            figures.fuel = subUnit.GetFuelConsumption(false).Get();
            figures.AddSubUnit(subUnit);
            records[index].Add(subUnit, figures);
            totals += figures;
        }
    });
    CPieSlices slices = MakeSliceLists();
    const int pies = ShowsReinforcement(totals) ? kPieCount : kReinforcementPie;
    int paletteIndex = 0;
    for (const CTypeRecord& record : records) {
        if (!record.present)
            continue;
        // Chosen once per type, so a type has the same colour in each pie it appears in.
        const CColor color = ColorOf(kPalette[paletteIndex % kPaletteSize]);
        const CString count = CString::FromInt(static_cast<int>(record.figures.count));
        for (int pie = 0; pie < pies; ++pie)
            slices[pie]->push_back(
                MakeSlice(color, record.name, count, record.figures, totals, pie, spec.countUnitKey));
        // Advances for types shown, not for slots skipped, so colours are not used up by types the
        // player lacks.
        ++paletteIndex;
    }
    ShowPies(std::move(slices));
}

// Expects that ShowPage has just released the previous pies, because the pointers in m_pies are
// overwritten without a look at what they held.
void CStatisticsLedger::ShowPies(CPieSlices slices)
{
    if (CIcon* overlay = m_window != nullptr ? m_window->GetIcon("ledger_overlay") : nullptr)
        overlay->Hide();
    CGraphics* graphics = m_gui->GetGraphics();
    const auto [width, height] = graphics->GetScreenSize();
    // The two corners serve for their difference alone, which gives the radii: (100, 50) and (180,
    // 90) make a pie with radii 80 and 40.
    const CPoint<int> upperLeft = PiePosition(*m_gui, "pie_UL");
    const CPoint<int> lowerRight = PiePosition(*m_gui, "pie_LR");
    for (int pie = 0; pie < kPieCount; ++pie) {
        // Subtracted from the middle of the screen, so larger offsets move a pie left and up. On a
        // 1024 by 768 screen an offset of (300, 200) puts it at (212, 184).
        const CPoint<int> offset = PiePosition(*m_gui, kPieOffsets[pie]);
        m_slices[pie] = std::move(slices[pie]);
        m_pies[pie] = new CPieChartLedgerGraphical(*m_slices[pie], m_gui, graphics, lowerRight.x - upperLeft.x,
                                                   lowerRight.y - upperLeft.y, width / 2 - offset.x,
                                                   height / 2 - offset.y, this);
        m_pies[pie]->SetTitle(GetLedgerText(kPieHeadings[pie]));
        if (pie == 0)
            m_pies[pie]->Show();
    }
    HideGraphWindows();
    // Each Show ends by raising the ledger's buttons, so after the last pie they lie above the
    // whole page.
    for (CPieChartLedgerGraphical* pie : m_pies)
        pie->Show();
}
