#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "source/views/countryview.h"

class CAirBuilder;
class CBrigadeBuilder;
class CBuilding;
class CButton;
class CConfirmBuild;
class CConvoyDetails;
class CConvoySettings;
class CCountry;
class CDivisionDesigner;
class CEconomySlider;
class CGuiListbox;
class CShipBuilder;

// The screen from which the player runs the economy of the own country:
// stock and balance of the goods, the distribution sliders, the production
// queue, the AI's needs, the convoys and the trade, and the buttons that
// open the unit builders and order transports, escorts and capital
// buildings. While a builder or a build confirmation is open the screen's
// own window is hidden; its frame stays around the child.
class CProductionView : public CCountryView
{
public:
    static constexpr int kArea = 1;

    explicit CProductionView(TInGameViewOwner& owner);
    ~CProductionView() override;

    bool Reload() override;
    void Show() override;
    void GuardNextShow() override { m_guard = true; }
    void Hide() override;
    void OnClose() override { PostInvestment(); }
    void Refresh() override;
    bool IsVisible() const override;
    // The open child answers first, then the screen's own widgets, then
    // the rows of the lists.
    CTextLine GetTooltip(const CGuiObject* widget) const override;

    // Sends the sliders' shares to the country, unless its production is
    // automated or it has no IC to share.
    void PostInvestment();
    // The value of the setting's slider, the first setting at the tail of
    // the list; 0 for none.
    float GetSliderValue(int setting) const;

    void ToggleAutoDeployment();
    void RecalculateTheatres();
    void AssignTheatreTroops();
    void OpenDivisionDesigner();
    void OpenAirBuilder();
    void OpenShipBuilder();
    void OpenBrigadeBuilder();
    void OpenConvoyConfirm();
    void OpenEscortConfirm();
    void OpenConvoySettings();
    void OpenBuildingConfirm(CButton* button);

    CDivisionDesigner& GetDivisionDesigner() const { return *m_divisionDesigner; }
    CShipBuilder& GetShipBuilder() const { return *m_shipBuilder; }
    CAirBuilder& GetAirBuilder() const { return *m_airBuilder; }
    CBrigadeBuilder& GetBrigadeBuilder() const { return *m_brigadeBuilder; }
    CConvoyDetails& GetConvoyDetails() const { return *m_convoyDetails; }
    CConvoySettings& GetConvoySettings() const { return *m_convoySettings; }
    CConfirmBuild* GetConfirmation() const { return m_confirm.get(); }
    CGuiListbox* GetList(const char* name) const;
    const CList<CEconomySlider*>& GetSliders() const { return m_sliders; }

private:
    void BindWidgets();
    void BindCapitalButtons();
    void CreateSliders(const CCountry& country);
    void DeleteSliders();
    void PlaceSliders(const CCountry& country);
    bool IsChildOpen() const;
    void CloseChildWindows();
    void HideChildWindows();
    void ShowFrameWidgets();
    template <class TBuilder>
    void OpenBuilder(TBuilder& builder);
    void OpenConfirmation(int kind, const CBuilding* building);

    void RefreshResources(CCountry& country);
    void SetResourceText(const char* name, int goods, CCountry& country);
    void RefreshShips(const CCountry& country);
    void RefreshButtons(const CCountry& country);
    void RefreshSliders(const CCountry& country);
    // Every lock that changed goes to the country as a command.
    void StoreLocks(const CCountry& country);
    bool RefreshChildWindows();
    void RefreshLists(const CCountry& country);
    void SetListsVisible(bool visible);

    void RebuildBuildQueue();
    void RebuildTradeList();
    void RebuildAINeedList();
    void RebuildConvoyQueue();
    int CountTradeRoutes(const CCountry& country) const;
    int CountAINeeds(const CCountry& country) const;
    void DeleteListRows();

    // The tooltips (productionviewtooltips.cpp).
    bool GetChildTooltip(const CGuiObject* widget, CTextLine& line) const;
    bool GetOwnTooltip(const CCountry& country, const CGuiObject* widget, CTextLine& line) const;
    CTextLine GetSliderTooltip(const CCountry& country, const CGuiObject* widget) const;
    CString GetMissingBuildingText(const CGuiObject* widget) const;
    void AddRowTooltips(const CGuiObject* widget, CTextLine& line) const;

    CList<CEconomySlider*> m_sliders;
    // What the screen last told the country of each lock, by list position.
    std::vector<bool> m_storedLocks;
    float m_totalIc = -1.0f;
    bool m_guard = false;
    CCheckBoxObserverGlue<CProductionView> m_autoDeploymentGlue;
    CButtonObserverGlue<CProductionView> m_theatresCalcGlue;
    CButtonObserverGlue<CProductionView> m_theatresAssignGlue;
    CButtonObserverGlue<CProductionView> m_buildingGlue;
    CButtonObserverGlue<CProductionView> m_divisionGlue;
    CButtonObserverGlue<CProductionView> m_airGlue;
    CButtonObserverGlue<CProductionView> m_shipGlue;
    CButtonObserverGlue<CProductionView> m_brigadeGlue;
    CButtonObserverGlue<CProductionView> m_transportsGlue;
    CButtonObserverGlue<CProductionView> m_escortsGlue;
    CButtonObserverGlue<CProductionView> m_convoySettingsGlue;
    std::unique_ptr<CDivisionDesigner> m_divisionDesigner;
    std::unique_ptr<CShipBuilder> m_shipBuilder;
    std::unique_ptr<CAirBuilder> m_airBuilder;
    std::unique_ptr<CBrigadeBuilder> m_brigadeBuilder;
    std::unique_ptr<CConvoyDetails> m_convoyDetails;
    std::unique_ptr<CConvoySettings> m_convoySettings;
    std::unique_ptr<CConfirmBuild> m_confirm;
};

// One goods of the resource panel: the stock, then the day's net in
// brackets, red when spending exceeds income, green with a plus when it is
// below, yellow when even.
CString GetResourceText(CFixedPoint stock, CFixedPoint income, CFixedPoint expense);
