/*
 * Checks the dialog in which Hungary asks Italy for a production licence, together with the two
 * calculations behind its price and manpower rules. The plain tests feed raw fixed-point figures
 * to the free functions. The dialog tests give Italy a technology, open the dialog, work its
 * ticks, run buttons and slider, and read the terms back from the licence action. Hungary's
 * manpower and the technology levels have to be set before Open when the rows depend on them;
 * Update re-evaluates the Agree button afterwards.
 */
#include "source/views/diplomacy/licencetechnologydialog.h"

#include <gtest/gtest.h>

#include <limits>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/economy/goodspool.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/units/subunitdefinition.h"
#include "source/views/diplomacy/techmember.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"

namespace
{

TEST(LicencePriceTest, TheSliderOffersAShareOfTheMoneyAndNothingOfADebt)
{
    struct Case
    {
        int position;
        int stock;
        int offer;
    };
    // The position runs from 0 to 1000. Half of 1234567 is 617283.5 and is cut to 617283, a debt
    // of 5000 offers 0, and the largest int at full position must come back unchanged although the
    // product exceeds 32 bits.
    for (const Case& c : {Case{500, 1234567, 617283}, Case{1000, 1234567, 1234567}, Case{0, 1234567, 0},
                          Case{1000, -5000, 0}, Case{1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}})
        EXPECT_EQ(GetLicenceMoneyOffer(c.position, CFixedPoint::FromRawSaturated(c.stock)).GetRaw(), c.offer) << c.position;
}

TEST(LicenceManpowerTest, EveryRunMustBePaidForInSixtyFourBits)
{
    const CFixedPoint cost = CFixedPoint::FromRawSaturated(1500);
    // Three by two runs at 1.5 each need exactly 9, which leaves 0. One raw unit less in stock
    // gives -1, the first value that counts as unaffordable.
    EXPECT_EQ(GetManpowerLeftRaw(CFixedPoint(9), cost, 3, 2), 0);
    EXPECT_EQ(GetManpowerLeftRaw(CFixedPoint::FromRawSaturated(8999), cost, 3, 2), -1);
    // The cost of 99 by 99 runs is 9801 times the largest int. In 32 bits it would overflow, and
    // the sign that tells a shortage could be lost.
    const CFixedPoint dear = CFixedPoint::FromRawSaturated(std::numeric_limits<int>::max());
    EXPECT_LT(GetManpowerLeftRaw(dear, dear, 99, 99), 0);
}

// Hungary asks Italy for a licence.
class LicenceTechnologyDialogTest : public DiplomacyScreenTest
{
protected:
    // Italy builds tanks, which Hungary cannot.
    void Open()
    {
        const CTechnology* tanks = GetTechnologyDataBase().GetTechnologyByName("tank_formations");
        ASSERT_NE(tanks, nullptr);
        CTechnologyStatus& italy = Tag("ITA").GetCountry()->GetTechnologyStatus();
        // The new level is followed by Recompute, so that Italy's available types are up to date
        // before the dialog compares them with Hungary's.
        italy.SetLevel(*tanks, 1);
        italy.Recompute();
        m_dialog = std::make_unique<CLicenceTechnologyDialog>(
            *m_idler, CLicenceTechnologyAction(Tag("HUN"), Tag("ITA")), *m_view);
        ASSERT_NE(m_dialog->GetWindow(), nullptr);
        // The tests take the first row without asking, so an empty list has to be reported here.
        ASSERT_GT(Rows().size(), 0u) << "Italy builds something Hungary cannot";
    }
    void TearDown() override
    {
        m_dialog.reset();
        DiplomacyScreenTest::TearDown();
    }

    std::vector<CTechMember*> Rows() const
    {
        std::vector<CTechMember*> rows;
        for (const auto* node = m_dialog->GetTechList()->GetRows().GetHead(); node; node = node->next)
            rows.push_back(dynamic_cast<CTechMember*>(node->value));
        return rows;
    }
    TButton& Button(const char* name) const { return *m_dialog->GetWindow()->GetButton(name); }
    CString Description() const { return m_dialog->GetWindow()->GetTextBox("Description")->GetText(); }
    static CString Text(const char* key) { return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key); }
    bool AgreeEnabled() const { return !m_dialog->GetAgreeButton()->IsDisabled(); }
    static CCountry& Hungary() { return *Tag("HUN").GetCountry(); }

    std::unique_ptr<CLicenceTechnologyDialog> m_dialog;
};

TEST_F(LicenceTechnologyDialogTest, ListsOnlyTheSellersTypesTheBuyerLacksAndNoCapitalShip)
{
    Open();
    for (const CTechMember* row : Rows()) {
        EXPECT_FALSE(row->GetType().IsCapitalShip()) << row->GetType().GetKey().GetCharPtr();
        EXPECT_TRUE(Tag("ITA").GetCountry()->GetTechnologyStatus().IsUnitAvailable(row->GetType()));
        EXPECT_FALSE(Hungary().GetTechnologyStatus().IsUnitAvailable(row->GetType()));
    }
    // Until a type is ticked the dialog shows the fixed request for a choice, and Agree stays off
    // whatever the manpower.
    EXPECT_EQ(Description(), Text("BUYLICENCENONE"));
    m_dialog->Update();
    EXPECT_FALSE(AgreeEnabled());
}

TEST_F(LicenceTechnologyDialogTest, TheRunButtonsStopAtOneAndNinetyNine)
{
    Open();
    EXPECT_TRUE(Button("paralell_minus").IsDisabled());
    EXPECT_TRUE(Button("serial_minus").IsDisabled());
    // The count starts at 1, so 98 presses reach 99. The extra press after the loop must change
    // nothing.
    for (int run = 1; run < 99; ++run)
        m_dialog->OnParallelPlus();
    m_dialog->OnParallelPlus();
    EXPECT_EQ(m_dialog->GetParallelRuns(), 99);
    EXPECT_TRUE(Button("paralell_plus").IsDisabled());
    EXPECT_FALSE(Button("paralell_minus").IsDisabled());
    EXPECT_EQ(m_dialog->GetWindow()->GetInstantTextBox("paralell_value")->GetText(), CString("99"));
    EXPECT_EQ(m_dialog->GetLicence().GetParalell(), 99);
    // The serial count is still at 1, which shows that each pair of buttons watches its own limit.
    EXPECT_FALSE(Button("serial_plus").IsDisabled());
}

TEST_F(LicenceTechnologyDialogTest, ATickChoosesTheTypeAtOnceAndAnUntickTakesItBack)
{
    Open();
    const std::vector<CTechMember*> rows = Rows();
    CTechMember& row = *rows.front();
    // No Update follows until the end of this test: the choice, the licence and the description
    // must change within the tick itself.
    row.GetSelectBox()->SetChecked();
    EXPECT_EQ(m_dialog->GetSelectedType(), &row.GetType());
    EXPECT_EQ(m_dialog->GetLicence().GetSubunit(), &row.GetType());
    EXPECT_NE(Description(), Text("BUYLICENCENONE"));
    // Only one row can be chosen, so ticking the last one clears the first. With a single row in
    // the list that part is left out, and the row is simply unticked.
    if (rows.size() > 1) {
        rows.back()->GetSelectBox()->SetChecked();
        EXPECT_FALSE(row.GetSelectBox()->IsChecked());
        rows.back()->GetSelectBox()->SetUnchecked();
    } else {
        row.GetSelectBox()->SetUnchecked();
    }
    EXPECT_EQ(m_dialog->GetSelectedType(), nullptr);
    EXPECT_EQ(m_dialog->GetLicence().GetSubunit(), nullptr);
    EXPECT_EQ(Description(), Text("BUYLICENCENONE"));
    m_dialog->Update();
    EXPECT_FALSE(AgreeEnabled());
}

TEST_F(LicenceTechnologyDialogTest, AgreeNeedsTheManpowerOfEveryRun)
{
    Open();
    CTechMember& row = *Rows().front();
    row.GetSelectBox()->SetChecked();
    // Two presses raise the serial count from 1 to 3 and one raises the parallel count from 1 to
    // 2, which makes 6 runs to pay for.
    m_dialog->OnSerialPlus();
    m_dialog->OnSerialPlus();
    m_dialog->OnParallelPlus();
    const CFixedPoint cost = Hungary().GetBuildCostMP(row.GetType(), false);
    Hungary().SetManpower(CFixedPoint::FromRawSaturated(cost.GetRaw() * 6));
    m_dialog->Update();
    EXPECT_TRUE(AgreeEnabled());
    // One raw unit below the cost of six runs must already switch Agree off, while the exact
    // amount above was enough.
    Hungary().SetManpower(CFixedPoint::FromRawSaturated(cost.GetRaw() * 6 - 1));
    m_dialog->Update();
    EXPECT_FALSE(AgreeEnabled());
}

TEST_F(LicenceTechnologyDialogTest, ARowTheBuyerCannotPayOnceStartsOffAndNamesTheCost)
{
    // The manpower is taken away before Open, because the rows are expected to start out
    // unselectable.
    Hungary().SetManpower(CFixedPoint());
    Open();
    const CTechMember& row = *Rows().front();
    // A type that cost no manpower would be affordable even with none, and the check below would
    // then prove nothing.
    ASSERT_GT(Hungary().GetBuildCostMP(row.GetType(), false), CFixedPoint());
    EXPECT_FALSE(row.IsSelectable());
    EXPECT_EQ(row.GetTooltip().text,
              GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "BUYLICENCE_MPCOST", "COST",
                               CString::FromFixedPointDecimals(Hungary().GetBuildCostMP(row.GetType(), false), 1)));
    // The dialog must answer for the row's tick box with the row's own text.
    EXPECT_EQ(m_dialog->GetTooltip(row.GetSelectBox()).text, row.GetTooltip().text);
}

TEST_F(LicenceTechnologyDialogTest, ThePriceFollowsTheSliderAndAgreePostsTheTerms)
{
    Hungary().GetPool()->Set(kGoodsMoney, CFixedPoint::FromRawSaturated(1234567));
    // Ample manpower, so that the run costs do not keep Agree off in a test about money.
    Hungary().SetManpower(CFixedPoint(100000));
    Open();
    // The middle of the slider corresponds to position 500 in the price test, and the stock is the
    // same, so the offer is again 617283 raw, shown in the description with one decimal as 617.3.
    m_dialog->GetWindow()->GetScrollbar("money_slider")->SetValue(0.5f, true);
    CTechMember& row = *Rows().front();
    row.GetSelectBox()->SetChecked();
    m_dialog->Update();
    EXPECT_EQ(m_dialog->GetLicence().GetMoney(), CFixedPoint::FromRawSaturated(617283));
    const CString expected = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "BUYLICENCENEWDESC",
                                              {{"RUNS", "1"}, {"NUM", "1"}, {"TYPE", row.GetType().GetName()},
                                               {"PAY", "617.3"}});
    EXPECT_EQ(Description(), expected);
    ASSERT_TRUE(AgreeEnabled());
    m_dialog->OnAgree();
    EXPECT_TRUE(m_dialog->IsFinished());
    // Agreeing stamps the action with the current game date, and the chosen type must still be in
    // it after the dialog has finished.
    EXPECT_EQ(m_dialog->GetLicence().GetLastCommandDate(), GetCurrentGameState().GetDate());
    EXPECT_EQ(m_dialog->GetLicence().GetSubunit(), &row.GetType());
    EXPECT_EQ(m_dialog->GetLicence().GetUnitCount(), 1);
}

} // namespace
