/*
 * Plays the ship builder through clicks and then checks the resulting order in the save's text.
 * The starting gun level is written into the copied country history before the game loads; the
 * play step picks the destroyer, lowers that level and leaves the choice of levels open. The save
 * check carries on from exactly that state, so it has to follow the play step on the same driver.
 * Rows are found by their type and a predicate, widgets by the names of the windows around them.
 */
#include "tests/screens/shipbuilderscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/units/subunitdefinition.h"
#include "source/views/productionview.h"
#include "source/views/shipbuilder.h"
#include "source/views/shipentries.h"
#include "source/views/shipmodelentries.h"
#include "tests/screens/productionscreen.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"

namespace
{

constexpr int kOlderLevel = 1;

// The row type is deduced from the predicate, so a list of mixed rows can be searched for one
// kind: rows of another type fail the cast and are passed over. A null list gives null, as does a
// list without a match.
template <class TRow>
const TRow* FindRow(const CGuiListbox* list, bool (*wanted)(const TRow&))
{
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        const auto* row = dynamic_cast<const TRow*>(node->value);
        if (row != nullptr && wanted(*row))
            return row;
    }
    return nullptr;
}

bool IsDestroyer(const CPossibleShipEntry& row)
{
    return row.GetType().GetKey() == "destroyer";
}

bool IsOlderLevel(const CPossibleModelEntry& row)
{
    return row.GetLevel() == kOlderLevel;
}

// Accepts whatever row it is given, so FindRow returns the first CCurrentModelEntry; the checks
// pair that row with index 0 of GetLevels().
bool IsFirst(const CCurrentModelEntry&)
{
    return true;
}

// How many destroyer blocks of the save carry the levels, "model = { 1 1 }".
int CountDestroyersAt(const std::string& save, const std::vector<std::string>& levels)
{
    std::string spaced;
    // Braces and equals signs get blanks around them so that the stream splits them off as words:
    // "model={1 1}" is read as model, =, {, 1, 1, }.
    for (const char c : save) {
        if (c == '{' || c == '}' || c == '=')
            spaced += std::string(" ") + c + " ";
        else
            spaced += c;
    }
    std::istringstream in(spaced);
    const std::vector<std::string> words{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    std::vector<std::string> model{"model", "=", "{"};
    model.insert(model.end(), levels.begin(), levels.end());
    // The closing brace is part of the pattern, so the levels 1 1 do not match a longer list such
    // as 1 1 2.
    model.push_back("}");
    int count = 0;
    for (std::size_t at = 0; at + 2 < words.size(); ++at) {
        if (words[at] != "destroyer" || words[at + 1] != "=" || words[at + 2] != "{")
            continue;
        int depth = 0;
        // The depth counts the braces open inside the destroyer's block, so a model in a nested
        // block is not matched. The block's own closing brace takes the depth to -1 and ends the
        // scan. The size test keeps std::equal within the words.
        for (std::size_t inner = at + 3; inner + model.size() <= words.size() && depth >= 0; ++inner) {
            if (depth == 0 && std::equal(model.begin(), model.end(), words.begin() + static_cast<std::ptrdiff_t>(inner))) {
                ++count;
                break;
            }
            depth += words[inner] == "{" ? 1 : (words[inner] == "}" ? -1 : 0);
        }
    }
    return count;
}

CShipBuilder* OpenShipBuilder(CScreenDriver& driver)
{
    CProductionView* view = OpenProductionScreen(driver);
    if (view == nullptr || !driver.Click(FindWidget(view->GetMainWindow(), {"build_ship_button"})))
        return nullptr;
    return view->GetShipBuilder().IsVisible() ? &view->GetShipBuilder() : nullptr;
}

} // namespace

void PrepareDestroyerGuns(const std::filesystem::path& folder)
{
    // Opened for appending, so the country's existing history stays and the new line comes after
    // it.
    std::ofstream history(folder / "history" / "countries" / "GER - Germany.txt", std::ios::app);
    history << "destroyer_armament = 2\n";
    ASSERT_TRUE(history.good());
}

void PlayShipBuilder(CScreenDriver& driver)
{
    CShipBuilder* builder = OpenShipBuilder(driver);
    ASSERT_NE(builder, nullptr);
    const CGuiListbox* queue = builder->GetWindow()->GetListbox("queue");
    const CPossibleShipEntry* destroyer = FindRow(queue, IsDestroyer);
    ASSERT_NE(destroyer, nullptr);
    const CGuiObject* select = FindWidget(destroyer->GetWindow(), {"select"});
    ASSERT_TRUE(driver.ScrollIntoView(queue, select));
    ASSERT_TRUE(driver.Click(select));
    driver.Frames(2);
    ASSERT_EQ(builder->GetSelectedType(), &destroyer->GetType());
    // The level set by PrepareDestroyerGuns has to show here first; if the guns already stood at
    // 1, choosing level 1 later would prove nothing.
    ASSERT_EQ(builder->GetLevels().at(0), 2);

    const auto* models = dynamic_cast<const CFixedWindow*>(FindWidget(builder->GetWindow(), {"selected_ship_window"}));
    ASSERT_NE(models, nullptr);
    const CCurrentModelEntry* guns = FindRow(models->GetListbox("models"), IsFirst);
    ASSERT_NE(guns, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(guns->GetWindow(), {"select"})));
    ASSERT_TRUE(builder->IsModelSelectionOpen());
    const auto* selection = dynamic_cast<const CFixedWindow*>(
        FindWidget(builder->GetWindow(), {"selected_ship_window", "shipbuild_model_selection"}));
    ASSERT_NE(selection, nullptr);
    const CPossibleModelEntry* older = FindRow(selection->GetListbox("list"), IsOlderLevel);
    ASSERT_NE(older, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(older->GetWindow(), {"change"})));
    driver.Frames(2);
    EXPECT_EQ(builder->GetLevels().at(0), kOlderLevel);
    EXPECT_FALSE(builder->IsModelSelectionOpen());

    // The row is looked up again, so the click does not depend on the earlier row having outlived
    // the change of level.
    guns = FindRow(models->GetListbox("models"), IsFirst);
    ASSERT_NE(guns, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(guns->GetWindow(), {"select"})));
    driver.Frames(2);
    EXPECT_TRUE(builder->IsModelSelectionOpen());
}

void CheckShipBuilderSave(CScreenDriver& driver)
{
    auto* view = driver.GetView<CProductionView>(CProductionView::kArea);
    ASSERT_NE(view, nullptr);
    CShipBuilder& builder = view->GetShipBuilder();
    const std::string before = driver.SaveNow();
    // The levels are copied as text before the order is accepted, because accepting closes the
    // builder.
    std::vector<std::string> chosen;
    for (const int level : builder.GetLevels())
        chosen.push_back(std::to_string(level));
    ASSERT_EQ(chosen.at(0), std::to_string(kOlderLevel));
    ASSERT_TRUE(driver.Click(FindWidget(builder.GetWindow(),
                                        {"selected_ship_window", "shipbuild_model_selection", "back_button"})));
    EXPECT_FALSE(builder.IsModelSelectionOpen());
    // Two ships in series make one order, so both counts below rise by 1 and not by 2. They are
    // compared with the save taken before, which leaves out whatever the country was building
    // already.
    ASSERT_TRUE(driver.Click(FindWidget(builder.GetWindow(), {"serial_plus"})));
    ASSERT_TRUE(driver.Click(FindWidget(builder.GetWindow(), {"accept"})));
    EXPECT_FALSE(builder.IsVisible());
    const std::string after = driver.SaveAfterADay();
    EXPECT_EQ(CountSavedBlocks(after, "GER", "military_construction"),
              CountSavedBlocks(before, "GER", "military_construction") + 1);
    EXPECT_EQ(CountDestroyersAt(after, chosen), CountDestroyersAt(before, chosen) + 1);
}
