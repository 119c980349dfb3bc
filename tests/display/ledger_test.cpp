#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/game/samplegamecopy.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/support/fixturepath.h"

namespace
{

// The year of `make run` loaded as Italy, whose ledger shows its two
// victory-point pages at 1280 x 1024.
class LedgerDisplayTest : public GuiDisplayTest
{
protected:
    // The year of `make run`, played by the game driver on a copy of the
    // game folder and loaded as Italy; the save's text.
    std::string PlayAndLoad()
    {
        CopySampleGame(m_folder / "game");
        const std::string save = m_folder / "year.brel";
        const std::string command = std::string(MORVANE_GAMEDRIVER) + " --declare-war HUN CZE 1936.2.1 --commands " +
                                    FixturePath("/../../tools/scenarios/1936.txt") + " --save \"" + save + "\" \"" +
                                    (m_folder / "game") + "\" > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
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

    CTempDirectory m_folder;
    CRecordingViewOwner m_owner;
};

// The first number after the key in the text from the position on.
std::string ValueAfter(const std::string& text, std::size_t from, const char* key)
{
    std::smatch match;
    const std::regex pattern(std::string("\\b") + key + "\\s*=\\s*\"?([-0-9.A-Z]+)");
    const std::string rest = text.substr(from);
    return std::regex_search(rest, match, pattern) ? match[1].str() : std::string();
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
    std::optional<CLoadedWorld> world;
    world.emplace();
    const std::string save = PlayAndLoad();
    MakeScreen();
    {
        std::optional<CStatisticsLedger> ledger;
        ledger.emplace(m_owner, 0, CString("topcolor_statistics"));
        ledger->HideGraphs();
        Frame(10, 10);
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "ledger_page0_1280x1024.png", {12, 0.004}));
        ExpectDump(*ledger, "ledger_page0_dump.txt");

        // Italy's points as the save has them, and as page 0 shows them.
        const std::size_t italy = save.find("\nITA={");
        ASSERT_NE(italy, std::string::npos);
        const float provinceVp = std::stof(ValueAfter(save, italy, "prov_vp"));
        const float offmapVp = std::stof(ValueAfter(save, italy, "offmap_vp"));
        const std::string table = ledger->GetTable()->Dump(0, 1000).GetString();
        const std::size_t italyRow = table.find("row \"ITA\"");
        ASSERT_NE(italyRow, std::string::npos);
        const std::string points = "\"" + std::string(CString::FromFloatDecimals(provinceVp, 1).GetString()) + "\" \"" +
                                   CString::FromFloatDecimals(offmapVp, 1).GetString() + "\"";
        EXPECT_NE(table.substr(italyRow, table.find('\n', italyRow) - italyRow).find(points), std::string::npos) << points;

        ledger->OnNextPage();
        Frame(10, 10);
        // The points heading, pressed: most points first.
        Frame(440, 225, CInputEvent::KIND_PRESSED);
        Frame(440, 225, CInputEvent::KIND_RELEASED);
        EXPECT_FALSE(ledger->GetTable()->IsAscending());
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "ledger_page1_1280x1024.png", {12, 0.004}));
        ExpectDump(*ledger, "ledger_page1_dump.txt");

        // A province with points in the save: its points and controller.
        const CSavedProvince saved = FindProvinceWithPoints(save);
        ASSERT_GE(saved.id, 0);
        const std::string row = ledger->GetTable()->Dump(0, 1000).GetString();
        const std::string expected = "row \"" + std::to_string(saved.id) + "\" \"" +
                                     GetCurrentGameState().GetProvince(saved.id)->GetName().GetString() + "\" \"" +
                                     saved.points + "\" \"" +
                                     LookupCountryTag(saved.controller.c_str()).GetName().GetString() + "\"";
        EXPECT_NE(row.find(expected), std::string::npos) << expected;
    }
    m_gui->DeleteAll();
    world.reset();
}

// The military pages of the year's save seen by Italy: a unit list, the
// brigade statistics with a header icon's tooltip, the land commanders and
// two pie pages.
class LedgerUnitPagesDisplayTest : public LedgerDisplayTest
{
protected:
    // The widgets, and the table or the pies' slices, as the reference has them.
    void ExpectPage(const CStatisticsLedger& ledger, const std::string& name)
    {
        const int page = ledger.GetPage();
        EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "ledger_page" + std::to_string(page + 1) + "_1280x1024.png",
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
                const std::string id = std::to_string(sub->value->GetID().number);
                // The identity's block opens the sub-unit's own.
                const std::size_t block = save.find("id=" + id + "\n");
                EXPECT_NE(block, std::string::npos) << id;
                if (block != std::string::npos)
                    found.push_back({ValueAfter(save, block, "strength"), ValueAfter(save, block, "organisation")});
            }
        }
        return found;
    }
};

// Off until its references are written and looked at.
TEST_F(LedgerUnitPagesDisplayTest, DISABLED_TheMilitaryPagesOfAYearsSaveSeenByItaly)
{
    std::optional<CLoadedWorld> world;
    world.emplace();
    const std::string save = PlayAndLoad();
    MakeScreen();
    {
        std::optional<CStatisticsLedger> ledger;
        ledger.emplace(m_owner, 10, CString("topcolor_statistics"));
        ledger->HideGraphs();
        ledger->OnMilitaryTab();
        Frame(10, 10);
        ExpectPage(*ledger, "ledger_page11_dump.txt");
        const std::string table = ledger->GetTable()->Dump(0, 100000).GetString();
        for (const auto& [strength, organisation] : SavedSubUnits(save, "ITA")) {
            const std::string cells = "\"" + std::string(CString::FromFloatDecimals(std::stof(strength), 1).GetString()) +
                                      "\" \"" + CString::FromFloatDecimals(std::stof(organisation), 1).GetString() + "\"";
            EXPECT_NE(table.find(cells), std::string::npos) << cells;
        }

        ledger->ShowPage(13);
        ledger->GetTableWidget()->Show();
        Frame(10, 10);
        // The pointer over the strength heading: its tooltip, as the in-game
        // screen shows it.
        const CLedgerRect& heading = ledger->GetTableWidget()->GetHeaderScreenRects()[3];
        Frame((heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2);
        Frame((heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2);
        const CTextLine tooltip = GetLedgerTooltip(m_gui->GetHoveredObject());
        ASSERT_FALSE(tooltip.text.IsEmpty());
        CFixedWindow* window = m_gui->CreateWindow("ToolTip");
        ASSERT_NE(window, nullptr);
        window->SetPosition({heading.right + 10, heading.bottom + 10});
        window->GetTextBox("ToolTipText")->SetText(tooltip.text + "\n" + tooltip.second);
        window->Show();
        ExpectPage(*ledger, "ledger_page14_dump.txt");
        window->Hide();

        for (int page : {16, 19, 22}) {
            ledger->ShowPage(page);
            if (ledger->GetTableWidget() != nullptr)
                ledger->GetTableWidget()->Show();
            Frame(10, 10);
            ExpectPage(*ledger, "ledger_page" + std::to_string(page + 1) + "_dump.txt");
        }
    }
    m_gui->DeleteAll();
    world.reset();
}


} // namespace
