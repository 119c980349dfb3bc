#pragma once

#include <unordered_map>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/graphics/graphicsobjectlink.h"

// The links from screen objects to their widgets, in the order the hit test
// asks them, indexed by object: a screen with thousands of widgets finds,
// adds and removes one link without walking the others. The index holds each
// object's links in list order, so every lookup answers as a walk from the
// head would.
class CWidgetLinks
{
public:
    CWidgetLinks() = default;
    CWidgetLinks(const CWidgetLinks&) = delete;
    CWidgetLinks& operator=(const CWidgetLinks&) = delete;

    void AddTail(const CGraphicsObjectLink& link);
    // Just after the first link equal to the earlier one, else at the end.
    void InsertAfter(const CGraphicsObjectLink& link, const CGraphicsObjectLink& earlier);
    // The first link equal to the given one; false when there is none.
    bool Remove(const CGraphicsObjectLink& link);
    // The first link of the object, whatever its widget.
    void RemoveFirstOf(const CGraphicalObject* object);
    // The first link of the object whose widget is visible, or null.
    const CGraphicsObjectLink* FindVisible(const CGraphicalObject* object) const;
    void RemoveAll();
    int GetSize() const { return m_links.GetSize(); }

private:
    using CNode = CList<CGraphicsObjectLink>::CNode;
    using CNodes = std::vector<CNode*>;

    CNode* FindFirst(const CGraphicsObjectLink& link) const;
    const CNodes* NodesOf(const CGraphicalObject* object) const;
    // Files the new node among its object's others by their place in the list.
    void Index(CNode* node);
    void Unlink(CNode* node);

    CList<CGraphicsObjectLink> m_links;
    // Looked up only, never walked: its order changes no result.
    std::unordered_map<const CGraphicalObject*, CNodes> m_byObject;
};
