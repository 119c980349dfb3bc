#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/ledgertable.h"
#include "morvanelib/gui/textbox.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/views/ledger/ledgertooltip.h"
#include "source/views/ledger/statisticsledger.h"
#include "tests/display/guidisplay.h"
#include "tests/display/yearsave.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/support/fixturepath.h"

namespace
{

// The year of `make run` loaded as Italy, whose ledger shows its pages at
// 1280 x 1024.
class LedgerDisplayTest : public GuiDisplayTest
{
protected:
    // The year of `make run`, played by the game driver on a copy of the
    // game folder and loaded as Italy; the save's text.
    std::string PlayAndLoad()
    {
        const std::string save = PlayTheYear(m_folder);
        EXPECT_TRUE(GetCurrentGameState().LoadSaveFile(CString(save.c_str())));
        GetCurrentGameState().SetPlayerCountry(LookupCountryTag("ITA"));
        return ReadFileBytes(save);
    }

    void MakeScreen()
    {
        Make(1280, 1024,
             {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx", "interface/ledger.gfx",
              "interface/ledgerunits.gfx"},
             true);
        m_gui->ReadLayoutFile(CString("interface/topbar.gui"));
        m_gui->ReadLayoutFile(CString("interface/ledger.gui"));
        m_gui->ReadLayoutFile(CString("interface/ledgerunits.gui"));
        m_gui->ForEachType();
        m_owner.gui = m_gui.get();
    }

    // The widgets and the table as the reference file has them.
    void ExpectDump(const CStatisticsLedger& ledger, const std::string& name)
    {
        ExpectDumpMatches((m_gui->DumpObjects() + ledger.GetTableWidget()->Dump()).GetString(), name);
    }

    // The widgets, and the table or the pies' slices, as the reference has them.
    void ExpectPage(const CStatisticsLedger& ledger, const std::string& name)
    {
        const int page = ledger.GetPage();
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "ledger_page" + std::to_string(page) + "_1280x1024.png",
                                     {12, 0.004}));
        std::string dump = m_gui->DumpObjects().GetString();
        if (ledger.GetTableWidget() != nullptr)
            dump += ledger.GetTableWidget()->Dump().GetString();
        for (int pie = 0; pie < CStatisticsLedger::kPieCount && ledger.GetSlices(pie) != nullptr; ++pie) {
            for (const CPieChartLedgerItem& slice : *ledger.GetSlices(pie))
                dump += "slice " + std::to_string(pie) + " " + std::to_string(slice.GetPercentage()) + " \"" +
                        slice.GetLabel().GetString() + "\"\n";
        }
        ExpectDumpMatches(dump, name);
    }

    // The ledger open on the page over the year's save loaded as Italy; the
    // save's text.
    std::string OpenOnYearsSave(int page)
    {
        m_world.emplace();
        const std::string save = PlayAndLoad();
        MakeScreen();
        m_ledger.emplace(m_owner, page, CString("topcolor_statistics"));
        m_ledger->HideGraphs();
        return save;
    }

    // The ledger before the widgets, and these before the world.
    void CloseLedger()
    {
        m_ledger.reset();
        m_gui->DeleteAll();
        m_world.reset();
    }

    CTempDirectory m_folder;
    CRecordingViewOwner m_owner;
    std::optional<CLoadedWorld> m_world;
    std::optional<CStatisticsLedger> m_ledger;
};

// The first number after the key in the text from the position on.
std::string ValueAfter(const std::string& text, std::size_t from, const char* key)
{
    std::smatch match;
    const std::regex pattern(std::string("\\b") + key + "\\s*=\\s*\"?([-0-9.A-Z]+)");
    const std::string rest = text.substr(from);
    return std::regex_search(rest, match, pattern) ? match[1].str() : std::string();
}

// The block that opens at the brace at or after the position, braces
// included; empty without one.
std::string BlockAt(const std::string& text, std::size_t from)
{
    const std::size_t open = text.find('{', from);
    if (open == std::string::npos)
        return std::string();
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        depth += text[at] == '{' ? 1 : text[at] == '}' ? -1 : 0;
        if (depth == 0)
            return text.substr(open, at - open + 1);
    }
    return std::string();
}

// A goods block's amounts in the ledger's goods order, as its cells show
// them: one decimal, empty below -0.1; the save leaves out zeros.
std::vector<std::string> GoodsCells(const std::string& block)
{
    static const char* const kGoodsNames[] = {"supplies", "fuel",   "money",         "crude_oil",
                                              "metal",    "energy", "rare_materials"};
    std::vector<std::string> cells;
    for (const char* name : kGoodsNames) {
        const std::string text = ValueAfter(block, 0, name);
        const float amount = text.empty() ? 0.0f : std::stof(text);
        cells.push_back(amount > -0.1f ? CString::FromFloatDecimals(amount, 1).GetString() : "");
    }
    return cells;
}

// The cells quoted as the table dump writes them, each after a space.
std::string QuotedCells(const std::vector<std::string>& cells)
{
    std::string quoted;
    for (const std::string& cell : cells)
        quoted += " \"" + cell + "\"";
    return quoted;
}

// The dump's line of the row key, without its end.
std::string DumpRow(const std::string& dump, const std::string& key)
{
    const std::size_t row = dump.find("  row \"" + key + "\"");
    return row == std::string::npos ? std::string() : dump.substr(row, dump.find('\n', row) - row);
}

struct CSavedProvince
{
    int id = -1;
    std::string points;
    std::string controller;
};

// The first province block of the save text ("<id>={" at the line's start)
// whose points are above 0.
CSavedProvince FindProvinceWithPoints(const std::string& save)
{
    std::istringstream lines(save);
    std::string line;
    CSavedProvince current;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) && line.find("={") != std::string::npos) {
            current = CSavedProvince{std::stoi(line), std::string(), std::string()};
            continue;
        }
        if (current.id < 0 || line.rfind("    ", 0) != 0 || line[4] == ' ')
            continue;
        if (line.rfind("    controller=\"", 0) == 0)
            current.controller = line.substr(16, 3);
        else if (line.rfind("    points=", 0) == 0 && line.substr(11) != "0") {
            current.points = line.substr(11);
            return current;
        }
    }
    return CSavedProvince();
}

TEST_F(LedgerDisplayTest, TheVictoryPointPagesOfAYearsSaveSeenByItaly)
{
    const std::string save = OpenOnYearsSave(0);
    Frame(10, 10);
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "ledger_page0_1280x1024.png", {12, 0.004}));
    ExpectDump(*m_ledger, "ledger_page0_dump.txt");

    // Italy's points as the save has them, and as page 0 shows them.
    const std::size_t italy = save.find("\nITA={");
    ASSERT_NE(italy, std::string::npos);
    const float provinceVp = std::stof(ValueAfter(save, italy, "prov_vp"));
    const float offmapVp = std::stof(ValueAfter(save, italy, "offmap_vp"));
    const std::string table = m_ledger->GetTable()->Dump(0, 1000).GetString();
    const std::size_t italyRow = table.find("row \"ITA\"");
    ASSERT_NE(italyRow, std::string::npos);
    const std::string points = "\"" + std::string(CString::FromFloatDecimals(provinceVp, 1).GetString()) + "\" \"" +
                               CString::FromFloatDecimals(offmapVp, 1).GetString() + "\"";
    EXPECT_NE(table.substr(italyRow, table.find('\n', italyRow) - italyRow).find(points), std::string::npos) << points;

    m_ledger->OnNextPage();
    Frame(10, 10);
    // The points heading, pressed: most points first.
    Frame(440, 225, CInputEvent::KIND_PRESSED);
    Frame(440, 225, CInputEvent::KIND_RELEASED);
    EXPECT_FALSE(m_ledger->GetTable()->IsAscending());
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "ledger_page1_1280x1024.png", {12, 0.004}));
    ExpectDump(*m_ledger, "ledger_page1_dump.txt");

    // A province with points in the save: its points and controller.
    const CSavedProvince saved = FindProvinceWithPoints(save);
    ASSERT_GE(saved.id, 0);
    const std::string row = m_ledger->GetTable()->Dump(0, 1000).GetString();
    const std::string expected = "row \"" + std::to_string(saved.id) + "\" \"" +
                                 GetCurrentGameState().GetProvince(saved.id)->GetName().GetString() + "\" \"" +
                                 saved.points + "\" \"" +
                                 LookupCountryTag(saved.controller.c_str()).GetName().GetString() + "\"";
    EXPECT_NE(row.find(expected), std::string::npos) << expected;
    CloseLedger();
}

// The military pages of the year's save seen by Italy: a unit list, the
// brigade statistics with a header icon's tooltip, the land commanders and
// two pie pages.
class LedgerUnitPagesDisplayTest : public LedgerDisplayTest
{
protected:
    // Each sub-unit block of the country's units in the save with its
    // strength and organisation as the ledger shows them.
    static std::vector<std::pair<std::string, std::string>> SavedSubUnits(const std::string& save, const char* tag)
    {
        std::vector<std::pair<std::string, std::string>> found;
        const CCountry* country = LookupCountryTag(tag).GetCountry();
        for (const auto* unit = country->GetUnits().GetHead(); unit != nullptr; unit = unit->next) {
            if (!unit->value->IsArmy())
                continue;
            for (const auto* sub = unit->value->GetSubUnitList().GetHead(); sub != nullptr; sub = sub->next) {
                // The identity's block, number and type, opens the sub-unit's own.
                const CID id = sub->value->GetID();
                const std::regex identity("\\bid=\\{\\s*id=" + std::to_string(id.number) + "\\s+type=" +
                                          std::to_string(id.type) + "\\s*\\}");
                std::smatch match;
                EXPECT_TRUE(std::regex_search(save, match, identity)) << id.number;
                if (!match.empty()) {
                    const std::size_t block = static_cast<std::size_t>(match.position(0));
                    found.push_back({ValueAfter(save, block, "strength"), ValueAfter(save, block, "organisation")});
                }
            }
        }
        return found;
    }
};

TEST_F(LedgerUnitPagesDisplayTest, TheMilitaryPagesOfAYearsSaveSeenByItaly)
{
    constexpr int kIconAim = 8;
    const std::string save = OpenOnYearsSave(10);
    m_ledger->OnMilitaryTab();
    Frame(10, 10);
    ExpectPage(*m_ledger, "ledger_page11_dump.txt");
    const std::string table = m_ledger->GetTable()->Dump(0, 100000).GetString();
    const std::vector<std::pair<std::string, std::string>> saved = SavedSubUnits(save, "ITA");
    EXPECT_FALSE(saved.empty());
    for (const auto& [strength, organisation] : saved) {
        const std::string cells = "\"" + std::string(CString::FromFloatDecimals(std::stof(strength), 1).GetString()) +
                                  "\" \"" + CString::FromFloatDecimals(std::stof(organisation), 1).GetString() + "\"";
        EXPECT_NE(table.find(cells), std::string::npos) << cells;
    }

    m_ledger->ShowPage(14);
    m_ledger->GetTableWidget()->Show();
    Frame(10, 10);
    // The pointer over the strength heading's icon, which is smaller than
    // the heading and sits at its top left corner: its tooltip, as the
    // in-game screen shows it.
    const CLedgerRect& heading = m_ledger->GetTableWidget()->GetHeaderScreenRects()[3];
    Frame(heading.left + kIconAim, heading.top + kIconAim);
    Frame(heading.left + kIconAim, heading.top + kIconAim);
    ASSERT_NE(m_gui->GetHoveredObject(), nullptr);
    EXPECT_EQ(m_gui->GetHoveredObject()->GetName(), CString("ledger_sort_str"));
    const CTextLine tooltip = GetLedgerTooltip(m_gui->GetHoveredObject());
    ASSERT_FALSE(tooltip.text.IsEmpty());
    CFixedWindow* window = m_gui->CreateWindow("ToolTip");
    ASSERT_NE(window, nullptr);
    window->SetPosition({heading.right + 10, heading.bottom + 10});
    window->GetTextBox("ToolTipText")->SetText(tooltip.text + "\n" + tooltip.second);
    window->Show();
    ExpectPage(*m_ledger, "ledger_page14_dump.txt");
    window->Hide();

    for (int page : {17, 20, 23}) {
        m_ledger->ShowPage(page);
        if (m_ledger->GetTableWidget() != nullptr)
            m_ledger->GetTableWidget()->Show();
        Frame(10, 10);
        ExpectPage(*m_ledger, "ledger_page" + std::to_string(page) + "_dump.txt");
    }
    CloseLedger();
}

// The force, sunk ship, territory, resource flow, convoy and politician
// pages of the year's save seen by Italy.
TEST_F(LedgerDisplayTest, TheOverviewAndEconomyPagesOfAYearsSaveSeenByItaly)
{
    const std::string save = OpenOnYearsSave(0);
    std::map<int, std::string> tables;
    for (int page : {2, 5, 6, 8, 9, 10}) {
        m_ledger->ShowPage(page);
        m_ledger->GetTableWidget()->Show();
        Frame(10, 10);
        ExpectPage(*m_ledger, "ledger_page" + std::to_string(page) + "_dump.txt");
        tables[page] = m_ledger->GetTable()->Dump(0, 100000).GetString();
    }

    // Every sunk ship: one whose sinker still lives has a row with its
    // sinker, any other none.
    ASSERT_NE(save.find("sunk_ships="), std::string::npos);
    int sunk = 0;
    for (const auto* node = GetCurrentGameState().GetSunkShips().GetHead(); node; node = node->next) {
        ++sunk;
        const auto* sinker = dynamic_cast<const CSubUnit*>(node->value->GetSunkBy());
        const std::string row = DumpRow(tables[5], GetLedgerIdKey(node->value->GetID()).GetString());
        if (sinker == nullptr) {
            EXPECT_EQ(row, "") << node->value->GetName().GetString();
            continue;
        }
        EXPECT_NE(row.find("\"" + std::string(node->value->GetName().GetString()) + "\""), std::string::npos) << row;
        EXPECT_NE(row.find("\"" + std::string(sinker->GetName().GetString()) + "\""), std::string::npos) << row;
    }
    EXPECT_GT(sunk, 0);

    // Italy's saved pools, every flow of the day, as page 8's rows.
    const std::string italy = BlockAt(save, save.find("\nITA={"));
    const std::pair<const char*, const char*> kSavedPools[] = {
        {"home", "LEDGER_HOME_PRODUCED"},         {"usage", "LEDGER_USED_TROOPS"},
        {"convoyed_out", "LEDGER_CONVOYED_OUT"},   {"traded_for", "LEDGER_TRADED_FOR"},
        {"traded_away", "LEDGER_TRADED_AWAY"},     {"convoyed_in", "LEDGER_CONVOYED_IN"},
        {"repaid_debt", "LEDGER_REPAID_DEBT"},     {"incoming_debt", "LEDGER_INCOMING_DEBT"},
        {"converted_to", "LEDGER_CONVERTED_TO"},   {"converted_from", "LEDGER_CONVERTED_FROM"},
        {"puppet_from", "LEDGER_PUPPET_FROM"},     {"puppet_to", "LEDGER_PUPPET_TO"},
        {"used_industry", "LEDGER_USED_INDUSTRY"}, {"from_exiles", "LEDGER_FROM_EXILES"},
    };
    for (const auto& [pool, key] : kSavedPools) {
        std::smatch match;
        ASSERT_TRUE(std::regex_search(italy, match, std::regex(std::string("\\n\\s*") + pool + "=\\{"))) << pool;
        const std::string row = DumpRow(tables[8], key);
        const std::string cells = QuotedCells(GoodsCells(BlockAt(italy, match.position(0))));
        EXPECT_TRUE(row.size() >= cells.size() && row.compare(row.size() - cells.size(), cells.size(), cells) == 0)
            << row << " / " << cells;
    }

    // Each of Italy's convoys: its daily metal, energy, crude oil, rare
    // materials and supplies.
    int convoys = 0;
    for (std::size_t daily = italy.find("daily="); daily != std::string::npos; daily = italy.find("daily=", daily + 1)) {
        ++convoys;
        const std::vector<std::string> goods = GoodsCells(BlockAt(italy, daily));
        const std::string cells = QuotedCells({goods[4], goods[5], goods[3], goods[6], goods[0]}) + "\n";
        EXPECT_NE(tables[9].find(cells), std::string::npos) << cells;
    }
    EXPECT_GT(convoys, 0);
    CloseLedger();
}

} // namespace
