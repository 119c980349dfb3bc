/*
 * Checks that hovering a widget gets the right tooltip while unit panels are open in the running
 * game screen. Each test selects sample units through the idler, lets a frame pass so that the
 * panels follow, then asks the idler for the tooltip of a widget found by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/common/localisedtext.h"
#include "source/units/unit.h"
#include "source/views/reorgpanel.h"
#include "source/views/singleunitpanel.h"
#include "source/views/unitpanels.h"
#include "tests/source/app/ingameframetest.h"
#include "tests/source/views/sampleunits.h"

namespace
{

constexpr int kBerlin = 89;

// Expected texts go through the same lookup as the game's, so the tests hold whatever wording a
// key has.
std::string Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key).GetString();
}

// The in-game screen's tooltips while its unit panels are open.
class UnitPanelTooltipTest : public InGameFrameTest
{
protected:
    void SetUp() override
    {
        InGameFrameTest::SetUp();
        m_idler->Enter();
        Frames(2);
    }

    CUnitPanels& Panels() const { return *m_idler->GetUnitPanels(); }

    void Select(std::initializer_list<CUnit*> units)
    {
        m_idler->ClearSelection();
        for (CUnit* unit : units)
            m_idler->AddToSelection(unit);
        // The panels are examined after this frame, once they have had a chance to react to the
        // selection.
        Frames(1);
    }
};

TEST_F(UnitPanelTooltipTest, WithOneUnitSelectedTheOtherWindowsKeepTheirTooltips)
{
    Select({&AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade"})});
    ASSERT_TRUE(Panels().GetSingleUnitPanel().IsVisible());
    // This button belongs to the message log, not the unit panel, so the open panel must not
    // swallow its tooltip.
    const auto* log = dynamic_cast<CFixedWindow*>(m_idler->GetMenuBar()->FindChild("messagelog_window"));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(m_idler->GetTooltipText(log->FindChild("closebutton")).text.GetString(), Text("CLOSE"));
}

TEST_F(UnitPanelTooltipTest, TheReorganisationPanelsButtonsAreAnsweredByName)
{
    CArmy& left = AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade", "infantry_brigade"});
    CArmy& right = AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade"});
    Select({&left, &right});
    Panels().OpenReorgPanel();
    Frames(1);
    const CReorgPanel& reorg = Panels().GetReorgPanel();
    ASSERT_TRUE(reorg.IsOpen());

    const CTextLine close = m_idler->GetTooltipText(reorg.GetWindow()->FindChild("closebutton"));
    EXPECT_EQ(close.text.GetString(), Text("CLOSE"));
    const CGuiListbox* rows = reorg.GetWindow()->GetListbox("left_list");
    // The head row is dereferenced next, so an empty list has to stop the test here.
    ASSERT_GT(rows->GetRowCount(), 0);
    const CGuiObject* transfer = rows->GetRows().GetHead()->value->GetWindow()->FindChild("transferbutton");
    ASSERT_NE(transfer, nullptr);
    const CTextLine line = m_idler->GetTooltipText(transfer);
    EXPECT_EQ(line.text.GetString(), Text("TRANSFER_SUB"));
    EXPECT_EQ(line.second.GetString(), Text("TRANSFER_SUB_DRO"));
}

} // namespace
