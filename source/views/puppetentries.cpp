/*
 * Makes the list rows for countries that can be released as puppets or liberated, with flag and
 * name, and opens the matching dialog when a row is selected. Both kinds of row go through
 * OpenReleaseDialog; the puppet row also keeps and names a list of provinces.
 */
#include "source/views/puppetentries.h"

#include <memory>

#include "morvanelib/core/sourcelocation.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/vassalcommands.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/politicsdialogs.h"
#include "source/views/politicsview.h"

namespace
{

// From this many provinces on, a row counts them rather than naming them.
constexpr std::size_t kNamedProvinces = 3;

CString GetCandidateName(const CCountryTag& candidate)
{
    // A tag without a country still gets a label, the name of the tag itself.
    const CCountry* country = candidate.GetCountry();
    return country != nullptr ? country->GetLocalisedName() : candidate.GetName();
}

// The dialog goes to the idler; the view is shown again under it.
template <class TDialog>
void OpenReleaseDialog(CPoliticsView& view, const CCountryTag& candidate)
{
    // Without an idler there is nothing to hold the dialog, and the view is not shown again
    // either.
    CKovIdler* idler = GetCurrentIdler();
    if (idler == nullptr)
        return;
    idler->AddUpdateable(
        std::make_unique<TDialog>(*idler, view, candidate, GetCurrentGameState().GetPlayerCountry()));
    view.Show();
}

} // namespace

CString GetPuppetProvincesText(const std::vector<CProvince*>& provinces)
{
    // Three provinces are still named one by one; the count replaces the names from four on.
    if (provinces.size() > kNamedProvinces)
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "VASSALPROVNUM", "NUMBER",
                                CString::FromInt(static_cast<int>(provinces.size())));
    // An empty list gives this label alone; otherwise a space precedes the first name and commas
    // separate the rest.
    CString text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "VASSALPROV");
    for (std::size_t index = 0; index < provinces.size(); ++index)
        text += (index == 0 ? " " : ", ") + provinces[index]->GetName();
    return text;
}

CPuppetEntry::CPuppetEntry(CGui* gui, CPoliticsView& view, const CCountryTag& candidate)
    : CButtonRow(gui, "puppet_entry", "vassal_selection_button"), m_view(view), m_candidate(candidate)
{
    ShowFlag("vassal_selection_button", candidate.GetIndex());
    SetText("name", GetCandidateName(candidate));
    // Must run before the text below, which reads m_provinces. Without a country the list stays
    // empty.
    if (const CCountry* country = candidate.GetCountry())
        m_provinces = CollectHeldCores(*country, GetCurrentGameState().GetPlayerCountry());
    SetText("provinces", GetPuppetProvincesText(m_provinces));
}

void CPuppetEntry::Select()
{
    OpenReleaseDialog<CPuppetCreationDialogDialogue>(m_view, m_candidate);
}

CLiberateEntry::CLiberateEntry(CGui* gui, CPoliticsView& view, const CCountryTag& candidate)
    : CButtonRow(gui, "liberate_entry", "selection_button"), m_view(view), m_candidate(candidate)
{
    ShowFlag("selection_button", candidate.GetIndex());
    SetText("name", GetCandidateName(candidate));
}

void CLiberateEntry::Select()
{
    OpenReleaseDialog<CLiberateCreationDialogDialogue>(m_view, m_candidate);
}
