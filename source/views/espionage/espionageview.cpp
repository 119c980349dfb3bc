/*
 * Fills the espionage screen from the game state and answers its tooltips. Show draws everything
 * once; Refresh does nothing while the view is hidden, and redraws the spy bar only when the whole
 * spy count differs from m_shownSpyCount. A target choice runs from SelectTarget through
 * RefreshTargetHeader to RefreshSpyBar, which goes on to the target's missions and intelligence.
 * m_target is shared by all of these, and a tag with index 0 stands for no target. Reload and the
 * destructor unbind buttons and clear the radio groups before they delete the widgets.
 */
#include "source/views/espionage/espionageview.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/goodspool.h"
#include "source/economy/spypresence.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/views/espionage/espionagecountryitem.h"
#include "source/views/espionage/missionchangeconfirm.h"
#include "source/views/espionage/priorityframe.h"
#include "source/views/espionage/spymissionentry.h"
#include "source/views/factionsymbol.h"
#include "source/views/playercountry.h"

namespace
{

// The automation flag value at which IsAutomated answers true and UpdateAutomationLock stops
// taking clicks.
constexpr int kAIRuns = 1;
// Above this partisan efficiency the figure shows red.
const CFixedPoint kHighPartisanEfficiency(50);

// A null window or a missing box is passed over, so callers may hand in the result of a window
// lookup untested, as RefreshSpyBar does.
void SetBoxText(CFixedWindow* window, const char* name, const CString& text)
{
    if (CInstantTextBox* box = window != nullptr ? window->GetInstantTextBox(name) : nullptr)
        box->SetText(text);
}

// Serves both the player's window and the target's, which use the same widget names. The flag and
// the name are looked up separately, so a layout lacking one still gets the other.
void ShowCountryHeader(CFixedWindow* window, const CCountryTag& country)
{
    if (window == nullptr)
        return;
    if (CIcon* flag = window->GetIcon("country_flag")) {
        if (CGraphicalObject* object = flag->GetGraphicalObject())
            object->SetCountry(country.GetIndex());
    }
    if (CTextBox* name = window->GetTextBox("label_nation"))
        name->SetText(country.GetName());
}

// Fractions are cut off, so a level of 2.9 counts as 2 spies, and a missing presence counts as 0.
// Refresh compares these whole numbers, so growth from 2.1 to 2.9 does not redraw the spy bar.
int WholeSpies(const CSpyPresence* spies)
{
    return spies != nullptr ? spies->GetLevel().GetTruncated() : 0;
}

// Red up to 0.3 of the highest level, yellow up to 0.6, then green.
const char* SpyLevelColour(int effectiveLevel)
{
    const float visibility = static_cast<float>(effectiveLevel / 1000.0);
    if (visibility <= 0.3)
        return kColourBad;
    return visibility <= 0.6 ? kColourNeutral : kColourGood;
}

// Zero and negative values stay without a colour mark. A value of exactly 50 is still yellow,
// since red needs more than the limit.
CString PartisanEfficiencyText(CFixedPoint value)
{
    CString text;
    if (value > kHighPartisanEfficiency)
        text = kColourBad;
    else if (value > CFixedPoint())
        text = kColourNeutral;
    return text + CString::FromFixedPoint(value);
}

// The raw fixed-point value counts thousandths, so a raw 54000 is divided to 54.0 and printed as
// "54".
CString NeutralityText(const CCountry& country)
{
    return CString::FromFloatDecimals(static_cast<float>(country.GetNeutrality().GetRaw()) / 1000.0f, 0);
}

// The goods an estimate box names by the word before its first "_".
struct CEstimateItem
{
    const char* widget;
    // Read only when key is null; the rows that carry a key hold -1 here, which GetEstimateTooltip
    // never passes to GetGoodsKey.
    int goods;
    const char* key;
};

// The goods numbers must agree with those of kStockBoxes in targetintelligence.cpp, which fills
// the same boxes; otherwise a tooltip would name a different goods than the one estimated.
const CEstimateItem kEstimateItems[] = {
    {"supplies_number", 0, nullptr},        {"fuel_number", 1, nullptr},
    {"money_number", 2, nullptr},           {"oil_number", 3, nullptr},
    {"metal_number", 4, nullptr},           {"energy_number", 5, nullptr},
    {"raremat_number", 6, nullptr},         {"ic_number", -1, "MODIFIER_IC"},
    {"diplomacy_number", -1, "DISTRIBUTE_DIPLOMACY"}, {"espionage_number", -1, "DISTRIBUTE_ESPIONAGE"},
    {"manpower_number", -1, "MANPOWER_IRO"}, {"dissent_number", -1, "MODIFIER_DISSENT"},
    {"national_unity_number", -1, "ESP_NATIONAL_UNITY"}, {"leadership_number", -1, "PV_LEADERSHIP"},
};

// The line comes in as a parameter because __LINE__ written here would give this helper's own line
// instead of the caller's.
CString Localised(int line, const CString& key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, line), key);
}

} // namespace

CEspionageView::CEspionageView(TInGameViewOwner& owner)
    : CCountryView(owner, CString("country_espionage"), CString("topcolor_espionage"), kArea),
      m_ownMissions(std::make_unique<CRadioButtonGroup>(owner.GetViewGui())),
      m_ownMissionGlue(this, &CEspionageView::OnOwnMissionSelected),
      m_targetMissions(std::make_unique<CRadioButtonGroup>(owner.GetViewGui())),
      m_targetMissionGlue(this, &CEspionageView::OnTargetMissionSelected)
{
    // The target is picked before the widgets, because BuildWidgets also makes the target's
    // mission list. The observers join after this first build, so nothing that happens in the
    // groups during it reaches the selection handlers.
    ChooseFirstTarget();
    BuildWidgets();
    m_ownMissions->AddObserver(&m_ownMissionGlue);
    m_targetMissions->AddObserver(&m_targetMissionGlue);
    CCountryView::Hide();
}

CEspionageView::~CEspionageView()
{
    // The glue leaves the groups first, so clearing them further down cannot call back into a view
    // that is being destroyed.
    m_ownMissions->RemoveObserver(&m_ownMissionGlue);
    m_targetMissions->RemoveObserver(&m_targetMissionGlue);
    // The idler owns the dialog, so it is withdrawn here and not deleted; withdrawing drops its
    // command and marks it finished.
    if (CMissionChangeConfirm* open = GetOpenConfirm())
        open->Withdraw();
    // m_bindings holds plain button pointers, so the bindings go while the buttons still exist.
    UnbindButtons();
    ClearMissionGroups();
    DeleteBuiltWidgets();
    m_listedCountries.RemoveAll();
}

// Ties keep the lower index: only a strictly higher threat wins.
void CEspionageView::ChooseFirstTarget()
{
    const CCountry* player = GetPlayerCountryRecord();
    if (player == nullptr)
        return;
    // The start lies far below zero so that a country with no threat can still be chosen. With
    // threats 0, 12 and 12 in index order, the second country becomes the target.
    CFixedPoint best = CFixedPoint(-1000);
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        // Countries that do not exist at present and the player's own are passed over. If no other
        // remains, m_target keeps its default tag.
        if (country == nullptr || !country->Exists() || country == player)
            continue;
        const CDiplomacyStatus* status = player->GetRelation(country->GetCountryTag());
        // A country without a relation record counts as threat 0 and so stays a candidate.
        const CFixedPoint threat = status != nullptr ? status->GetThreat() : CFixedPoint();
        if (threat > best) {
            best = threat;
            m_target = country->GetCountryTag();
        }
    }
}

bool CEspionageView::Reload()
{
    // The old widgets are let go before the base class reloads, and new ones are bound only after
    // it succeeds. When it fails, the view stays without bindings or built widgets.
    Hide();
    UnbindButtons();
    ClearMissionGroups();
    DeleteBuiltWidgets();
    if (!CCountryView::Reload())
        return false;
    BuildWidgets();
    return true;
}

void CEspionageView::Show()
{
    // The base class goes first because RefreshTargetHeader shows the target window only when
    // IsVisible is already true.
    CCountryView::Show();
    RefreshOwnCountryHeader();
    RefreshOwnCountryValues();
    ShowAll();
    // Without a target the window is hidden here directly, so no empty header is left on the
    // screen.
    if (m_target.GetIndex() != 0)
        RefreshTargetHeader();
    else if (CFixedWindow* target = GetTargetWindow())
        target->Hide();
}

void CEspionageView::Refresh()
{
    if (!IsVisible())
        return;
    RefreshOwnCountryValues();
    if (m_target.GetIndex() == 0)
        return;
    // RefreshSpyBar also redraws the intelligence figures, so it waits for a change in the whole
    // spy count. The count starts at -1, which no real count equals, so nothing passes as already
    // drawn.
    if (WholeSpies(GetPlayerSpies(m_target)) != m_shownSpyCount)
        RefreshSpyBar();
    // A unit that was expanded or collapsed changes which rows exist and needs a rebuild;
    // otherwise the present rows are only refreshed.
    if (m_unitListDirty)
        RebuildUnitBrowser();
    else
        RefreshUnitRows();
    RefreshTargetMissionList();
    CFixedWindow* target = GetTargetWindow();
    // Read after RefreshSpyBar, which may have just set this button from the game. The country
    // list then takes the same frame, so both places show one priority for the target.
    const int frame = GetPriorityFrame(target != nullptr ? target->GetButton("target_priority") : nullptr);
    if (CGuiListbox* list = GetCountryListbox()) {
        for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
            // Rows of another type fail the cast and are skipped.
            if (auto* row = dynamic_cast<CCountrylistItem*>(node->value))
                row->SyncPriority(m_target, frame);
        }
    }
}

// The presence is looked up in the player's record under the other country's tag. Null means no
// player record or no presence, and callers treat both as zero spies.
const CSpyPresence* CEspionageView::GetPlayerSpies(const CCountryTag& country) const
{
    const CCountry* player = GetPlayerCountryRecord();
    return player != nullptr ? player->GetSpyPresence(country) : nullptr;
}

// Looked up on each call and not stored, so no window pointer can go stale when Reload replaces
// the widgets. Null also covers a child of that name that is not a fixed window.
CFixedWindow* CEspionageView::GetSubwindow(const char* name) const
{
    return GetMainWindow() != nullptr ? dynamic_cast<CFixedWindow*>(GetMainWindow()->FindChild(name)) : nullptr;
}

CGuiListbox* CEspionageView::GetCountryListbox() const
{
    return GetMainWindow() != nullptr ? GetMainWindow()->GetListbox("country_listbox") : nullptr;
}

// --- The player's own figures ----------------------------------------------

void CEspionageView::RefreshOwnCountryHeader()
{
    ShowCountryHeader(GetOwnWindow(), GetCurrentGameState().GetPlayerCountry());
}

void CEspionageView::RefreshOwnCountryValues()
{
    CFixedWindow* own = GetOwnWindow();
    const CCountry* player = GetPlayerCountryRecord();
    if (own == nullptr || player == nullptr)
        return;
    const CCountryTag& tag = player->GetCountryTag();
    // Each country's level is cut to whole spies before adding, so 1.6 in two countries gives 2
    // and not 3. Spies at home are left out, since they have their own box.
    int foreignSpies = 0;
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        if (country != nullptr && country->Exists() && country != player)
            foreignSpies += WholeSpies(player->GetSpyPresence(country->GetCountryTag()));
    }
    SetBoxText(own, "value_free_spies", CString::FromInt(player->GetSpyPoints().GetTruncated()));
    SetBoxText(own, "value_active_spies", CString::FromInt(WholeSpies(player->GetSpyPresence(tag))));
    SetBoxText(own, "value_partisan_efficiency",
               PartisanEfficiencyText(player->GetGlobalModifier().GetValue(kModifierPartisanEfficiency)));
    SetBoxText(own, "value_spies_caught", CString::FromInt(player->GetSpiesCaught()));
    SetBoxText(own, "value_our_neutrality", NeutralityText(*player));
    SetBoxText(own, "value_active_foreign_spies", CString::FromInt(foreignSpies));
    const CSpyPresence* home = player->GetSpyPresence(tag);
    // Frames count from 1 and priorities from 0, so priority 2 shows frame 3, and a missing home
    // presence shows frame 1.
    SetPriorityFrame(own->GetButton("own_priority"), (home != nullptr ? home->GetPriority() : 0) + 1);
    RefreshOwnMissionList();
}

// --- The target ------------------------------------------------------------

void CEspionageView::SelectTarget(const CCountryTag& country)
{
    // The player's own country is refused because its spies have a separate window, priority
    // button and mission list.
    if (country.GetIndex() == GetCurrentGameState().GetPlayerCountry().GetIndex())
        return;
    m_target = country;
    if (country.GetIndex() != 0)
        RefreshTargetHeader();
}

void CEspionageView::RefreshTargetHeader()
{
    CFixedWindow* target = GetTargetWindow();
    if (target == nullptr)
        return;
    if (m_target.GetIndex() == 0) {
        target->Hide();
        return;
    }
    // A target can be set while the view is hidden; its window must not appear then, and Show
    // comes through here again later.
    if (IsVisible())
        target->Show();
    ShowCountryHeader(target, m_target);
    if (CIcon* symbol = target->GetIcon("faction_symbol_icon"))
        ShowFactionSymbol(*symbol, m_target.GetCountry());
    // The spy bar brings the missions and estimates of the new target with it. The unit browser
    // then starts again from the army handler, whichever mode the previous target was seen in.
    RefreshSpyBar();
    OnViewArmy();
}

void CEspionageView::RefreshSpyBar()
{
    const CSpyPresence* spies = GetPlayerSpies(m_target);
    // Stored before drawing, as the mark against which Refresh decides whether this method must
    // run again.
    m_shownSpyCount = WholeSpies(spies);
    CFixedWindow* target = GetTargetWindow();
    SetBoxText(target, "value_active_spies",
               SpyLevelColour(GetEffectiveSpyLevel()) + CString::FromInt(m_shownSpyCount) + kColourEnd);
    if (target != nullptr) {
        // Frame 1 stands for no spies, so a count of 4 selects frame 5.
        SetButtonFrame(target->GetIcon("spy_bar"), m_shownSpyCount + 1);
        SetPriorityFrame(target->GetButton("target_priority"), (spies != nullptr ? spies->GetPriority() : 0) + 1);
    }
    RefreshTargetMissionList();
    RefreshTargetIntelligence();
}

// The raw ratio is already in thousandths, so 0.45 comes back as 450; callers that need the
// fraction divide by 1000.
int CEspionageView::GetEffectiveSpyLevel() const
{
    const CSpyPresence* spies = m_target.GetIndex() != 0 ? GetPlayerSpies(m_target) : nullptr;
    return spies != nullptr ? spies->GetEffectiveRatio().GetRaw() : 0;
}

// --- Automation ------------------------------------------------------------

bool CEspionageView::IsAutomated() const
{
    return GetCurrentGameState().GetLocalPlayer().GetAutomationFlag(kArea) == kAIRuns;
}

void CEspionageView::UpdateAutomationLock()
{
    if (GetMainWindow() == nullptr)
        return;
    // All controls are enabled first, and the locks are laid on top afterwards. In the reverse
    // order this call could undo them.
    EnableControls(true);
    const bool clickable = !IsAutomated();
    CFixedWindow* own = GetOwnWindow();
    if (TButton* priority = own != nullptr ? own->GetButton("own_priority") : nullptr)
        priority->SetAcceptsPointer(clickable);
    // With automation on, both windows stop taking the pointer, which covers the mission rows
    // inside them.
    for (CFixedWindow* window : {GetTargetWindow(), own}) {
        if (window != nullptr)
            window->SetAcceptsPointer(clickable);
    }
    if (CGuiListbox* list = GetCountryListbox()) {
        for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
            // Only the priority button of a row is locked, not the list, so a click on the row can
            // still choose a target.
            const auto* row = dynamic_cast<const CCountrylistItem*>(node->value);
            if (TButton* priority = row != nullptr ? row->GetPriorityButton() : nullptr)
                priority->SetAcceptsPointer(clickable);
        }
    }
}

// --- Tooltips --------------------------------------------------------------

CTextLine CEspionageView::GetTooltip(const CGuiObject* widget) const
{
    // The first match by widget name wins, then the estimate boxes are tried, and last the mission
    // rows. An unknown or null widget gives an empty line.
    CTextLine line;
    if (widget == nullptr)
        return line;
    const CString name = widget->GetName();
    const CCountry* player = GetPlayerCountryRecord();
    if (player != nullptr && name == CString("value_spies_caught")) {
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ESP_SPIES_CAUGHT", "NUM",
                                     CString::FromInt(player->GetSpiesCaught()));
        line.second = player->GetGlobalModifier().GetValueText(kModifierCounterEspionage, CFixedPoint(1));
        return line;
    }
    if (player != nullptr && name == CString("value_our_neutrality")) {
        line.text =
            GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ESP_NEUTRALITY", "NUM", NeutralityText(*player));
        return line;
    }
    if (name == CString("value_active_spies")) {
        const CSpyPresence* spies = GetPlayerSpies(m_target);
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ESP_NUM_SPIES",
                                     {{"NUM", CString::FromInt(WholeSpies(spies))}, {"NATION", m_target.GetName()}});
        line.second = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ESP_NUM_SPIES_DELAYED", "PRIO",
                                       CString::FromInt(spies != nullptr ? spies->GetPriority() : 0));
        return line;
    }
    // GetEstimateTooltip returns true once the name is one of its own, even if the line stays
    // empty, which spares the search through the mission rows.
    if (!GetEstimateTooltip(line, name))
        GetMissionTooltip(line, widget);
    return line;
}

bool CEspionageView::GetEstimateTooltip(CTextLine& line, const CString& name) const
{
    for (const CEstimateItem& item : kEstimateItems) {
        if (name != CString(item.widget))
            continue;
        CFixedWindow* target = GetTargetWindow();
        const CTextBox* box = target != nullptr ? target->GetTextBox(name) : nullptr;
        if (box == nullptr)
            return true;
        const CString itemText = Localised(__LINE__, item.key != nullptr ? CString(item.key) : GetGoodsKey(item.goods));
        // The number is copied from the box, so the tooltip repeats the estimate on screen, or its
        // "?" when hidden. A fresh draw would show a different value.
        line.text = GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ESP_ESTIMATE_RES",
                                     {{"NUM", box->GetText()}, {"ITEM", itemText}});
        line.second = Localised(__LINE__, "ESP_ESTIMATE_RES_DELAY") +
                      GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ESP_ESTIMATE_RES_DELAY_SPEC", "MISS",
                                       Localised(__LINE__, "SPYMISSION_NONE"));
        return true;
    }
    return false;
}

// Rows share one layout and therefore their widget names, so a row is recognised by whether its
// window owns the widget. The target's list is searched before the player's own.
bool CEspionageView::GetMissionTooltip(CTextLine& line, const CGuiObject* widget) const
{
    for (const char* window : {"country_info", "own_country_info"}) {
        const CGuiListbox* list = GetMissionListbox(window);
        // A missing list gives a null first node, so the loop simply passes on to the next window.
        for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
            const auto* row = dynamic_cast<const CSpyMissionEntry*>(node->value);
            if (row != nullptr && row->OwnsWidgetOfWindow(widget)) {
                line = row->GetTooltip();
                return true;
            }
        }
    }
    return false;
}
