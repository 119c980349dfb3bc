/*
 * Finds a province from typed text or a clicked row and moves the camera to it. Each text change
 * reaches OnTextChanged, which refills the list from FindGotoProvinces and leaves the go button
 * enabled only when a listed name equals the text. The go button and a checked row both end in
 * GoToProvince, which picks the target, clears the field and the list and hides the window.
 * m_chosenProvince carries a clicked row's id into that call and is put back to -1 after it.
 */
#include "source/views/gotobox.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/kovgui.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/ingameviewowner.h"

namespace
{

constexpr int kShortestListedText = 2;

CString Lowered(CString text)
{
    text.ToLower();
    return text;
}

bool BeginsWith(const CString& name, const CString& text)
{
    // An empty text begins every name; FindGotoProvinces rules that out with its length test
    // before it calls this.
    return name.GetLength() >= text.GetLength() && name.Mid(0, text.GetLength()) == text;
}

// Such names stand for provinces without a name of their own.
bool IsPlaceholderName(const CString& name)
{
    // The comparison minds case, so it needs the name as written, before lowering: "PROV12" is a
    // placeholder, while "Provence" and the bare "PROV" are not.
    return name.GetLength() > 4 && BeginsWith(name, CString("PROV"));
}

} // namespace

CGotoProvinceItem::CGotoProvinceItem(CGui* gui, int provinceId, const CString& name)
    : CStandardlistboxItem(gui, nullptr, CString("save_game_entry")), m_provinceId(provinceId)
{
    if (CCheckBox* box = GetCheckBox())
        box->SetText(name);
}

CCheckBox* CGotoProvinceItem::GetCheckBox() const
{
    return GetWindow() ? GetWindow()->GetCheckBox("game") : nullptr;
}

std::vector<int> FindGotoProvinces(const CString& text, bool& full)
{
    full = false;
    std::vector<int> ids;
    const CString lowered = Lowered(text);
    if (lowered.GetLength() < kShortestListedText)
        return ids;
    const CCurrentGameState& state = GetCurrentGameState();
    // Ids start at 1, here as in CentreOn and GoToProvince, so province 0 is never offered.
    for (int id = 1; id < state.GetNumProvinces(); ++id) {
        const CProvince* province = state.GetProvince(id);
        if (province == nullptr)
            continue;
        const CString name = province->GetName();
        if (IsPlaceholderName(name))
            continue;
        const CString loweredName = Lowered(name);
        if (!BeginsWith(loweredName, lowered))
            continue;
        ids.push_back(id);
        // Once set, the flag stays set: for the text "york", York sets it and a Yorkshire found
        // later does not clear it.
        full = full || loweredName == lowered;
    }
    return ids;
}

CGotoBox::CGotoBox(TInGameViewOwner& owner)
    : m_goGlue(this, &CGotoBox::OnGo), m_cancelGlue(this, &CGotoBox::OnCancel),
      m_editGlue(this, &CGotoBox::OnTextChanged, &CGotoBox::OnTextChanged, &CGotoBox::OnGo),
      m_rowGlue(this, nullptr, nullptr, nullptr, &CGotoBox::OnRowChecked), m_owner(&owner)
{
    CKovGui* gui = owner.GetViewGui();
    // A missing GUI or window leaves m_window null, which the other methods test before they use
    // it.
    m_window = gui ? gui->CreateWindow("goto_box") : nullptr;
    if (m_window == nullptr)
        return;
    m_window->Hide();
    if (TButton* go = m_window->GetButton("goto"))
        go->AddObserver(&m_goGlue);
    if (TButton* cancel = m_window->GetButton("cancel"))
        cancel->AddObserver(&m_cancelGlue);
    if (CEditBox* edit = m_window->GetEditBox("goto_edit"))
        edit->AddObserver(&m_editGlue);
}

void CGotoBox::Show()
{
    if (m_window == nullptr)
        return;
    m_window->RaiseWindow();
    m_window->Show();
    if (CEditBox* edit = m_window->GetEditBox("goto_edit"))
        edit->SetFocus();
}

void CGotoBox::Hide()
{
    if (m_window != nullptr)
        m_window->Hide();
}

bool CGotoBox::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}

void CGotoBox::OnGo()
{
    GoToProvince();
}

void CGotoBox::OnCancel()
{
    Hide();
}

CString CGotoBox::GetLoweredText() const
{
    const CEditBox* edit = m_window ? m_window->GetEditBox("goto_edit") : nullptr;
    return edit ? Lowered(edit->GetText()) : CString();
}

void CGotoBox::OnTextChanged()
{
    CGuiListbox* list = m_window ? m_window->GetListbox("provinces") : nullptr;
    TButton* go = m_window ? m_window->GetButton("goto") : nullptr;
    // The old rows and the button's state go before the search, so a text too short to list
    // anything leaves an empty list and a disabled button.
    if (list != nullptr)
        list->DeleteAll();
    if (go != nullptr)
        go->Disable();
    bool full = false;
    const std::vector<int> ids = FindGotoProvinces(GetLoweredText(), full);
    const CCurrentGameState& state = GetCurrentGameState();
    for (const int id : ids) {
        if (list == nullptr)
            break;
        auto* row = new CGotoProvinceItem(m_window->GetGui(), id, state.GetProvince(id)->GetName());
        if (CCheckBox* box = row->GetCheckBox())
            box->AddObserver(&m_rowGlue);
        list->AddItem(row, true);
    }
    if (go != nullptr && full)
        go->Enable();
}

void CGotoBox::CentreOn(int provinceId)
{
    // Numbers typed by the player may name no province: the camera stays.
    if (provinceId >= 1 && provinceId < GetCurrentGameState().GetNumProvinces())
        m_owner->CentreOnProvinceId(provinceId);
}

void CGotoBox::GoToProvince()
{
    // A clicked row comes first, then a number, then the first name that begins with the text.
    if (m_chosenProvince != -1) {
        CentreOn(m_chosenProvince);
    } else {
        const CString text = GetLoweredText();
        const int number = text.ToInt();
        // Zero counts as "not a number" and falls through to the search by name.
        if (number != 0) {
            CentreOn(number);
        } else {
            const CCurrentGameState& state = GetCurrentGameState();
            for (int id = 1; id < state.GetNumProvinces(); ++id) {
                const CProvince* province = state.GetProvince(id);
                // The lowest id wins, and placeholder names are matched here although the list
                // leaves them out.
                if (province != nullptr && BeginsWith(Lowered(province->GetName()), text)) {
                    CentreOn(id);
                    break;
                }
            }
        }
    }
    if (m_window == nullptr)
        return;
    if (CEditBox* edit = m_window->GetEditBox("goto_edit")) {
        edit->SetText(CString());
        edit->RefreshText();
    }
    Hide();
    if (CGuiListbox* list = m_window->GetListbox("provinces"))
        list->DeleteAll();
}

void CGotoBox::OnRowChecked(CCheckBox* checkBox)
{
    CGuiListbox* list = m_window ? m_window->GetListbox("provinces") : nullptr;
    if (list == nullptr)
        return;
    const CGotoProvinceItem* clicked = nullptr;
    for (auto* node = list->GetRows().GetHead(); node != nullptr && clicked == nullptr; node = node->next) {
        // Rows of another type are passed over.
        const auto* row = dynamic_cast<const CGotoProvinceItem*>(node->value);
        if (row == nullptr)
            continue;
        if (row->GetCheckBox() == checkBox)
            clicked = row;
        else if (row->GetCheckBox() != nullptr)
            row->GetCheckBox()->SetUnchecked();
    }
    if (clicked == nullptr)
        return;
    // Caption and id are read before GoToProvince runs, because that call empties the list holding
    // the clicked row.
    const CString caption = checkBox->GetText();
    // The id is needed beside the caption: a search by name would stop at the lowest id whose name
    // begins with the caption, which may be another province.
    m_chosenProvince = clicked->GetProvinceId();
    if (CEditBox* edit = m_window->GetEditBox("goto_edit"))
        edit->SetText(caption);
    GoToProvince();
    // Without this reset a later go by typed text would return to the clicked province.
    m_chosenProvince = -1;
}
