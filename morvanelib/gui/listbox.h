#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/gui/choice.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

// The ownership of a listbox's rows: it deletes them when it is emptied with
// DeleteAll or destroyed; RemoveItem and RemoveAll hand them back.
struct CDeleteList
{
    template <typename T>
    static void Delete(CList<T*>& rows)
    {
        for (auto* node = rows.GetHead(); node; node = node->next)
            delete node->value;
        rows.RemoveAll();
    }
};

// The list operations of a listbox over rows of class T.
template <typename T>
class TListbox : public TChoice<T>
{
public:
    using CPosition = typename CList<T*>::CNode*;

    virtual void AddItem(T* row, bool relayout) = 0;
    virtual void AddItemFirst(T* row, bool relayout) = 0;
    virtual void InsertItemBefore(T* row, CPosition position) = 0;
    virtual void InsertItemAfter(T* row, CPosition position) = 0;
    virtual void RemoveItem(T* row, bool relayout) = 0;
    virtual void RemoveAll() = 0;
    virtual void SetPosition(CPoint<short> position) = 0;
    virtual void CenterAt(CPoint<short> point) = 0;
    virtual void AddItems(CList<T*> rows) = 0;
    virtual void DeleteAll() = 0;
    virtual int GetRowCount() const = 0;
    virtual void SetPropagatedValue(int value) = 0;
    virtual void Layout() = 0;
};

// The rows of a listbox in display order, kept in step with a choice that
// holds the same rows as options in the same order and keeps the selection.
// A null row is refused with a log line: the layouts call every row.
template <typename T, typename TDeletePolicy = CDeleteList>
class CListbox : public TListbox<T>, public CGuiObject
{
public:
    using typename TListbox<T>::CPosition;

    CListbox(const CGuiType* type, CGui* gui) : CGuiObject(type, gui) {}
    CListbox(const CString& name, CGui* gui) : CGuiObject(name, gui) {}
    // The choice lets go of the rows before they are deleted.
    ~CListbox() override
    {
        m_choice.RemoveAllOptions();
        TDeletePolicy::Delete(m_rows);
    }

    void AddObserver(CChoiceObserver<T>* observer) override { m_choice.AddObserver(observer); }
    void RemoveObserver(CChoiceObserver<T>* observer) override { m_choice.RemoveObserver(observer); }
    CChoiceClassObservable<T>* GetClassObservable() override { return nullptr; }

    void AddItem(T* row, bool relayout) override
    {
        if (!Accepts(row))
            return;
        m_rows.AddTail(row);
        m_choice.AddOption(row);
        if (relayout)
            Layout();
    }
    void AddItemFirst(T* row, bool relayout) override
    {
        if (!Accepts(row))
            return;
        m_rows.AddHead(row);
        m_choice.AddOptionFirst(row);
        if (relayout)
            Layout();
    }
    void InsertItemBefore(T* row, CPosition position) override
    {
        if (!Accepts(row))
            return;
        CPosition before = RowAt(position);
        m_choice.InsertOptionBefore(row, position);
        if (before)
            m_rows.InsertBefore(row, before);
        else
            m_rows.AddHead(row);
    }
    void InsertItemAfter(T* row, CPosition position) override
    {
        if (!Accepts(row))
            return;
        CPosition after = RowAt(position);
        m_choice.InsertOptionAfter(row, position);
        m_rows.InsertAfter(row, after);
    }
    void RemoveItem(T* row, bool relayout) override
    {
        m_choice.RemoveOption(row);
        m_rows.Remove(row);
        if (relayout)
            Layout();
    }
    void RemoveAll() override
    {
        m_choice.RemoveAllOptions();
        m_rows.RemoveAll();
        Layout();
    }

    int GetCount() const override { return m_choice.GetCount(); }
    const CList<T*>& GetOptions() const override { return m_choice.GetOptions(); }
    const CList<T*>& GetSelected() override { return m_choice.GetSelected(); }
    void SetSingleChoice(bool single) override { m_choice.SetSingleChoice(single); }
    bool IsSingleChoice() const override { return m_choice.IsSingleChoice(); }

    void CenterAt(CPoint<short>) override {}
    // One layout for all of them.
    void AddItems(CList<T*> rows) override
    {
        for (auto* node = rows.GetHead(); node; node = node->next)
            AddItem(node->value, false);
        Layout();
    }
    void DeleteAll() override
    {
        m_choice.RemoveAllOptions();
        TDeletePolicy::Delete(m_rows);
        Layout();
    }
    int GetRowCount() const override { return m_rows.GetSize(); }
    void Layout() override {}

    const CList<T*>& GetRows() const { return m_rows; }

protected:
    template <typename TVisit>
    void ForEachRow(TVisit visit) const
    {
        for (auto* node = m_rows.GetHead(); node; node = node->next)
            visit(*node->value);
    }
    template <typename TVisit>
    void ForEachRowBackward(TVisit visit) const
    {
        for (auto* node = m_rows.GetTail(); node; node = node->prev)
            visit(*node->value);
    }

private:
    bool Accepts(const T* row) const
    {
        if (!row)
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Listbox " << GetName() << ": a null row is ignored\n";
        return row != nullptr;
    }

    // The row node of the option node at the position: both lists hold the
    // same rows in the same order.
    CPosition RowAt(CPosition option) const
    {
        auto* row = m_rows.GetHead();
        for (auto* node = m_choice.GetOptions().GetHead(); node && row; node = node->next, row = row->next)
        {
            if (node == option)
                return row;
        }
        return nullptr;
    }

    CList<T*> m_rows;
    CChoice<T> m_choice;
};
