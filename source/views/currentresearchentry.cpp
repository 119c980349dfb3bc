/*
 * Fills one row of the research queue and turns its buttons into commands. The constructor
 * attaches the buttons and writes the name once; Refresh then recomputes the date, level, progress
 * bar and background from the player country's technology status. The free functions do that
 * arithmetic on raw fixed-point values, in which 1000 stands for one whole. The button handlers
 * leave the row as it is and only post commands, so a change shows when the row is next refreshed
 * or rebuilt.
 */
#include "source/views/currentresearchentry.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/text/internationalizedtext.h"
#include "source/app/kovgui.h"
#include "source/config/romannumeral.h"
#include "source/config/settings.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/researchcommands.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/technologyentries.h"
#include "source/views/technologyview.h"

namespace
{

// These values index kBackgrounds and are what GetResearchRowColour returns, so the numbers and
// the order of the names must change together.
constexpr int kGreen = 0;
constexpr int kOrange = 1;
constexpr int kRed = 2;
const char* const kBackgrounds[] = {"bg_current_green", "bg_current_orange", "bg_current_red"};

CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation("currentresearchentry", line), key);
}

// The 1-based place of the technology in the queue; after the last entry
// when it is not there.
int PlaceInQueue(const CCountry& country, const CTechnology& technology)
{
    int place = 1;
    for (const auto* node = country.GetResearchQueue().GetHead(); node; node = node->next, ++place) {
        if (node->value == &technology)
            return place;
    }
    return country.GetResearchQueue().GetSize();
}

} // namespace

CKovDate GetCompletionDate(const CKovDate& today, int remainingRaw)
{
    // Integer division drops the fraction: 2500 remaining gives 2 days. For -500 it gives 0, and
    // since 0 is greater than -500 the check below adds a day.
    const int days = remainingRaw / 1000;
    CKovDate date = today;
    date.AddDays(days);
    if (days * 1000 > remainingRaw)
        date.AddDays(1);
    return date;
}

CString GetCompletionText(const CKovDate& date)
{
    const CString month = date.GetMonthName(false).GetString(GetSettings()->GetGuiBlock());
    return CString::FromInt(date.GetYear()) + " " + month + " " + CString::FromInt(date.GetDayOfMonth() + 1);
}

int GetResearchRowColour(int place, int pointsRaw)
{
    // With points of 2500, whole is 2000: place 2 compares 2000 with 2000 and is green, place 3
    // fits 3500 / 1000 = 3 and is orange, place 4 is red. The 64-bit product keeps a large place
    // from overflowing an int.
    const std::int64_t position = std::int64_t{1000} * place;
    const std::int64_t whole = std::int64_t{pointsRaw / 1000} * 1000;
    if (position <= whole)
        return kGreen;
    if (position / 1000 <= (std::int64_t{pointsRaw} + 1000) / 1000)
        return kOrange;
    return kRed;
}

int GetResearchPercent(int progressRaw, int costRaw)
{
    if (costRaw == 0)
        return 100;
    // Progress 1500 of cost 4000 gives a share of 375 and so 37 percent; both divisions round
    // toward zero. The multiplication is done in 64 bits because a raw progress above 2147483
    // times 1000 no longer fits an int. Progress above the cost gives more than 100.
    const std::int64_t share = std::int64_t{progressRaw} * 1000 / costRaw;
    return static_cast<int>(share * 100 / 1000);
}

CCurrentResearchEntry::CCurrentResearchEntry(TInGameViewOwner& owner, const CTechnology& technology,
                                             CTechnologyView& screen)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("current_research_entry")),
      m_cancelGlue(this, &CCurrentResearchEntry::OnCancel), m_upGlue(this, &CCurrentResearchEntry::OnPriorityUp),
      m_maxUpGlue(this, &CCurrentResearchEntry::OnPriorityMaxUp),
      m_downGlue(this, &CCurrentResearchEntry::OnPriorityDown),
      m_maxDownGlue(this, &CCurrentResearchEntry::OnPriorityMaxDown), m_technology(&technology), m_owner(&owner),
      m_screen(&screen)
{
    CFixedWindow* window = GetWindow();
    const CCountry* country = GetPlayerCountryRecord();
    if (window == nullptr || country == nullptr)
        return;
    const std::pair<const char*, CButtonObserverGlue<CCurrentResearchEntry>*> buttons[] = {
        {"cancel", &m_cancelGlue},
        {"tech_prio_maxup", &m_maxUpGlue},
        {"tech_prio_up", &m_upGlue},
        {"tech_prio_down", &m_downGlue},
        {"tech_prio_maxdown", &m_maxDownGlue}};
    for (const auto& [name, glue] : buttons) {
        if (TButton* button = window->GetButton(name))
            button->AddObserver(glue);
    }
    // The row is about the level being researched, one above the level held. Refresh does not
    // write the name again, so the name stays that of the level the row was built for.
    const int level = country->GetTechnologyStatus().GetLevel(technology);
    SetInstantText(window, "name", country->GetTechnologyName(technology, level + 1));
    Refresh();
}

CCurrentResearchEntry::~CCurrentResearchEntry() = default;

void CCurrentResearchEntry::Refresh()
{
    CFixedWindow* window = GetWindow();
    const CCountry* country = GetPlayerCountryRecord();
    if (window == nullptr || country == nullptr)
        return;
    const CTechnologyStatus& status = country->GetTechnologyStatus();
    const CFixedPoint progress = status.GetProgress(*m_technology);
    const int level = status.GetLevel(*m_technology);
    // The cost belongs to the next level: with 1500 of 4000 done, 2500 is left, so the date is two
    // days ahead and the bar stands at 37.
    const CFixedPoint cost = status.GetCost(*m_technology, level + 1);
    const CKovDate date = GetCompletionDate(GetCurrentGameState().GetDate(), (cost - progress).GetRaw());
    SetInstantText(window, "data", GetCompletionText(date));
    SetInstantText(window, "level", ToRomanNumeral(level + 1));
    SetIconValue(window->GetIcon("progress"), GetResearchPercent(progress.GetRaw(), cost.GetRaw()));
    // A hidden row skips the background, so its colour is brought up to date by the first Refresh
    // after the row is shown.
    if (window->IsVisible())
        RefreshBackground();
}

void CCurrentResearchEntry::RefreshBackground()
{
    // Neither pointer is checked here, since Refresh has already done so; any new caller has to do
    // the same first.
    const CCountry* country = GetPlayerCountryRecord();
    CFixedWindow* window = GetWindow();
    const int colour =
        GetResearchRowColour(PlaceInQueue(*country, *m_technology), m_screen->GetResearchPoints().GetRaw());
    for (int index = kGreen; index <= kRed; ++index) {
        if (CIcon* background = window->GetIcon(kBackgrounds[index]))
            index == colour ? background->Show() : background->Hide();
    }
}

void CCurrentResearchEntry::OnCancel()
{
    m_owner->PostViewCommand(new CStopResearchCommand(GetCurrentGameState().GetPlayerCountry(), *m_technology));
}

void CCurrentResearchEntry::PostPriority(int change)
{
    // A negative change moves the technology up and a positive one down; the max buttons send -2
    // and 2, the plain ones -1 and 1.
    m_owner->PostViewCommand(
        new CChangeTechPriorityCommand(GetCurrentGameState().GetPlayerCountry(), *m_technology, change));
}

CString CCurrentResearchEntry::GetTooltipText(const CGuiObject* widget) const
{
    const CString name = widget != nullptr ? widget->GetName() : CString();
    const std::pair<const char*, const char*> buttons[] = {{"tech_prio_maxup", "PEN_MAX_PRIO"},
                                                           {"tech_prio_up", "PEN_PRIO"},
                                                           {"tech_prio_down", "PEN_NON_PRIO"},
                                                           {"tech_prio_maxdown", "PEN_MAX_NON_PRIO"},
                                                           {"cancel", "TECH_SUSPEND"}};
    for (const auto& [button, key] : buttons) {
        if (name == button)
            return Text(__LINE__, key);
    }
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return CString();
    CString text;
    if (!m_technology->IsOneLevelOnly()) {
        const int level = country->GetTechnologyStatus().GetLevel(*m_technology);
        text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "TECH_TREE_INFO",
                                {{"NAME", m_technology->GetName()}, {"LEVEL", CString::FromInt(level + 1)}});
    }
    const CString breakdown = country->GetGlobalModifier().GetValueBreakdown(kModifierResearchEfficiency, CFixedPoint(1));
    const CFixedPoint bonus = country->GetTechnologyStatus().GetValue(kTechResearchEfficiency);
    // A breakdown of at most one character counts as none. Without it and without a positive
    // technology bonus, the text built so far is the whole tip.
    if (breakdown.GetLength() <= 1 && bonus.GetRaw() <= 0)
        return text;
    text += "\n" + Text(__LINE__, "MODIFIER_RESEARCH_EFFICIENCY") + ":\n";
    // The bonus is a fraction, so 0.05 is shown as 5 percent. Neither G nor W is a hex digit, so
    // each \xA7 escape ends before its letter.
    if (bonus.GetRaw() > 0)
        text += Text(__LINE__, "FROM_TECHNOLOGY") + ": \xA7G+" +
                CString::FromFixedPointDecimals(bonus * CFixedPoint(100), 2) + "%\xA7W\n";
    if (breakdown.GetLength() > 1)
        text += breakdown;
    return text;
}
