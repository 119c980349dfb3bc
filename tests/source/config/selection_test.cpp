/*
 * Checks which objects a CSelection accepts and how it behaves when its hooks change it. Fake
 * objects write each select, deselect and orders call into one journal, so a test compares the
 * exact sequence of calls. The harder cases remove, clear or destroy objects from inside a hook
 * while NotifyAll is still walking the selection.
 */
#include "source/config/selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "source/config/selectable.h"

namespace {

constexpr int kProvince = 3;
constexpr int kBattle = 7;

// Writes every hook it receives into a shared journal.
class CFakeSelectable : public CSelectable
{
public:
    // Keeps a reference to the journal, which therefore has to outlive the object.
    CFakeSelectable(std::string name, int type, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_type(type), m_journal(journal)
    {
    }

    int GetSelectableType() const override { return m_type; }
    bool CanBeSelected() const override { return selectable; }
    CString GetTooltip() const override { return CString(); }
    void OnSelect(CSelection& selection) override
    {
        // The entry is written before the callback runs, so whatever the callback triggers appears
        // after it in the journal.
        m_journal.push_back("select " + m_name);
        if (onSelect)
            onSelect(selection);
    }
    void OnDeselect() override { m_journal.push_back("deselect " + m_name); }
    void ShowOrders(CProvince*, int modifier) override
    {
        m_journal.push_back("orders " + m_name + " " + std::to_string(modifier));
        if (onOrders)
            onOrders();
    }
    CString GetName() const override { return m_name.c_str(); }

    // Public and mutable, so that a test can change the answer or install a hook after
    // construction.
    bool selectable = true;
    std::function<void(CSelection&)> onSelect;
    std::function<void()> onOrders;

private:
    std::string m_name;
    int m_type;
    std::vector<std::string>& m_journal;
};

class SelectionTest : public testing::Test
{
protected:
    // The fixture's selection is the registered one while a test runs. The destructor takes it
    // back out before the member dies, so no dangling pointer stays behind.
    SelectionTest() { SetInterfaceSelection(&selection); }
    ~SelectionTest() override { SetInterfaceSelection(nullptr); }

    std::unique_ptr<CFakeSelectable> Make(const char* name, int type = kProvince)
    {
        return std::make_unique<CFakeSelectable>(name, type, journal);
    }

    // Declared before the selection and so destroyed after it.
    std::vector<std::string> journal;
    CSelection selection;
};

TEST_F(SelectionTest, OnlyObjectsOfTheFirstKindThatAreFreeAndSelectableMayJoin)
{
    auto paris = Make("paris");
    auto lyon = Make("lyon");
    auto battle = Make("battle", kBattle);
    auto fog = Make("fog");
    fog->selectable = false;

    // An empty selection accepts a battle; once paris is in, the same battle is refused because
    // its kind differs.
    EXPECT_TRUE(selection.CanAdd(battle.get()));
    EXPECT_FALSE(selection.CanAdd(fog.get()));
    selection.Add(paris.get());
    EXPECT_FALSE(selection.CanAdd(paris.get()));
    EXPECT_FALSE(selection.CanAdd(battle.get()));
    EXPECT_TRUE(selection.CanAdd(lyon.get()));
}

TEST_F(SelectionTest, HooksRunAfterTheChangeAndTheFlagFollowsMembership)
{
    auto paris = Make("paris");
    auto port = Make("port");
    // Like a port, which leaves again to select what it holds.
    port->onSelect = [&](CSelection& s) {
        // Membership and flag are already in place when the hook runs, which is what lets the hook
        // remove its own object.
        EXPECT_TRUE(port->IsSelected());
        s.Remove(port.get());
    };
    selection.Add(paris.get());
    selection.Add(port.get());
    EXPECT_TRUE(paris->IsSelected());
    EXPECT_FALSE(port->IsSelected());
    EXPECT_EQ(selection.GetCount(), 1);

    // The port has already left, so this second removal does nothing: the journal holds a single
    // "deselect port".
    selection.Remove(port.get());
    selection.Remove(paris.get());
    EXPECT_FALSE(paris->IsSelected());
    EXPECT_EQ(selection.GetFirst(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"select paris", "select port", "deselect port",
                                                 "deselect paris"}));
}

TEST_F(SelectionTest, NotifyAllReachesEveryObjectInOrderButNoneRemovedOnTheWay)
{
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    for (CFakeSelectable* object : {a.get(), b.get(), c.get()})
        selection.Add(object);
    // Removes the object the walk would visit next. It gets its deselect but no orders, and the
    // walk must still find its way to c.
    a->onOrders = [&] { selection.Remove(b.get()); };
    journal.clear();

    selection.NotifyAll(nullptr, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"orders a 2", "deselect b", "orders c 2"}));
    EXPECT_EQ(selection.GetCount(), 2);
}

TEST_F(SelectionTest, ClearDuringTheWalkEndsAndDeselectsEverything)
{
    auto a = Make("a");
    auto b = Make("b");
    selection.Add(a.get());
    selection.Add(b.get());
    // Empties the selection from inside the first object's own hook. Both objects are deselected
    // in order, and b gets no orders afterwards.
    a->onOrders = [&] { selection.Clear(); };
    journal.clear();

    selection.NotifyAll(nullptr, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"orders a 0", "deselect a", "deselect b"}));
    EXPECT_EQ(selection.GetCount(), 0);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(selection.CanAdd(b.get()));
}

TEST_F(SelectionTest, DestroyingASelectedObjectClearsTheWholeSelection)
{
    auto a = Make("a");
    auto b = Make("b");
    auto c = Make("c");
    for (CFakeSelectable* object : {a.get(), b.get(), c.get()})
        selection.Add(object);
    journal.clear();

    // The journal has no "deselect b": once a base destructor runs, the derived part is gone and
    // its override can no longer be reached.
    b.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"deselect a", "deselect c"}));
    EXPECT_EQ(selection.GetCount(), 0);
}

TEST_F(SelectionTest, AnObjectDestroyedWhileTheSelectionIsWalkedIsNotReached)
{
    auto a = Make("a");
    auto b = Make("b");
    selection.Add(a.get());
    selection.Add(b.get());
    // Frees the next object in the middle of the walk, so a next pointer remembered before the
    // hook would dangle. The count of 0 shows that a, whose hook is still running, has been
    // dropped too.
    a->onOrders = [&] { b.reset(); };
    journal.clear();

    selection.NotifyAll(nullptr, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"orders a 1", "deselect a"}));
    EXPECT_EQ(selection.GetCount(), 0);
}

} // namespace
