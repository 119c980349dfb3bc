#pragma once

#include <type_traits>

#include "morvanelib/core/list.h"

// An object that announces events to observers of one interface. The class
// observable would be a process-wide observable of the whole kind; the
// program makes none.
template <typename TObserver, typename TClassObservable>
class TObservable
{
public:
    virtual ~TObservable() = default;
    virtual void AddObserver(TObserver* observer) = 0;
    virtual void RemoveObserver(TObserver* observer) = 0;
    virtual TClassObservable* GetClassObservable() = 0;
};

// The observer list. Observers are not owned; one added twice is notified
// twice. An observer may remove itself or another one while it is being
// notified: a removed observer is not notified again.
template <typename TObserver, typename TClassObservable>
class CObservable : public TObservable<TObserver, TClassObservable>
{
public:
    void AddObserver(TObserver* observer) override { m_observers.AddTail(observer); }

    // Removes the first registration of the observer, if any.
    void RemoveObserver(TObserver* observer) override
    {
        for (auto* node = m_observers.GetHead(); node != nullptr; node = node->next) {
            if (node->value == observer && !node->deleted) {
                m_observers.RemoveNode(node);
                return;
            }
        }
    }

    TClassObservable* GetClassObservable() override { return nullptr; }

    // Calls the notification on every observer from first to last and answers
    // the last call's result, or a default value when there is none.
    template <typename TResult, typename... TParameters, typename... TArguments>
    TResult NotifyAll(TResult (TObserver::*notification)(TParameters...), TArguments... arguments)
    {
        if constexpr (std::is_void_v<TResult>) {
            ForEachObserver([&](TObserver* observer) { (observer->*notification)(arguments...); });
        } else {
            TResult result{};
            ForEachObserver(
                [&](TObserver* observer) { result = (observer->*notification)(arguments...); });
            return result;
        }
    }

    int GetObserverCount() const { return m_observers.GetSize(); }

private:
    // Removals during the walk only mark nodes; the walk's end frees them.
    class CWalk
    {
    public:
        explicit CWalk(CList<TObserver*>& list) : m_list(list) { m_list.BeginWalk(); }
        ~CWalk() { m_list.RemoveMarked(); }
        CWalk(const CWalk&) = delete;
        CWalk& operator=(const CWalk&) = delete;

    private:
        CList<TObserver*>& m_list;
    };

    template <typename TVisit>
    void ForEachObserver(TVisit visit)
    {
        CWalk walk(m_observers);
        for (auto* node = m_observers.GetHead(); node != nullptr; node = node->next) {
            if (!node->deleted)
                visit(node->value);
        }
    }

    CList<TObserver*> m_observers;
};
