#pragma once

#include "morvanelib/core/point.h"

class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CKovGui;
class CStandardlistboxItem;

// The right-click menu window ("rightClickMenu") and its "options" list of
// rows. Its owner empties it, adds the rows of what was clicked, then
// finishes it: with fewer than two rows it stays hidden, otherwise a close
// row ends it, the list takes the rows' size and the menu comes to the
// front. Every frame the rows' buttons follow their actions, and the menu
// hides once a row was chosen.
class CRightClickMenu
{
public:
    // Hidden; without the window type there is no window and nothing shows.
    explicit CRightClickMenu(CKovGui& gui);
    ~CRightClickMenu();
    CRightClickMenu(const CRightClickMenu&) = delete;
    CRightClickMenu& operator=(const CRightClickMenu&) = delete;

    void Clear();
    // The list owns the row.
    void AddRow(CStandardlistboxItem* row);
    // The empty row that heads the rows of what was clicked.
    void AddSpacerRow();
    // An empty row, then a row reloading the layout file of the widget's type.
    void AddWidgetRows(const CGuiObject& widget);
    void Finish();
    // At the cursor, moved left of or above it, 10 pixels off, where the
    // rows would pass the screen's edge.
    void PlaceAt(CPoint<int> cursor, CPoint<int> screen);
    // Where a menu of the size opens for the cursor on the screen.
    static CPoint<int> Place(CPoint<int> cursor, CPoint<int> menuSize, CPoint<int> screen);
    void Update();
    void Hide();

    CFixedWindow* GetWindow() const { return m_window; }
    CGuiListbox* GetOptions() const;

private:
    CPoint<int> GetFirstRowSize() const;

    CKovGui& m_gui;
    CFixedWindow* m_window = nullptr;
};
