// The politics view's tooltips: the figures, the buttons and why they are
// enabled, the party chart and bars, and the minister rows.
#include "source/views/politicsview.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/window/application.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/strategicwarfare.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/ideologyslice.h"
#include "source/views/ministeritem.h"
#include "source/views/playercountry.h"

namespace
{

// Ties a widget's name to the keys of its two texts: the instant one goes to the line's text, the
// delayed one to its second part.
struct CIconTooltip
{
    const char* widget;
    const char* instant;
    const char* delayed;
};

const CIconTooltip kWarfareIcons[] = {{"convoys_icon", "POL_SW_CON_IRO", "POL_SW_CON_DRO"},
                                      {"allies_icon", "POL_SW_ALL_IRO", "POL_SW_ALL_DRO"},
                                      {"bombs_icon", "POL_SW_BOM_IRO", "POL_SW_BOM_DRO"}};

// Looks up a key and passes along where it was asked for. The line number is a parameter because
// __LINE__ written in here would be the same for every caller.
CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation("politicsviewtooltips", line), key);
}

// Keeps an empty list of changes from leaving a blank in the tooltip.
CString OrNoChange(const CString& text)
{
    return text.IsEmpty() ? Text(__LINE__, "PO_NO_CHANGE") : text;
}

// Gives the cursor's position, or (0, 0) when there is no application or it has no input device.
CPoint<int> GetPointer()
{
    int x = 0;
    int y = 0;
    if (const CApplication* application = GetApplication(); application != nullptr && application->GetInput())
        application->GetInput()->GetPosition(x, y);
    return {x, y};
}

// Texts of the mobilisation buttons: the war form has no delayed text.
void FillMobilizationTooltip(CTextLine& line, const char* key, bool atWar)
{
    // The keys are put together from the base: "POL_MOBILIZE" becomes "POL_MOBILIZE_WAR_IRO" at
    // war, and "POL_MOBILIZE_IRO" with "POL_MOBILIZE_DRO" in peace.
    const CString base(key);
    line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), base + (atWar ? "_WAR_IRO" : "_IRO"));
    if (!atWar)
        line.second = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), base + "_DRO");
}

// Makes one line of the form "@AAA - Capital (@BBB)", where AAA is the exile's tag and BBB that of
// whoever controls its capital. Without a capital the controller stays empty and the line ends in
// "(@)".
CString GetExileLine(const CCountry& exile)
{
    const CProvince* capital = exile.GetCapitalLocation();
    const CString controller = capital != nullptr ? capital->GetController().GetString() : CString();
    return "@" + exile.GetCountryTag().GetString() + " - " + NameOrEmpty(capital) + " (@" + controller + ")";
}

} // namespace

// Asks the sources in turn and returns the first answer: widgets known by name, then the
// organisation chart and the list rows, which compare the widget itself, and last the minister
// rows. The main window is tested at the start because that last step dereferences it.
CTextLine CPoliticsView::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    CCountry* country = GetPlayerCountryRecord();
    if (widget == nullptr || country == nullptr || GetMainWindow() == nullptr)
        return line;
    const CString name = widget->GetName();
    const CCountryTag& player = country->GetCountryTag();
    if (GetButtonTooltip(line, name, *country))
        return line;
    if (name == "faction_symbol_icon")
        return GetFactionTooltip(*country);
    // The name only says that the chart was hit. Which ideology is meant depends on where the
    // cursor stands in it, so the pointer goes along.
    if (name == "political_popularity_chart")
        return GetPopularityTooltip(GetPointer());
    if (name == "ruling_ideology_icon") {
        line.text = country->GetRulingIdeology()->GetCountryName(player);
        return line;
    }
    if (GetOrganisationTooltip(line, widget, *country) || GetListRowTooltip(line, widget))
        return line;
    return GetMinisterRowTooltip(*GetMainWindow(), widget);
}

// The result says whether the name is one of those handled here, not whether a text came out. An
// empty figure text still ends the search in GetTooltip.
bool CPoliticsView::GetButtonTooltip(CTextLine& line, const CString& name, CCountry& country) const
{
    for (const CIconTooltip& icon : kWarfareIcons) {
        if (name == icon.widget) {
            line.text = Text(__LINE__, icon.instant);
            line.second = Text(__LINE__, icon.delayed);
            return true;
        }
    }
    const CStrategicWarfare& warfare = country.GetStrategicWarfare();
    if (name == "convoys_val")
        line.text = warfare.GetConvoyText();
    else if (name == "allies_val")
        line.text = warfare.GetAlliesText();
    else if (name == "bombs_val")
        line.text = warfare.GetBombingText();
    else if (name == "liberate_country")
        line.text = GetLiberationText();
    else if (name == "create_puppet")
        line.text = Text(__LINE__, country.CanCreatePuppet() ? "POL_PUPPET_YES" : "POL_PUPPET_NO");
    else if (name == "mobilize")
        FillMobilizationTooltip(line, "POL_MOBILIZE", country.IsAtWar());
    else if (name == "demobilize")
        FillMobilizationTooltip(line, "POL_DEMOBILIZE", country.IsAtWar());
    else
        return false;
    return true;
}

// Having no faction and having one that is not valid are treated alike: the tooltip stays empty.
CTextLine CPoliticsView::GetFactionTooltip(const CCountry& country) const
{
    CTextLine line;
    const CFaction* faction = country.GetFaction();
    if (faction == nullptr || !faction->IsValid())
        return line;
    line.text = faction->GetName();
    line.second = faction->GetDetailsText();
    return line;
}

// The tests run in order and the first that applies gives the text, so a country without a faction
// is told about that even if it is also in exile. Only when none of them applies are the exiles
// listed.
CString CPoliticsView::GetLiberationText() const
{
    CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return CString();
    if (country->MayLiberateCountries())
        return Text(__LINE__, "POL_LIB_COUNTRY_YES");
    if (country->GetFaction() == nullptr || !country->GetFaction()->IsValid())
        return Text(__LINE__, "POL_LIB_C_NO_FACTION");
    if (country->IsGovernmentInExile())
        return Text(__LINE__, "POL_LIB_C_WE_EXILE");
    const CCurrentGameState& state = GetCurrentGameState();
    CString list;
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* exile = state.GetCountryByIndex(index);
        // Listed are other countries whose government is in exile, that still own at least one
        // province and are not the player's enemies.
        if (exile == nullptr || exile == country || !exile->IsGovernmentInExile() ||
            exile->GetNumberOfOwnedProvinces() == 0 || exile->IsEnemy(country->GetCountryTag()))
            continue;
        // An exile's line is always longer than one character, so the break is added from the
        // second exile on and the list neither starts nor ends with one.
        if (list.GetLength() > 1)
            list += "\n";
        list += GetExileLine(*exile);
    }
    return list.IsEmpty() ? Text(__LINE__, "POL_LIB_C_NO_EXILES") : Text(__LINE__, "POL_LIB_C_POSSIBLE") + "\n" + list;
}

CTextLine CPoliticsView::GetPopularityTooltip(CPoint<int> pointer) const
{
    CTextLine line;
    CCountry* country = GetPlayerCountryRecord();
    int share = 0;
    // The search also fills in share, which is used only after a hit. A missing chart, a missing
    // country or a pointer outside the slices all lead to the empty line.
    const CIdeology* hit =
        m_popularityChart != nullptr && country != nullptr ? FindIdeologySlice(*m_popularityChart, pointer, share)
                                                           : nullptr;
    if (hit == nullptr)
        return line;
    const CIdeology& ideology = *hit;
    line.text = MakeIdeologyShareText(ideology, country->GetCountryTag(), share);
    CString dissent;
    country->GetPartyDissentTooltip(dissent, ideology);
    // The second part joins two texts with a rule between them: what moves the popularity, or the
    // "no change" text, and below it the party's dissent.
    line.second =
        OrNoChange(country->AccessIdeologyPopularity().GetPoliticsTooltip(ideology)) + "\n--------------\n" + dissent;
    return line;
}

bool CPoliticsView::GetOrganisationTooltip(CTextLine& line, const CGuiObject* widget, CCountry& country) const
{
    const CFixedWindow* chart = GetSubwindow("org_chart");
    if (chart == nullptr)
        return false;
    const CIdeologyData& organisation = country.AccessIdeologyOrganization();
    const CArray<CIdeology*>& ideologies = GetIdeologyDataBase().GetItems();
    // Ideology 0 is skipped. The others are matched by building the child's name from the key, so
    // a key "abc" stands for the widget "abc_org". GetTooltip has already ruled out a null widget,
    // so a child that is not in the chart cannot match by accident.
    for (int index = 1; index < ideologies.GetSize(); ++index) {
        const CIdeology& ideology = *ideologies.GetAt(index);
        if (widget != chart->FindChild(ideology.GetKey() + "_org"))
            continue;
        line.text = ideology.GetFullName(country.GetCountryTag()) + ": " +
                    CString::FromFixedPointDecimals(organisation.GetValue(ideology), 2);
        line.second = OrNoChange(organisation.GetPoliticsTooltip(ideology));
        return true;
    }
    return false;
}
