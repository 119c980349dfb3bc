/*
 * Draws technologies and category skills for the technology screen from the player's country
 * record. CTechTreeEntry is one box in the tree: ShowTechnology binds it to a technology, builds
 * its category icons and shows its window, and Refresh rewrites what changes with level and queue.
 * A box can be bound again, which lets the screen reuse its window. CCategorySkillEntry does the
 * like for one category but leaves showing its window to the owner. Without a player country the
 * refreshes do nothing.
 */
#include "source/views/playercountry.h"
#include "source/views/technologyentries.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/technologyview.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr int kLevelsShown = 12;
constexpr int kIndicatorSteps = 20;
// Compared with the raw value, which counts thousandths, so 100 stands for a skill of 0.1.
constexpr int kLeastSkillShown = 100;

// These are the widget names in the entry's window as well as the possible results of
// ChooseBackground, so both places must change together.
const char* const kBackgrounds[] = {"bg_finnished", "bg_endless", "bg_oneshot", "bg_cant"};

CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation("technologyentries", line), key);
}

bool HasSprite(const CGuiObject& widget, const CString& sprite)
{
    const CGui* gui = widget.GetGui();
    return gui != nullptr && gui->GetGraphics() != nullptr && gui->GetGraphics()->FindObjectType(sprite) != nullptr;
}

// Keeps the icon's frame when it takes the sprite; a missing sprite leaves
// the icon as it was.
void SetIconSprite(CIcon* icon, const CString& sprite)
{
    // The sprite is looked up before anything is touched, since the icon could not get its old
    // picture back after a failed change.
    if (icon == nullptr || !HasSprite(*icon, sprite))
        return;
    // The frame is read before SetSprite and set again after it, so a new picture does not lose
    // the step the icon was showing.
    const CGraphicalObject* old = icon->GetGraphicalObject();
    const int frame = old != nullptr ? old->GetFrame() : 0;
    icon->SetSprite(sprite);
    SetIconValue(icon, frame);
}

// A technology with several levels is never finished, so it is either endless or blocked. For a
// single level, having it is tested before researchable: at level 1 the result is "bg_finnished"
// even though no further research is possible, and at level 0 it is "bg_oneshot" or "bg_cant".
const char* ChooseBackground(const CTechnology& technology, int level, bool researchable)
{
    if (!technology.IsOneLevelOnly())
        return researchable ? "bg_endless" : "bg_cant";
    if (level >= 1)
        return "bg_finnished";
    return researchable ? "bg_oneshot" : "bg_cant";
}

} // namespace

// Works in whole thousandths and cuts off twice: level 5 gives 5000000 / 12000 = 416, then 41600 /
// 1000 = 41. The product is taken in 64 bits, as a large level times a million would not fit an
// int.
int GetLevelProgress(int level)
{
    const std::int64_t share = static_cast<std::int64_t>(level) * 1000000 / (kLevelsShown * 1000);
    return static_cast<int>(share * 100 / 1000);
}

// A skill of 0.4 truncates to 0 but has a raw value above 0, so it is lifted to step 1; 7.9 gives
// 7, and 35 is cut to 20.
int GetSkillIndicator(CFixedPoint skill)
{
    int steps = skill.GetTruncated();
    if (steps == 0)
        steps = skill.GetRaw() > 0 ? 1 : 0;
    return std::min(steps, kIndicatorSteps);
}

CString GetSkillText(CFixedPoint skill)
{
    return skill.GetRaw() >= kLeastSkillShown ? CString::FromFixedPointDecimals(skill, 1) : CString("-");
}

CCategorySkillEntry::CCategorySkillEntry(TInGameViewOwner& owner, const CTechnologyCategory& category)
    : m_category(&category)
{
    if (CKovGui* gui = owner.GetViewGui())
        m_window = gui->CreateWindow("tech_category_skill_entry");
    if (m_window == nullptr)
        return;
    // The category does not change during the entry's life, so its icon is set once here and
    // Refresh leaves it alone.
    SetIconSprite(m_window->GetIcon("tech_cat_icon"), "icon_" + category.GetKey());
    Refresh();
}

CCategorySkillEntry::~CCategorySkillEntry()
{
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

void CCategorySkillEntry::Refresh()
{
    const CCountry* country = GetPlayerCountryRecord();
    if (m_window == nullptr || country == nullptr)
        return;
    const CFixedPoint skill = country->GetAbility(*m_category);
    SetInstantText(m_window, "skill", GetSkillText(skill));
    SetIconValue(m_window->GetIcon("tech_skill_indicator"), GetSkillIndicator(skill));
}

// The modifier, skill and share are copied in and serve the tooltip as they were at this moment.
// An icon does not follow the country afterwards; new figures need a new icon, which the owning
// row gets when it is rebuilt.
CEntryForTechCategory::CEntryForTechCategory(CKovGui* gui, C2dObject* parent, const CTechnologyCategory& category,
                                             CFixedPoint speedModifier, CFixedPoint skill, CFixedPoint share,
                                             bool small)
    : CStandardlistboxItem(gui, parent, CString("tech_category_entry")), m_category(&category),
      m_speedModifier(speedModifier), m_skill(skill), m_share(share)
{
    CFixedWindow* window = GetWindow();
    CIcon* icon = window ? window->GetIcon("tech_icon") : nullptr;
    SetIconSprite(icon, "icon_" + category.GetKey() + (small ? "_small" : ""));
}

bool CEntryForTechCategory::OwnsIcon(const CGuiObject* widget) const
{
    const CFixedWindow* window = GetWindow();
    return window != nullptr && widget != nullptr && window->GetIcon("tech_icon") == widget;
}

CString CEntryForTechCategory::GetTooltipText(const CGuiObject* widget) const
{
    if (!OwnsIcon(widget))
        return CString();
    CString speed;
    // A gain gets the good colour and a "+" in front, a loss just the bad colour, and zero no mark
    // at all. The modifier is a fraction: 0.15 times 100 is written as 15.
    if (m_speedModifier.GetRaw() < 0)
        speed = kColourBad;
    else if (m_speedModifier.GetRaw() > 0)
        speed = CString(kColourGood) + "+";
    speed += CString::FromFixedPoint(m_speedModifier * CFixedPoint(100));
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "TECH_ICON_SPEED_MOD",
                            {{"NAME", m_category->GetName()},
                             {"SKILL", CString::FromFixedPointDecimals(m_skill, 1)},
                             {"PERCENT", CString::FromFixedPointDecimals(m_share * CFixedPoint(100), 0)},
                             {"SPEED", speed}});
}

CTechTreeEntry::CTechTreeEntry(TInGameViewOwner& owner, const CTechnology& technology, CTechnologyView& screen)
    : m_glue(this, &CTechTreeEntry::OnClick), m_technology(&technology), m_owner(&owner), m_screen(&screen)
{
    CKovGui* gui = owner.GetViewGui();
    CFixedWindow* tree = screen.GetMainWindow();
    TWindow* parent = tree ? tree->GetWindow("tech_tree") : nullptr;
    // The entry is made as a child of the "tech_tree" subwindow, so a position given to it later
    // counts from the tree and not from the screen.
    if (gui != nullptr)
        m_window = gui->CreateChildWindow("tech_entry", parent ? parent->GetGraphicalObject() : nullptr);
    if (m_window == nullptr)
        return;
    // All four backgrounds share the one glue, because which of them is visible changes with the
    // level and the country while the click does the same thing.
    for (const char* name : kBackgrounds) {
        if (TButton* background = m_window->GetButton(name))
            background->AddObserver(&m_glue);
    }
    ShowTechnology(technology);
}

// The technology is stored first, as the icons, the background choice and Refresh below read the
// member and not the argument. It is stored even without a window, so GetTechnology stays right
// for an entry that cannot be drawn.
void CTechTreeEntry::ShowTechnology(const CTechnology& technology)
{
    m_technology = &technology;
    if (m_window == nullptr)
        return;
    SetIconSprite(m_window->GetIcon("icon_finish_type"), "icon_" + technology.GetCompletionCategory()->GetKey() + "_small");
    // Assigning a new row destroys the previous one, and with it the icons of the technology shown
    // before.
    m_icons = std::make_unique<CItemWindowRow<CEntryForTechCategory>>(m_window->GetWindow("input_box"));
    AddCategoryIcons();
    // The other state backgrounds, and the light of a technology not
    // researched, stay hidden: shown once, each would read its picture.
    std::vector<const CGuiObject*> unused;
    const char* shown = GetShownBackground();
    for (const char* name : kBackgrounds) {
        // Without a country there is no background to show; the null test then hides all four and
        // keeps null out of the text comparison.
        if (shown == nullptr || CString(name) != shown)
            unused.push_back(m_window->GetButton(name));
    }
    const CCountry* country = GetPlayerCountryRecord();
    if (country != nullptr && !IsQueued(*country, technology))
        unused.push_back(m_window->GetIcon("tech_status_researching"));
    m_window->ShowWithout(unused);
    m_icons->Show();
    // The window is already up here; Refresh now fills in the texts and the progress for the
    // technology just bound.
    Refresh();
}

const char* CTechTreeEntry::GetShownBackground() const
{
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return nullptr;
    const int level = country->GetTechnologyStatus().GetLevel(*m_technology);
    return ChooseBackground(*m_technology, level, m_technology->CanResearch(country->GetCountryTag()));
}

CTechTreeEntry::~CTechTreeEntry()
{
    // The icons sit inside the window's "input_box", so they go before the window that holds them
    // is released.
    m_icons.reset();
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

void CTechTreeEntry::AddCategoryIcons()
{
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return;
    const CTechnologyStatus& status = country->GetTechnologyStatus();
    // One icon for each bonus entry of the technology; the entry's weight becomes the share that
    // the tooltip gives as a percentage.
    for (const auto* node = m_technology->GetResearchBonus().GetHead(); node; node = node->next) {
        const CTechnologyCategory& category = *node->value.category;
        m_icons->AddItem(new CEntryForTechCategory(m_owner->GetViewGui(), m_icons->GetParentObject(), category,
                                                   status.GetCategoryBonus(category), country->GetAbility(category),
                                                   node->value.weight, true));
    }
}

void CTechTreeEntry::Refresh()
{
    const CCountry* country = GetPlayerCountryRecord();
    if (m_window == nullptr || country == nullptr)
        return;
    const CTechnology& technology = *m_technology;
    const int level = country->GetTechnologyStatus().GetLevel(technology);
    // Not null here, since the country was tested above and the background is missing just when
    // there is no country.
    const char* shown = GetShownBackground();
    for (const char* name : kBackgrounds)
        SetWidgetVisible(m_window->GetButton(name), CString(name) == shown);
    SetWidgetVisible(m_window->GetIcon("tech_status_researching"), IsQueued(*country, technology));
    SetIconValue(m_window->GetIcon("progress"), technology.IsOneLevelOnly() ? 0 : GetLevelProgress(level));
    // Name and year are those of the next level to research: an entry at level 3 shows level 4.
    SetInstantText(m_window, "name", country->GetTechnologyName(technology, level + 1));
    // A finished single-level technology has no next level, so difficulty and year are emptied; a
    // reused window would otherwise still show those of the technology before.
    if (technology.IsOneLevelOnly() && level >= 1) {
        SetInstantText(m_window, "difficulty", CString());
        SetInstantText(m_window, "year", CString());
        return;
    }
    SetInstantText(m_window, "difficulty",
                   GetDifficultyColour(technology.GetDifficulty()) + CString::FromInt(technology.GetDifficulty()));
    SetInstantText(m_window, "year", CString::FromInt(CTechnologyStatus::GetYear(technology, level + 1)));
}

void CTechTreeEntry::OnClick()
{
    m_screen->ShowDetails(*m_technology);
}

// Matches by address against the entry's own named children, then against the category icons. The
// screen uses this to find the entry whose tooltip it has to show.
bool CTechTreeEntry::OwnsWidget(const CGuiObject* widget) const
{
    if (m_window == nullptr || widget == nullptr)
        return false;
    for (const char* name : {"start", "name", "level", "icon_finish_type", "progress", "bg_finnished", "bg_endless",
                             "bg_oneshot", "bg_cant", "difficulty"}) {
        if (m_window->FindChild(name) == widget)
            return true;
    }
    return m_icons != nullptr && std::any_of(m_icons->GetItems().begin(), m_icons->GetItems().end(),
                                             [widget](const auto& icon) { return icon->OwnsIcon(widget); });
}

// The text is the same whichever widget of the entry is pointed at. A technology at level 2 is
// headed with "(3)", a single-level one with "(1)" at any time. When it cannot be researched,
// being queued already is given as the reason before any other block.
CString CTechTreeEntry::GetTooltipText(const CGuiObject*) const
{
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return CString();
    const CTechnology& technology = *m_technology;
    const int shownLevel = technology.IsOneLevelOnly() ? 1 : country->GetTechnologyStatus().GetLevel(technology) + 1;
    CString text = technology.GetName() + " (" + CString::FromInt(shownLevel) + ")\n\n";
    if (!technology.CanResearch(country->GetCountryTag())) {
        text += "\n";
        text += IsQueued(*country, technology) ? Text(__LINE__, "TTE_ALREADY")
                                               : technology.GetResearchBlockText(country->GetCountryTag());
    }
    return text + technology.GetEnablesText(shownLevel);
}
