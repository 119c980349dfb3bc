/*
 * Tests the date widget, whose arrows step a date by year, month, day or hour and keep the result
 * within the game's first and last dates. Those limits come from the defines, which the fixture
 * fills from a short text before a widget is made. Setting a date directly is not limited, so a
 * widget may hold a date outside the range until the next step brings it back.
 */
#include "source/views/datewidget.h"

#include <gtest/gtest.h>

#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/config/defines.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/source/views/viewtest.h"

namespace
{

// The game runs from 1936.1.1 to 1948.1.1.
class DateWidgetTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        CTokenReader reader(new CTextLexer(MakeTextSource("start_date = \"1936.1.1\"\nend_date = \"1948.1.1\"\n")),
                            "UNNAMED_SESSION");
        GetDefines()->Read(reader);
        m_window = m_gui->CreateWindow("datewidget");
        ASSERT_NE(m_window, nullptr);
    }

    CFixedWindow* m_window = nullptr;
};

TEST_F(DateWidgetTest, AStepStaysWithinTheGamesDates)
{
    CDateWidget widget(m_window);
    struct Case
    {
        CKovDate from;
        // A pointer to the handler under test, so one loop can run the different arrows.
        void (CDateWidget::*step)();
        CKovDate to;
    };
    // A step past a limit ends on the limit: a year after 1947.6.1 would be 1948.6.1, which
    // becomes 1948.1.1. A month before 1950.1.1 is still too late and ends there as well. Inside
    // the range the smaller units carry over, so an hour after 23 on the 5th is hour 0 on the 6th.
    const Case cases[] = {
        {CKovDate(1940, 3, 5, 7), &CDateWidget::OnYearUp, CKovDate(1941, 3, 5, 7)},
        {CKovDate(1947, 6, 1), &CDateWidget::OnYearUp, CKovDate(1948, 1, 1)},
        {CKovDate(1936, 1, 1, 0), &CDateWidget::OnDayDown, CKovDate(1936, 1, 1, 0)},
        {CKovDate(1936, 1, 1, 0), &CDateWidget::OnHourDown, CKovDate(1936, 1, 1, 0)},
        {CKovDate(1940, 3, 5, 7), &CDateWidget::OnMonthUp, CKovDate(1940, 4, 5, 7)},
        {CKovDate(1940, 3, 5, 23), &CDateWidget::OnHourUp, CKovDate(1940, 3, 6, 0)},
        {CKovDate(1940, 3, 5, 7), &CDateWidget::OnDayUp, CKovDate(1940, 3, 6, 7)},
        {CKovDate(1940, 3, 5, 7), &CDateWidget::OnYearDown, CKovDate(1939, 3, 5, 7)},
        {CKovDate(1950, 1, 1), &CDateWidget::OnMonthDown, CKovDate(1948, 1, 1)},
    };
    for (const Case& c : cases) {
        widget.SetDate(c.from);
        (widget.*c.step)();
        EXPECT_EQ(widget.GetDate(), c.to) << c.from.ToString().GetCharPtr();
    }
}

TEST_F(DateWidgetTest, ASetDateIsShownAsGiven)
{
    CDateWidget widget(m_window);
    EXPECT_TRUE(m_window->GetInstantTextBox("date")->GetText().IsEmpty());
    widget.SetDate(CKovDate(1950, 1, 1));
    EXPECT_EQ(widget.GetDate(), CKovDate(1950, 1, 1));
    const std::string shown = m_window->GetInstantTextBox("date")->GetText().GetCharPtr();
    // Looks for the year alone, so the test does not depend on how the rest of the date is
    // written.
    EXPECT_NE(shown.find("1950"), std::string::npos) << shown;
}

TEST_F(DateWidgetTest, DisablingDisablesTheButtonsThatExist)
{
    CDateWidget widget(m_window);
    widget.Disable();
    EXPECT_FALSE(widget.IsEnabled());
    EXPECT_TRUE(m_window->GetButton("year_up")->IsDisabled());
    EXPECT_TRUE(m_window->GetButton("hour_down")->IsDisabled());
    widget.Enable();
    EXPECT_FALSE(m_window->GetButton("year_up")->IsDisabled());
    EXPECT_TRUE(widget.OwnsWidget(m_window->GetButton("day_up")));
    // A widget without a window has no buttons or text to update, but it must still keep its date
    // and step it, here from 1940.1.1 to 1940.1.2.
    CDateWidget without(nullptr);
    without.SetDate(CKovDate(1940, 1, 1));
    without.OnDayUp();
    EXPECT_EQ(without.GetDate(), CKovDate(1940, 1, 2));
}

} // namespace
