#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CFixedWindow;
class CGuiObject;
class TButton;

// A list row whose one button acts for it: a click runs the row's Select.
// The button stays bound while the row lives.
class CButtonRow : public CStandardlistboxItem
{
public:
    CButtonRow(CGui* gui, const CString& windowType, const char* button);
    ~CButtonRow() override;
    CButtonRow(const CButtonRow&) = delete;
    CButtonRow& operator=(const CButtonRow&) = delete;

    virtual void Select() = 0;

    TButton* GetButton() const;
    // The row's widget of the name is the widget.
    bool IsWidget(const CGuiObject* widget, const char* name) const;
    bool OwnsWidget(const CGuiObject* widget) const;

protected:
    // A box the layout lacks is logged once.
    void SetText(const char* box, const CString& text) const;
    // The flag of the country on the row's button of the name.
    void ShowFlag(const char* button, int countryIndex) const;
    // Of the two indicators the other is hidden for good.
    void MarkCurrent(bool current) const;

private:
    void Clicked() { Select(); }

    const char* m_button;
    CButtonObserverGlue<CButtonRow> m_glue;
};
