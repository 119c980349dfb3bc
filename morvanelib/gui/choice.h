#pragma once

#include "morvanelib/core/exception.h"
#include "morvanelib/core/list.h"
#include "morvanelib/gui/observers.h"
#include "morvanelib/gui/option.h"

// The selection side of a choice, as its observers and the listboxes see it.
template <typename T>
class TChoice : public TObservable<CChoiceObserver<T>, CChoiceClassObservable<T>>
{
public:
    virtual int GetCount() const = 0;
    virtual const CList<T*>& GetOptions() const = 0;
    // The selected options in option order.
    virtual const CList<T*>& GetSelected() = 0;
    // Throws CChoiceException while more than one option is selected.
    virtual void SetSingleChoice(bool single) = 0;
    virtual bool IsSingleChoice() const = 0;
};

// An ordered list of options (class T derives from COption) that the choice
// observes while they are in it. In single-choice mode a selection quietly
// clears the others; every selection change is told to the choice's own
// observers once. The choice never owns its options.
template <typename T>
class CChoice : public TChoice<T>, public COptionObserver
{
public:
    CChoice() = default;
    CChoice(const CChoice&) = delete;
    CChoice& operator=(const CChoice&) = delete;
    // Unsubscribes from the options still held, so that an option outliving
    // the choice tells nobody that is gone.
    ~CChoice() override { RemoveAllOptions(); }

    void AddObserver(CChoiceObserver<T>* observer) override { m_observers.AddObserver(observer); }
    void RemoveObserver(CChoiceObserver<T>* observer) override { m_observers.RemoveObserver(observer); }
    CChoiceClassObservable<T>* GetClassObservable() override { return nullptr; }

    void AddOption(T* option) { Subscribe(m_options.AddTail(option)); }
    void AddOptionFirst(T* option) { Subscribe(m_options.AddHead(option)); }
    // Before the node at the position; at the front without one.
    void InsertOptionBefore(T* option, typename CList<T*>::CNode* position)
    {
        Subscribe(position ? m_options.InsertBefore(option, position) : m_options.AddHead(option));
    }
    // After the node at the position; at the end without one.
    void InsertOptionAfter(T* option, typename CList<T*>::CNode* position)
    {
        Subscribe(m_options.InsertAfter(option, position));
    }
    // One entry of the option and one subscription.
    void RemoveOption(T* option)
    {
        if (m_options.Remove(option))
            option->RemoveObserver(this);
    }
    void RemoveAllOptions()
    {
        for (auto* node = m_options.GetHead(); node; node = node->next)
            node->value->RemoveObserver(this);
        m_options.RemoveAll();
    }

    int GetCount() const override { return m_options.GetSize(); }
    const CList<T*>& GetOptions() const override { return m_options; }
    const CList<T*>& GetSelected() override
    {
        m_selected.RemoveAll();
        for (auto* node = m_options.GetHead(); node; node = node->next)
        {
            if (node->value->IsSelected())
                m_selected.AddTail(node->value);
        }
        return m_selected;
    }
    void SetSingleChoice(bool single) override
    {
        if (GetSelected().GetSize() > 1)
            throw CChoiceException(229, CString("choice"),
                                   CString("Error: Single Choice set while multiple choices selected."));
        m_single = single;
    }
    bool IsSingleChoice() const override { return m_single; }

    void OnOptionSelected(COption* option) override
    {
        if (m_single)
        {
            for (auto* node = m_options.GetHead(); node; node = node->next)
                node->value->SetSelected(false);
            option->SetSelected(true);
        }
        Changed();
    }
    void OnOptionDeselected(COption*) override { Changed(); }

private:
    void Subscribe(typename CList<T*>::CNode* node) { node->value->AddObserver(this); }
    void Changed() { m_observers.NotifyAll(&CChoiceObserver<T>::OnChoiceChanged, static_cast<TChoice<T>*>(this)); }

    CList<T*> m_options;
    CList<T*> m_selected;
    bool m_single = false;
    CChoiceObservable<T> m_observers;
};
