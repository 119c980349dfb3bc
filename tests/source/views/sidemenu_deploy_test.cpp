/*
 * Checks the deployment side menu against the running sample game: which units may take a queued
 * deployment, and how the list changes between queued items and target units. The menu tests empty
 * Germany's queue, fill it themselves, show the menu and then drive it with Select() on a row
 * followed by Refresh(), reading the rows anew afterwards. What the menu asks of the screen is
 * read back from m_owner: posted commands, deployment modes and closings.
 */
#include "source/views/sidemenu_deploy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/tokens/id.h"
#include "source/country/country.h"
#include "source/country/deployunitcommand.h"
#include "source/units/deployment.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/sidemenutest.h"

namespace
{

// The result is dereferenced unchecked, so the key must be one that the database holds.
const CSubUnitDefinition& Type(const char* key)
{
    return *GetSubUnitDataBase().FindByKey(CString(key));
}

// A unit of the sub-unit types, outside every country.
template <typename TUnit>
std::unique_ptr<CUnit> MakeUnit(std::initializer_list<const char*> types)
{
    auto unit = std::make_unique<TUnit>();
    // An empty list gives a unit without sub-units, which the case of the empty air group needs.
    for (const char* type : types)
        AddSubUnitOf(*unit, Type(type));
    return unit;
}

class DeployMenuTest : public SideMenuTest
{
protected:
    // SideMenuTest::TearDown() calls this before it resets the game, so the menu is gone while the
    // country and its queue still exist.
    void ReleaseViews() override { m_menu.reset(); }

    static CCountry& Germany() { return *LookupCountryTag("GER").GetCountry(); }

    // A single German brigade waiting in the queue; its unit may belong to
    // another country.
    CDeployment& QueueBrigade(const char* unitOwner = "GER")
    {
        auto deployment = std::make_unique<CUnitDeployment>(LookupCountryTag("GER"));
        deployment->SetID(CID::New());
        std::unique_ptr<CUnit> unit = MakeUnit<CArmy>({"infantry_brigade"});
        unit->SetOwner(LookupCountryTag(unitOwner));
        deployment->SetUnit(std::move(unit));
        // Taken before the pointer moves into the queue; the move leaves the object where it is,
        // so the reference holds as long as the country keeps the deployment.
        CDeployment& queued = *deployment;
        Germany().AddToDeploymentQueue(std::move(deployment));
        return queued;
    }

    void EmptyQueue()
    {
        // Takes the head again on each pass instead of walking the nodes, since a removal changes
        // the list.
        while (!Germany().GetDeploymentQueue().IsEmpty())
            Germany().RemoveDeployment(Germany().GetDeploymentQueue().GetHeadData());
    }

    std::vector<CButtonRow*> Rows() const
    {
        std::vector<CButtonRow*> rows;
        // The cast is unchecked: it relies on the list holding CButtonRow rows alone, for queued
        // items and targets alike.
        for (auto* node = m_menu->GetQueueList()->GetRows().GetHead(); node; node = node->next)
            rows.push_back(static_cast<CButtonRow*>(node->value));
        return rows;
    }

    // True for an empty list as well, so the tests check the number of rows beside it.
    template <typename TRow>
    bool AllRowsAre() const
    {
        for (CButtonRow* row : Rows()) {
            if (dynamic_cast<TRow*>(row) == nullptr)
                return false;
        }
        return true;
    }

    std::unique_ptr<CSideMenuDeploy> m_menu;
};

TEST_F(DeployMenuTest, TargetsFollowTheKindOfTheDeployedUnit)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<CUnit> unit;
        std::unique_ptr<CUnit> target;
        bool expected;
    };
    // With 4 as the last argument, one brigade onto three makes four and passes, while one onto
    // four would make five and fails. Plain and carrier wings do not mix, but an empty air group
    // has no kind yet and takes a wing.
    Case cases[] = {
        {"brigade under three", MakeUnit<CArmy>({"infantry_brigade"}),
         MakeUnit<CArmy>({"infantry_brigade", "infantry_brigade", "infantry_brigade"}), true},
        {"brigade under four", MakeUnit<CArmy>({"infantry_brigade"}),
         MakeUnit<CArmy>({"infantry_brigade", "infantry_brigade", "infantry_brigade", "infantry_brigade"}), false},
        {"brigade under a fleet", MakeUnit<CArmy>({"infantry_brigade"}), MakeUnit<CNavy>({"destroyer"}), false},
        {"brigade under an air group", MakeUnit<CArmy>({"infantry_brigade"}), MakeUnit<CAir>({"interceptor"}), false},
        {"fleet under a fleet", MakeUnit<CNavy>({"destroyer"}), MakeUnit<CNavy>({"destroyer"}), true},
        {"fleet under an army", MakeUnit<CNavy>({"destroyer"}), MakeUnit<CArmy>({"infantry_brigade"}), false},
        {"wing under wings", MakeUnit<CAir>({"interceptor"}), MakeUnit<CAir>({"interceptor"}), true},
        {"wing under carrier wings", MakeUnit<CAir>({"interceptor"}), MakeUnit<CAir>({"cag"}), false},
        {"carrier wing under carrier wings", MakeUnit<CAir>({"cag"}), MakeUnit<CAir>({"cag"}), true},
        {"wing under an empty group", MakeUnit<CAir>({"interceptor"}), MakeUnit<CAir>({}), true},
        {"wing under a fleet", MakeUnit<CAir>({"cag"}), MakeUnit<CNavy>({"carrier"}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDeploymentTarget(*c.unit, *c.target, 4), c.expected) << c.name;
}

TEST_F(DeployMenuTest, ATargetClickPostsOneDeploymentAndReturnsToTheQueue)
{
    EmptyQueue();
    CDeployment& deployment = QueueBrigade();
    m_menu = std::make_unique<CSideMenuDeploy>(m_owner);
    m_menu->Show();
    ASSERT_EQ(Rows().size(), 1u);
    ASSERT_TRUE(AllRowsAre<CDeploymentEntry>());

    Rows()[0]->Select();
    ASSERT_EQ(m_owner.deploymentModes, std::vector<CReferenceObject*>{&deployment});
    EXPECT_TRUE(m_menu->IsSelecting());
    m_menu->Refresh();
    const std::size_t targets = Rows().size();
    ASSERT_GT(targets, 0u);
    ASSERT_TRUE(AllRowsAre<CDeploymentTargetEntry>());

    // As many queued items as targets: the rows must still go after a click.
    for (std::size_t i = 1; i < targets; ++i)
        QueueBrigade();
    // One brigade was queued already, so the loop starts at 1: with 5 targets it adds 4 and the
    // queue holds 5 items too. A menu that compared row counts alone would then see no change.
    // This refresh keeps the target rows, so the next click lands on a target.
    m_menu->Refresh();
    Rows()[0]->Select();
    ASSERT_EQ(m_owner.posted.size(), 1u);
    const auto* command = dynamic_cast<const CDeployUnitCommand*>(m_owner.posted[0].get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(m_owner.deploymentModes.back(), nullptr);
    EXPECT_FALSE(m_menu->IsSelecting());
    m_menu->Refresh();
    // The command was recorded but not executed, so the chosen brigade is still queued and the
    // queue has as many rows as there were targets.
    EXPECT_EQ(Rows().size(), targets);
    EXPECT_TRUE(AllRowsAre<CDeploymentEntry>());
    EXPECT_EQ(m_owner.posted.size(), 1u);
}

TEST_F(DeployMenuTest, WithoutTargetsTheQueueComesBackAndAnEmptyQueueCloses)
{
    EmptyQueue();
    QueueBrigade("DEN");
    m_menu = std::make_unique<CSideMenuDeploy>(m_owner);
    m_menu->Show();
    Rows()[0]->Select();
    // Germany has no unit that can take a Danish one. The first refresh finds no target and leaves
    // the selection with an empty list; it takes the second to bring the queue rows back.
    m_menu->Refresh();
    EXPECT_FALSE(m_menu->IsSelecting());
    EXPECT_TRUE(Rows().empty());
    m_menu->Refresh();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_TRUE(AllRowsAre<CDeploymentEntry>());
    // The list that was empty for one refresh must not pass for an empty queue, which would close
    // the menu.
    EXPECT_EQ(m_owner.closings, 0);

    EmptyQueue();
    m_menu->Refresh();
    EXPECT_EQ(m_owner.closings, 1);
}

TEST_F(DeployMenuTest, ABuildingRowHidesBothCountersForGood)
{
    EmptyQueue();
    auto building = std::make_unique<CBuildingDeployment>(LookupCountryTag("GER"));
    building->SetID(CID::New());
    CDeployment& queued = *building;
    Germany().AddToDeploymentQueue(std::move(building));
    m_menu = std::make_unique<CSideMenuDeploy>(m_owner);
    m_menu->Show();
    ASSERT_EQ(Rows().size(), 1u);
    CFixedWindow* window = Rows()[0]->GetWindow();
    for (const char* name : {"counter_type", "counter_size"}) {
        CIcon* icon = window->GetIcon(CString(name));
        ASSERT_NE(icon, nullptr) << name;
        // Show() is called on purpose: an icon that was merely hidden would come back here.
        icon->Show();
        EXPECT_FALSE(icon->IsVisible()) << name;
    }
    Rows()[0]->Select();
    // A building has no receiving unit to choose, so the click sets the deployment mode but the
    // menu stays with its queue rows.
    EXPECT_EQ(m_owner.deploymentModes, std::vector<CReferenceObject*>{&queued});
    EXPECT_FALSE(m_menu->IsSelecting());
}

} // namespace
