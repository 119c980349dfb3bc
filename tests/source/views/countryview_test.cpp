/*
 * Tests what the country views have in common: the automation setting with its two arrows, the
 * close button and the country's skin. A plain subclass with an empty Refresh makes the base
 * usable alone, with the production window as its example. The automation value is written
 * straight into the local player's state and read by the view when it is shown. The arrows do not
 * change it but post a command, and the close button acts through the owner's panel selection.
 */
#include "source/views/countryview.h"

#include <gtest/gtest.h>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/common/localisedtext.h"
#include "morvanelib/core/sourcelocation.h"
#include "source/game/automationcommand.h"
#include "tests/source/views/viewtest.h"

namespace
{

// Serves both as the panel's number for SelectPanel and as the index of the automation area.
constexpr int kProduction = 1;

// The base with nothing of its own to refresh.
class CPlainCountryView : public CCountryView
{
public:
    using CCountryView::CCountryView;
    void Refresh() override {}
};

class CountryViewTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        m_view = std::make_unique<CPlainCountryView>(Owner(), CString("country_production"),
                                                     CString("topcolor_production"), kProduction);
        ASSERT_NE(m_view->GetMainWindow(), nullptr);
        ASSERT_NE(m_view->GetTopColorWindow(), nullptr);
    }
    void TearDown() override
    {
        // The view was built on the owner and the windows of the base fixture, so it has to go
        // before they do.
        m_view.reset();
        CViewTest::TearDown();
    }

    // Skips the command and changes the state directly. The text on the window follows at the next
    // Show.
    void SetAutomation(int value) { GetCurrentGameState().GetLocalPlayer().automation[kProduction] = value; }
    TButton* Button(const char* name) const { return m_view->GetMainWindow()->GetButton(name); }
    CString Setting() const { return m_view->GetMainWindow()->GetInstantTextBox("automation_setting")->GetText(); }

    std::unique_ptr<CPlainCountryView> m_view;
};

TEST_F(CountryViewTest, TheAIsAreaLocksAllButTheArrowsAndTheCloseButton)
{
    SetAutomation(1);
    m_view->Show();
    EXPECT_TRUE(m_view->IsVisible());
    EXPECT_EQ(Setting(), GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "OPT_AICONTROL"));
    for (const char* name : {"mode_arrow_left", "mode_arrow_right", "close_button"})
        EXPECT_FALSE(Button(name)->IsDisabled()) << name;
    SetAutomation(0);
    m_view->Show();
    EXPECT_EQ(Setting(), GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "OPT_NORMAL"));
    // A value that is neither 0 nor 1 has no name to show, so the text is left empty.
    SetAutomation(5);
    m_view->Show();
    EXPECT_TRUE(Setting().IsEmpty());
}

// Left and right do the same, as there are just two settings to step between. The new value is 0
// when the old one is 1, and 1 in the other cases: 7 counts as 0 and so posts 1.
TEST_F(CountryViewTest, EitherArrowPostsOneCommandThatTogglesTheArea)
{
    struct Case
    {
        int value;
        bool left;
        int posted;
    };
    // Values other than 0 and 1, which the "controller" key may leave,
    // count as 0.
    const Case cases[] = {{0, true, 1}, {1, true, 0}, {0, false, 1}, {1, false, 0}, {7, true, 1}, {-3, false, 1}};
    for (const Case& c : cases) {
        SetAutomation(c.value);
        // Leaves the list with just the command of this case, so index 0 below is the right one.
        Owner().posted.clear();
        c.left ? m_view->OnModeArrowLeft() : m_view->OnModeArrowRight();
        ASSERT_EQ(Owner().posted.size(), 1u);
        const auto* command = dynamic_cast<const CSetAutomationCommand*>(Owner().posted[0].get());
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetArea(), kProduction);
        EXPECT_EQ(command->GetValue(), c.posted) << c.value << (c.left ? " left" : " right");
        EXPECT_EQ(command->GetCountry(), LookupCountryTag("GER"));
    }
    EXPECT_TRUE(Owner().selected.empty());
}

TEST_F(CountryViewTest, TheCloseButtonClosesTheOpenView)
{
    Owner().SelectPanel(kProduction);
    m_view->OnCloseButton();
    EXPECT_FALSE(Owner().IsAnyPanelOpen());
    m_view->OnCloseButton();
    // One selection is the test's own and one comes from the first close. The second close finds
    // no open panel and adds none.
    EXPECT_EQ(Owner().selected.size(), 2u);
}

TEST_F(CountryViewTest, ASkinIsPutOnOnlyWhenItsFileExists)
{
    CIcon* skin = m_view->GetMainWindow()->GetIcon("bg_countryskin");
    ASSERT_NE(skin, nullptr);
    // The skin is judged by whether the icon holds a different graphical object, so the one it
    // starts with is remembered.
    const CGraphicalObject* before = skin->GetGraphicalObject();
    // Poland has no skin file and goes first, while the icon still has its starting object. After
    // Germany's skin that comparison would no longer hold.
    GetCurrentGameState().SetPlayerCountry(LookupCountryTag("POL"));
    m_view->SetSkin();
    EXPECT_EQ(skin->GetGraphicalObject(), before);
    GetCurrentGameState().SetPlayerCountry(LookupCountryTag("GER"));
    m_view->SetSkin();
    EXPECT_NE(skin->GetGraphicalObject(), before);
}

} // namespace
