/*
 * Plays a land battle through the screens and compares the resulting save with one the game driver
 * writes without them. PrepareBrnoBattle writes both saves to disk first; PlayBrnoBattle then
 * finds the battle in the outliner and opens its combat window, and CheckBrnoBattleSave runs on to
 * the hour of the driver's save and compares the two texts. The comparison needs both runs to
 * cover the same hours, so the constants below feed both sides.
 */
#include "tests/screens/battlescreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/ingameidler.h"
#include "source/combat/combat.h"
#include "source/game/kovdate.h"
#include "source/map/province.h"
#include "source/views/combatview.h"
#include "source/views/outliner.h"
#include "source/views/outlinermembers.h"
#include "source/views/topbar.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/screens/driversave.h"
#include "tests/screens/screendriver.h"

namespace
{

constexpr int kBrno = 219;
constexpr int kDaysToTheBattle = 34;
// Keep this a multiple of 24: the game driver is given whole days, 72 / 24 = 3, while the screens
// run by the hour, so a remainder would make the two runs end apart.
constexpr int kHoursOn = 72;

// The save without the player's slider locks, which only a game with an
// in-game idler writes; they must all be open.
std::string WithoutOpenSliderLocks(const std::string& save)
{
    const std::string key = "slider_locks={";
    const std::size_t start = save.find(key);
    if (start == std::string::npos)
        return save;
    // With the key on the very first line rfind finds nothing, and npos + 1 wraps to 0, which is
    // where that line starts.
    const std::size_t lineStart = save.rfind('\n', start) + 1;
    const std::size_t end = save.find('}', start);
    const std::string values = save.substr(start + key.size(), end - start - key.size());
    EXPECT_EQ(values.find_first_not_of("0 \r\n"), std::string::npos) << values;
    return save.substr(0, lineStart) + save.substr(save.find('\n', end) + 1);
}

COutLiner* GetOutliner(const CScreenDriver& driver)
{
    const CTopBar* topBar = driver.GetIdler().GetTopBar();
    return topBar != nullptr ? topBar->GetOutliner() : nullptr;
}

} // namespace

void PrepareBrnoBattle(const std::filesystem::path& folder)
{
    const std::string saves = (folder / "save games").string();
    // Czechoslovakia's troops hold still under a player who gives no orders,
    // so Hungary's attack finds them in Brno.
    RunGameDriver(folder, "--declare-war HUN CZE 1936.2.1 --country CZE --days " + std::to_string(kDaysToTheBattle) +
                              " --save \"" + saves + "/brno.brel\"");
    // This run loads the save the run above wrote, so the two must stay in this order.
    RunGameDriver(folder, "--load brno --country CZE --days " + std::to_string(kHoursOn / 24) + " --seed " +
                          std::to_string(CScreenDriver::kSeed) + " --save \"" + saves + "/brno_driver.brel\"");
}

void PlayBrnoBattle(CScreenDriver& driver)
{
    COutLiner* outliner = GetOutliner(driver);
    ASSERT_NE(outliner, nullptr);
    ASSERT_TRUE(driver.Click(outliner->GetWindow()->GetCheckBox("outliner_view_landcombat")));
    driver.Frames(2);
    const std::vector<COutLinerMember*>& rows = outliner->GetCategory(COutLiner::kLandBattleCategory).rows;
    // Exactly one battle may be listed, so the front row can be taken without a search.
    ASSERT_EQ(rows.size(), 1u);
    const auto* battle = static_cast<const CCombat*>(rows.front()->GetKey());
    ASSERT_EQ(battle->GetProvince()->GetId(), kBrno);
    ASSERT_TRUE(driver.Click(rows.front()->GetWindow()->GetButton("outliner_standard")));
    driver.Frames(2);
    ASSERT_NE(driver.GetIdler().GetCombatView(), nullptr);
    EXPECT_NE(driver.FindShownWindow("combat"), nullptr);
}

void CheckBrnoBattleSave(CScreenDriver& driver)
{
    CKovDate end(1936, 1, 1);
    // 34 * 24 + 72 = 888 hours, or 37 days, which ends the run on 1936.2.7.
    end.AddHours(kDaysToTheBattle * 24 + kHoursOn);
    driver.RunUntil(end);
    EXPECT_NE(driver.FindShownWindow("combat"), nullptr);
    EXPECT_EQ(WithoutOpenSliderLocks(driver.SaveNow()), ReadFileBytes("save games/brno_driver.brel"));
}
