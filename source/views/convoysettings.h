#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "source/views/childwindow.h"

class CConvoyCreationWindow;
class CCountry;

// The country's three automatic-convoy switches and the buttons that start
// a new resource or supply convoy. The switches go out as commands; the
// boxes read the country back only when the window is shown.
class CConvoySettings : public CChildWindow
{
public:
    CConvoySettings(TInGameViewOwner& owner, const CString& windowType);
    ~CConvoySettings() override;

    // The boxes read the country's switches.
    void Show() override;
    void Hide() override;
    void Refresh();

    void OnCreateResource();
    void OnCreateSupply();
    void OnAutoResource();
    void OnAutoSupply();
    void OnAutoMaintain();

    CConvoyCreationWindow& GetCreationWindow() const { return *m_creation; }

private:
    // A new window gets a new creation window: a creation under way is lost.
    void BindWidgets(CFixedWindow& window) override;

    std::unique_ptr<CConvoyCreationWindow> m_creation;
    CButtonObserverGlue<CConvoySettings> m_closeGlue;
    CButtonObserverGlue<CConvoySettings> m_resourceGlue;
    CButtonObserverGlue<CConvoySettings> m_supplyGlue;
    CCheckBoxObserverGlue<CConvoySettings> m_autoResourceGlue;
    CCheckBoxObserverGlue<CConvoySettings> m_autoSupplyGlue;
    CCheckBoxObserverGlue<CConvoySettings> m_autoMaintainGlue;
};

// Which new convoys the country may start by hand: a resource convoy from
// an overseas port whose area sends none, a supply convoy to an overseas
// port that no convoy starts or ends in. The automatic switches rule out
// their kind.
struct CConvoyChoices
{
    bool resource = false;
    bool supply = false;
};
CConvoyChoices FindConvoyChoices(const CCountry& country);
