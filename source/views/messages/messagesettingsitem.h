#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/common/textline.h"

class CButton;
class CButtonObserver;
class CCheckBox;
class CFixedWindow;
class CGuiObject;
class CKovGui;
class CMessageType;

// One message type in the in-game menu's message settings list, a row of
// the type "message_entry": its setup text, a button "message" that opens
// the type's settings window, and four switch boxes, checked meaning the
// switch is off. A click on a box rewrites all four switches of the type.
class CMessageSettingsItem : public CStandardlistboxItem
{
public:
    static constexpr const char* kRowType = "message_entry";

    CMessageSettingsItem(CKovGui& gui, CMessageType& type);

    void OnSwitchChecked(CCheckBox* box);
    void OnSwitchUnchecked();
    // One of the four switch boxes.
    bool OwnsWidget(const CGuiObject* widget) const;
    // Whether the switch of the widget's box is on; empty for any other
    // widget.
    CTextLine GetTooltipText(const CGuiObject* widget) const;
    CMessageType& GetMessageType() const { return m_type; }
    CButton* GetMessageButton() const;

private:
    CCheckBox* FindBox(const char* name) const;
    void ApplySwitches();

    CMessageType& m_type;
    CCheckBoxObserverGlue<CMessageSettingsItem> m_glue;
};

// The category index that lists every type.
constexpr int kEveryMessageCategory = 6;

// Empties the list "settings" of the menu's "menu_message_settings" and
// fills it with the types of the category (every type for
// kEveryMessageCategory), in the order they were read, each row's
// "message" button observed.
void FillMessageSettingsList(int category, CFixedWindow& menu, CKovGui& gui, CButtonObserver& rowObserver);
