/*
 * Builds the list rows that show ministers and the government positions they hold. A replace-mode
 * row has a button that opens the selection for its position; in other rows the button passes the
 * row's fixed minister, if it has one, to the view. Update works out whom to show, compares that
 * with the minister shown last and redraws only on a change. The free functions decide who is a
 * candidate, which of the two lists a position belongs to and which portrait file is used.
 */
#include "source/views/ministeritem.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/animatedshieldobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/maskedspritetype.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/economy/government.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/minister.h"
#include "source/economy/ministertype.h"
#include "source/game/gamestate.h"
#include "source/views/playercountry.h"
#include "source/views/politicsview.h"
#include "source/views/widgetstate.h"

namespace
{

const char kPortraitFolder[] = "gfx\\pictures\\portraits\\";
const char kEmptyPortrait[] = "empty_position";
const char kPortraitType[] = "GFX_empty_position";

CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation("ministeritem", line), key);
}

// Rows store minister ids and look them up at each use instead of keeping pointers. An id of
// another type, such as the one of a row without a fixed minister, gives null.
const CMinister* ResolveMinister(const CID& id)
{
    return id.type == CMinister::kIdType ? FindMinister(id.number) : nullptr;
}

// Compares ids, not addresses. A null other matches nobody, so for a vacant position each
// candidate counts as a different minister.
bool IsSameMinister(const CMinister& minister, const CMinister* other)
{
    return other != nullptr && minister.GetID() == other->GetID();
}

void SetRequiredText(const CFixedWindow& window, const char* name, const CString& text)
{
    // RequireWidget needs a pointer to test, so the window's address merely signals that the text
    // was set; null reports the named widget as absent.
    RequireWidget(SetWindowText(window, name, text) ? &window : nullptr, window.GetWindowType()->GetName(), name);
}

void SetPortrait(CIcon& photo, const CMinister& minister)
{
    CGraphics* graphics = photo.GetGui() != nullptr ? photo.GetGui()->GetGraphics() : nullptr;
    auto* type =
        graphics != nullptr ? dynamic_cast<CMaskedSpriteType*>(graphics->FindSpriteType(kPortraitType)) : nullptr;
    // A missing graphics object also leaves type null, so this one check guards both pointers used
    // below.
    if (!RequireWidget(type, "minister rows", kPortraitType))
        return;
    auto* object =
        new CAnimatedShieldObject(graphics->GetScreenSize(), GetPortraitFile(minister.GetPicture()), *type, *graphics);
    object->Show();
    photo.SetGraphicalObject(object);
    photo.Show();
}

} // namespace

bool IsMinisterCandidate(const CCountry& country, const CMinister& minister, const CGovernmentPosition& position,
                         const CKovDate& date)
{
    return minister.IsValid() && country.CanAppoint(minister, position) && minister.IsAliveOn(date);
}

bool HasOtherMinisterCandidate(const CCountry& country, const CGovernmentPosition& position, const CKovDate& date)
{
    // A fixed position has no replacement to offer, whoever else would qualify.
    if (!position.IsChangeable())
        return false;
    const CMinister* current = country.GetMinister(position);
    for (const auto* node = country.GetMinisters().GetHead(); node != nullptr; node = node->next) {
        const CMinister& minister = *node->value;
        // If the holder is the only candidate the result is false; if the position is vacant, one
        // candidate is enough for true.
        if (IsMinisterCandidate(country, minister, position, date) && !IsSameMinister(minister, current))
            return true;
    }
    return false;
}

int MinisterListOf(int position, int positionCount)
{
    // With a count of 11 the limit is 5, so positions 1 to 5 go to list 1 and 6 to 10 to list 2.
    // With a count of 10 the limit is 4, and list 2 takes the extra one: 4 against 5.
    return position <= (positionCount - 1) / 2 ? 1 : 2;
}

CString GetPortraitFile(const CString& picture)
{
    // The name becomes part of a path, so a non-empty one must pass IsPlainName first. An empty
    // name uses the empty portrait without a log entry, while a refused one is logged and ends up
    // with the same file.
    if (picture.IsEmpty() || IsPlainName(picture))
        return kPortraitFolder + (picture.IsEmpty() ? CString(kEmptyPortrait) : picture) + ".tga";
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Refused the portrait name " << picture << "\n";
    return CString(kPortraitFolder) + kEmptyPortrait + ".tga";
}

CMinisterItem::CMinisterItem(const CString& rowType, CKovGui& gui, CPoliticsView* view,
                             const CGovernmentPosition* position, const CMinister* fixedMinister, bool replaceMode)
    : CStandardlistboxItem(&gui, nullptr, rowType), m_selectGlue(this, &CMinisterItem::Select),
      m_replaceGlue(this, &CMinisterItem::OnReplace), m_view(view), m_position(position),
      m_fixedMinister(fixedMinister != nullptr ? fixedMinister->GetID() : CID()), m_replaceMode(replaceMode)
{
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (m_position != nullptr)
        SetWindowText(*window, "title", m_position->GetName());
    TButton* button = GetButton();
    if (button == nullptr)
        return;
    if (m_replaceMode) {
        button->AddObserver(&m_replaceGlue);
        button->SetText(Text(__LINE__, "REPLACE_MINISTER_B"), nullptr);
        RefreshReplaceButton();
    } else {
        button->SetText(Text(__LINE__, "SELECT"), nullptr);
        button->AddObserver(&m_selectGlue);
    }
    // Placed after both branches, so the button ends disabled in either mode. Later refreshes
    // agree, because HasOtherMinisterCandidate is false for such a position.
    if (m_position != nullptr && !m_position->IsChangeable())
        button->Disable();
}

CMinisterItem::~CMinisterItem() = default;

TButton* CMinisterItem::GetButton() const
{
    return GetWindow() != nullptr ? GetWindow()->GetButton("replace_minister") : nullptr;
}

const CMinister* CMinisterItem::GetFixedMinister() const
{
    return ResolveMinister(m_fixedMinister);
}

const CMinister* CMinisterItem::GetMinisterToShow() const
{
    // Type 0 marks a row built without a fixed minister. A fixed id that no longer resolves gives
    // null here and does not fall back to the position's current holder.
    if (m_fixedMinister.type != 0)
        return GetFixedMinister();
    const CCountry* country = GetPlayerCountryRecord();
    return country != nullptr && m_position != nullptr ? country->GetMinister(*m_position) : nullptr;
}

void CMinisterItem::Update()
{
    const CMinister* minister = GetMinisterToShow();
    const CID shown = minister != nullptr ? minister->GetID() : CID();
    if (m_hasShown && shown == m_shownMinister)
        return;
    m_hasShown = true;
    m_shownMinister = shown;
    if (GetWindow() == nullptr)
        return;
    if (minister != nullptr && minister->IsValid())
        ShowMinister(*minister);
    else
        ShowNoMinister();
    // A new holder changes who counts as another candidate, so the button's state is worked out
    // again.
    if (m_replaceMode)
        RefreshReplaceButton();
}

// Requires a window; Update returns before this call when there is none.
void CMinisterItem::ShowMinister(const CMinister& minister)
{
    CFixedWindow& window = *GetWindow();
    // The type depends on the position as well as the minister and may be null, in which case the
    // ability text is empty.
    const CMinisterType* type = minister.GetTypeForPosition(m_position);
    SetRequiredText(window, "name", minister.GetName());
    SetRequiredText(window, "personality", NameOrEmpty(type));
    CIcon* legend = window.GetIcon("legend_color");
    if (RequireWidget(legend, window.GetWindowType()->GetName(), "legend_color")) {
        if (CGraphicalObject* object = legend->GetGraphicalObject())
            object->SetColor(minister.GetIdeology()->GetColor(), 0);
        legend->Show();
    }
    if (m_position != nullptr && m_position->IsValid())
        SetRequiredText(window, "ability", type != nullptr ? type->GetDescription() : CString());
    CIcon* photo = window.GetIcon("photo");
    if (RequireWidget(photo, window.GetWindowType()->GetName(), "photo"))
        SetPortrait(*photo, minister);
}

void CMinisterItem::ShowNoMinister()
{
    CFixedWindow& window = *GetWindow();
    SetRequiredText(window, "name", "???");
    SetRequiredText(window, "personality", "???");
    SetRequiredText(window, "ability", CString());
    // Without a minister there is no ideology to give the colour; ShowMinister shows the icon
    // again when someone is appointed.
    SetWidgetVisible(window.GetIcon("legend_color"), false);
}

// Disabled first: the button ends enabled exactly when another candidate
// exists.
void CMinisterItem::RefreshReplaceButton()
{
    TButton* button = GetButton();
    const CCountry* country = GetPlayerCountryRecord();
    if (button == nullptr)
        return;
    button->Disable();
    if (country != nullptr && m_position != nullptr &&
        HasOtherMinisterCandidate(*country, *m_position, GetCurrentGameState().GetDate()))
        button->Enable();
}

// Uses the fixed minister only, so a click does nothing on a row that merely shows the position's
// current holder.
void CMinisterItem::Select()
{
    const CMinister* minister = GetFixedMinister();
    if (m_view != nullptr && m_position != nullptr && minister != nullptr)
        m_view->SelectMinister(*m_position, *minister);
}

void CMinisterItem::OnReplace()
{
    const CCountry* country = GetPlayerCountryRecord();
    // The holder passed on is null when the position is vacant.
    if (m_view != nullptr && m_position != nullptr && country != nullptr)
        m_view->OpenMinisterSelection(*m_position, country->GetMinister(*m_position));
}

CTextLine CMinisterItem::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    const CMinister* minister = GetFixedMinister();
    const CCountry* country = GetPlayerCountryRecord();
    // A row without a fixed minister describes the player's current holder of the position
    // instead.
    if (minister == nullptr && country != nullptr && m_position != nullptr && m_position->IsValid())
        minister = country->GetMinister(*m_position);
    // Only the ideology colour has a tooltip; other widgets get an empty line.
    if (widget == nullptr || minister == nullptr || !minister->IsValid() || widget->GetName() != "legend_color")
        return line;
    line.text = minister->GetIdeology()->GetFullName(GetCurrentGameState().GetPlayerCountry());
    return line;
}

CTextLine GetMinisterRowTooltip(const CFixedWindow& window, const CGuiObject* widget)
{
    for (const char* name : {"minister_list1", "minister_list2"}) {
        const CGuiListbox* list = window.GetListbox(name);
        // A list the layout lacks is treated as an empty one, and the search goes on with the
        // other.
        for (const auto* row = list != nullptr ? list->GetRows().GetHead() : nullptr; row; row = row->next) {
            const auto* minister = dynamic_cast<const CMinisterItem*>(row->value);
            if (minister != nullptr && minister->Owns(widget))
                return minister->GetTooltip(widget);
        }
    }
    return {};
}

void FillMinisterLists(CGuiListbox& first, CGuiListbox& second, CKovGui& gui, const CString& rowType,
                       CPoliticsView* view)
{
    CGuiListbox* lists[] = {&first, &second};
    first.DeleteAll();
    second.DeleteAll();
    const CGovernmentPositionDataBase& positions = GetGovernmentPositionDataBase();
    // Index 0 gets no row, so MinisterListOf is asked about 1 up to the count less one.
    for (int index = 1; index < positions.GetCount(); ++index) {
        // The view decides the mode: with one, rows offer replacement and wait for a later Update;
        // without one, they are filled in right here.
        auto* row = new CMinisterItem(rowType, gui, view, positions.GetByIndex(index), nullptr, view != nullptr);
        lists[MinisterListOf(index, positions.GetCount()) - 1]->AddItem(row, view == nullptr);
        if (view == nullptr)
            row->Update();
    }
    first.Layout();
    second.Layout();
}
