/*
 * Works the division designer inside the production view: swaps one brigade of the first template,
 * saves the template and orders a division, then looks for both results in the save text.
 * CheckDivisionDesignerSave depends on PlayDivisionDesigner leaving the designer open with that
 * template selected and the brigade picker showing.
 */
#include "tests/screens/divisiondesignerscreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/units/divisiontemplate.h"
#include "source/units/subunitdefinition.h"
#include "source/views/brigadeentries.h"
#include "source/views/brigadepicker.h"
#include "source/views/divisiondesigner.h"
#include "source/views/productionview.h"
#include "tests/screens/productionscreen.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"

namespace
{

// The words of the first saved template of the name, name={ type ... }.
std::vector<std::string> ReadSavedTemplate(const std::string& save, const CString& name)
{
    const std::size_t at = save.find(std::string(name.GetString()) + "=");
    // A failed search hands npos on to the next step, so the one test on close covers a missing
    // name and either missing brace.
    const std::size_t open = at == std::string::npos ? at : save.find('{', at);
    const std::size_t close = open == std::string::npos ? open : save.find('}', open);
    std::vector<std::string> words;
    if (close == std::string::npos)
        return words;
    std::string word;
    // The closing brace is read too, because it ends the last word: {a b} gives a and b although
    // no space follows b.
    for (std::size_t i = open + 1; i <= close; ++i) {
        const char c = save[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '}') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

CDivisionDesigner* OpenDesignerWithFirstTemplate(CScreenDriver& driver)
{
    CProductionView* view = OpenProductionScreen(driver);
    if (view == nullptr || !driver.Click(FindWidget(view->GetMainWindow(), {"build_division_button"})))
        return nullptr;
    CDivisionDesigner& designer = view->GetDivisionDesigner();
    if (!designer.IsVisible() || !driver.Click(FindWidget(designer.GetWindow(), {"divdesign_button1"})))
        return nullptr;
    return &designer;
}

} // namespace

void PlayDivisionDesigner(CScreenDriver& driver)
{
    CDivisionDesigner* designer = OpenDesignerWithFirstTemplate(driver);
    ASSERT_NE(designer, nullptr);
    // The buttons are numbered from 1 and the templates from 0, so divdesign_button1 selects
    // template 0.
    EXPECT_EQ(designer->GetSelectedTemplate(), 0);
    ASSERT_TRUE(driver.Click(FindWidget(designer->GetPicker().GetWindow(), {"sort_sof"})));
    EXPECT_TRUE(designer->GetPicker().IsVisible());
}

void CheckDivisionDesignerSave(CScreenDriver& driver)
{
    auto* view = driver.GetView<CProductionView>(CProductionView::kArea);
    ASSERT_NE(view, nullptr);
    CDivisionDesigner& designer = view->GetDivisionDesigner();
    const CCountry& germany = *LookupCountryTag("GER").GetCountry();
    // Saved before any edit, as the baseline for counting Germany's construction blocks.
    const std::string before = driver.SaveNow();
    const CGuiListbox* picks = designer.GetPicker().GetWindow()->GetListbox("queue");
    ASSERT_NE(picks, nullptr);
    ASSERT_GT(picks->GetRowCount(), 0);
    const auto* row = dynamic_cast<const CPossibleBrigadeEntry*>(picks->GetRows().GetTailData());
    ASSERT_NE(row, nullptr);
    const CGuiListbox* queue = designer.GetWindow()->GetListbox("brigade_queue");
    ASSERT_NE(queue, nullptr);
    const int brigades = designer.GetBrigades().GetSize();
    // One queue row for each brigade means that the tail row stands for the last brigade.
    ASSERT_EQ(queue->GetRowCount(), brigades);
    const auto* last = dynamic_cast<const CSelectedBrigadeEntry*>(queue->GetRows().GetTailData());
    ASSERT_NE(last, nullptr);
    // Cancelling one and selecting another brings the count back to where it was, for example 4,
    // 3, 4. The picker's row was fetched before this click and is used after it, so it has to
    // outlive the change.
    ASSERT_TRUE(driver.Click(FindWidget(last->GetWindow(), {"cancel"})));
    ASSERT_TRUE(driver.Click(FindWidget(row->GetWindow(), {"select"})));
    ASSERT_EQ(designer.GetBrigades().GetSize(), brigades);
    // The keys are copied as text while the designer is still open, in the order the saved
    // template is expected to have.
    std::vector<std::string> edited;
    for (const auto* node = designer.GetBrigades().GetHead(); node; node = node->next)
        edited.emplace_back(node->value->GetKey().GetString());
    // The template is saved before accepting, since accepting hides the designer and this button
    // with it.
    ASSERT_TRUE(driver.Click(FindWidget(designer.GetWindow(), {"save_template"})));
    ASSERT_TRUE(driver.Click(FindWidget(designer.GetWindow(), {"accept"})));
    EXPECT_FALSE(designer.IsVisible());
    const std::string after = driver.SaveAfterADay();
    // The start may already hold construction blocks, so the check asks for one more than before
    // and not for a fixed number.
    EXPECT_EQ(CountSavedBlocks(after, "GER", "military_construction"),
              CountSavedBlocks(before, "GER", "military_construction") + 1);
    // Index 0 is the template picked by the first button. The vectors compare in order, so a
    // brigade saved in the wrong place fails as well.
    EXPECT_EQ(ReadSavedTemplate(after, germany.GetSavedTemplates().GetAt(0)->GetName()), edited);
}
