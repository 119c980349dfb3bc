/*
 * Fills one row of the espionage country list with the player's relation and spy data and turns
 * clicks on it into calls on the view. The constructor attaches three observers to the row's
 * widgets and the destructor takes them off again. A click on the flag or the check box marks the
 * row and makes its country the target. A click on the priority button steps the frame through the
 * view, and the row then hands the result to the target panel.
 */
#include "source/views/espionage/espionagecountryitem.h"

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/spypresence.h"
#include "source/views/espionage/priorityframe.h"
#include "source/views/playercountry.h"

namespace
{

void SetBoxText(CFixedWindow& window, const char* name, const CString& text)
{
    if (CInstantTextBox* box = window.GetInstantTextBox(name))
        box->SetText(text);
}

} // namespace

CEspionageView::CCountrylistItem::CCountrylistItem(CGui* gui, const CCountryTag& country, CEspionageView* view)
    : CStandardlistboxItem(gui, nullptr, "espionage_country_entry"), m_country(country), m_view(view),
      m_checkGlue(this, nullptr, &CCountrylistItem::OnClick), m_flagGlue(this, &CCountrylistItem::OnClick),
      m_priorityGlue(this, &CCountrylistItem::OnPriorityUp, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     &CCountrylistItem::OnPriorityDown)
{
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (TButton* flag = window->GetButton("country_icon")) {
        flag->AddObserver(&m_flagGlue);
        if (CGraphicalObject* object = flag->GetGraphicalObject())
            object->SetCountry(country.GetIndex());
    }
    if (CCheckBox* box = window->GetCheckBox("country_button"))
        box->AddObserver(&m_checkGlue);
    // Either record may be missing, for instance when there is no player country; the row then
    // shows 0 for relation, spy level and threat.
    const CCountry* player = GetPlayerCountryRecord();
    const CDiplomacyStatus* status = player != nullptr ? player->GetRelation(country) : nullptr;
    const CSpyPresence* spies = player != nullptr ? player->GetSpyPresence(country) : nullptr;
    SetBoxText(*window, "name", country.GetName());
    SetBoxText(*window, "relation", CString::FromInt(status != nullptr ? status->GetValue().GetTruncated() : 0));
    SetBoxText(*window, "spy_level", CString::FromFixedPoint(spies != nullptr ? spies->GetLevel() : CFixedPoint()));
    SetBoxText(*window, "threat",
               CString::FromFixedPointDecimals(status != nullptr ? status->GetThreat() : CFixedPoint(), 1));
    if (TButton* priority = GetPriorityButton()) {
        priority->AddObserver(&m_priorityGlue);
        // Priorities count from 0 and frames from 1: priority 2 shows frame 3, and a country
        // without a spy record shows frame 1.
        SetPriorityFrame(priority, (spies != nullptr ? spies->GetPriority() : 0) + 1);
    }
}

CEspionageView::CCountrylistItem::~CCountrylistItem()
{
    // The glues are members and die right after this body, so the widgets must drop their pointers
    // to them first.
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (TButton* flag = window->GetButton("country_icon"))
        flag->RemoveObserver(&m_flagGlue);
    if (CCheckBox* box = window->GetCheckBox("country_button"))
        box->RemoveObserver(&m_checkGlue);
    if (TButton* priority = GetPriorityButton())
        priority->RemoveObserver(&m_priorityGlue);
}

TButton* CEspionageView::CCountrylistItem::GetPriorityButton() const
{
    return GetWindow() != nullptr ? GetWindow()->GetButton("priority") : nullptr;
}

void CEspionageView::CCountrylistItem::SetSelected(bool selected)
{
    // The box is cleared for true as well as false, so a chosen row must be checked after this
    // call.
    COption::SetSelected(selected);
    if (CCheckBox* box = GetWindow() != nullptr ? GetWindow()->GetCheckBox("country_button") : nullptr)
        box->SetUncheckedQuiet();
}

bool CEspionageView::CCountrylistItem::OwnsWidgetOfWindow(const CGuiObject* widget) const
{
    return GetWindow() != nullptr && widget != nullptr && GetWindow()->Owns(widget);
}

void CEspionageView::CCountrylistItem::OnClick()
{
    // Marking comes first and the check after it, so that nothing cleared while marking takes the
    // tick off this row.
    m_view->MarkCountryRow(this);
    if (CCheckBox* box = GetWindow() != nullptr ? GetWindow()->GetCheckBox("country_button") : nullptr)
        box->SetCheckedQuiet();
    m_view->SelectTarget(m_country);
}

void CEspionageView::CCountrylistItem::OnPriorityUp()
{
    StepPriority(true);
}

void CEspionageView::CCountrylistItem::OnPriorityDown(CButton*)
{
    StepPriority(false);
}

void CEspionageView::CCountrylistItem::StepPriority(bool up)
{
    const int frame = m_view->StepPriority(GetPriorityButton(), m_country, up);
    // 0 means the view refused the step, for lack of a button or because of automation. Otherwise
    // the button is set and the command posted, and only the target panel is left to update.
    if (frame != 0)
        m_view->SyncTargetPriority(m_country, frame);
}

void CEspionageView::CCountrylistItem::SyncPriority(const CCountryTag& country, int frame)
{
    TButton* button = GetPriorityButton();
    // The frame may be offered to any row: another country's row ignores it, and an unchanged one
    // is not written again.
    if (button != nullptr && country.GetIndex() == m_country.GetIndex() && GetPriorityFrame(button) != frame)
        SetPriorityFrame(button, frame);
}
