#include "tests/screens/sidemenuscreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/tokens/id.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/game/idcounters.h"
#include "source/units/deployment.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/views/playercountry.h"
#include "source/views/sidemenu_deploy.h"
#include "source/views/sidemenubrowsers.h"
#include "source/views/sidemenuentries.h"
#include "source/views/sidemenus.h"
#include "source/views/topbar.h"
#include "tests/screens/screendriver.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kTestArmyLevel = 2;
constexpr int kTestCorpsLevel = 3;
const char* const kDivisionName = "Waiting Division";

bool ClickViewButton(CScreenDriver& driver, const char* button)
{
    const bool clicked = driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {button}));
    driver.Frames(2);
    return clicked;
}

CSideMenu* Menu(CScreenDriver& driver, int index)
{
    return driver.GetIdler().GetSideMenus() != nullptr ? driver.GetIdler().GetSideMenus()->Get(index) : nullptr;
}

// The first listed unit of the level that has children.
CUnitBrowserEntry* FindRowOfLevel(const CGuiListbox& list, int level)
{
    for (auto* node = list.GetRows().GetHead(); node; node = node->next) {
        auto* row = static_cast<CUnitBrowserEntry*>(node->value);
        const CUnit* unit = row->ResolveUnit();
        if (unit != nullptr && unit->GetLevel() == level && !unit->GetChildren().IsEmpty())
            return row;
    }
    return nullptr;
}

// The row's expand button clicked; false when the list did not grow.
bool Expand(CScreenDriver& driver, const CGuiListbox& list, CUnitBrowserEntry* row)
{
    const int collapsed = list.GetRowCount();
    if (row == nullptr || !driver.Click(FindWidget(row->GetWindow(), {"expand"})))
        return false;
    driver.Frames(2);
    return list.GetRowCount() > collapsed;
}

void QueueDivision()
{
    CCountry& germany = *GetPlayerCountryRecord();
    auto deployment = std::make_unique<CUnitDeployment>(germany.GetCountryTag());
    deployment->SetID(CID::New());
    auto division = std::make_unique<CArmy>(kDivisionLevel);
    division->SetOwner(germany.GetCountryTag());
    division->SetName(CString(kDivisionName));
    const CSubUnitDefinition& infantry = *GetSubUnitDataBase().FindByKey(CString("infantry_brigade"));
    for (int brigade = 0; brigade < 2; ++brigade)
        RegisterUnitIdentity(AddSubUnitOf(*division, infantry));
    RegisterUnitIdentity(*division);
    deployment->SetUnit(std::move(division));
    germany.AddToDeploymentQueue(std::move(deployment));
}

CUnit* FindGermanUnit(const char* name)
{
    for (auto* node = GetPlayerCountryRecord()->GetUnits().GetHead(); node; node = node->next) {
        if (node->value->GetName() == CString(name))
            return node->value;
    }
    return nullptr;
}

CID g_corps;

} // namespace

void PlaySideMenus(CScreenDriver& driver)
{
    QueueDivision();
    ASSERT_TRUE(ClickViewButton(driver, "button_viewnaval"));
    ASSERT_TRUE(Menu(driver, CSideMenu::kNaval)->IsVisible());
    ASSERT_TRUE(ClickViewButton(driver, "button_viewair"));
    ASSERT_TRUE(Menu(driver, CSideMenu::kAir)->IsVisible());
    ASSERT_TRUE(ClickViewButton(driver, "button_viewarmy"));
    auto* army = dynamic_cast<CSideMenuArmy*>(Menu(driver, CSideMenu::kArmy));
    ASSERT_TRUE(army != nullptr && army->IsVisible());
    const CGuiListbox& list = *army->GetUnitList();
    ASSERT_TRUE(Expand(driver, list, FindRowOfLevel(list, kTestArmyLevel)));
    CUnitBrowserEntry* corps = FindRowOfLevel(list, kTestCorpsLevel);
    ASSERT_NE(corps, nullptr);
    g_corps = corps->ResolveUnit()->GetID();
    const CString corpsName = corps->ResolveUnit()->GetName();
    ASSERT_TRUE(Expand(driver, list, corps));

    ASSERT_TRUE(ClickViewButton(driver, "button_viewdeploy"));
    auto* deploy = dynamic_cast<CSideMenuDeploy*>(Menu(driver, CSideMenu::kDeploy));
    ASSERT_TRUE(deploy != nullptr && deploy->IsVisible());
    CGuiListbox& queue = *deploy->GetQueueList();
    ASSERT_EQ(queue.GetRowCount(), 1);
    ASSERT_TRUE(driver.Click(FindWidget(static_cast<CButtonRow*>(queue.GetRows().GetHeadData())->GetWindow(),
                                        {"select"})));
    driver.Frames(2);
    ASSERT_TRUE(deploy->IsSelecting());
    CButtonRow* target = nullptr;
    for (auto* node = queue.GetRows().GetHead(); node && target == nullptr; node = node->next) {
        auto* row = static_cast<CButtonRow*>(node->value);
        const auto* name = row->GetWindow()->GetInstantTextBox("name");
        if (name != nullptr && name->GetText() == corpsName)
            target = row;
    }
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(target->GetWindow(), {"select"})));
    driver.Frames(3);
    ASSERT_TRUE(ClickViewButton(driver, "button_viewarmy"));
    driver.Frames(2);
}

void CheckSideMenuSave(CScreenDriver& driver)
{
    const std::string save = driver.SaveAfterADay();
    EXPECT_NE(save.find(kDivisionName), std::string::npos);
    EXPECT_TRUE(GetPlayerCountryRecord()->GetDeploymentQueue().IsEmpty());
    const CUnit* division = FindGermanUnit(kDivisionName);
    ASSERT_NE(division, nullptr);
    ASSERT_NE(division->GetParent(), nullptr);
    EXPECT_EQ(division->GetParent()->GetID(), g_corps);
}
