#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/gui/observerglue.h"
#include "source/country/countrytag.h"
#include "source/views/countryview.h"
#include "source/views/diplomacy/factionwindow.h"
#include "source/views/espionage/spyunitinfo.h"
#include "source/views/ingameviewowner.h"

class CButton;
class CContinent;
class CFaction;
class CGuiListbox;
class CMissionChangeConfirm;
class CRadioButtonGroup;
class CSimpleRandom;
class CSpyMissionEntry;
class CSpyPresence;
class CUnit;

// The espionage screen: the player's own spy figures, priority and missions
// at home, one target country with the player's priority and mission there,
// what the player's spies learnt of it, and the country list with its
// filters and sorts. It only reads the game; priorities and missions go out
// as commands.
class CEspionageView : public CCountryView
{
public:
    class CCountrylistItem;

    static constexpr int kArea = kEspionagePanel;

    explicit CEspionageView(TInGameViewOwner& owner);
    ~CEspionageView() override;
    CEspionageView(const CEspionageView&) = delete;
    CEspionageView& operator=(const CEspionageView&) = delete;

    bool Reload() override;
    void Show() override;
    void Refresh() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    // The AI running espionage locks priorities and missions only: filters,
    // sorts and the target choice stay usable.
    void UpdateAutomationLock() override;

    void RefreshOwnCountryHeader();
    void RefreshOwnCountryValues();
    void RefreshTargetHeader();
    void RefreshSpyBar();
    // The estimates of the target: drawn from a generator seeded with the
    // month, so they stay alike within a month.
    void RefreshTargetIntelligence();
    void RefreshTargetResearch(CSimpleRandom& random, float spread, float visibility);
    void RefreshPopularityChart(CSimpleRandom& random, float spread);

    enum EUnitBrowserMode
    {
        kArmyBrowser,
        kNavalBrowser,
        kAirBrowser
    };
    void OnViewArmy();
    void OnViewNaval();
    void OnViewAir();
    void RebuildUnitBrowser();
    // The detection rolls of the month over the target's bases and units.
    void CollectSpiedUnits(CSpiedUnits& units, CFoundBases& navalBases, CFoundBases& airBases) const;
    // The rows of the listed units of the list under the parent, made only
    // when asked; the number of listed units, hidden children included.
    int AddArmyEntries(CGuiListbox* list, const CList<CUnit*>& units, const CSpiedUnits& spied, int depth,
                       CUnit* parent, bool create);
    int AddNavalEntries(CGuiListbox* list, const CList<CUnit*>& units, const CSpiedUnits& spied, int depth,
                        bool atBase, CUnit* parent, bool create);
    int AddAirEntries(CGuiListbox* list, const CList<CUnit*>& units, const CSpiedUnits& spied, int depth,
                      bool atBase, CUnit* parent, bool create);
    // The player's effective spy level in the target, in thousandths; 0
    // without a target.
    int GetEffectiveSpyLevel() const;
    // An expanded or collapsed unit: the list is rebuilt at the next refresh.
    void MarkUnitListDirty() { m_unitListDirty = true; }
    int GetUnitBrowserMode() const { return m_unitBrowserMode; }
    CGuiListbox* GetUnitListbox() const;

    // Binds the view's buttons, then makes the faction boxes, the continent
    // buttons and both mission lists; false when a faction box cannot be
    // made, which leaves the rest unbuilt.
    bool BuildWidgets();
    void ShowAll();
    void ShowMajors();
    void ShowNeighbours();
    void ShowUnaligned();
    void ShowFaction(CFaction* faction);
    void ShowContinent(CContinent* continent);
    void RebuildCountryRows();
    void OnSortByName();
    void OnSortByThreat();
    void OnSortByRelation();
    void OnSortBySpyPriority();
    void OnSortBySpyLevel();

    void RefreshTargetMissionList();
    void RefreshOwnMissionList();
    void OnOwnMissionSelected();
    void OnTargetMissionSelected();
    void OnOwnPriorityUp();
    void OnOwnPriorityDown(CButton* button = nullptr);
    void OnTargetPriorityUp();
    void OnTargetPriorityDown(CButton* button = nullptr);
    // Moves the button to the next frame up or down and posts the player's
    // priority for the country, frame - 1; the new frame, 0 when locked.
    int StepPriority(TButton* button, const CCountryTag& country, bool up);
    void SyncTargetPriority(const CCountryTag& country, int frame);

    // The row's country becomes the target unless it is the player's.
    void SelectTarget(const CCountryTag& country);
    // Unchecks every other row's check box and marks the row selected.
    void MarkCountryRow(CCountrylistItem* chosen);
    bool IsAutomated() const;

    const CCountryTag& GetTarget() const { return m_target; }
    const CList<CCountryTag>& GetListedCountries() const { return m_listedCountries; }
    bool GetSortDirection() const { return m_sortDirection; }
    int GetShownSpyCount() const { return m_shownSpyCount; }
    CGuiListbox* GetCountryListbox() const;
    CFixedWindow* GetOwnWindow() const { return GetSubwindow("own_country_info"); }
    CFixedWindow* GetTargetWindow() const { return GetSubwindow("country_info"); }
    // The confirmation the last target mission choice opened; null once the
    // idler has deleted it.
    CMissionChangeConfirm* GetOpenConfirm() const;

private:
    using Handler = void (CEspionageView::*)();
    using RightHandler = void (CEspionageView::*)(CButton*);

    CFixedWindow* GetSubwindow(const char* name) const;
    void ChooseFirstTarget();
    void Bind(TButton* button, Handler clicked, RightHandler rightClicked = nullptr);
    void BindButtons();
    void UnbindButtons();
    void DeleteBuiltWidgets();
    bool BuildFactionBoxes();
    void BuildContinentButtons();
    void BuildTargetMissionList();
    void BuildOwnMissionList();
    void BuildMissionList(const char* window, const CCountryTag& target, CRadioButtonGroup& group);
    void BindOwnPriority();
    void ClearMissionGroups();
    // Replaces the listed countries by the given ones in ascending name order.
    void ListByName(const std::vector<CCountryTag>& countries);
    void ListInOrder(const std::vector<CCountryTag>& countries);
    void FlipSortDirection() { m_sortDirection = !m_sortDirection; }
    void ShowSortedRows(const CList<CCountryTag>& sorted);
    template <typename TLess>
    void SortBy(const TLess& less);
    // The mission of the row whose window holds the group's selected box;
    // 0 when none does.
    int FindSelectedMission(const CRadioButtonGroup& group, const char* window) const;
    const CSpyPresence* GetPlayerSpies(const CCountryTag& country) const;
    CGuiListbox* GetMissionListbox(const char* window) const;
    bool GetEstimateTooltip(CTextLine& line, const CString& name) const;
    void FillIntelligenceFigures(CFixedWindow& target, CSimpleRandom& random, float spread);
    void SetUnitBrowserMode(int mode);
    void RefreshUnitRows();
    int AddUnitEntries(CGuiListbox* list, const CList<CUnit*>& units, const CSpiedUnits& spied, int depth,
                       bool atBase, CUnit* parent, bool create, int mode);
    int AddBaseGroups(CGuiListbox& list, const CSpiedUnits& spied, const CFoundBases& found, CSimpleRandom& random);
    bool GetMissionTooltip(CTextLine& line, const CGuiObject* widget) const;

    std::vector<std::unique_ptr<CFactionWindow<CEspionageView>>> m_factionBoxes;
    std::vector<std::unique_ptr<CContinentButtonContainer<CEspionageView>>> m_continentButtons;
    // The view's own buttons and the glue bound to each.
    std::vector<std::pair<TButton*, std::unique_ptr<CButtonObserverGlue<CEspionageView>>>> m_bindings;
    bool m_sortDirection = false;
    CCountryTag m_target;
    CList<CCountryTag> m_listedCountries;
    std::unique_ptr<CRadioButtonGroup> m_ownMissions;
    CRadioButtonGroupObserverGlue<CEspionageView> m_ownMissionGlue;
    std::unique_ptr<CRadioButtonGroup> m_targetMissions;
    CRadioButtonGroupObserverGlue<CEspionageView> m_targetMissionGlue;
    // The open confirmation, which the idler owns; a new choice replaces it.
    std::weak_ptr<CMissionChangeConfirm*> m_openConfirm;
    int m_unitBrowserMode = kArmyBrowser;
    bool m_unitListDirty = false;
    int m_shownSpyCount = -1;
};
