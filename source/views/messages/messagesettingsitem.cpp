/*
 * Shows message types as list rows whose four check boxes mirror the type's switches inverted. The
 * constructor loads the boxes from the type; after that a change to any box runs ApplySwitches,
 * which writes all four switches to the type at once, with no confirming step. The table
 * kSwitchBoxes drives loading, widget matching and tooltips. FillMessageSettingsList rebuilds the
 * list with the rows of one category or of all.
 */
#include "source/views/messages/messagesettingsitem.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovgui.h"
#include "source/app/messagehandler.h"
#include "source/app/messagetype.h"
#include "source/common/localisedtext.h"

namespace
{

struct CSwitchBox
{
    const char* box;
    const char* tooltip;
    bool (CMessageType::*isOn)() const;
};

// ApplySwitches names the boxes and setters itself, so a switch added here needs a line there too.
const CSwitchBox kSwitchBoxes[] = {
    {"messageicon_log", "MESSAGE_IS_LOG", &CMessageType::IsLogged},
    {"messageicon_dialog", "MESSAGE_IS_POPUP", &CMessageType::IsPopup},
    {"messageicon_map", "MESSAGE_IS_ONMAP", &CMessageType::IsOnMap},
    {"messageicon_pause", "MESSAGE_IS_PAUSE", &CMessageType::IsPausePopup},
};

CString Localised(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

} // namespace

CMessageSettingsItem::CMessageSettingsItem(CKovGui& gui, CMessageType& type)
    : CStandardlistboxItem(&gui, nullptr, kRowType), m_type(type),
      m_glue(this, nullptr, nullptr, &CMessageSettingsItem::OnSwitchUnchecked, &CMessageSettingsItem::OnSwitchChecked)
{
    for (const CSwitchBox& entry : kSwitchBoxes) {
        CCheckBox* box = FindBox(entry.box);
        if (box == nullptr)
            continue;
        box->AddObserver(&m_glue);
        // A logged type leaves "messageicon_log" unchecked. The observer is already attached, so a
        // setter that notified it would run ApplySwitches while later boxes are not yet loaded,
        // and overwrite their switches.
        if ((type.*entry.isOn)())
            box->SetUncheckedQuiet();
        else
            box->SetCheckedQuiet();
    }
    if (CTextBox* text = GetWindow() != nullptr ? GetWindow()->GetTextBox("text") : nullptr)
        text->SetText(CMessageHandler::GetSetupText(type));
}

CCheckBox* CMessageSettingsItem::FindBox(const char* name) const
{
    return GetWindow() != nullptr ? GetWindow()->GetCheckBox(name) : nullptr;
}

CButton* CMessageSettingsItem::GetMessageButton() const
{
    return GetWindow() != nullptr ? dynamic_cast<CButton*>(GetWindow()->FindChild("message")) : nullptr;
}

void CMessageSettingsItem::OnSwitchChecked(CCheckBox*)
{
    ApplySwitches();
}

// This callback is not told which box changed, which is why ApplySwitches rereads all of them.
void CMessageSettingsItem::OnSwitchUnchecked()
{
    ApplySwitches();
}

// A missing box reads as unchecked: its switch is on.
void CMessageSettingsItem::ApplySwitches()
{
    const auto isOn = [this](const char* name) {
        const CCheckBox* box = FindBox(name);
        return box == nullptr || !box->IsChecked();
    };
    m_type.SetLogged(isOn("messageicon_log"));
    m_type.SetPopup(isOn("messageicon_dialog"));
    m_type.SetOnMap(isOn("messageicon_map"));
    m_type.SetPausePopup(isOn("messageicon_pause"));
}

bool CMessageSettingsItem::OwnsWidget(const CGuiObject* widget) const
{
    for (const CSwitchBox& entry : kSwitchBoxes) {
        // FindBox gives null for a box the layout lacks, so without the null test a null widget
        // would match it.
        if (widget != nullptr && FindBox(entry.box) == widget)
            return true;
    }
    return false;
}

CTextLine CMessageSettingsItem::GetTooltipText(const CGuiObject* widget) const
{
    CTextLine tooltip;
    for (const CSwitchBox& entry : kSwitchBoxes) {
        if (widget == nullptr || FindBox(entry.box) != widget)
            continue;
        // The state comes from the type, not the box, which spares this code the inversion.
        const CString truth = Localised((m_type.*entry.isOn)() ? "MESSAGE_SETTING_TRUE" : "MESSAGE_SETTING_FALSE");
        tooltip.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), entry.tooltip, "TRUTH", truth);
    }
    return tooltip;
}

void FillMessageSettingsList(int category, CFixedWindow& menu, CKovGui& gui, CButtonObserver& rowObserver)
{
    const auto* page = dynamic_cast<const CFixedWindow*>(menu.FindChild("menu_message_settings"));
    CGuiListbox* list = page != nullptr ? page->GetListbox("settings") : nullptr;
    if (list == nullptr)
        return;
    list->DeleteAll();
    CList<CMessageType*> types;
    CMessageHandler::GetInstance().GetMessageTypes(types);
    for (const auto* node = types.GetHead(); node; node = node->next) {
        // Category 2 keeps only types whose GetCategory is 2; kEveryMessageCategory lets all
        // through.
        if (category != kEveryMessageCategory && node->value->GetCategory() != category)
            continue;
        // The row holds a reference to the type, not a copy, so the type must outlive the row.
        auto* row = new CMessageSettingsItem(gui, *node->value);
        if (CButton* button = row->GetMessageButton())
            button->AddObserver(&rowObserver);
        list->AddItem(row, false);
    }
    // One call after the loop covers all the rows, which were added with the flag false.
    list->Layout();
}
