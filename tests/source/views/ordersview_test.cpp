/*
 * Drives the land and naval order views through their widgets and reads the commands they post to
 * their owner as text. A view is built for a unit and a target province, an order is chosen by its
 * tag, and OnAccept posts the commands. The tag is a word that may carry the id of a target, such
 * as a convoy, and the first test covers how it is parsed. The other tests also read a text dump
 * of the window to see what the player would see.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/economy/convoy.h"
#include "source/units/order.h"
#include "source/views/datewidget.h"
#include "source/views/landordersview.h"
#include "source/views/navalordersview.h"
#include "source/views/ordersview.h"
#include "source/views/ordersviewparts.h"
#include "tests/source/views/ordersviewtest.h"
#include "tests/source/views/sampleunits.h"

namespace {

constexpr int kBerlin = 89;
constexpr int kKiel = 93;

TEST(OrderTagTest, TagsReadBackTheirTypeAndTarget)
{
    struct Case
    {
        const char* tag;
        int type;
        // The form is word*type*number. A missing number or a type of 0 gives an empty target, and
        // trailing letters after the digits are ignored, so 5x and 12y read as 5 and 12. An
        // unknown or empty word gives type 12, while its target is still read.
        CID target;
    } cases[] = {
        {"convoy_escort*5*1234", kKeywordConvoyEscort, CID{5, 1234}},
        {"convoy_escort*0*1234", kKeywordConvoyEscort, CID()},
        {"convoy_escort*5", kKeywordConvoyEscort, CID()},
        {"convoy_escort*5x*12y", kKeywordConvoyEscort, CID{5, 12}},
        {"move_order", kKeywordMoveOrder, CID()},
        {"no_such_order_word", 12, CID()},
        {"*4*4", 12, CID{4, 4}},
    };
    for (const Case& test : cases) {
        const SOrderTag parsed = ParseOrderTag(test.tag);
        EXPECT_EQ(parsed.type, test.type) << test.tag;
        EXPECT_TRUE(parsed.target == test.target) << test.tag;
    }
    // The last argument is the highest value and belongs to the range: 2 + 1 passes 2 and wraps to
    // 0, 0 - 1 wraps to 4, but 3 + 1 is still allowed.
    EXPECT_EQ(StepWrapped(2, 1, 2), 0);
    EXPECT_EQ(StepWrapped(0, -1, 4), 4);
    EXPECT_EQ(StepWrapped(3, 1, 4), 4);
}

TEST_F(OrdersViewTest, ALandSelectionSyncedPostsOneCommandPerDivisionFromTheSyncDate)
{
    for (int count = 0; count < 3; ++count)
        m_owner.units.push_back(&AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade"}));
    CProvince& target = FindMoveTarget(*m_owner.units.front());
    // The view is built on the first division alone; the other two get their commands because the
    // owner lists them as selected.
    CLandOrdersView view(m_owner, m_owner.units.front(), &target);
    ASSERT_NE(view.GetWindow(), nullptr);
    ASSERT_EQ(view.GetChoice().GetSelectedTag(), CString("move_order")) << Dump(view.GetWindow());
    view.GetWindow()->GetCheckBox("sync_checkbox")->SetCheckedQuiet();
    // Update carries the tick from the box into the static flag, and it also brings the start date
    // forward, so it has to run before both are checked.
    EXPECT_TRUE(view.Update());
    EXPECT_TRUE(CLandOrdersView::syncArrival);
    const std::string dump = Dump(view.GetWindow());
    EXPECT_NE(DumpLine(dump, "sync_checkbox").find("visible yes"), std::string::npos) << dump;
    EXPECT_NE(DumpLine(dump, "sync_title").find("visible yes"), std::string::npos) << dump;
    const CKovDate sync = view.ComputeSyncDate();
    EXPECT_GT(sync, GetCurrentGameState().GetDate());
    EXPECT_EQ(view.GetStartDate().GetDate(), sync) << "the start date comes forward to the arrival";

    view.OnAccept();
    EXPECT_FALSE(view.Update());
    ASSERT_EQ(m_owner.posted.size(), 3u);
    for (int index = 0; index < 3; ++index) {
        const std::string text = m_owner.PostedText(index);
        EXPECT_NE(text.find("which=move_order"), std::string::npos) << text;
        EXPECT_NE(text.find("province=" + std::to_string(target.GetId())), std::string::npos) << text;
        // A synchronised order is posted with the earliest date as its start, and the common
        // arrival travels in death_date.
        EXPECT_NE(text.find("start_date=\"1.1.1"), std::string::npos) << text;
        EXPECT_NE(text.find("death_date=\"" + sync.ToString().GetString()), std::string::npos) << text;
    }
    // The flag is static and shared by the land views, so it has to be cleared or a later view
    // would start with synchronisation on.
    CLandOrdersView::syncArrival = false;
}

TEST_F(OrdersViewTest, AFleetIsOfferedTheNavalOrdersAndTheEscortsOfOwnConvoysOnly)
{
    CUnit& fleet = AddBasedUnit<CNavy>(kKiel, {"destroyer"});
    m_owner.units.push_back(&fleet);
    CProvince& sea = Province(396);
    {
        // Counts the choices without convoys as a baseline; the block ends this view before the
        // convoys are added.
        CNavalOrdersView plain(m_owner, &fleet, &sea);
        EXPECT_EQ(plain.GetChoice().GetCount(), 9);
    }
    CConvoy own(LookupCountryTag("GER"));
    CConvoy second(LookupCountryTag("GER"));
    CConvoy foreign(LookupCountryTag("ITA"));
    for (CConvoy* convoy : {&own, &foreign, &second}) {
        convoy->AssignNewID();
        sea.AddConvoy(convoy);
    }
    CNavalOrdersView view(m_owner, &fleet, &sea);
    ASSERT_EQ(view.GetChoice().GetCount(), 11);
    // The foreign convoy was added between the two own ones and must leave no gap, so they take
    // the places 9 and 10 right after the nine plain orders.
    for (const auto& [index, convoy] : {std::pair<int, CConvoy*>{9, &own}, {10, &second}}) {
        const CString expected = CString("convoy_escort*") + CString::FromUnsigned(convoy->GetID().type) + "*" +
                                 CString::FromUnsigned(convoy->GetID().number);
        EXPECT_EQ(view.GetChoice().GetTag(index), expected);
    }
    view.GetChoice().Select(view.GetChoice().GetTag(10));
    view.GetStanceAndPriority().OnIncreaseStance();
    view.OnAccept();
    ASSERT_EQ(m_owner.posted.size(), 1u);
    const std::string text = m_owner.PostedText(0);
    EXPECT_NE(text.find("which=convoy_escort"), std::string::npos) << text;
    const std::string::size_type target = text.find("target=");
    ASSERT_NE(target, std::string::npos) << text;
    // Both searches start at the target block. Equal positions mean that the first id in it is the
    // chosen convoy's, not that its number turns up somewhere later.
    EXPECT_EQ(text.find("id=" + std::to_string(second.GetID().number), target), text.find("id=", target)) << text;
    EXPECT_NE(text.find("stance=1"), std::string::npos) << text;
    // The province holds pointers to these local convoys, so they must be taken out before the
    // locals end.
    for (CConvoy* convoy : {&own, &foreign, &second})
        sea.RemoveConvoy(convoy);
}

TEST_F(OrdersViewTest, StanceAndPriorityWrapAndShowTheirTexts)
{
    CUnit& fleet = AddBasedUnit<CNavy>(kKiel, {"destroyer"});
    CNavalOrdersView view(m_owner, &fleet, &Province(396));
    CStanceAndPriority& steps = view.GetStanceAndPriority();
    steps.OnDecreaseStance();
    // Stance starts at 0, so one step down wraps to the highest value, 2. The step up returns it
    // to 0, which reads "Aggressive", and priority wraps from 0 to 4 in the same way.
    EXPECT_EQ(steps.GetStance(), 2);
    steps.OnIncreaseStance();
    steps.OnDecreasePriority();
    const std::string dump = Dump(view.GetWindow());
    EXPECT_NE(DumpLine(dump, "stance_value").find("text \"Aggressive"), std::string::npos) << dump;
    EXPECT_NE(DumpLine(dump, "priority_value").find("text \"4\""), std::string::npos) << dump;
    for (int index = 0; index < view.GetChoice().GetCount(); ++index) {
        const COrder& order = view.GetChoice().GetOrder(index);
        // The priority must reach the naval orders in the whole list, not just the selected one;
        // orders of other kinds are not held to it.
        if (order.IsNavalOrder()) {
            EXPECT_EQ(order.GetPriority(), 4) << index;
        }
    }
}

} // namespace
