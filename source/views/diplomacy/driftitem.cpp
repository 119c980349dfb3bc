/*
 * Finds the influence and alignment links between one country and the others, and shows a link as
 * a list row. ForEachDriftLink walks the game's countries and reports links with their direction,
 * and CountDriftLinks counts that same walk. A CDriftItem fills its text boxes for one link,
 * taking the wording from GetDriftInfluenceText. A click reaches the item through its observer
 * glue and makes the view select the other country.
 */
#include "source/views/diplomacy/driftitem.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifiertype.h"
#include "source/modifiers/staticmodifier.h"
#include "source/views/diplomacy/diplomacyview.h"

namespace
{

const CString kNoPull("--");

TButton* GetRowButton(const CFixedWindow* window)
{
    return window != nullptr ? window->GetButton("drift_button") : nullptr;
}

} // namespace

CString GetDriftInfluenceText(const CCountryTag& source, const CCountryTag& target, bool outgoing)
{
    const CCountry* from = source.GetCountry();
    const CCountry* to = target.GetCountry();
    const CFaction* faction = from != nullptr ? from->GetFaction() : nullptr;
    const CStaticModifier* modifier =
        faction != nullptr && faction->IsValid() ? faction->GetInfluenceModifier() : nullptr;
    // A missing country, faction or modifier ends here as well as a target that does not carry the
    // modifier, so the code below can use faction and modifier unchecked.
    if (modifier == nullptr || to == nullptr || !to->HasCountryModifier(modifier))
        return kNoPull;
    if (!outgoing)
        return faction->GetName();
    return CString(kColourGood) + "+" + CString::FromFixedPointDecimals(modifier->GetValue(kModifierAlignTowards), 2);
}

void ForEachDriftLink(const CCountry& country, const std::function<void(const CCountryTag&, bool)>& visit)
{
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* other = state.GetCountryByIndex(index);
        if (other == nullptr || other == &country)
            continue;
        const CDiplomacyStatus* ours = country.GetRelation(other->GetCountryTag());
        const CDiplomacyStatus* theirs = other->GetRelation(country.GetCountryTag());
        if (ours == nullptr || theirs == nullptr)
            continue;
        // A relation record speaks for the side that holds it: theirs being influenced means the
        // pull starts at country, so the flag is true. If both sides are influenced there is still
        // one visit, flagged outgoing; with only ours set the flag is false.
        if (theirs->IsBeingInfluenced() || ours->IsBeingInfluenced())
            visit(other->GetCountryTag(), theirs->IsBeingInfluenced());
        if (theirs->IsAligning() || ours->IsAligning())
            visit(other->GetCountryTag(), theirs->IsAligning());
    }
}

int CountDriftLinks(const CCountryTag& country)
{
    const CCountry* selected = country.GetCountry();
    if (selected == nullptr)
        return 0;
    int links = 0;
    ForEachDriftLink(*selected, [&links](const CCountryTag&, bool) { ++links; });
    return links;
}

CDriftItem::CDriftItem(CGui* gui, const CCountryTag& selected, const CCountryTag& other, bool outgoing,
                       CDiplomacyView* view)
    : CStandardlistboxItem(gui, nullptr, "drift_entry"), m_clickGlue(this, &CDriftItem::OnClick), m_country(other),
      m_view(view)
{
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (CInstantTextBox* name = window->GetInstantTextBox("name"))
        name->SetText("@" + other.GetString() + " " + other.GetName());
    // The text function takes the source of the pull first, so the two countries swap places for
    // an incoming link.
    if (CInstantTextBox* influence = window->GetInstantTextBox("influence"))
        influence->SetText(outgoing ? GetDriftInfluenceText(selected, other, true)
                                    : GetDriftInfluenceText(other, selected, false));
    if (TButton* button = GetRowButton(window))
        button->AddObserver(&m_clickGlue);
}

CDriftItem::~CDriftItem()
{
    // The glue is a member and is destroyed with this item, so the button must let go of it first.
    if (TButton* button = GetRowButton(GetWindow()))
        button->RemoveObserver(&m_clickGlue);
}

void CDriftItem::OnClick()
{
    m_view->SelectCountry(m_country);
}
