/*
 * Checks the order, the results and the removal rules of CObservable, above all when observers
 * change the list while it is being walked. Recorders write to one shared log, so the log shows
 * who was called and in what order. A recorder can also run an action in the middle of a
 * notification, which is how the tests remove observers or start a second walk.
 */
#include "morvanelib/observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class CEventObserver
{
public:
    virtual ~CEventObserver() = default;
    virtual int OnEvent(int code) = 0;
    virtual void OnPointer(int x, int y) = 0;
};

// Only declared, as the tests need the type just as a template argument and for a null pointer.
class CEventClassObservable;
using CEventObservable = CObservable<CEventObserver, CEventClassObservable>;

class CRecorder : public CEventObserver
{
public:
    CRecorder(std::vector<int>& log, int id) : m_log(log), m_id(id) {}

    int OnEvent(int code) override
    {
        // The id is logged before the action runs, so entries from a nested notification come
        // after it.
        m_log.push_back(m_id);
        if (action)
            action();
        // The id in the result tells whose answer NotifyAll returned.
        return code + m_id;
    }

    void OnPointer(int x, int y) override { m_log.push_back(m_id * 100 + x + y); }

    std::function<void()> action;

private:
    std::vector<int>& m_log;
    int m_id;
};

} // namespace

TEST(Observable, NotifiesInOrderAndAnswersTheLastResult)
{
    std::vector<int> log;
    CRecorder first(log, 1);
    CRecorder second(log, 2);
    CEventObservable observable;
    EXPECT_EQ(observable.NotifyAll(&CEventObserver::OnEvent, 10), 0);

    observable.AddObserver(&first);
    observable.AddObserver(&second);
    observable.AddObserver(&first);
    // The same observer may be registered twice and is then called twice. The last call goes to
    // first, so the answer is 10 + 1.
    EXPECT_EQ(observable.NotifyAll(&CEventObserver::OnEvent, 10), 11);
    observable.NotifyAll(&CEventObserver::OnPointer, 3, 4);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 107, 207, 107}));
    EXPECT_EQ(observable.GetClassObservable(), nullptr);
}

TEST(Observable, RemovesOnlyTheFirstRegistration)
{
    std::vector<int> log;
    CRecorder first(log, 1);
    CRecorder second(log, 2);
    CRecorder stranger(log, 3);
    CEventObservable observable;
    observable.AddObserver(&first);
    observable.AddObserver(&second);
    observable.AddObserver(&first);

    observable.RemoveObserver(&stranger);
    EXPECT_EQ(observable.GetObserverCount(), 3);
    observable.RemoveObserver(&first);
    EXPECT_EQ(observable.GetObserverCount(), 2);
    observable.NotifyAll(&CEventObserver::OnEvent, 0);
    // With the earlier registration gone, second comes before the remaining one of first.
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
}

TEST(Observable, ObserversMayRemoveThemselvesAndOthersWhileNotified)
{
    std::vector<int> log;
    CRecorder first(log, 1);
    CRecorder second(log, 2);
    CRecorder third(log, 3);
    CEventObservable observable;
    observable.AddObserver(&first);
    observable.AddObserver(&second);
    observable.AddObserver(&third);
    first.action = [&] {
        observable.RemoveObserver(&first);
        observable.RemoveObserver(&second);
    };

    observable.NotifyAll(&CEventObserver::OnEvent, 0);
    // The walk must go on from the removed node to third, and must not call second, which was
    // removed before its turn.
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    EXPECT_EQ(observable.GetObserverCount(), 1);
}

TEST(Observable, NestedNotificationKeepsRemovedNodesUntilTheOuterWalkEnds)
{
    std::vector<int> log;
    CRecorder first(log, 1);
    CRecorder second(log, 2);
    CEventObservable observable;
    observable.AddObserver(&first);
    observable.AddObserver(&second);
    bool nested = false;
    first.action = [&] {
        // Keeps a repeated call of first from starting yet another walk.
        if (nested)
            return;
        nested = true;
        observable.RemoveObserver(&first);
        observable.NotifyAll(&CEventObserver::OnEvent, 0);
    };

    observable.NotifyAll(&CEventObserver::OnEvent, 0);
    // The outer walk logs 1, the inner one 2; the outer then goes on from the removed first and
    // logs 2 again.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(observable.GetObserverCount(), 1);
}
