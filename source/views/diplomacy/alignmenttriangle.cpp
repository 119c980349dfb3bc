/*
 * Places countries as flag buttons inside the alignment triangle and fills the drift list of the
 * selected country. PlaceAlignmentMarker adds one button and records it in m_markers;
 * RemoveAlignmentMarkers goes through that record to take the buttons away again. UpdateDriftList
 * reads the selected country and rebuilds its rows when their number no longer fits.
 */
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/positiontype.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/diplomacy/driftitem.h"
#include "source/views/ingameviewowner.h"

CPoint<int> GetAlignmentMarkerPosition(CPoint<int> origo, const CAlignmentPoint& alignment)
{
    constexpr int kUnitsPerPixel = 1000;
    // 1000 raw units make one pixel and the fraction is dropped toward zero: with origo.x at 100,
    // a raw x of 2500 gives 102 and -2500 gives 98.
    return {static_cast<std::int16_t>(origo.x + alignment.x.GetRaw() / kUnitsPerPixel),
            static_cast<std::int16_t>(origo.y + alignment.y.GetRaw() / kUnitsPerPixel)};
}

void CDiplomacyView::PlaceAlignmentMarker(const CCountryTag& country)
{
    CKovGui* gui = GetOwner().GetViewGui();
    CFixedWindow* triangle = GetSubwindow("alignment");
    const CCountry* record = country.GetCountry();
    // The button is created only when the rest is present, so the return below leaves none behind.
    CGuiButton* button = gui != nullptr && triangle != nullptr && record != nullptr
                             ? gui->CreateButton("alignment_button")
                             : nullptr;
    if (button == nullptr)
        return;
    if (CGraphicalObject* flag = button->GetGraphicalObject())
        flag->SetCountry(country.GetIndex());
    button->AddObserver(&m_markerGlue);
    const auto* origo = dynamic_cast<const CPositionType*>(gui->FindType("alignment_origo"));
    const CPoint<int> at =
        GetAlignmentMarkerPosition(origo != nullptr ? origo->GetPosition() : CPoint<int>{}, record->GetAlignmentCord());
    button->SetPosition(static_cast<short>(at.x), static_cast<short>(at.y));
    triangle->AddChild(country.GetString() + "_aligner", button);
    if (IsVisible())
        button->Show();
    m_markers.push_back({country, button});
}

void CDiplomacyView::RemoveAlignmentMarkers()
{
    // The order matters: the triangle drops its children before the buttons are released, and
    // m_markers is cleared last because the loop needs it.
    if (CFixedWindow* triangle = GetSubwindow("alignment"))
        triangle->ClearAddedChildren();
    for (const CAlignmentMarker& marker : m_markers) {
        marker.button->RemoveObserver(&m_markerGlue);
        marker.button->Hide();
        marker.button->Release();
    }
    m_markers.clear();
}

void CDiplomacyView::UpdateDriftList()
{
    CFixedWindow* info = GetSubwindow("country_info");
    CGuiListbox* list = info != nullptr ? info->GetListbox("drift_list") : nullptr;
    const CCountry* selected = m_selectedCountry.GetCountry();
    // Rows are compared by number only: three links and three rows leave the list untouched.
    if (list == nullptr || selected == nullptr || CountDriftLinks(m_selectedCountry) == list->GetRows().GetSize())
        return;
    list->DeleteAll();
    CKovGui* gui = GetOwner().GetViewGui();
    ForEachDriftLink(*selected, [&](const CCountryTag& other, bool outgoing) {
        list->AddItem(new CDriftItem(gui, m_selectedCountry, other, outgoing, this), false);
    });
    list->Layout();
    if (IsVisible())
        list->Show();
}
