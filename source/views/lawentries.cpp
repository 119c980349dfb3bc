/*
 * Fills the two kinds of law rows and handles their clicks. A row of the laws in force hands its
 * law's group to the politics view, which opens the selection; a row of that selection puts a
 * confirmation dialog on the idler and changes no law itself. Both kinds keep a bare pointer to
 * their law, so the law must outlive the row.
 */
#include "source/views/lawentries.h"

#include <memory>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "source/app/kovidler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/law.h"
#include "source/game/gamestate.h"
#include "source/views/playercountry.h"
#include "source/views/politicsdialogs.h"
#include "source/views/politicsview.h"

namespace
{

const CCountryTag& Player()
{
    return GetCurrentGameState().GetPlayerCountry();
}

} // namespace

CLawEntry::CLawEntry(CGui* gui, CPoliticsView& view, const CLaw& law)
    : CButtonRow(gui, "current_law_entry", "select_button"), m_view(view), m_law(&law)
{
    SetText("which", law.GetCountryName(Player()));
    SetText("category", law.GetGroup()->GetName());
}

void CLawEntry::Select()
{
    m_view.OpenLawSelection(*m_law->GetGroup());
}

CTextLine CLawEntry::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    if (IsWidget(widget, "which") || IsWidget(widget, "select_button"))
        line.text = m_law->GetDescription();
    return line;
}

CPossibleLawEntry::CPossibleLawEntry(CGui* gui, CPoliticsView& view, const CLaw& law)
    : CButtonRow(gui, "possible_law_entry", "select_button"), m_view(view), m_law(&law)
{
    SetText("name", law.GetCountryName(Player()));
    SetText("effect", law.GetDescription());
    // The mark and the button's state are set once, here, while the tooltip asks IsCurrent anew on
    // each call; after a change of law the row has to be built again to show it.
    MarkCurrent(IsCurrent());
    if (GetButton() != nullptr && (IsCurrent() || !law.ValidFor(Player())))
        GetButton()->Disable();
}

bool CPossibleLawEntry::IsCurrent() const
{
    const CCountry* country = GetPlayerCountryRecord();
    // Compared by address within the law's own group; without a country record no law counts as
    // current.
    return country != nullptr && country->GetLaw(*m_law->GetGroup()) == m_law;
}

void CPossibleLawEntry::Select()
{
    CKovIdler* idler = GetCurrentIdler();
    if (idler != nullptr)
        idler->AddUpdateable(std::make_unique<CLawChangeConfirmDialog>(*idler, m_view, *m_law));
}

CTextLine CPossibleLawEntry::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    if (!IsWidget(widget, "select_button"))
        return line;
    line.text = IsCurrent() ? GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "POL_CURRENT_LAW")
                            : m_law->DescribeAllow(Player());
    return line;
}
