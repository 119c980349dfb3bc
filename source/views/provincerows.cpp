/*
 * Fills and refreshes two kinds of list row for a province: a building with its level icons and
 * build button, and a border with a neighbour. A building row keeps pointers to its building and
 * province and works out its levels afresh on each Refresh from what stands there and what the
 * player has queued. A click only posts a command to the owner; the icons change once the model
 * does. A border row reads its neighbour and kind once, in the constructor, and looks up the
 * neighbour again when asked for a tooltip.
 */
#include "source/views/playercountry.h"
#include "source/views/provincerows.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/construction.h"
#include "source/economy/productioncommands.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/views/ingameviewowner.h"
#include "source/views/provinceview.h"

namespace
{

// ShowLevels picks among these frames for each icon: a working level, a level that stands but is
// not at full strength, and a level still in the queue.
constexpr int kBuiltFrame = 1;
constexpr int kUnbuiltFrame = 2;
constexpr int kQueuedFrame = 3;

// The caller passes its own __LINE__, so the source location points at the place that asked for
// the text and not at this helper.
CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation("provinceview", line), key);
}

// Control decides, not ownership: the index of the controller is compared with that of the
// player's country.
bool IsPlayerController(const CProvince& province)
{
    return province.GetController().GetIndex() == GetCurrentGameState().GetPlayerCountry().GetIndex();
}

void SetFrame(CIcon& icon, int frame)
{
    if (CGraphicalObject* object = icon.GetGraphicalObject())
        object->SetFrame(static_cast<short>(frame));
}

// The maximum level, whole, and the current level of the building here.
struct CLevels
{
    int max = 0;
    float current = 0.0f;
};

// A province without the building gives zero for both values, which callers read as nothing built.
CLevels LevelsOf(const CProvince& province, const CBuilding& building)
{
    const CProvinceBuilding* standing = province.GetProvinceBuilding(&building);
    if (standing == nullptr)
        return {};
    // The raw level counts thousandths, so 2500 becomes 2.5; the size loses any fraction.
    return {standing->GetSize().GetTruncated(), static_cast<float>(standing->GetLevel().GetRaw()) / 1000.0f};
}

// Indexed by the border's kind. Entry 0 stands for the plain border and has no sprite, so the
// index must be checked before use.
const char* const kSpriteOfBorder[] = {nullptr, "GFX_provinceview_strait", "GFX_provinceview_river",
                                       "GFX_provinceview_impassable"};

} // namespace

// Adds up the sizes of matching orders: two orders of 1 and 2 levels give 3. Building and province
// are compared by address, so both must be the game's own objects and not copies.
int GetQueuedLevels(const CCountry* country, const CBuilding& building, const CProvince& province)
{
    if (country == nullptr)
        return 0;
    int queued = 0;
    for (const auto* node = country->GetProductionQueue().GetHead(); node; node = node->next) {
        const auto* item = dynamic_cast<const CBuildingConstruction*>(node->value);
        if (item != nullptr && item->GetBuilding() == &building && item->GetLocation() == &province)
            queued += item->GetSize();
    }
    return queued;
}

CBuildingMember::CBuildingMember(CGui* gui, TInGameViewOwner& owner, const CBuilding& building, CProvince& province)
    : CStandardlistboxItem(gui, nullptr, CString("building_member")), m_building(&building), m_province(&province),
      m_owner(&owner), m_buildGlue(this, &CBuildingMember::OnBuild)
{
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (CIcon* button = window->GetIcon("building_icon")) {
        button->SetSprite("GFX_provinceview_" + building.GetKey());
        // The observer is a member of the row, and through it a click reaches OnBuild.
        button->AddObserver(&m_buildGlue);
    }
    // Looked up once: the row is refreshed every frame. Icons beyond the
    // type's levels never show.
    for (int level = 0;; ++level) {
        // Icons are numbered from plupp_0 without gaps, since the first missing name ends the
        // search. With five icons and a maximum level of 3, the first three are kept and the last
        // two are hidden for good.
        CIcon* icon = window->GetIcon("plupp_" + CString::FromInt(level));
        if (icon == nullptr)
            break;
        if (level < building.GetMaxLevel())
            m_levelIcons.push_back(icon);
        else
            icon->ForceHide();
    }
    // Must come after the icons are collected, or the first display would have no levels to set.
    Refresh();
}

// Reuses the row for another province; the building and the icons found for it stay the same.
void CBuildingMember::SetProvince(CProvince& province)
{
    m_province = &province;
    Refresh();
}

bool CBuildingMember::IsBuildable() const
{
    const CCountry* player = GetPlayerCountryRecord();
    // The null test comes first because the last test calls through the player. The row needs all
    // three to hold before its button is enabled.
    return player != nullptr && IsPlayerController(*m_province) && player->IsBuildingAllowed(*m_building, *m_province);
}

void CBuildingMember::Refresh()
{
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (TButton* button = window->GetIcon("building_icon")) {
        const bool buildable = IsBuildable();
        // The button is switched only when its state differs from the wanted one, so repeated
        // refreshes leave it alone.
        if (buildable && button->IsDisabled())
            button->Enable();
        else if (!buildable && !button->IsDisabled())
            button->Disable();
    }
    ShowLevels(m_province->GetIntelLevel(GetCurrentGameState().GetPlayerCountry()));
}

void CBuildingMember::ShowLevels(int intel)
{
    const CLevels levels = LevelsOf(*m_province, *m_building);
    // With too little intel only the first icon can mark a building's presence; the others are
    // hidden, so the number of levels isn't given away.
    if (intel < CProvinceView::kBuildingIntel) {
        for (std::size_t index = 0; index < m_levelIcons.size(); ++index) {
            if (index == 0 && levels.max > 0)
                SetFrame(*m_levelIcons[index], kBuiltFrame);
            else
                m_levelIcons[index]->Hide();
        }
        return;
    }
    const int queued = GetQueuedLevels(GetPlayerCountryRecord(), *m_building, *m_province);
    for (std::size_t index = 0; index < m_levelIcons.size(); ++index) {
        CIcon& icon = *m_levelIcons[index];
        const int level = static_cast<int>(index) + 1;
        // Icon 0 stands for level 1. With a maximum of 3, a current level of 2.5 and 1 queued,
        // levels 1 and 2 are built, 3 is unbuilt because 2.5 is below it, 4 is queued and 5 is
        // hidden.
        if (level > queued + levels.max) {
            icon.Hide();
            continue;
        }
        icon.Show();
        SetFrame(icon, level > levels.max                             ? kQueuedFrame
                       : levels.current < static_cast<float>(level) ? kUnbuiltFrame
                                                                      : kBuiltFrame);
    }
}

// The button is disabled whenever the player may not build; the check
// stands again for a click that comes before the next refresh.
void CBuildingMember::OnBuild()
{
    if (!IsBuildable())
        return;
    // Each click orders one level. Nothing in the row is changed here; a later Refresh picks up
    // the order from the production queue.
    m_owner->PostViewCommand(
        new CConstructBuildingCommand(GetCurrentGameState().GetPlayerCountry(), *m_building, m_province->GetId(), 1));
}

bool CBuildingMember::IsLevelIcon(const CGuiObject* widget) const
{
    return std::find(m_levelIcons.begin(), m_levelIcons.end(), widget) != m_levelIcons.end();
}

bool CBuildingMember::GetTooltip(CTextLine& line, const CGuiObject* widget, int intel) const
{
    const CFixedWindow* window = GetWindow();
    const CGuiObject* button = window != nullptr ? window->GetIcon("building_icon") : nullptr;
    // A widget that is neither the button nor a level icon is refused with the line untouched, so
    // the caller can go on to ask other rows.
    if (widget == nullptr || (widget != button && !IsLevelIcon(widget)))
        return false;
    if (intel < CProvinceView::kBuildingIntel) {
        line.text = m_building->GetName();
        return true;
    }
    const CLevels levels = LevelsOf(*m_province, *m_building);
    if (widget != button) {
        // The icons' text looks at the queue of the province's controller, while the button's text
        // below counts the player's own orders.
        const int queued = GetQueuedLevels(m_province->GetController().GetCountry(), *m_building, *m_province);
        const CString max = CString::FromInt(levels.max);
        if (levels.max == 0)
            line.text += Text(__LINE__, "PV_BUILD_NO_YET");
        else if (levels.current == static_cast<float>(levels.max))
            line.text += GetLocalisedText(CSourceLocation("provinceview", __LINE__), "PV_BUILD_W_DESC", "MAX", max);
        else
            line.text += GetLocalisedText(CSourceLocation("provinceview", __LINE__), "PV_BUILD_DESC",
                                          {{"CURR", CString::FromFloatDecimals(levels.current, 3)}, {"MAX", max}});
        if (queued > 0)
            line.text += "\n" + Text(__LINE__, "PV_CURR_CONS_MORE");
        return true;
    }
    line.text = m_building->GetName();
    const CCountry* player = GetPlayerCountryRecord();
    // Queued levels count towards the limit: 2 standing and 1 queued reach a maximum of 3, and the
    // size reason is given.
    const int total = levels.max + GetQueuedLevels(player, *m_building, *m_province);
    // Only the first reason that applies is shown, technology before control, size and port. If
    // none applies the second text is left as it was.
    if (player != nullptr && !player->GetTechnologyStatus().IsBuildingAvailable(*m_building)) {
        line.second = Text(__LINE__, "PV_NB_TECH");
        if (const CTechnology* technology = m_building->GetEnablingTechnology())
            line.second += CString("\n (") + kColourBad + "*) " + technology->GetName();
    } else if (!IsPlayerController(*m_province)) {
        line.second = Text(__LINE__, "PV_NB_HOSTILE_TERR");
    } else if (total >= m_building->GetMaxLevel()) {
        line.second = Text(__LINE__, "PV_NB_MAX_SIZE");
    } else if (m_building->IsPort() && m_province->GetPort() == nullptr) {
        line.second = Text(__LINE__, "PV_BUILD_ONLY_IN_PORT");
    }
    return true;
}

CAdjMember::CAdjMember(CGui* gui, int adjacency, const CProvince& province)
    : CStandardlistboxItem(gui, nullptr, CString("adj_member")), m_province(&province), m_adjacency(adjacency)
{
    // Without a template the neighbour and kind keep their initial values, and the rest of the
    // constructor works with those.
    if (const CProvinceTemplate* own = province.GetTemplate()) {
        const CAdjacency& border = own->GetAdjacency(adjacency);
        m_neighbour = border.province;
        m_kind = border.kind;
    }
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    const CProvince* neighbour = GetCurrentGameState().GetProvince(m_neighbour);
    if (CInstantTextBox* name = window->GetInstantTextBox("adj_text"))
        name->SetText(neighbour != nullptr ? neighbour->GetName() : CString());
    CIcon* icon = window->GetIcon("adj_icon");
    if (icon == nullptr)
        return;
    // The range test guards the sprite table. Any other kind gets the ocean sprite if the
    // neighbour is sea, and otherwise keeps the icon's own look.
    if (m_kind >= 1 && m_kind <= 3)
        icon->SetSprite(kSpriteOfBorder[m_kind]);
    else if (IsSeaBorder())
        icon->SetSprite("GFX_provinceview_ocean");
}

const CProvinceTemplate* CAdjMember::GetTargetTemplate() const
{
    const CProvince* neighbour = GetCurrentGameState().GetProvince(m_neighbour);
    return neighbour != nullptr ? neighbour->GetTemplate() : nullptr;
}

bool CAdjMember::IsSeaBorder() const
{
    const CProvinceTemplate* target = GetTargetTemplate();
    // A neighbour that can't be found, or has no template, counts as not being sea.
    return target != nullptr && !target->IsLand();
}

// Kinds beyond the four known are drawn as plain borders and have no text.
bool CAdjMember::GetTooltip(CTextLine& line) const
{
    switch (m_kind) {
    case 0:
        // Kind 0 covers both land and sea, so the neighbour's terrain chooses the text. Title and
        // description use the same test and so agree.
        line.text = Text(__LINE__, IsSeaBorder() ? "PV_OCEAN" : "PV_PASSABLE");
        line.second = Text(__LINE__, IsSeaBorder() ? "PV_OCEAN_DESC" : "PV_PASSABLE_DESC");
        return true;
    case 1:
        line.text = Text(__LINE__, "PV_STRAIT");
        line.second = Text(__LINE__, "PV_STRAIT_DESC");
        return true;
    case 2:
        line.text = Text(__LINE__, "PV_RIVER");
        line.second = Text(__LINE__, "PV_RIVER_DESC");
        return true;
    default:
        return false;
    }
}
