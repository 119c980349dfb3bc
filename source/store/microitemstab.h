#pragma once

#include "source/common/textline.h"
#include "source/store/microitem.h"

class CFixedWindow;
class CGuiObject;
class CMicrotransactionInterface;

// One tab of the store window: its sub-window and the store it belongs to.
// The sign-in tab is a plain one.
class CMicroItemsTab
{
public:
    CMicroItemsTab(CMicrotransactionInterface& store, CFixedWindow* window) : m_store(store), m_window(window) {}
    virtual ~CMicroItemsTab() = default;
    CMicroItemsTab(const CMicroItemsTab&) = delete;
    CMicroItemsTab& operator=(const CMicroItemsTab&) = delete;

    virtual void Reload() {}
    // Each frame while the tab is on screen.
    virtual void Update() {}
    virtual CTextLine GetTooltip(const CGuiObject*) const { return {}; }

    CMicroAccount GetAccount() const;
    // The store window's "status_label".
    void SetStatus(const CString& text) const;
    CFixedWindow* GetWindow() const { return m_window; }
    CMicrotransactionInterface& GetStore() const { return m_store; }

private:
    CMicrotransactionInterface& m_store;
    CFixedWindow* m_window;
};

// The instant text box of the window, set to the text.
void SetStoreText(CFixedWindow* window, const char* name, const CString& text);
// The localised text of the key.
CString StoreText(const char* key);
// The row tooltip of a name widget: the item's name over its desc.
CTextLine GetItemNameTooltip(const CMicroItem& item);
