/*
 * Places item windows side by side in one box and deletes them on RemoveAll or destruction.
 * m_width is the x at which the next item starts.
 */
#pragma once

#include <memory>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"

class C2dObject;

// A row of item windows inside a subwindow, laid out left to right where
// each one ends; it owns its items.
template <class TItem>
class CItemWindowRow
{
public:
    explicit CItemWindowRow(TWindow* box) : m_box(box) {}
    ~CItemWindowRow() { RemoveAll(); }
    CItemWindowRow(const CItemWindowRow&) = delete;
    CItemWindowRow& operator=(const CItemWindowRow&) = delete;

    C2dObject* GetParentObject() const { return m_box != nullptr ? m_box->GetGraphicalObject() : nullptr; }
    // Takes ownership of the item, which must not be null. Its width is read now, so a later
    // resize does not move its neighbours. Items 20 and 30 wide land at x 0 and 21 and leave
    // m_width at 52.
    void AddItem(TItem* item)
    {
        item->SetPosition(CPoint<short>{static_cast<short>(m_width), 0});
        m_width += item->GetSize().x + kSpacing;
        m_items.emplace_back(item);
    }
    void RemoveAll()
    {
        m_items.clear();
        m_width = 0;
    }
    const std::vector<std::unique_ptr<TItem>>& GetItems() const { return m_items; }
    void Show() const
    {
        for (const auto& item : m_items)
            item->Show();
    }

private:
    static constexpr int kSpacing = 1;

    TWindow* m_box;
    std::vector<std::unique_ptr<TItem>> m_items;
    int m_width = 0;
};
