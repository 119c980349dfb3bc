/*
 * Right-click menus are opened on a widget, on a province of the player's country, on a foreign
 * one and on nothing, and then judged by whether the menu shows and which rows its list box holds.
 * Both tests enter the screen first and then read the rows through a helper that copies the linked
 * list into a vector, so that a row can be checked by its position and its kind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/map/province.h"
#include "source/views/rightclickitems.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

class InGameRightClickTest : public InGameFrameTest
{
protected:
    CGuiListbox& Options() const { return *m_idler->GetRightClickMenu()->GetListbox("options"); }

    std::vector<CStandardlistboxItem*> Rows() const
    {
        std::vector<CStandardlistboxItem*> rows;
        for (const auto* node = Options().GetRows().GetHead(); node != nullptr; node = node->next)
            rows.push_back(node->value);
        return rows;
    }
};

TEST_F(InGameRightClickTest, AWidgetGetsAReloadRowAndTheMenuClosesOnceARowIsChosen)
{
    m_idler->Enter();
    CFixedWindow* menu = m_idler->GetRightClickMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsVisible());

    // Near the screen's corner it opens up and to the left.
    m_idler->OpenRightClickMenu(&Options(), nullptr, {1020.0f, 760.0f});
    const std::vector<CStandardlistboxItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 3U);
    // The first row is no item to choose, so the choices start at index 1.
    EXPECT_EQ(dynamic_cast<CRightClickItem*>(rows[0]), nullptr);
    auto* reload = dynamic_cast<CRightClickReloadItem*>(rows[1]);
    ASSERT_NE(reload, nullptr);
    EXPECT_TRUE(reload->IsAvailable());
    auto* close = dynamic_cast<CRightClickCloseItem*>(rows[2]);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(menu->IsVisible());
    const CPoint<int> row = rows[0]->GetWindow()->GetSize();
    // The menu is one row wide and three rows high and keeps 10 pixels from the pointer on both
    // axes. A row of 200 by 20 would put it at 810, 690.
    EXPECT_EQ(menu->GetPosition(), (CPoint<int>{1020 - row.x - 10, 760 - 3 * row.y - 10}));

    Frames(1);
    EXPECT_TRUE(menu->IsVisible());
    close->Execute();
    Frames(1);
    EXPECT_FALSE(menu->IsVisible());
}

// The player's own province offers a row for each type its country may
// build; another country's province, or nothing, leaves the menu hidden.
TEST_F(InGameRightClickTest, OnlyAProvinceOfThePlayersCountryOpensTheMenuWithItsBuildRows)
{
    m_idler->Enter();
    CProvince* capital = GetCurrentGameState().GetPlayerCountry().GetCountry()->GetActingCapitalLocation();
    CProvince* abroad = LookupCountryTag("POL").GetCountry()->GetActingCapitalLocation();
    ASSERT_NE(capital, nullptr);
    ASSERT_NE(abroad, nullptr);
    // The cast gives both list elements one type; a bare nullptr would keep the list from
    // compiling.
    for (CProvince* province : {abroad, static_cast<CProvince*>(nullptr)}) {
        m_idler->OpenRightClickMenu(nullptr, province, {100.0f, 100.0f});
        EXPECT_FALSE(m_idler->GetRightClickMenu()->IsVisible());
        EXPECT_LT(Options().GetRows().GetSize(), 2);
    }

    m_idler->OpenRightClickMenu(nullptr, capital, {100.0f, 100.0f});
    EXPECT_TRUE(m_idler->GetRightClickMenu()->IsVisible());
    const std::vector<CStandardlistboxItem*> rows = Rows();
    // The two extra rows are the first one and the closing one: three buildable types make five
    // rows, with the build rows at 1 to 3.
    ASSERT_EQ(rows.size(), GetBuildableUnitTypes(*capital).size() + 2);
    EXPECT_NE(dynamic_cast<CRightClickBuildUnitsItem*>(rows[1]), nullptr);
    EXPECT_NE(dynamic_cast<CRightClickCloseItem*>(rows.back()), nullptr);
}

} // namespace
