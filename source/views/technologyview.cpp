/*
 * Runs the technology screen: a tree of the selected folder, category skills, leadership sliders,
 * the research queue and a details panel. BindWidgets ties the object to the window's buttons and
 * makes the sliders; Show then places them and builds the tree and the queue list. Refresh carries
 * later changes of the country into these widgets. Clicks on a folder, a tree entry or the start
 * button lead to BuildTree, ShowDetails and a posted command. The country itself is changed by
 * such commands and not by the view, and the result is seen at a later Refresh.
 */
#include "source/views/playercountry.h"
#include "source/views/technologyview.h"

#include <algorithm>
#include <cmath>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/texturereleasedelay.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/positiontype.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/io/safepath.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/researchcommands.h"
#include "source/country/slidercommands.h"
#include "source/economy/distributionsetting.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/currentresearchentry.h"
#include "source/views/ingameviewowner.h"
#include "source/views/skinsprite.h"
#include "source/views/technologyentries.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr int kAIRuns = 1;
constexpr int kFirstFrame = 1;
constexpr int kSecondFrame = 2;
constexpr int kEasiestGreen = 2;
constexpr int kHardestRed = 6;
// Shorter lines of the effects text get no row, which drops the blank ones.
constexpr int kLeastLine = 2;
constexpr int kEffectsWidth = 180;
// Marks that no scroll value was read; a value is put back just when it lies above this.
constexpr float kNoScrollbar = -1.0f;

// GetTooltip compares a widget's name with these before it asks the sliders which of them owns it.
const char* const kSliderParts[] = {"domesticpanel_slider_progress", "actual_slider", "ds_TrackButton",
                                    "ds_SliderButton", "ds_downButton", "ds_upButton"};

CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation("technologyview", line), key);
}

// The cast gives null for a widget of another kind, so callers need to test for null and nothing
// else.
CFixedWindow* AsWindow(TWindow* window)
{
    return window != nullptr ? dynamic_cast<CFixedWindow*>(&window->GetWidget()) : nullptr;
}

CFixedWindow* FindSubwindow(const CFixedWindow* window, const char* name)
{
    return window != nullptr ? AsWindow(window->GetWindow(name)) : nullptr;
}

// Null when there is no GUI, no type of that name, or a type that is not a position. Callers then
// leave out the move, and a tree entry is hidden.
const CPositionType* FindPosition(const TInGameViewOwner& owner, const CString& name)
{
    const CKovGui* gui = owner.GetViewGui();
    return gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
}

// Thousandths of a float, as the research points count them.
std::int64_t PerMille(float value)
{
    // Adding half a thousandth before the floor rounds to the nearest: 2.2996 becomes 2.3001 and
    // gives 2300. A plain cut would turn a float just under 2.3 into 2299.
    return static_cast<std::int64_t>(std::floor((value + 0.0005f) * 1000.0f));
}

const CTechnologyDataBase& Technologies()
{
    return GetTechnologyDataBase();
}

} // namespace

// Difficulties up to 2 get the good colour, 3 to 5 the neutral one, and 6 and above the bad one.
CString GetDifficultyColour(int difficulty)
{
    if (difficulty <= kEasiestGreen)
        return kColourGood;
    return difficulty >= kHardestRed ? kColourBad : kColourNeutral;
}

// Good while the last queued technology still gets part of a point. With 2.5 points, 3 queued
// leave 3000 - 2500 = 500, which is good; 4 leave 1500, which is neutral. Exactly 1000 is neutral,
// as the last one then gets nothing.
CString GetQueueColour(int queued, CFixedPoint points)
{
    return std::int64_t{queued} * 1000 - points.GetRaw() < 1000 ? kColourGood : kColourNeutral;
}

// Compares addresses, so the technology has to be the same object the queue points to, not a copy.
bool IsQueued(const CCountry& country, const CTechnology& technology)
{
    for (const auto* node = country.GetResearchQueue().GetHead(); node; node = node->next) {
        if (node->value == &technology)
            return true;
    }
    return false;
}

CTechnologyView::CTechnologyView(TInGameViewOwner& owner)
    : CCountryView(owner, CString("country_technology"), CString("topcolor_technology"), kArea),
      m_folderGlue(this, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &CTechnologyView::OnFolderButton),
      m_startGlue(this, &CTechnologyView::OnStartResearch), m_closeGlue(this, &CTechnologyView::OnCloseDetails)
{
    BindWidgets();
}

CTechnologyView::~CTechnologyView()
{
    // The entries and sliders own windows of their own, which are let go here, before the base
    // class destructor runs.
    m_treeEntries.clear();
    m_categoryEntries.clear();
    m_sliders.clear();
}

bool CTechnologyView::Reload()
{
    // The tree entries are children of a subwindow of the main window, so they are dropped before
    // the base reloads it. BindWidgets then looks the widgets up again, whether or not the reload
    // succeeded; the entries themselves come back with the next BuildTree.
    m_treeEntries.clear();
    m_categoryEntries.clear();
    const bool loaded = CCountryView::Reload();
    BindWidgets();
    return loaded;
}

const CCountry* CTechnologyView::GetCountry() const
{
    return GetPlayerCountryRecord();
}

CFixedWindow* CTechnologyView::GetDetails() const
{
    return FindSubwindow(GetMainWindow(), "tech_details");
}

// Leadership sliders start unlocked: the country's lock flags belong to the
// production sliders.
void CTechnologyView::BindWidgets()
{
    // Everything bound earlier is dropped first, so the method can run again after a reload
    // without doubling sliders or keeping old buttons.
    m_sliders.clear();
    m_folderButtons.clear();
    m_selectedFolder = nullptr;
    CFixedWindow* main = GetMainWindow();
    CKovGui* gui = GetOwner().GetViewGui();
    const CCountry* country = GetCountry();
    if (main == nullptr || gui == nullptr || country == nullptr)
        return;
    const CArray<CDistributionSetting*>& settings = country->GetLeadershipDistribution();
    // Pushing to the front reverses the order: settings 0, 1, 2, 3 end up as 3, 2, 1, 0.
    // PlaceSliders therefore puts the last setting at the start position, and GetResearchPoints
    // relies on the front slider being the last setting.
    for (int index = 0; index < settings.GetSize(); ++index)
        m_sliders.push_front(
            std::make_unique<CEconomySlider>(CString("tech_slider"), index, *gui, *settings.GetAt(index), false));
    const CTechnologyDataBase& database = Technologies();
    // A button's place in this vector is its folder's index, which OnFolderButton uses to get back
    // to the folder. Slot 0 stays null because the loop starts at 1, and so does the slot of a
    // folder without a button.
    m_folderButtons.assign(static_cast<std::size_t>(database.GetNumberOfFolders()), nullptr);
    for (int index = 1; index < database.GetNumberOfFolders(); ++index) {
        const CTechnologyFolder* folder = database.GetFolder(index);
        auto* button = dynamic_cast<CButton*>(main->GetButton("techtree_" + folder->GetKey()));
        if (button == nullptr)
            continue;
        button->AddObserver(&m_folderGlue);
        m_folderButtons[static_cast<std::size_t>(index)] = button;
        // The first folder that has a button is the one selected at the start.
        if (m_selectedFolder == nullptr)
            m_selectedFolder = folder;
    }
    if (CFixedWindow* details = GetDetails()) {
        if (TButton* start = details->GetButton("start"))
            start->AddObserver(&m_startGlue);
        if (TButton* close = details->GetButton("close"))
            close->AddObserver(&m_closeGlue);
    }
}

void CTechnologyView::Show()
{
    CCountryView::Show();
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    // The raw value counts thousandths, so 12500 becomes 12.5. It is set before PlaceSliders,
    // which uses it as the sliders' maximum.
    m_storedTotal = static_cast<float>(country->GetTotalLeadership().GetRaw()) / 1000.0f;
    PlaceSliders();
    // The flag holds for a single placement; the next Show takes the values from the country again
    // unless it has been set anew.
    m_keepSliders = false;
    BuildTree();
    RebuildResearchList();
    // The screen opens with the details closed. BuildTree above may still have seen them open from
    // last time and hidden the categories, so ShowCategories is needed again below.
    m_detailsOpen = false;
    SetWidgetVisible(GetDetails(), false);
    ShowCategories();
    Refresh();
}

void CTechnologyView::PlaceSliders()
{
    const CFixedWindow* main = GetMainWindow();
    const CPositionType* start = FindPosition(GetOwner(), "leadership_slider_start");
    const CPositionType* offset = FindPosition(GetOwner(), "leadership_slider_offset");
    // Slider windows are placed on the screen and not inside the main window, so its position is
    // added. With the main window at 100,50, a start of 10,200 and an offset of 0,40, the first
    // slider stands at 110,250 and the second at 110,290.
    CPoint<int> at = main->GetPosition();
    if (start != nullptr)
        at = {at.x + start->GetPosition().x, at.y + start->GetPosition().y};
    for (const auto& slider : m_sliders) {
        if (CFixedWindow* window = slider->GetWindow()) {
            window->SetPosition(at);
            window->Show();
            window->RaiseWindow();
        }
        slider->SetMaxValue(m_storedTotal);
        // Kept sliders get the new maximum and place but not the country's values, and their locks
        // stay as they are.
        if (!m_keepSliders) {
            slider->SetFromSetting();
            slider->Unlock();
        }
        if (offset != nullptr)
            at = {at.x + offset->GetPosition().x, at.y + offset->GetPosition().y};
    }
}

void CTechnologyView::Hide()
{
    // The sliders are windows of their own, so hiding the main one is not enough. The entries are
    // deleted and not just hidden; Show makes them again through BuildTree.
    CCountryView::Hide();
    for (const auto& slider : m_sliders)
        SetWidgetVisible(slider->GetWindow(), false);
    DeleteTechTreeEntries();
    DeleteCategorySkillEntries();
}

void CTechnologyView::DeleteTechTreeEntries()
{
    m_treeEntries.clear();
}

void CTechnologyView::DeleteCategorySkillEntries()
{
    m_categoryEntries.clear();
}

// The category entries have separate windows beside the "tech_categories" subwindow, so each is
// shown on its own. The same pairing holds wherever the categories are hidden.
void CTechnologyView::ShowCategories()
{
    CFixedWindow* categories = FindSubwindow(GetMainWindow(), "tech_categories");
    SetWidgetVisible(categories, true);
    for (const auto& entry : m_categoryEntries)
        SetWidgetVisible(entry->GetWindow(), true);
}

void CTechnologyView::BuildCategories()
{
    DeleteCategorySkillEntries();
    const CTechnologyDataBase& database = Technologies();
    // Counts from 1, as the folder loops do, so the category at index 0 gets no entry.
    for (int index = 1; index < database.GetNumberOfCategories(); ++index) {
        const CTechnologyCategory& category = *database.GetCategory(index);
        auto entry = std::make_unique<CCategorySkillEntry>(GetOwner(), category);
        CFixedWindow* window = entry->GetWindow();
        const CPositionType* position = FindPosition(GetOwner(), category.GetKey() + "_position");
        if (window != nullptr && position != nullptr) {
            // These windows are not children of the main one, so its position is added here,
            // unlike for the tree entries.
            const CPoint<int> origin = GetMainWindow()->GetPosition();
            window->SetPosition({origin.x + position->GetPosition().x, origin.y + position->GetPosition().y});
        }
        m_categoryEntries.push_back(std::move(entry));
    }
}

// Entries without a position type are made but stay where the GUI put them,
// hidden. The entries of the tree before show the folder's technologies, as
// an entry's window costs far more to build than to fill; only the missing
// ones are made.
void CTechnologyView::BuildTree()
{
    // Lives until the method returns, so it spans both the dropping of the old entries and the
    // making of the new ones.
    const CTextureReleaseDelay delay;
    BuildCategories();
    // The category entries are new at this point and know nothing of the panel's state, so they
    // are shown or hidden to match it.
    if (!m_detailsOpen)
        ShowCategories();
    else
        for (const auto& entry : m_categoryEntries)
            SetWidgetVisible(entry->GetWindow(), false);
    std::vector<std::unique_ptr<CTechTreeEntry>> held;
    held.swap(m_treeEntries);
    const CTechnologyDataBase& database = Technologies();
    for (int index = 0; index < database.GetNumberOfTechnologies(); ++index) {
        const CTechnology* technology = database.GetTechnology(index);
        if (!technology->IsValid() || technology->GetFolder() != m_selectedFolder)
            continue;
        std::unique_ptr<CTechTreeEntry> entry;
        // The number of entries placed so far is also the index of the next old one to reuse. With
        // 5 held and 3 technologies, the first 3 are filled again and the other 2 are destroyed
        // with the held list; with 7 technologies, 5 are reused and 2 are made.
        if (m_treeEntries.size() < held.size()) {
            entry = std::move(held[m_treeEntries.size()]);
            entry->ShowTechnology(*technology);
        } else {
            entry = std::make_unique<CTechTreeEntry>(GetOwner(), *technology, *this);
        }
        PlaceTreeEntry(*entry);
        m_treeEntries.push_back(std::move(entry));
    }
}

void CTechnologyView::PlaceTreeEntry(CTechTreeEntry& entry)
{
    CFixedWindow* window = entry.GetWindow();
    // The position is used as it stands, because the entry's window is a child of the tree.
    const CPositionType* position = FindPosition(GetOwner(), entry.GetTechnology().GetKey() + "_position");
    if (window == nullptr)
        return;
    if (position != nullptr)
        window->SetPosition(position->GetPosition());
    else
        window->Hide();
}

void CTechnologyView::RebuildResearchList()
{
    CGuiListbox* list = GetMainWindow() ? GetMainWindow()->GetListbox("current_research") : nullptr;
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    CScrollbar* scrollbar = list->GetScrollbar();
    // Read before DeleteAll and put back after Layout, so the list does not jump to its start when
    // the queue changes while the player has scrolled down.
    const float scroll = scrollbar != nullptr ? scrollbar->GetValue() : kNoScrollbar;
    list->DeleteAll();
    for (const auto* node = country->GetResearchQueue().GetHead(); node; node = node->next)
        list->AddItem(new CCurrentResearchEntry(GetOwner(), *node->value, *this), false);
    list->Layout();
    // A rebuild can also come while the screen is hidden, and the list must not appear then.
    if (IsVisible())
        list->Show();
    if (scroll > kNoScrollbar && scrollbar != nullptr)
        scrollbar->SetValue(scroll, true);
}

CFixedPoint CTechnologyView::GetResearchPoints() const
{
    const CCountry* country = GetCountry();
    const std::int64_t total = PerMille(m_storedTotal);
    if (m_sliders.empty() || country == nullptr || total <= 0)
        return CFixedPoint();
    const std::int64_t research = PerMille(m_sliders.front()->GetValue());
    const std::int64_t leadership = country->GetTotalLeadership().GetRaw();
    return CFixedPoint::FromRawSaturated(research * leadership / 1000 * 1000 / total);
}

float CTechnologyView::GetSliderValue(int index) const
{
    // Walks from the back, where index 0 stands, since the list is in reverse order. An index
    // without a slider gives 0.
    for (auto slider = m_sliders.rbegin(); slider != m_sliders.rend(); ++slider) {
        if ((*slider)->GetIndex() == index)
            return (*slider)->GetValue();
    }
    return 0.0f;
}

void CTechnologyView::OnFolderButton(CButton* button)
{
    const auto found = std::find(m_folderButtons.begin(), m_folderButtons.end(), button);
    // Null has to be refused by itself: the empty slots of the vector hold null, so the search
    // would find it at slot 0.
    if (button == nullptr || found == m_folderButtons.end())
        return;
    m_selectedFolder = Technologies().GetFolder(static_cast<int>(found - m_folderButtons.begin()));
    // The tree changes at once, while the tab pictures follow at the next Refresh.
    BuildTree();
}

void CTechnologyView::OnStartResearch()
{
    // The queue is not touched here. The new row appears once the country's queue has changed and
    // RefreshResearchRows sees the difference.
    if (m_selectedTechnology != nullptr)
        GetOwner().PostViewCommand(
            new CStartResearchCommand(GetCurrentGameState().GetPlayerCountry(), *m_selectedTechnology));
    OnCloseDetails();
}

void CTechnologyView::OnCloseDetails()
{
    m_detailsOpen = false;
    ShowCategories();
    SetWidgetVisible(GetDetails(), false);
}

// Opens the panel for a technology, or fills it anew when it is open already. The categories give
// way to the panel and come back in OnCloseDetails.
void CTechnologyView::ShowDetails(const CTechnology& technology)
{
    CFixedWindow* details = GetDetails();
    const CCountry* country = GetCountry();
    if (details == nullptr || country == nullptr)
        return;
    m_detailsOpen = true;
    SetWidgetVisible(FindSubwindow(GetMainWindow(), "tech_categories"), false);
    for (const auto& entry : m_categoryEntries)
        SetWidgetVisible(entry->GetWindow(), false);
    details->Show();
    m_selectedTechnology = &technology;
    CIcon* photo = details->GetIcon("photo");
    const CString key = technology.GetKey();
    if (photo != nullptr &&
        !(IsPlainName(key) && ApplySkin(photo, "gfx/pictures/tech/" + key + ".tga", "GFX_no_tech_image", true))) {
        photo->SetSprite("GFX_no_tech_image");
        photo->Show();
    }
    const int level = country->GetTechnologyStatus().GetLevel(technology);
    FillDetailTexts(technology, level);
    FillCategoryIcons(technology);
    // The effects are those of the level to be gained: an open-ended technology at level 4 shows
    // level 5, a single-level one shows level 1.
    FillEffects(technology, technology.IsOneLevelOnly() ? 1 : level + 1);
    // Needs both the open flag and the selected technology set above, as it returns without them.
    RefreshStartButton();
}

void CTechnologyView::FillDetailTexts(const CTechnology& technology, int level)
{
    CFixedWindow* details = GetDetails();
    const CCountry& country = *GetCountry();
    const bool oneLevel = technology.IsOneLevelOnly();
    // For a single level the name is asked for with the level reached, 0 or 1; for the others with
    // the next level.
    SetInstantText(details, "name", country.GetTechnologyDetailName(technology, oneLevel ? level : level + 1));
    SetInstantText(details, "name_expl",
                   technology.GetName() + " (" + CString::FromInt(oneLevel ? 1 : level + 1) + ")");
    if (CIcon* finish = details->GetIcon("icon_finish_type")) {
        finish->SetSprite("icon_" + technology.GetCompletionCategory()->GetKey());
        finish->Show();
    }
    // Only a single-level technology can be finished. Its difficulty and year are emptied, since
    // the panel is reused and would keep the former texts.
    const bool finished = oneLevel && level >= 1;
    SetWidgetVisible(details->GetIcon("tech_status_finnished"), finished);
    if (finished) {
        SetInstantText(details, "difficulty", CString());
        SetInstantText(details, "year", CString());
    } else {
        SetInstantText(details, "difficulty",
                       GetDifficultyColour(technology.GetDifficulty()) + CString::FromInt(technology.GetDifficulty()));
        SetInstantText(details, "year", CString::FromInt(CTechnologyStatus::GetYear(technology, level + 1)));
    }
    SetWidgetVisible(details->GetIcon("tech_status_researching"), IsQueued(country, technology));
    SetInstantText(details, "desc",
                   technology.GetDescriptionText(country.GetCountryTag(), oneLevel ? 1 : level + 1));
}

void CTechnologyView::FillCategoryIcons(const CTechnology& technology)
{
    CFixedWindow* details = GetDetails();
    const CCountry& country = *GetCountry();
    // The new row replaces the icons of the technology shown before. Their figures are fixed when
    // they are made, so the panel has to be opened again to see new ones.
    m_detailIcons = std::make_unique<CItemWindowRow<CEntryForTechCategory>>(details->GetWindow("input_box"));
    const CTechnologyStatus& status = country.GetTechnologyStatus();
    for (const auto* node = technology.GetResearchBonus().GetHead(); node; node = node->next) {
        const CTechnologyCategory& category = *node->value.category;
        m_detailIcons->AddItem(new CEntryForTechCategory(GetOwner().GetViewGui(), m_detailIcons->GetParentObject(),
                                                         category, status.GetCategoryBonus(category),
                                                         country.GetAbility(category), node->value.weight, false));
    }
    m_detailIcons->Show();
}

// One row per line of the effects text, after an empty one.
void CTechnologyView::FillEffects(const CTechnology& technology, int shownLevel)
{
    CGuiListbox* effects = GetDetails()->GetListbox("effects");
    if (effects == nullptr)
        return;
    effects->DeleteAll();
    CKovGui* gui = GetOwner().GetViewGui();
    effects->AddItem(new CStandardlistboxItem(gui, nullptr, CString("detail_entry")), false);
    // The text "+5 speed", a blank line and "+2 range" give two rows under the empty first one.
    // Layout is called once, after the last row.
    for (const CString& line : technology.GetEnablesText(shownLevel).Split('\n')) {
        if (line.GetLength() < kLeastLine)
            continue;
        auto* row = new CStandardlistboxItem(gui, nullptr, CString("detail_entry"));
        SetInstantText(row->GetWindow(), "text", line);
        effects->AddItem(row, false);
    }
    effects->Layout();
    effects->Show();
}

void CTechnologyView::Refresh()
{
    const CCountry* country = GetCountry();
    if (GetMainWindow() == nullptr || country == nullptr)
        return;
    RefreshFolderTabs();
    for (const auto& entry : m_categoryEntries)
        entry->Refresh();
    // Comes before BalanceSliders because it takes up a changed leadership total and gives the
    // sliders their new maximum.
    RefreshLabels();
    BalanceSliders(m_sliders);
    RefreshStartButton();
    RefreshResearchRows();
    for (const auto& entry : m_treeEntries)
        entry->Refresh();
}

void CTechnologyView::RefreshFolderTabs() const
{
    const CTechnologyDataBase& database = Technologies();
    for (int index = 1; index < database.GetNumberOfFolders(); ++index) {
        const CTechnologyFolder* folder = database.GetFolder(index);
        const bool selected = folder == m_selectedFolder;
        SetWidgetVisible(GetMainWindow()->GetIcon("bg_tech_" + folder->GetKey()), selected);
        // The vector is read by folder index, and a slot is null where the layout has no button
        // for the folder.
        if (CButton* button = m_folderButtons[static_cast<std::size_t>(index)])
            button->SetFrameOverride(selected ? kSecondFrame : kFirstFrame);
    }
}

void CTechnologyView::RefreshLabels()
{
    const CCountry& country = *GetCountry();
    const CFixedWindow* main = GetMainWindow();
    SetInstantText(main, "leader_ship_label",
                   Text(__LINE__, "DISPOSAL_OF_LEADERSHIP") + ":\xA7Y " +
                       CString::FromFixedPointDecimals(country.GetTotalLeadership(), 2));
    const float total = static_cast<float>(country.GetTotalLeadership().GetRaw()) / 1000.0f;
    // An exact comparison of floats works here because both sides come from the same conversion of
    // a whole raw value; an unchanged leadership gives an equal float.
    if (total != m_storedTotal) {
        m_storedTotal = total;
        for (const auto& slider : m_sliders)
            slider->SetMaxValue(m_storedTotal);
    }
    const int queued = country.GetResearchQueue().GetSize();
    // Asked for after the stored total is brought up to date, since that total is the divisor.
    const CFixedPoint points = GetResearchPoints();
    SetInstantText(main, "current_research_label",
                   GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CURR_RES_LABEL",
                                    {{"CURR", GetQueueColour(queued, points) + CString::FromInt(queued) + kColourEnd},
                                     {"MAX", CString::FromFixedPointDecimals(points, 2)}}));
}

void CTechnologyView::RefreshStartButton() const
{
    const CFixedWindow* details = GetDetails();
    TButton* start = details ? details->GetButton("start") : nullptr;
    const CCountry* country = GetCountry();
    // The selected technology outlives the closing of the panel, so the open flag is tested as
    // well. Both callers have made sure of the country before they come here.
    if (!m_detailsOpen || m_selectedTechnology == nullptr || start == nullptr)
        return;
    // The button is off while the technology is queued, cannot be researched, or the AI runs this
    // area. It is enabled again just when it is disabled now, so a repeated Refresh leaves a
    // usable button alone.
    if (IsQueued(*country, *m_selectedTechnology) || !m_selectedTechnology->CanResearch(country->GetCountryTag()) ||
        IsResearchAutomated())
        start->Disable();
    else if (start->IsDisabled())
        start->Enable();
}

// Updates the rows in place while they match the queue and rebuilds the list otherwise. Unequal
// counts show an added or removed technology at once; the walk below finds a changed order or an
// exchange with the count the same.
void CTechnologyView::RefreshResearchRows()
{
    const CGuiListbox* list = GetMainWindow()->GetListbox("current_research");
    if (list == nullptr)
        return;
    const CList<const CTechnology*>& queue = GetCountry()->GetResearchQueue();
    if (list->GetRowCount() != queue.GetSize()) {
        RebuildResearchList();
        return;
    }
    const auto* entry = queue.GetHead();
    for (const auto* row = list->GetRows().GetHead(); row && entry; row = row->next, entry = entry->next) {
        // The cast rests on RebuildResearchList, which fills this list with rows of that class.
        // Rows of another kind must not be added to it.
        auto* research = static_cast<CCurrentResearchEntry*>(row->value);
        research->Refresh();
        if (&research->GetTechnology() != entry->value) {
            // The rebuild deletes the rows this loop is walking over, so the method has to return
            // right after it.
            RebuildResearchList();
            return;
        }
    }
}

bool CTechnologyView::IsResearchAutomated() const
{
    return GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(kArea) == kAIRuns;
}

// Nothing is posted for a total of 0: the shares would divide by it.
void CTechnologyView::PostLeadership()
{
    if (IsResearchAutomated() || m_sliders.empty() || m_storedTotal <= 0.0f)
        return;
    CArray<CFixedPoint> values;
    // Each share is a raw fixed-point value, so it is wrapped as it is and not multiplied by 1000
    // again.
    for (int share : GetSliderShares(m_sliders, m_storedTotal))
        values.Add(CFixedPoint::FromRawSaturated(share));
    GetOwner().PostViewCommand(new CChangeLeadershipCommand(GetCurrentGameState().GetPlayerCountry(), values));
}

// While the AI runs research, the main window and the sliders take no pointer, but folders, tree,
// categories and tree entries are opened again so the player can still look around. The order
// matters: the general lock comes first, the exceptions after it. When the automation ends, those
// exceptions already accept the pointer, so the early return leaves nothing undone.
void CTechnologyView::UpdateAutomationLock()
{
    CFixedWindow* main = GetMainWindow();
    if (main == nullptr)
        return;
    const bool automated = IsResearchAutomated();
    main->SetAcceptsPointer(!automated);
    for (const auto& slider : m_sliders) {
        if (CFixedWindow* window = slider->GetWindow())
            window->SetAcceptsPointer(!automated);
    }
    if (!automated)
        return;
    for (CButton* button : m_folderButtons) {
        if (button != nullptr)
            button->SetAcceptsPointer(true);
    }
    for (const char* name : {"tech_tree", "tech_categories"})
        if (CFixedWindow* window = FindSubwindow(main, name))
            window->SetAcceptsPointer(true);
    for (const auto& entry : m_treeEntries)
        if (CFixedWindow* window = entry->GetWindow())
            window->SetAcceptsPointer(true);
}

CTextLine CTechnologyView::GetSliderTooltip(const CGuiObject* widget) const
{
    const CCountry& country = *GetCountry();
    for (const auto& slider : m_sliders) {
        if (!slider->Owns(widget))
            continue;
        const float value = GetSliderValue(slider->GetIndex());
        const float total = static_cast<float>(country.GetTotalLeadership().GetRaw()) / 1000.0f;
        // The setting is given a fraction: 2.5 of a total of 10 is passed as 0.25. With a total of
        // 0 the value itself is passed, which avoids the division.
        return slider->GetSetting().GetDetailText(total != 0.0f ? value / total : value);
    }
    return {};
}

CString CTechnologyView::GetLeadershipTooltip() const
{
    const CCountry& country = *GetCountry();
    CFixedPoint base;
    // The base is the sum over the provinces the country controls; one that the game state does
    // not find is left out.
    for (const auto* node = country.GetControlledProvinces().GetHead(); node; node = node->next) {
        if (const CProvince* province = GetCurrentGameState().GetProvince(node->value))
            base += province->GetLeadershipWithModifiers();
    }
    CString text = Text(__LINE__, "BASE") + " \xA7Y" + CString::FromFixedPointDecimals(base, 2) + "\xA7W\n";
    for (int type : {kModifierGlobalLeadership, kModifierGlobalLeadershipModifier})
        text += country.GetGlobalModifier().GetValueBreakdown(type, CFixedPoint(1));
    // The gain is a fraction, so 0.05 is written as 5 percent. A gain of 0 adds no line at all.
    const CFixedPoint bonus = country.GetTechnologyStatus().GetValue(kTechLeadershipGain);
    if (bonus.GetRaw() != 0)
        text += "\n" + Text(__LINE__, "FROM_TECHNOLOGY") + ": \xA7G+" +
                CString::FromFixedPointDecimals(bonus * CFixedPoint(100), 2) + "%\xA7W\n";
    return text;
}

CString CTechnologyView::GetDetailsTooltip(const CGuiObject* widget) const
{
    CString text;
    if (m_detailIcons != nullptr) {
        // An icon returns an empty text unless the widget is its own, so adding up all of them
        // gives the one that matches or nothing.
        for (const auto& icon : m_detailIcons->GetItems())
            text += icon->GetTooltipText(widget);
    }
    const CFixedWindow* details = GetDetails();
    const CCountry& country = *GetCountry();
    if (m_selectedTechnology == nullptr || details == nullptr)
        return text;
    const CTechnology& technology = *m_selectedTechnology;
    if (widget == details->FindChild("start")) {
        // Being queued is asked about before CanResearch, so a technology under research gets that
        // answer and not a general reason for being blocked.
        if (IsQueued(country, technology))
            return text + Text(__LINE__, "TTE_ALREADY");
        if (!technology.CanResearch(country.GetCountryTag()))
            return text + technology.GetResearchBlockText(country.GetCountryTag());
        const CTechnologyStatus& status = country.GetTechnologyStatus();
        // The cost is that of the next level: at level 2 the player is told what level 3 takes.
        const CFixedPoint cost = status.GetCost(technology, status.GetLevel(technology) + 1);
        return text + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "START_RESEARCH", "DAYS",
                                       CString::FromFixedPointDecimals(cost, 0));
    }
    if (widget == details->FindChild("icon_finish_type"))
        return text + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ICON_FINISH", "NAME",
                                       technology.GetCompletionCategory()->GetName());
    if (widget == details->FindChild("difficulty"))
        return text + Text(__LINE__, "DIFFICULTY_TECH");
    return text;
}

// Asks the parts of the screen in turn and stops at the first that knows the widget. The tests for
// country and main window stand here because the helpers below use both without testing again.
CTextLine CTechnologyView::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    if (widget == nullptr || GetCountry() == nullptr || GetMainWindow() == nullptr)
        return line;
    const CString name = widget->GetName();
    // A widget with a slider part's name ends the search here, so it gets an empty line if no
    // slider owns it.
    if (std::any_of(std::begin(kSliderParts), std::end(kSliderParts), [&](const char* part) { return name == part; }))
        return GetSliderTooltip(widget);
    if (widget == GetMainWindow()->FindChild("leader_ship_label")) {
        line.text = GetLeadershipTooltip();
        return line;
    }
    for (const auto& entry : m_treeEntries) {
        if (entry->OwnsWidget(widget)) {
            line.text = entry->GetTooltipText(widget);
            return line;
        }
    }
    if (const CGuiListbox* list = GetMainWindow()->GetListbox("current_research")) {
        for (const auto* row = list->GetRows().GetHead(); row; row = row->next) {
            if (row->value->Owns(widget)) {
                // The same rule holds as in RefreshResearchRows: the rows of this list are
                // CCurrentResearchEntry objects.
                line.text = static_cast<const CCurrentResearchEntry*>(row->value)->GetTooltipText(widget);
                return line;
            }
        }
    }
    // The icons and the selected technology are kept after the panel closes, so the flag decides
    // whether they may still answer.
    if (m_detailsOpen)
        line.text = GetDetailsTooltip(widget);
    return line;
}
