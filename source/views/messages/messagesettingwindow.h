#pragma once

#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "source/app/updateable.h"

class CFixedWindow;
class CGui;
class CKovIdler;
class CMessageType;

// A small window in which the player chooses how one message type is shown:
// logged, as a popup, on the map, pausing. OK applies the choices to the
// type at once and saves the whole type table; Cancel changes nothing. The
// owning idler deletes it once it is closed.
class CMessageSettingWindow : public CUpdateable
{
public:
    // Builds and shows the window of the layout; without the layout there
    // is no window, and the object closes on its first update.
    CMessageSettingWindow(CKovIdler& idler, CGui& gui, const CString& layout, CMessageType& type);
    ~CMessageSettingWindow() override;
    CMessageSettingWindow(const CMessageSettingWindow&) = delete;
    CMessageSettingWindow& operator=(const CMessageSettingWindow&) = delete;

    bool Update() override { return !m_closed; }

    void SetPosition(int x, int y);
    CPoint<int> GetSize() const;
    void Hide();
    void OnOk();
    void OnCancel();
    CFixedWindow* GetWindow() const { return m_window; }

private:
    // The check box's state; unchecked when the layout lacks the box.
    bool IsChecked(const char* box) const;
    void SetCheckBox(const char* box, bool checked);

    CKovIdler& m_idler;
    CMessageType& m_type;
    bool m_closed = false;
    CFixedWindow* m_window;
    CButtonObserverGlue<CMessageSettingWindow> m_okGlue;
    CButtonObserverGlue<CMessageSettingWindow> m_cancelGlue;
};

// Where a settings window opened at the cursor goes: 150 pixels above the
// cursor, pulled in from the right and bottom edges, and never above or left
// of the screen.
CPoint<int> PlaceMessageSettingWindow(CPoint<int> cursor, CPoint<int> windowSize, CPoint<int> screenSize);
