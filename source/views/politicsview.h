#pragma once

#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/graphics/piechart.h"
#include "morvanelib/gui/observerglue.h"
#include "source/country/countrytag.h"
#include "source/views/countryview.h"
#include "source/views/ingameviewowner.h"

class CCountry;
class CGovernmentPosition;
class CGui;
class CGuiListbox;
class CIdeologyData;
class CLawGroup;
class CMinister;
class COccupationPolicy;
class CStandardlistboxItem;

// The domestic politics of the player's country: the government and the
// ruling party, the cabinet and the appointment of ministers, the party
// popularity and organisation, mobilisation, the strategic-warfare figures
// and the buttons that release puppets and liberate countries. Every change
// goes out as a command.
class CPoliticsView : public CCountryView
{
public:
    static constexpr int kArea = kPoliticsPanel;

    explicit CPoliticsView(TInGameViewOwner& owner);
    ~CPoliticsView() override;
    CPoliticsView(const CPoliticsView&) = delete;
    CPoliticsView& operator=(const CPoliticsView&) = delete;

    bool Reload() override;
    void Show() override;
    void Refresh() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;

    void SetupWidgets();
    void UpdateMinisterRows();
    void BindPopularityChart();
    void FillPopularityChart();
    void UpdateOrganisationChart();
    void UpdateGovernmentPanel();
    void BuildPopularityLegend();

    void OpenMinisterSelection(const CGovernmentPosition& position, const CMinister* holder);
    void SelectMinister(const CGovernmentPosition& position, const CMinister& minister);
    void OnCancelMinisterSelection();
    void OnMobilize() { PostMobilization(true); }
    void OnDemobilize() { PostMobilization(false); }
    void OnBackButton() { Show(); }

    // One row per real law group, with the law the country holds in it.
    void BuildLawsList();
    // The laws of the group, to choose from.
    void OpenLawSelection(const CLawGroup& group);
    void CloseLawSelection();
    // One row per enemy that owns a province the player's country
    // controls, in the game state's order.
    void BuildPoliciesList();
    // The policies that may be applied to the occupied country.
    void OpenPolicySelection(const CCountryTag& country);
    void ClosePolicySelection();
    void PostPolicyChange(const CCountryTag& country, COccupationPolicy& policy);
    // The candidates, copied when the window opens.
    void OpenPuppetSelection();
    void OpenLiberateSelection();
    // A confirmed puppet or liberation keeps its button disabled until the
    // country owns a province.
    void SetPendingPuppet(const CCountryTag& country);
    void SetPendingLiberation(const CCountryTag& country);
    const CCountryTag& GetPendingPuppet() const { return m_pendingPuppet; }
    const CCountryTag& GetPendingLiberation() const { return m_pendingLiberation; }

    // A strategic-warfare figure with two decimals: red below zero, green
    // with a plus above, yellow at zero.
    static CString FormatWarfareValue(CFixedPoint value);
    // The chart's tooltip for the pointer at the screen point.
    CTextLine GetPopularityTooltip(CPoint<int> pointer) const;
    CString GetLiberationText() const;
    CPieChart* GetPopularityChart() const { return m_popularityChart; }

private:
    void PostMobilization(bool mobilize);
    void ShowMinisterLists(bool visible);
    void RefreshMobilization(const CCountry& country);
    void RefreshWarfare(CCountry& country);
    void RefreshPendingButton(CCountryTag& pending, const char* button, bool allowed);
    void UpdateFactionSymbol(const CCountry& country);
    void HideSelectionWindows();
    void FillMinisterLists();
    bool GetOrganisationTooltip(CTextLine& line, const CGuiObject* widget, CCountry& country) const;
    bool GetButtonTooltip(CTextLine& line, const CString& name, CCountry& country) const;
    CTextLine GetFactionTooltip(const CCountry& country) const;
    CGuiListbox* GetListbox(const char* name) const;
    CFixedWindow* GetSubwindow(const char* name) const;
    // The window of the name shown with a fresh list of rows, one per
    // country, made by make; the other selection windows of its side are
    // hidden first.
    using CRowMaker = CStandardlistboxItem* (*)(CGui*, CPoliticsView&, const CCountryTag&);
    CFixedWindow* OpenCountrySelection(const char* window, const char* list, const CList<CCountryTag>& countries,
                                       CRowMaker make);
    bool RebuildsLaws(const CCountry& country) const;
    bool GetListRowTooltip(CTextLine& line, const CGuiObject* widget) const;

    CButtonObserverGlue<CPoliticsView> m_cancelSelectionGlue;
    CButtonObserverGlue<CPoliticsView> m_closeLawSelectionGlue;
    CButtonObserverGlue<CPoliticsView> m_closePolicySelectionGlue;
    CButtonObserverGlue<CPoliticsView> m_mobilizeGlue;
    CButtonObserverGlue<CPoliticsView> m_demobilizeGlue;
    CButtonObserverGlue<CPoliticsView> m_backGlue;
    CButtonObserverGlue<CPoliticsView> m_createPuppetGlue;
    CCountryTag m_pendingPuppet;
    CButtonObserverGlue<CPoliticsView> m_liberateGlue;
    CCountryTag m_pendingLiberation;
    CPieChart* m_popularityChart = nullptr;
};

// One slice per real ideology, in database order, of its share of the
// total in whole percent; none while the total is at most 1.
std::vector<CPieChart::CSegment> MakePopularitySlices(const CIdeologyData& popularity);
// The integer an organisation bar shows: the value truncated toward zero.
int GetOrganisationBarValue(CFixedPoint organisation);
