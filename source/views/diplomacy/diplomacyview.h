#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"
#include "source/game/ref.h"
#include "source/views/countryview.h"
#include "source/views/diplomacy/factionwindow.h"

class CButton;
class CCountrylistItem;
class CContinent;
class CDiplomaticAction;
class CFaction;
class CGuiListbox;
class CKovDialog;
class CKovIdler;
class CStandardlistboxItem;
struct CAlignmentPoint;

// The diplomacy screen: the country list with its filters and sorts, the
// faction boxes, the continent buttons, the selected country and the
// alignment markers of the listed countries. It only reads the game; its
// changes go out as commands through the proposal dialogs.
class CDiplomacyView : public CCountryView
{
public:
    // A country's place on the alignment triangle; the button comes with
    // the triangle.
    struct CAlignmentMarker
    {
        CCountryTag country;
        CButton* button = nullptr;
    };

    static constexpr int kArea = 0;

    explicit CDiplomacyView(TInGameViewOwner& owner);
    ~CDiplomacyView() override;
    CDiplomacyView(const CDiplomacyView&) = delete;
    CDiplomacyView& operator=(const CDiplomacyView&) = delete;

    bool Reload() override;
    void Show() override;
    // Before the idler hides and shows the view again.
    void PrepareRebuild();
    void Refresh() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;
    // Automated diplomacy locks nothing: the filters, the sorts, the
    // selection and the proposals stay usable.
    void UpdateAutomationLock() override;

    void SelectCountry(const CCountryTag& country);
    // Called inside command execution: reads the game only.
    void RefreshIfSelected(const CCountryTag& country);
    void PlaceAlignmentMarkers();

    // Creates the faction boxes, the faction sort windows and the continent
    // buttons and binds every button; false when a faction window cannot
    // be made.
    bool BuildWidgets();
    // Sets the progress frames and rebuilds the member boxes whose faction
    // changed members; rebuilds every widget when the factions changed.
    bool RefreshFactionBoxes();
    CStandardlistboxItem* FindFactionMemberRow(const CGuiObject* widget) const;

    void ShowMajors();
    void ShowNeighbours();
    void ShowUnaligned();
    void ShowSelf();
    void ShowAll();
    void ShowFaction(CFaction* faction);
    void ShowContinent(CContinent* continent);
    void RebuildCountryRows();

    void OnSortByName();
    void OnSortByThreat();
    void SortByResource(int goods);
    void OnSortBySupplies() { SortByResource(0); }
    void OnSortByFuel() { SortByResource(1); }
    void OnSortByMoney() { SortByResource(2); }
    void OnSortByOil() { SortByResource(3); }
    void OnSortByMetal() { SortByResource(4); }
    void OnSortByEnergy() { SortByResource(5); }
    void OnSortByRareMaterials() { SortByResource(6); }

    void OnAlignmentMarkerClicked(CButton* button);
    void OnFactionMemberClicked(CButton* button);
    // Unchecks every other row's check box and marks the row selected.
    void MarkCountryRow(CCountrylistItem* row);

    // Rebuilds the drift rows when the number of links changed.
    void UpdateDriftList();
    // The player's diplomatic decisions that are potential, allowed first.
    void FillDecisionsList();

    // The selected country's panel (selectedcountrypanel.cpp). The header is
    // false without "country_info".
    bool RefreshCountryHeader();
    void RefreshSelectedCountryPanel();
    void FillRelationListByName(bool toggle);
    void FillRelationListByValue(bool toggle);
    void OnToggleDiploView();
    void OnSortRelationsByNation() { FillRelationListByName(true); }
    void OnSortRelationsByRelation() { FillRelationListByValue(true); }

    // The player's actions toward a country (actionlist.cpp): rows are kept
    // while the actions match them, the dialogs go to the current idler.
    void FillActionList(const CCountryTag& target);
    void OpenProposalDialog(const CDiplomaticAction& action);
    // The dialog of the action's kind; null for a kind without one.
    std::unique_ptr<CKovDialog> CreateProposalDialog(CKovIdler& idler, const CDiplomaticAction& action);
    CGuiListbox* GetActionListbox() const;
    CGuiListbox* GetRelationListbox() const;

    const CList<CCountryTag>& GetListedCountries() const { return m_listedCountries; }
    const CCountryTag& GetSelectedCountry() const { return m_selectedCountry; }
    const CRef& GetSelectedUnit() const { return m_selectedUnit; }
    const std::vector<CAlignmentMarker>& GetAlignmentMarkers() const { return m_markers; }
    const CKovDate& GetNextMarkerTime() const { return m_nextMarkerTime; }
    CFixedPoint GetHighestThreatShown() const { return m_highestThreatShown; }
    bool GetSortDirection() const { return m_sortDirection; }
    CGuiListbox* GetCountryListbox() const;

private:
    void RemoveAlignmentMarkers();
    // A flag button on the triangle at the country's alignment, above the
    // markers placed before.
    void PlaceAlignmentMarker(const CCountryTag& country);
    void SelectFromMap();
    void DeleteBuiltWidgets();
    using FactionWindows = std::vector<std::unique_ptr<CFactionWindow<CDiplomacyView>>>;
    // A window of the type for the faction, added to the main window under
    // the name at the place, kept in the list; null when none is made.
    CFixedWindow* AddFactionWindow(const char* type, const CFaction& faction, const CString& name, CPoint<int> at,
                                   FactionWindows& windows);
    bool BuildFactionBoxes(const std::vector<CFaction*>& factions);
    bool BuildFactionSortWindows(const std::vector<CFaction*>& factions);
    void BuildContinentButtons();
    void BindButtons();
    void Bind(TButton* button, void (CDiplomacyView::*handler)());
    void UnbindButtons();
    bool RebuildMemberBox(CFactionWindow<CDiplomacyView>& box, int index);
    // Replaces the listed countries by the given ones in ascending name order.
    void ListByName(const std::vector<CCountryTag>& countries);
    void FinishFilter();
    void FlipSortDirection() { m_sortDirection = !m_sortDirection; }
    void ShowSortedRows(const CList<CCountryTag>& sorted);
    void UpdateSurrenderFrame() const;
    bool GetFactionTooltip(CTextLine& line, const CGuiObject* widget) const;
    // The action rows' and the relation rows' tooltips.
    bool GetActionTooltip(CTextLine& line, const CGuiObject* widget) const;
    bool GetRelationTooltip(CTextLine& line, const CGuiObject* widget) const;
    void FillFigures(CFixedWindow& info);
    void FillStatusList(CFixedWindow& info);
    void FillRelationList(bool byName, bool ascending);
    // Shows only while the view is visible; hides always.
    void ShowStatusList(bool statusShown);
    CFixedWindow* GetSubwindow(const char* name) const;

    bool m_rebuilding = false;
    CKovDate m_nextMarkerTime;
    std::vector<CAlignmentMarker> m_markers;
    CList<CCountryTag> m_listedCountries;
    // The view's own buttons and the glue bound to each.
    std::vector<std::pair<TButton*, std::unique_ptr<CButtonObserverGlue<CDiplomacyView>>>> m_bindings;
    CCountryTag m_selectedCountry;
    CButtonObserverGlue<CDiplomacyView> m_memberGlue;
    CButtonObserverGlue<CDiplomacyView> m_markerGlue;
    std::vector<std::unique_ptr<CFactionWindow<CDiplomacyView>>> m_factionBoxes;
    std::vector<std::unique_ptr<CFactionWindow<CDiplomacyView>>> m_factionSortWindows;
    std::vector<std::unique_ptr<CContinentButtonContainer<CDiplomacyView>>> m_continentButtons;
    // The factions' keys when the widgets were built.
    std::vector<CString> m_builtFactions;
    bool m_sortDirection = false;
    CRef m_selectedUnit;
    CFixedPoint m_highestThreatShown;
    bool m_nameSortAscending = false;
    bool m_relationSortAscending = true;
    std::vector<std::pair<TButton*, CString>> m_factionSortButtons;
};

// The frame of the surrender strip, 100 with no progress to 0 at full
// surrender, for a level from 0 to 1000.
int GetSurrenderFrame(CFixedPoint surrenderLevel);
// A layout position type of the view's GUI; a missing one is logged once a
// name and stands at (0, 0).
CPoint<int> ReadPositionType(const CGui* gui, const char* name);
// The hours until the markers are placed again: whole days of the interval.
int GetMarkerIntervalHours(CFixedPoint intervalDays);
// Where the continent buttons stand: from the first place, a step to the
// next, and a new row once the step passes the right limit.
std::vector<CPoint<int>> PlaceContinentButtons(CPoint<int> first, CPoint<int> step, CPoint<int> end, int count);
// Where a marker stands: one pixel from the origin per unit of alignment,
// the fraction cut off.
CPoint<int> GetAlignmentMarkerPosition(CPoint<int> origo, const CAlignmentPoint& alignment);
