/*
 * Tests an observable that calls a chosen member function on its observers in the order they were
 * added. Each CRecorder writes its id to a shared log and may then run an action, through which a
 * test removes observers or notifies again in the middle of a notification. The log shows who was
 * called and when, and the observer count shows what remains.
 */
#include "morvanelib/core/observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace {

class CEventObserver
{
public:
    virtual ~CEventObserver() = default;
    virtual int OnEvent(int code) = 0;
    virtual void OnPointer(int x, int y) = 0;
};

// Declared but not defined: the observable is used here without the full type.
class CEventClassObservable;
using CEventObservable = CObservable<CEventObserver, CEventClassObservable>;

class CRecorder : public CEventObserver
{
public:
    CRecorder(std::vector<int>& log, int id) : m_log(log), m_id(id) {}

    int OnEvent(int code) override
    {
        m_log.push_back(m_id);
        // The id is logged before the action, so nested calls appear after their cause. Calling an
        // empty std::function would throw, hence the test.
        if (action)
            action();
        return code + m_id;
    }

    void OnPointer(int x, int y) override { m_log.push_back(m_id * 100 + x + y); }

    std::function<void()> action;

private:
    std::vector<int>& m_log;
    int m_id;
};

// Three recorders with ids 1 to 3 writing to one log, and a list.
class Observable : public testing::Test
{
protected:
    void Add(std::initializer_list<CRecorder*> observers)
    {
        for (CRecorder* observer : observers)
            m_observable.AddObserver(observer);
    }

    // Must be declared before the recorders, which bind a reference to it as they are constructed.
    std::vector<int> m_log;
    CRecorder m_first{m_log, 1};
    CRecorder m_second{m_log, 2};
    CRecorder m_third{m_log, 3};
    CEventObservable m_observable;
};

} // namespace

TEST_F(Observable, NotifiesInOrderAndAnswersTheLastResult)
{
    EXPECT_EQ(m_observable.NotifyAll(&CEventObserver::OnEvent, 10), 0);

    Add({&m_first, &m_second, &m_first});
    // The first recorder is registered twice and so answers last: 10 + 1 is 11.
    EXPECT_EQ(m_observable.NotifyAll(&CEventObserver::OnEvent, 10), 11);
    m_observable.NotifyAll(&CEventObserver::OnPointer, 3, 4);
    EXPECT_EQ(m_log, (std::vector<int>{1, 2, 1, 107, 207, 107}));
    EXPECT_EQ(m_observable.GetClassObservable(), nullptr);
}

TEST_F(Observable, RemovesOnlyTheFirstRegistration)
{
    Add({&m_first, &m_second, &m_first});
    // Removing an observer that was not added changes nothing.
    m_observable.RemoveObserver(&m_third);
    EXPECT_EQ(m_observable.GetObserverCount(), 3);
    m_observable.RemoveObserver(&m_first);
    EXPECT_EQ(m_observable.GetObserverCount(), 2);
    m_observable.NotifyAll(&CEventObserver::OnEvent, 0);
    EXPECT_EQ(m_log, (std::vector<int>{2, 1}));
}

TEST_F(Observable, ObserversMayRemoveThemselvesAndOthersWhileNotified)
{
    Add({&m_first, &m_second, &m_third});
    // The second observer has not been reached when it is removed, so it must be skipped, while
    // the walk still gets from the removed first node to the third.
    m_first.action = [&] {
        m_observable.RemoveObserver(&m_first);
        m_observable.RemoveObserver(&m_second);
    };

    m_observable.NotifyAll(&CEventObserver::OnEvent, 0);
    EXPECT_EQ(m_log, (std::vector<int>{1, 3}));
    EXPECT_EQ(m_observable.GetObserverCount(), 1);
}

TEST_F(Observable, NestedNotificationKeepsRemovedNodesUntilTheOuterWalkEnds)
{
    Add({&m_first, &m_second});
    bool nested = false;
    m_first.action = [&] {
        // Stops endless recursion should the removed observer be called again.
        if (nested)
            return;
        nested = true;
        m_observable.RemoveObserver(&m_first);
        m_observable.NotifyAll(&CEventObserver::OnEvent, 0);
    };

    m_observable.NotifyAll(&CEventObserver::OnEvent, 0);
    // The 1 is the outer call; the nested notification skips the removed observer and logs 2, and
    // the outer walk then goes on to the second observer and logs 2 again.
    EXPECT_EQ(m_log, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(m_observable.GetObserverCount(), 1);
}
