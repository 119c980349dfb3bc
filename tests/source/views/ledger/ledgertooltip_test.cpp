/*
 * Checks which tooltip the ledger gives for a widget: two lines of text for the heading icons,
 * chosen by the icon's type name, and an empty one for other widgets or none. The icons are
 * created through the real layouts, so the names tested are those the gui reports.
 */
#include "source/views/ledger/ledgertooltip.h"

#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/views/ledger/ledgerscreen.h"

namespace
{

// Expected lines are looked up by key, so the test follows the loaded texts.
CString Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), CString(key));
}

class LedgerTooltipTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_screen.emplace();
    }
    void TearDown() override
    {
        m_screen.reset();
        CSampleGameTest::TearDown();
    }

    std::optional<CLedgerScreen> m_screen;
};

TEST_F(LedgerTooltipTest, HeaderIconsTellTheirStatisticByTheirTypeName)
{
    struct Case
    {
        const char* icon;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"ledger_sort_str", "BUILD_STR_IRO", "BUILD_STR_DRO"},
        {"ledger_sort_sub_det", "BUILD_AIR_SUB_IRO", "BUILD_AIR_SUB_DRO"},
        {"ledger_sort_speed", "BUILD_SPEED_DD_IRO", "BUILD_SPEED_DD_DRO"},
        {"ledger_sort_visibi", "BUILD_AIR_VISIBI_IRO", "BUILD_AIR_VISIBI_DRO"},
        {"sort_strat_a", "BUILD_STRAT_A_IRO", "BUILD_STRAT_A_DRO"},
    };
    for (const Case& c : cases) {
        CIcon* icon = m_screen->gui->CreateIcon(CString(c.icon), nullptr);
        // SetUp does not check typesRead, so a missing icon type or layout would first show here.
        ASSERT_NE(icon, nullptr) << c.icon;
        // The table renames its header icons; the type's name counts.
        icon->SetName(CString("OVERVIEW_MILITARY") + c.icon);
        const CTextLine tooltip = GetLedgerTooltip(icon);
        EXPECT_EQ(tooltip.text, Text(c.first)) << c.icon;
        EXPECT_EQ(tooltip.second, Text(c.second)) << c.icon;
        // If the lookup returned the bare key, the comparison above could match without any text
        // being loaded.
        EXPECT_NE(tooltip.text, CString(c.first)) << "the sample has the text";
        EXPECT_TRUE(tooltip.flag);
        EXPECT_EQ(tooltip.values[0], 0);
    }
}

TEST_F(LedgerTooltipTest, OtherWidgetsHaveNone)
{
    // Near misses: the icon type is sort_strat_a, without the ledger_ prefix, and the match is
    // case-sensitive, so neither of the first two names finds a text.
    for (const char* name : {"ledger_sort_strat_a", "LEDGER_SORT_STR", "GraphicalTableLedger", ""}) {
        CProbeWidget widget(m_screen->gui.get(), name);
        const CTextLine tooltip = GetLedgerTooltip(&widget);
        EXPECT_TRUE(tooltip.text.IsEmpty()) << name;
        EXPECT_TRUE(tooltip.second.IsEmpty()) << name;
    }
    // A null widget is accepted and gives an empty line.
    EXPECT_TRUE(GetLedgerTooltip(nullptr).text.IsEmpty());
}

} // namespace
