/*
 * Runs the in-game panel that lists the player's battles, raids, armies, naval bases and air bases
 * in groups under title rows. Open makes the titles and the battle rows; after that Refresh reads
 * the check boxes, gathers the player's current objects, compares them with the rows held, and
 * either updates those rows in place or rebuilds the list. The rows belong to the category slots
 * and the list box merely points at them, so they must leave the list before they are deleted. The
 * chosen groups and the open state live in the settings' saved list.
 */
#include "source/views/outliner.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/app/kovgui.h"
#include "source/combat/combat.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/game/gamestate.h"
#include "source/units/unit.h"
#include "source/views/ingameviewowner.h"
#include "source/views/outlinercombatmembers.h"
#include "source/views/outlinermembers.h"
#include "source/views/outlinerobjects.h"
#include "source/views/playercountry.h"

namespace
{

constexpr int kFirstCategory = 1;
constexpr int kLastCategory = 8;
constexpr int kRowPixels = 16;
constexpr int kScreenMargin = 358;
constexpr int kHeaderPixels = 48;
constexpr float kNoScrollbar = -1.0f;

// Indexed by category id, 0 to 9. The title slot 10 has no entry, which is why
// GetOutlinerCategoryName checks the range before it looks here.
constexpr std::array<const char*, COutLiner::kOpenMark + 1> kTitleKeys = {
    "", "OL_COMBATS", "OL_NAVAL_COMBAT", "OL_AIR_COMBAT", "OL_WE_BOMB", "OL_BOMB_ON_US",
    "ARMIES", "NAVIES", "OL_AIR_UNITS", ""};

// The view check box of categories 1 to 8; the first raid box is ours.
constexpr std::array<const char*, kLastCategory + 1> kViewCheckBoxes = {
    "", "outliner_view_landcombat", "outliner_view_navalcombat", "outliner_view_aircombat",
    "outliner_view_bombonus", "outliner_view_bombonthem", "outliner_view_landunits",
    "outliner_view_navalunits", "outliner_view_airunits"};

CList<int>& SavedList()
{
    return GetSettings()->GetOutlinerSettings();
}

bool IsSavedValue(int value)
{
    return value >= kFirstCategory && value <= COutLiner::kOpenMark;
}

int RowHeight(const COutLinerMember& row)
{
    return row.GetSize().y;
}

} // namespace

CString GetOutlinerCategoryName(int category)
{
    if (category < 0 || category > COutLiner::kOpenMark || kTitleKeys[category][0] == '\0')
        return CString();
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), kTitleKeys[category]);
}

int GetOutlinerMaxListHeight(int screenHeight)
{
    // The division drops the part row: at 1080 pixels, 1080 - 358 = 722 holds 45 rows or 720
    // pixels, and less the header that is 672. The header is three rows high, so the result is
    // still a multiple of 16.
    return (screenHeight - kScreenMargin) / kRowPixels * kRowPixels - kHeaderPixels;
}

CConfigMember::CConfigMember(COutLiner& outliner, TInGameViewOwner& owner, int category, bool checked)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("outliner_configuration_entry")),
      m_glue(this, nullptr, &CConfigMember::OnChecked, &CConfigMember::OnUnchecked), m_category(category),
      m_outliner(&outliner)
{
    CFixedWindow* window = GetWindow();
    if (window == nullptr)
        return;
    if (CCheckBox* box = window->GetCheckBox("outliner_checkbox")) {
        // The state is set before the observer is added, so building the line reports no click to
        // the outliner.
        checked ? box->SetCheckedQuiet() : box->SetUncheckedQuiet();
        box->AddObserver(&m_glue);
    }
    if (CInstantTextBox* text = window->GetInstantTextBox("outliner_list_text"))
        text->SetText(GetOutlinerCategoryName(category));
}

void CConfigMember::OnChecked()
{
    m_outliner->SetCategoryEnabled(m_category, true);
}

void CConfigMember::OnUnchecked()
{
    m_outliner->SetCategoryEnabled(m_category, false);
}

// The order counts: the saved list is checked and copied into the category flags first, both sets
// of check boxes are then set from it, and Open comes last because it needs the window and the
// flags.
COutLiner::COutLiner(TInGameViewOwner& owner)
    : m_owner(&owner), m_maxListHeight(0), m_closeGlue(this, &COutLiner::OnConfigurationClose)
{
    CKovGui* gui = owner.GetViewGui();
    if (gui == nullptr)
        return;
    m_window = gui->CreateWindow("outliner");
    if (m_window != nullptr)
        m_window->Hide();
    m_maxListHeight = GetOutlinerMaxListHeight(gui->GetGraphics()->GetScreenSize().second);
    for (int id = 0; id < kCategoryCount; ++id)
        m_categories[id].id = id;
    m_configuration = gui->CreateWindow("outliner_configuration");
    if (TButton* close = m_configuration ? m_configuration->GetButton("close_button") : nullptr)
        close->AddObserver(&m_closeGlue);
    m_bottom = gui->CreateIcon(CString("outliner_bottom"), nullptr);
    if (m_bottom != nullptr && m_window != nullptr)
        m_window->AddChild(CString("bottom"), m_bottom);
    ReadSavedList();
    CGuiListbox* configurationList =
        m_configuration ? m_configuration->GetListbox("outliner_configuration_list") : nullptr;
    for (int id = kFirstCategory; id <= kLastCategory && configurationList != nullptr; ++id)
        configurationList->AddItem(new CConfigMember(*this, owner, id, SavedList().Contains(id)), false);
    if (configurationList != nullptr)
        configurationList->Layout();
    for (int id = kFirstCategory; id <= kLastCategory && m_window != nullptr; ++id) {
        if (CCheckBox* box = m_window->GetCheckBox(kViewCheckBoxes[id]))
            SavedList().Contains(id) ? box->SetChecked() : box->SetUnchecked();
    }
    if (m_configuration != nullptr)
        m_configuration->Hide();
    if (SavedList().Contains(kOpenMark))
        Open();
}

COutLiner::~COutLiner()
{
    // The list box must let go of the rows before they are deleted, or it would keep dangling
    // pointers. Unlike Close, this leaves the open mark in the saved list, so the next outliner
    // built from it opens again.
    if (CGuiListbox* list = GetList())
        list->RemoveAll();
    DeleteRows(0, kTitleCategory);
    // The configuration list owns its lines and deletes them with itself.
    for (CFixedWindow* window : {m_window, m_configuration}) {
        if (window != nullptr) {
            window->Hide();
            window->ReleaseWindow();
        }
    }
}

// A hand-edited value past the categories would index past the table.
void COutLiner::ReadSavedList()
{
    CList<int>& saved = SavedList();
    for (auto* node = saved.GetHead(); node;) {
        // Taken first, because the node may be removed below. With 3, 12 and 9 saved, 3 turns its
        // group on, 12 is dropped, and 9 stays for the constructor to find.
        auto* next = node->next;
        if (!IsSavedValue(node->value)) {
            CLogStream(__FILE__, __LINE__, LOG_ERROR)
                << "settings.txt: outliner value " << node->value << " names no category; dropped\n";
            saved.RemoveNode(node);
        } else if (node->value != kOpenMark) {
            m_categories[node->value].shown = true;
            m_categories[node->value].enabled = true;
        }
        node = next;
    }
}

CGuiListbox* COutLiner::GetList() const
{
    return m_window ? m_window->GetListbox("outliner_list") : nullptr;
}

bool COutLiner::IsVisible() const
{
    return m_window != nullptr && m_window->IsVisible();
}

// Empties the slots first, so opening twice leaves no old row behind. Raids, armies and bases get
// no rows here: the first Refresh finds that the row counts of the shown groups differ from the
// gathered objects and rebuilds the list.
void COutLiner::Open()
{
    if (m_window == nullptr)
        return;
    m_window->Show();
    // The constructor gets here with 9 already saved. A second 9 would outlive Close, which
    // removes one occurrence.
    if (!SavedList().Contains(kOpenMark))
        SavedList().AddTail(kOpenMark);
    if (CGuiListbox* list = GetList())
        list->RemoveAll();
    DeleteRows(0, kTitleCategory);
    for (int id = 0; id <= kLastCategory; ++id)
        m_categories[kTitleCategory].rows.push_back(new CTitleMember(*m_owner, id));
    if (const CCountry* country = GetPlayerCountryRecord()) {
        for (int kind = kCombatLand; kind <= kCombatAir; ++kind) {
            for (CCombat* battle : CollectBattlesOfKind(*country, kind)) {
                COutLinerMember* row = nullptr;
                if (kind == kCombatLand)
                    row = new CCombatMember(*m_owner, *battle);
                else if (kind == kCombatNaval)
                    row = new CNavalCombatMember(*m_owner, *battle);
                else
                    row = new CAirCombatMember(*m_owner, *battle);
                m_categories[kind].rows.push_back(row);
            }
        }
    }
    ListRows();
}

void COutLiner::ListRows()
{
    CGuiListbox* list = GetList();
    if (list == nullptr)
        return;
    list->RemoveAll();
    int height = 0;
    for (int id = 0; id < kTitleCategory; ++id) {
        const COutLinerCategory& category = m_categories[id];
        if (!category.shown || category.rows.empty())
            continue;
        if (COutLinerMember* title = FindTitle(id)) {
            list->AddItem(title, false);
            height += RowHeight(*title);
        }
        for (COutLinerMember* row : category.rows) {
            list->AddItem(row, false);
            height += RowHeight(*row);
        }
    }
    PlaceList(height, true);
    list->Show();
}

// Drops the titles along with the other rows, so FindTitle returns null until the next Open. The
// enabled flags and the chosen ids stay, and the same groups come back.
void COutLiner::Close()
{
    SavedList().Remove(kOpenMark);
    if (m_window != nullptr)
        m_window->Hide();
    if (CGuiListbox* list = GetList())
        list->RemoveAll();
    DeleteRows(0, kTitleCategory);
}

void COutLiner::DeleteRows(int firstCategory, int lastCategory)
{
    for (int id = firstCategory; id <= lastCategory; ++id) {
        for (COutLinerMember* row : m_categories[id].rows)
            delete row;
        m_categories[id].rows.clear();
    }
}

// Changes the flag and the saved list alone; the rows follow in Refresh. ApplyCheckBoxes calls
// this for each checked box at each refresh, so without the Contains test the saved list would
// grow every time.
void COutLiner::SetCategoryEnabled(int category, bool enabled)
{
    if (category < 0 || category >= kCategoryCount)
        return;
    m_categories[category].enabled = enabled;
    CList<int>& saved = SavedList();
    if (enabled && !saved.Contains(category))
        saved.AddTail(category);
    else if (!enabled)
        saved.Remove(category);
}

void COutLiner::OnConfigurationClose()
{
    if (m_configuration != nullptr)
        m_configuration->Hide();
    GetSettings()->Save();
}

// Polls the boxes instead of observing them, so a click is noticed at the next refresh. The window
// must exist, which Refresh has checked through IsVisible.
void COutLiner::ApplyCheckBoxes()
{
    for (int id = kFirstCategory; id <= kLastCategory; ++id) {
        const CCheckBox* box = m_window->GetCheckBox(kViewCheckBoxes[id]);
        if (box == nullptr)
            continue;
        if (box->IsChecked())
            SetCategoryEnabled(id, true);
        else if (m_categories[id].shown)
            SetCategoryEnabled(id, false);
    }
}

void COutLiner::Refresh()
{
    CGuiListbox* list = GetList();
    if (!IsVisible() || list == nullptr)
        return;
    ApplyCheckBoxes();
    const CCountry* country = GetPlayerCountryRecord();
    if (country == nullptr)
        return;
    const COutlinerObjects objects = GatherOutlinerObjects(*country);
    bool changed = false;
    for (int id = kFirstCategory; id <= kLastCategory; ++id)
        changed = HasCategoryChanged(objects, id) || changed;
    int height = 0;
    if (changed) {
        Rebuild(objects, height);
    } else {
        // The same objects are listed as before, so each row just updates its own texts. A rebuild
        // needs no such pass, as its rows are new or have been shown anew.
        for (int id = 0; id <= kLastCategory; ++id) {
            if (m_categories[id].shown) {
                for (COutLinerMember* row : m_categories[id].rows)
                    row->Refresh();
            }
        }
    }
    // The next refresh compares by this flag. Say a group with three armies is turned on and
    // nothing else changes: this pass sees a group that is not shown and has no rows, so it skips
    // the rebuild and sets shown; the next finds 0 rows against 3 and rebuilds. Turning a group
    // off also takes one pass more, when its leftover rows count as the change.
    for (int id = 0; id <= kLastCategory; ++id)
        m_categories[id].shown = m_categories[id].enabled;
    if (!changed)
        height = list->GetContentSize().y;
    PlaceList(height, changed);
    // Showing draws every row's texts anew.
    if (!list->IsVisible())
        list->Show();
}

bool COutLiner::HasCategoryChanged(const COutlinerObjects& objects, int category)
{
    COutLinerCategory& entry = m_categories[category];
    // A group that is not shown should hold no rows. Leftovers, such as the battle rows that Open
    // makes whatever the flags say, force a rebuild that deletes them.
    if (!entry.shown)
        return !entry.rows.empty();
    if (category == kNavyCategory)
        return HaveBasesChanged(objects.navalBases, category);
    if (category == kAirCategory)
        return HaveBasesChanged(objects.airBases, category);
    if (category == kArmyCategory) {
        if (entry.rows.size() != objects.armies.size())
            return true;
        for (std::size_t index = 0; index < entry.rows.size(); ++index) {
            if (entry.rows[index]->Resolve() != objects.armies[index])
                return true;
        }
        return false;
    }
    const std::vector<CCombat*>& battles = objects.battles[category - 1];
    if (entry.rows.size() != battles.size())
        return true;
    for (std::size_t index = 0; index < entry.rows.size(); ++index) {
        if (entry.rows[index]->GetKey() != battles[index])
            return true;
    }
    return false;
}

// Each base row is followed by its listed units.
bool COutLiner::HaveBasesChanged(const std::vector<COutlinerBase>& bases, int category)
{
    const std::vector<COutLinerMember*>& rows = m_categories[category].rows;
    std::size_t expected = 0;
    // One row for the base and one for each unit: two bases with 2 and 0 units need 3 + 1 = 4
    // rows. Once the counts agree, the index below stays within the rows.
    for (const COutlinerBase& base : bases)
        expected += 1 + base.units.size();
    if (rows.size() != expected)
        return true;
    std::size_t index = 0;
    for (const COutlinerBase& base : bases) {
        auto* baseRow = dynamic_cast<CNavyMember*>(rows[index++]);
        if (baseRow == nullptr || baseRow->Resolve() != nullptr || baseRow->GetProvince() != base.province)
            return true;
        for (CUnit* unit : base.units) {
            if (rows[index++]->Resolve() != unit)
                return true;
        }
    }
    return false;
}

void COutLiner::Rebuild(const COutlinerObjects& objects, int& height)
{
    CGuiListbox* list = GetList();
    CScrollbar* scrollbar = list->GetScrollbar();
    const float scroll = scrollbar != nullptr ? scrollbar->GetValue() : kNoScrollbar;
    list->Hide();
    list->RemoveAll();
    // A row's window costs far more to build than to show again.
    std::vector<COutLinerMember*> oldArmyRows;
    // Moved out of the slot so that DeleteRows spares the army rows and KeepArmyRows can choose
    // among them. The titles survive too, as the range ends at kLastCategory.
    oldArmyRows.swap(m_categories[kArmyCategory].rows);
    DeleteRows(0, kLastCategory);
    // The loop below skips armies that are turned off, so the rows set aside are deleted here:
    // matched against no armies, none is kept.
    if (!m_categories[kArmyCategory].enabled)
        KeepArmyRows({}, oldArmyRows);
    for (int id = kFirstCategory; id <= kLastCategory; ++id) {
        if (!m_categories[id].enabled)
            continue;
        std::vector<COutLinerMember*> rows =
            id == kArmyCategory ? KeepArmyRows(objects.armies, oldArmyRows) : MakeRows(objects, id);
        m_categories[id].rows = rows;
        height += AddCategoryRows(id, rows);
    }
    if (scroll > kNoScrollbar && scrollbar != nullptr)
        scrollbar->SetValue(scroll, false);
}

std::vector<COutLinerMember*> COutLiner::MakeRows(const COutlinerObjects& objects, int category)
{
    std::vector<COutLinerMember*> rows;
    if (category == kArmyCategory) {
        for (CUnit* unit : objects.armies)
            rows.push_back(new CArmyMember(*m_owner, unit));
        return rows;
    }
    if (category == kNavyCategory || category == kAirCategory) {
        const bool air = category == kAirCategory;
        // HaveBasesChanged reads the rows in this order: the base, made with a null unit, then its
        // units. Any other order would look like a change and rebuild the list at each refresh.
        for (const COutlinerBase& base : air ? objects.airBases : objects.navalBases) {
            rows.push_back(air ? new CAirMember(*m_owner, nullptr, base.province)
                               : new CNavyMember(*m_owner, nullptr, base.province));
            for (CUnit* unit : base.units) {
                rows.push_back(air ? new CAirMember(*m_owner, unit, base.province)
                                   : new CNavyMember(*m_owner, unit, base.province));
            }
        }
        return rows;
    }
    for (CCombat* battle : objects.battles[category - 1]) {
        if (category == kLandBattleCategory)
            rows.push_back(new CCombatMember(*m_owner, *battle));
        else if (category == kNavalBattleCategory)
            rows.push_back(new CNavalCombatMember(*m_owner, *battle));
        else if (category == kAirBattleCategory)
            rows.push_back(new CAirCombatMember(*m_owner, *battle));
        else
            rows.push_back(new CBombCombatMember(*m_owner, *battle));
    }
    return rows;
}

// With old rows for A, B and C and the armies B and D, B's row is kept, D gets a new one, and
// those of A and C are deleted. The result follows the order of the armies.
std::vector<COutLinerMember*> COutLiner::KeepArmyRows(const std::vector<CUnit*>& armies,
                                                      const std::vector<COutLinerMember*>& oldRows)
{
    std::map<const CUnit*, CArmyMember*> kept;
    for (COutLinerMember* row : oldRows) {
        auto* army = static_cast<CArmyMember*>(row);
        const CUnit* unit = army->Resolve();
        // A row that no longer resolves to a unit can't be reused, and of two rows for one unit
        // the map keeps the first.
        if (unit == nullptr || !kept.emplace(unit, army).second)
            delete row;
    }
    std::vector<COutLinerMember*> rows;
    for (CUnit* unit : armies) {
        const auto found = kept.find(unit);
        // A unit whose number of ancestors changed gets a new row. Its old row stays in the map
        // and is deleted with the other leftovers at the end.
        if (found == kept.end() || found->second->GetDepth() != CountUnitAncestors(*unit)) {
            rows.push_back(new CArmyMember(*m_owner, unit));
            continue;
        }
        found->second->ShowUnitAnew();
        rows.push_back(found->second);
        // Without this the loop below would delete a row that has just been handed out.
        kept.erase(found);
    }
    for (const auto& [unit, row] : kept)
        delete row;
    return rows;
}

COutLinerMember* COutLiner::FindTitle(int category) const
{
    for (COutLinerMember* row : m_categories[kTitleCategory].rows) {
        if (static_cast<const CTitleMember*>(row)->GetTitleOf() == category)
            return row;
    }
    return nullptr;
}

// Walks the list box, not the slots. With rows of the categories 1, 1, 2, 2 it returns the third
// row for category 1 but null for category 2, whose block runs to the end. Null also stands for a
// category with no block, so titlePresent is what tells AddCategoryRows whether to add the title.
COutLinerMember* COutLiner::FindCategoryEnd(int category, bool& titlePresent) const
{
    const CGuiListbox* list = GetList();
    const COutLinerMember* title = FindTitle(category);
    titlePresent = false;
    bool inBlock = false;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        auto* row = static_cast<COutLinerMember*>(node->value);
        const bool member = row->GetCategory() == category;
        if (inBlock && !member)
            return row;
        inBlock = inBlock || member;
        titlePresent = titlePresent || row == title;
    }
    return nullptr;
}

int COutLiner::AddCategoryRows(int category, const std::vector<COutLinerMember*>& rows)
{
    CGuiListbox* list = GetList();
    if (rows.empty() || list == nullptr)
        return 0;
    COutLinerMember* title = FindTitle(category);
    int height = 0;
    const auto add = [&](COutLinerMember* row) {
        list->AddItem(row, false);
        height += RowHeight(*row);
    };
    if (list->GetRows().IsEmpty()) {
        if (title != nullptr)
            add(title);
        std::for_each(rows.begin(), rows.end(), add);
        return height;
    }
    bool titlePresent = false;
    // Other rows follow the block, so the new ones go in between. Each is inserted before the same
    // following row, which keeps their order: x and then y before n gives x, y, n. No title is
    // added on this path, so the height returned counts the rows alone.
    if (COutLinerMember* next = FindCategoryEnd(category, titlePresent)) {
        auto* position = list->GetOptions().Find(next);
        for (COutLinerMember* row : rows) {
            list->InsertItemBefore(row, position);
            height += RowHeight(*row);
        }
        return height;
    }
    if (title != nullptr && !titlePresent)
        add(title);
    std::for_each(rows.begin(), rows.end(), add);
    return height;
}

// Sizing lays the rows out again: an unchanged list of the same size is
// left as it is, which keeps the frame's refresh cheap.
void COutLiner::PlaceList(int height, bool rowsChanged)
{
    CGuiListbox* list = GetList();
    // Rows higher than the limit get a list of just the limit: 900 pixels of rows on a screen 1080
    // pixels high make a list of 672.
    const CPoint<short> size{list->GetContentSize().x, static_cast<short>(std::min(height, m_maxListHeight))};
    const CPoint<int> current = list->GetSize();
    if (rowsChanged || current.x != size.x || current.y != size.y)
        list->SetSize(size);
    if (m_bottom != nullptr)
        m_bottom->SetPositionXY(0, list->GetPosition().y + size.y);
}

CTextLine COutLiner::GetTooltip(const CGuiObject* widget) const
{
    CTextLine line;
    const CGuiListbox* list = GetList();
    if (list == nullptr || widget == nullptr)
        return line;
    for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
        const auto* row = static_cast<const COutLinerMember*>(node->value);
        if (row->OwnsWidget(widget))
            line = row->GetTooltip(widget);
    }
    return line;
}

void COutLiner::OnBattleDeleting(const CCombat* battle)
{
    CGuiListbox* list = GetList();
    for (int id = kLandBattleCategory; id <= kRaidOnUsCategory; ++id) {
        std::vector<COutLinerMember*>& rows = m_categories[id].rows;
        // The partition moves the battle's rows to the back with their pointers intact, which
        // remove_if would not promise, so they can still be taken out and deleted. The other rows
        // keep the order that HasCategoryChanged compares.
        const auto ending = std::stable_partition(rows.begin(), rows.end(),
                                                  [&](const COutLinerMember* row) { return row->GetKey() != battle; });
        for (auto row = ending; row != rows.end(); ++row) {
            if (list != nullptr)
                list->RemoveItem(*row, false);
            delete *row;
        }
        rows.erase(ending, rows.end());
    }
    // Fits the size and the bottom icon to the shorter list. While the panel is hidden, Refresh
    // returns at once.
    Refresh();
}
