/*
 * Checks the division designer opened from the production view, with its brigade list, totals,
 * templates, picker and completion box. Brigades enter the list from templates, from direct calls
 * or from picker rows; Refresh then turns the list and the two counts into labels, rows and button
 * states. Accepting or saving posts commands to the view's owner, and the tests execute them by
 * hand to see the change in Germany. The list holds pointers to definitions, so a type made inside
 * a test has to outlive its entry.
 */
#include "source/views/divisiondesigner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/localisedtext.h"
#include "source/country/currentdefinition.h"
#include "source/country/templatecommands.h"
#include "source/economy/construction.h"
#include "source/economy/productioncommands.h"
#include "source/economy/technologystatus.h"
#include "source/units/divisiontemplate.h"
#include "source/units/subunitdatabase.h"
#include "source/views/brigadeentries.h"
#include "source/views/brigadepicker.h"
#include "source/views/combatviewwidgets.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/productionviewtest.h"

namespace
{

class DivisionDesignerTest : public ProductionViewTest
{
protected:
    CDivisionDesigner& Open()
    {
        // The stock of manpower is fixed before the view refreshes, so the tests start from the
        // same amount.
        Germany().SetManpower(CFixedPoint(1000));
        ShowAndRefresh();
        m_view->OpenDivisionDesigner();
        CDivisionDesigner& designer = m_view->GetDivisionDesigner();
        // Labels, rows and button states are written by Refresh, so the tests call it again after
        // an edit whose effect on the window they check.
        designer.Refresh();
        return designer;
    }
    // The key must exist in the database, as the result is dereferenced unchecked.
    static const CSubUnitDefinition& Type(const char* key) { return *GetSubUnitDataBase().GetSubUnit(key); }
    static CString Text(const CDivisionDesigner& designer, const char* name)
    {
        return designer.GetWindow()->GetInstantTextBox(name)->GetText();
    }
    static bool Disabled(const CDivisionDesigner& designer, const char* name)
    {
        return designer.GetWindow()->GetButton(name)->IsDisabled();
    }
    // Keeps order and duplicates, so comparing two results also checks the sequence of brigades.
    static std::vector<std::string> Keys(const CList<const CSubUnitDefinition*>& types)
    {
        std::vector<std::string> keys;
        for (const auto* node = types.GetHead(); node; node = node->next)
            keys.emplace_back(node->value->GetKey().GetString());
        return keys;
    }
    static std::vector<std::string> TemplateKeys(int index)
    {
        // Reads the saved template anew at each call, so a call after a change command shows the
        // new contents.
        return Keys(Germany().GetSavedTemplates().GetAt(index)->GetBrigades());
    }
    static CString Days() { return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "DAYS"); }
    // The button of the template, found by its layout name.
    static CButton* TemplateButton(const CDivisionDesigner& designer, int index)
    {
        // Template indexes start at 0 but layout names at 1: index 1 is "divdesign_button2".
        return dynamic_cast<CButton*>(
            designer.GetWindow()->GetButton(CString("divdesign_button") + CString::FromInt(index + 1)));
    }
    std::vector<std::string> PickerKeys(const CDivisionDesigner& designer) const
    {
        std::vector<std::string> keys;
        // Reads the rows as displayed, so the result reflects the picker's current sort order.
        const CGuiListbox* queue = designer.GetPicker().GetWindow()->GetListbox("queue");
        for (const auto* node = queue->GetRows().GetHead(); node; node = node->next)
            keys.emplace_back(dynamic_cast<CPossibleBrigadeEntry*>(node->value)->GetType().GetKey().GetString());
        return keys;
    }
};

// The IC of each brigade is spread over the longest build time; the
// parallel count multiplies the IC per day, the serial count the days.
TEST_F(DivisionDesignerTest, TotalsSpreadTheICOverTheLongestBuildTime)
{
    const CSubUnitDefinition slow = MakeSubUnitType({{kStatBuildTime, 100.0f}, {kStatBuildCostIC, 1.0f}}, "slow");
    const CSubUnitDefinition quick = MakeSubUnitType({{kStatBuildTime, 50.0f}, {kStatBuildCostIC, 2.0f}}, "quick");
    // The list stores addresses, so both definitions are locals that live as long as it does.
    CList<const CSubUnitDefinition*> brigades;
    brigades.AddTail(&slow);
    brigades.AddTail(&quick);
    const CDivisionTotals totals = SumDivision(Germany(), brigades, false);
    // Germany's own factors scale each brigade's days and IC alike.
    const std::int64_t slowDays = Germany().GetBuildTime(slow, 0);
    const std::int64_t quickDays = Germany().GetBuildTime(quick, 0);
    const std::int64_t slowIc = Germany().GetBuildCostIC(slow, 0, false).GetRaw();
    const std::int64_t quickIc = Germany().GetBuildCostIC(quick, 0, false).GetRaw();
    // The formula below divides by the slow type's days, which is right only while that type
    // really takes longest.
    ASSERT_GT(slowDays, quickDays);
    EXPECT_EQ(totals.longestTime, slowDays * 1000);
    // Each brigade's days times its IC is summed and divided by the longest time. Without national
    // factors that is (100 * 1 + 50 * 2) / 100 = 2 IC per day, not the plain sum of 3. Days are
    // whole numbers while IC is in thousandths, so the quotient is in thousandths too.
    EXPECT_EQ(totals.icPerDay, (slowDays * slowIc + quickDays * quickIc) / slowDays);

    CList<const CSubUnitDefinition*> none;
    // An empty list leaves the minimum at its starting value, 99999 in thousandths.
    EXPECT_EQ(SumDivision(Germany(), none, false).minimumSpeed, 99999000);
    const CSubUnitDefinition instant = MakeSubUnitType({{kStatBuildCostIC, 3.0f}}, "instant");
    CList<const CSubUnitDefinition*> timeless;
    timeless.AddTail(&instant);
    // The longest time is zero here, so the division has to be skipped.
    EXPECT_EQ(SumDivision(Germany(), timeless, false).icPerDay, 0) << "no build time spreads nothing";
}

TEST_F(DivisionDesignerTest, CountsMultiplyCostAndTimeOfATemplate)
{
    CDivisionDesigner& designer = Open();
    designer.ApplyTemplate(0);
    // Totals of a single division, before either count is raised. The labels below are this figure
    // times 2 for IC, times 3 for days and times 6 for manpower.
    const CDivisionTotals one = SumDivision(Germany(), designer.GetBrigades(), false);
    // Both counts start at 1, so one press makes 2 in parallel and two presses make 3 in series.
    designer.OnParallelPlus();
    designer.OnSerialPlus();
    designer.OnSerialPlus();
    designer.Refresh();
    EXPECT_EQ(Text(designer, "ic_cost_value"),
              CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(2 * one.icPerDay), 2));
    EXPECT_EQ(Text(designer, "build_time_value"),
              CString::FromInt(static_cast<int>(3 * one.longestTime / 1000)) + " " + Days());
    EXPECT_EQ(Text(designer, "mp_cost_value"),
              CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(6 * one.manpower), 2));
    // The size belongs to one division, so the counts leave it at 4.
    EXPECT_EQ(Text(designer, "size_value"), CString::FromInt(4));
    EXPECT_EQ(Text(designer, "paralell_value"), CString("2"));
    EXPECT_EQ(Text(designer, "serial_value"), CString("3"));
}

TEST_F(DivisionDesignerTest, TheSoftnessMarkTakesItsSecondFrameFromAThirdToTwoThirds)
{
    CDivisionDesigner& designer = Open();
    struct Case
    {
        float softness;
        int frame;
        const char* text;
    };
    // Both limits, 0.33 and 0.67, belong to the second frame. The case of 0.329 shows that the
    // frame is chosen from the unrounded value: the text already says 33% while the mark is still
    // on frame 1.
    for (const Case& c : {Case{0.33f, 2, "33%"}, Case{0.67f, 2, "67%"}, Case{0.329f, 1, "33%"}, Case{0.5f, 2, "50%"}}) {
        const CSubUnitDefinition type = MakeSubUnitType({{kStatSoftness, c.softness}}, "soft");
        designer.AddBrigade(type);
        designer.Refresh();
        EXPECT_EQ(GetIconValue(designer.GetWindow()->GetIcon("total_sof")), c.frame) << c.softness;
        EXPECT_EQ(Text(designer, "sof_value"), CString(c.text)) << c.softness;
        // Takes the type out before it is destroyed at the end of the pass, and leaves the list
        // empty so that the next case is measured alone.
        designer.RemoveBrigade(type);
    }
}

TEST_F(DivisionDesignerTest, AnEmptyOrSingleBrigadeListCannotBeAccepted)
{
    CDivisionDesigner& designer = Open();
    // The starting minimum for an empty list shows up unchanged in the label.
    EXPECT_EQ(Text(designer, "speed_value"), CString("99999"));
    EXPECT_TRUE(Disabled(designer, "accept"));
    EXPECT_FALSE(designer.GetWindow()->FindChild("save_template")->IsVisible()) << "no template loaded";
    designer.AddBrigade(Type("infantry_brigade"));
    designer.Refresh();
    // One brigade is still too few; the button opens with the second.
    EXPECT_TRUE(Disabled(designer, "accept"));
    designer.AddBrigade(Type("artillery_brigade"));
    designer.Refresh();
    EXPECT_FALSE(Disabled(designer, "accept"));
}

TEST_F(DivisionDesignerTest, ATemplateButtonReplacesTheListAndApplyTemplateAppends)
{
    ASSERT_GE(Germany().GetSavedTemplates().GetSize(), 2);
    CDivisionDesigner& designer = Open();
    // Put in first so that a button that appended instead of replacing would be caught.
    designer.AddBrigade(Type("cavalry_brigade"));
    CButton* second = TemplateButton(designer, 1);
    ASSERT_NE(second, nullptr);
    designer.OnTemplateButton(second);
    EXPECT_EQ(Keys(designer.GetBrigades()), TemplateKeys(1));
    EXPECT_EQ(designer.GetSelectedTemplate(), 1);

    designer.ApplyTemplate(0);
    // Template 1 is in the list already, and template 0 has to follow it unchanged. Appending
    // keeps the order of the templates instead of sorting by priority.
    std::vector<std::string> both = TemplateKeys(1);
    for (const std::string& key : TemplateKeys(0))
        both.push_back(key);
    EXPECT_EQ(Keys(designer.GetBrigades()), both);
    designer.Refresh();
    EXPECT_EQ(designer.GetWindow()->GetListbox("brigade_queue")->GetRowCount(), static_cast<int>(both.size()));
    // Applying templates can take the list past the merge limit, unlike AddBrigade, so the limit
    // is enforced through the accept button.
    if (static_cast<int>(both.size()) > Germany().GetMergeLimit()) {
        EXPECT_TRUE(Disabled(designer, "accept")) << "past the merge limit";
    }

    // One past the end, a negative index and a button that is not a template button are all
    // ignored. Both the list and the selected template stay as they were.
    designer.ApplyTemplate(Germany().GetSavedTemplates().GetSize());
    designer.ApplyTemplate(-1);
    designer.OnTemplateButton(dynamic_cast<CButton*>(designer.GetWindow()->GetButton("accept")));
    EXPECT_EQ(Keys(designer.GetBrigades()), both) << "no such template";
    EXPECT_EQ(designer.GetSelectedTemplate(), 0);
}

TEST_F(DivisionDesignerTest, AddedBrigadesKeepPriorityOrderUpToTheMergeLimit)
{
    CDivisionDesigner& designer = Open();
    const int limit = Germany().GetMergeLimit();
    // Alternates two types and tries two more than fit, so the run covers both the sorting and the
    // refusal at the limit.
    for (int i = 0; i < limit + 2; ++i)
        designer.AddBrigade(Type(i % 2 == 0 ? "infantry_brigade" : "artillery_brigade"));
    EXPECT_EQ(designer.GetBrigades().GetSize(), limit);
    // A start value high enough for the first comparison to pass; after that, priorities may stay
    // equal or fall but not rise.
    int previous = 1 << 30;
    for (const auto* node = designer.GetBrigades().GetHead(); node; node = node->next) {
        EXPECT_LE(node->value->GetPriority(), previous);
        previous = node->value->GetPriority();
    }
}

TEST_F(DivisionDesignerTest, RemovingTakesTheFirstOccurrenceOnly)
{
    CDivisionDesigner& designer = Open();
    designer.AddBrigade(Type("infantry_brigade"));
    designer.AddBrigade(Type("infantry_brigade"));
    designer.Refresh();
    CGuiListbox* queue = designer.GetWindow()->GetListbox("brigade_queue");
    ASSERT_EQ(queue->GetRowCount(), 2);
    auto* row = dynamic_cast<CSelectedBrigadeEntry*>(queue->GetRows().GetHeadData());
    ASSERT_NE(row, nullptr);
    // Cancelling through the row removes one of two equal brigades, so the type alone does not
    // decide how many go.
    row->OnCancel();
    EXPECT_EQ(designer.GetBrigades().GetSize(), 1);
    designer.RemoveBrigade(Type("artillery_brigade"));
    EXPECT_EQ(designer.GetBrigades().GetSize(), 1) << "a type not in the list removes nothing";
    // The list has changed already, but the row count is read after the list box has been
    // refreshed.
    designer.Refresh();
    EXPECT_EQ(queue->GetRowCount(), 1);
}

TEST_F(DivisionDesignerTest, AcceptPostsOneDivisionARun)
{
    CDivisionDesigner& designer = Open();
    designer.ApplyTemplate(0);
    designer.OnParallelPlus();
    designer.OnSerialPlus();
    designer.GetWindow()->GetCheckBox("as_reserves")->SetChecked();
    // Drops whatever opening the view posted, so the count below covers the accept alone.
    Owner().posted.clear();
    designer.OnAccept();
    const auto orders = Posted<CConstructUnitCommand>();
    // With both counts at 2, two orders are posted, and each carries the brigades of one division
    // rather than of all of them.
    ASSERT_EQ(orders.size(), 2u);
    for (CConstructUnitCommand* order : orders) {
        EXPECT_TRUE(order->IsValid());
        EXPECT_EQ(order->GetBrigades().GetSize(), static_cast<int>(TemplateKeys(0).size()));
        // The owner merely records commands, so nothing reaches the production queue until they
        // are executed here.
        order->Execute();
    }
    const auto* item = dynamic_cast<const CMilitaryConstruction*>(Germany().GetProductionQueue().GetTailData());
    ASSERT_NE(item, nullptr);
    // The newest queue entry has a size of 2 and took the reserve mark from the checkbox as it
    // stood when accept was pressed.
    EXPECT_EQ(item->GetSize(), 2);
    EXPECT_TRUE(item->IsReserve());
    EXPECT_FALSE(designer.IsVisible());
}

TEST_F(DivisionDesignerTest, SaveTemplatePostsTheEditedListForTheLoadedTemplate)
{
    CDivisionDesigner& designer = Open();
    Owner().posted.clear();
    // Saving needs a loaded template to write to; without one the call posts nothing.
    designer.OnSaveTemplate();
    EXPECT_TRUE(Owner().posted.empty()) << "no template loaded";
    designer.ApplyTemplate(1);
    designer.AddBrigade(Type("artillery_brigade"));
    // Read back from the designer, as AddBrigade may place the new brigade by priority instead of
    // at the end.
    const std::vector<std::string> edited = Keys(designer.GetBrigades());
    designer.OnSaveTemplate();
    const auto changes = Posted<CChangeTemplateCommand>();
    ASSERT_EQ(changes.size(), 1u);
    ASSERT_TRUE(changes[0]->IsValid());
    // Posting leaves the saved template untouched; executing the command replaces its brigades.
    changes[0]->Execute();
    EXPECT_EQ(TemplateKeys(1), edited);
}

TEST_F(DivisionDesignerTest, TotalsAndSortButtonsShareTheirTooltips)
{
    CDivisionDesigner& designer = Open();
    const CString title = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "BUILD_FC_IRO");
    for (const char* name : {"sort_fc", "total_oc"}) {
        const CGuiObject* widget = designer.GetWindow()->FindChild(name);
        // The sort buttons and the totals may sit in different windows, so the picker is searched
        // when the designer's window has no such widget.
        if (widget == nullptr)
            widget = designer.GetPicker().GetWindow()->FindChild(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(designer.GetTooltip(widget).text, title) << name;
    }
    // A widget without an entry of its own gives empty text instead of someone else's tooltip.
    EXPECT_TRUE(designer.GetTooltip(designer.GetWindow()->FindChild("accept")).text.IsEmpty());
}

TEST_F(DivisionDesignerTest, ThePickerListsBuildableLandTypesAndEachButtonAlternates)
{
    CDivisionDesigner& designer = Open();
    // The order before any button is pressed.
    const std::vector<std::string> byPriority = PickerKeys(designer);
    ASSERT_GE(byPriority.size(), 3u);
    for (const std::string& key : byPriority) {
        const CSubUnitDefinition& type = Type(key.c_str());
        EXPECT_TRUE(IsPickableBrigade(Germany(), type)) << key;
    }
    // The reverse check: ships, air units and types Germany has not unlocked must be missing,
    // which the loop over the listed rows could not show.
    for (int index = 0; index < GetSubUnitDataBase().GetCount(); ++index) {
        const CSubUnitDefinition& type = *GetSubUnitDataBase().GetByIndex(index);
        if (type.IsShip() || type.IsAir() || !Germany().GetTechnologyStatus().IsUnitAvailable(type)) {
            EXPECT_EQ(std::count(byPriority.begin(), byPriority.end(), type.GetKey().GetString()), 0)
                << type.GetKey().GetString();
        }
    }

    CBrigadePicker& picker = designer.GetPicker();
    auto* soft = dynamic_cast<CButton*>(picker.GetWindow()->GetButton("sort_sof"));
    auto* strength = dynamic_cast<CButton*>(picker.GetWindow()->GetButton("sort_str"));
    ASSERT_NE(soft, nullptr);
    ASSERT_NE(strength, nullptr);
    picker.OnSortButton(soft);
    const std::vector<std::string> softFirst = PickerKeys(designer);
    // Another button is pressed between the two presses on softness. The second still reverses the
    // order, so the direction is remembered for the button and not reset by sorting on something
    // else.
    picker.OnSortButton(strength);
    picker.OnSortButton(soft);
    const std::vector<std::string> hardFirst = PickerKeys(designer);
    EXPECT_NE(softFirst, hardFirst) << "the second press reverses";
    auto softness = [](const std::string& key) {
        int levelSum = 0;
        // Compares the softness of Germany's current version of the type, not that of the base
        // definition.
        return CreateCurrentDefinition(Germany(), Type(key.c_str()), levelSum)->GetStatistic(kStatSoftness);
    };
    for (std::size_t i = 1; i < softFirst.size(); ++i)
        EXPECT_GE(softness(softFirst[i - 1]), softness(softFirst[i])) << softFirst[i];

    // The picker goes by the button's name, so one it does not know changes nothing, not even the
    // direction.
    picker.OnSortButton(dynamic_cast<CButton*>(designer.GetWindow()->GetButton("accept")));
    EXPECT_EQ(PickerKeys(designer), hardFirst) << "an unknown name keeps the order";
}

TEST_F(DivisionDesignerTest, APickedRowAddsItsType)
{
    CDivisionDesigner& designer = Open();
    const CGuiListbox* queue = designer.GetPicker().GetWindow()->GetListbox("queue");
    auto* row = dynamic_cast<CPossibleBrigadeEntry*>(queue->GetRows().GetHeadData());
    ASSERT_NE(row, nullptr);
    row->OnSelect();
    ASSERT_EQ(designer.GetBrigades().GetSize(), 1);
    // Compares addresses: the list refers to the very definition the row shows, not to an equal
    // one.
    EXPECT_EQ(designer.GetBrigades().GetHeadData(), &row->GetType());
    EXPECT_FALSE(row->GetWindow()->GetInstantTextBox("ic")->GetText().IsEmpty());
}

} // namespace

// Each brigade shows the size it adds to its completion category, the rows
// side by side; the box follows the list.
TEST_F(DivisionDesignerTest, TheCompletionBoxShowsARowPerBrigadeSideBySide)
{
    CDivisionDesigner& designer = Open();
    ASSERT_NE(designer.GetCompletionBox(), nullptr);
    designer.AddBrigade(Type("infantry_brigade"));
    designer.AddBrigade(Type("artillery_brigade"));
    // A reference to the box's own rows, so the size check after the removal sees the rebuilt set.
    // The box follows the list at once, without a Refresh.
    const auto& rows = designer.GetCompletionBox()->GetItems();
    ASSERT_EQ(rows.size(), 2u);
    int index = 0;
    // Walks the brigade list and the rows in step, since row i belongs to the brigade at place i.
    for (const auto* node = designer.GetBrigades().GetHead(); node; node = node->next, ++index) {
        const CFixedWindow* row = rows[static_cast<std::size_t>(index)]->GetWindow();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetInstantTextBox("on_complete_impact")->GetText(),
                  CString("+") + CString::FromFixedPoint(node->value->GetCompletionSize()));
        EXPECT_TRUE(row->IsVisible());
    }
    // Stored as a number because the row it came from may not survive the rebuild.
    const int firstX = rows[0]->GetPosition().x;
    EXPECT_GT(rows[1]->GetPosition().x, firstX);
    designer.RemoveBrigade(Type("infantry_brigade"));
    ASSERT_EQ(rows.size(), 1u);
    // The remaining brigade was second and stood further right, so it has to move to the first
    // place.
    EXPECT_EQ(rows[0]->GetPosition().x, firstX) << "a rebuilt box starts again at its left edge";
}
