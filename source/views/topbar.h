#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "source/common/textline.h"
#include "source/country/countrytag.h"
#include "source/game/kovdate.h"

class CCombat;
class CCountry;
class CFixedWindow;
class CGuiObject;
class COutLiner;
class TInGameViewOwner;

// The strip along the top of the in-game screen: the player's flag and
// name, the date, the speed and pause state and a counter per national
// resource; its buttons open the country views, the menu, the statistics
// and the outliner, pause the game and change its speed. It never changes
// the game: its buttons call the in-game screen.
class CTopBar : public CReloadableInterface
{
public:
    explicit CTopBar(TInGameViewOwner& owner);
    ~CTopBar() override;

    // Rebuilds the window and the outliner from the layout.
    bool Reload() override;
    void Show();
    void Hide();
    // The per-frame refresh of the counters, the date, the flag, the speed
    // and the outliner.
    void Update();
    // The tooltip of one of the bar's widgets; an empty line for others.
    CTextLine GetTooltipText(const CGuiObject* widget) const;
    CTextLine GetOutlinerTooltip(const CGuiObject* widget) const;
    // The outliner drops the rows of the battle before it is deleted.
    void OnBattleDeleting(const CCombat* battle);
    bool OwnsWidget(const CGuiObject* widget) const;

    void BringToFront();
    void SetSkin();
    void UpdatePauseIndicator();
    void ToggleOutliner();
    // The country's stockpile of the goods: coloured by the day's balance,
    // whole above 99,999 as thousands followed by "K".
    CString FormatStockpile(CCountry& country, int goods) const;

    CFixedWindow* GetWindow() const { return m_window; }
    COutLiner* GetOutliner() const { return m_outliner.get(); }
    const CKovDate& GetShownDate() const { return m_shownDate; }

    void OnDiplomacy();
    void OnProduction();
    void OnTechnology();
    void OnPolitics();
    void OnIntelligence();
    void OnMenuButton();
    void OnStatistics();
    void OnPause();
    void OnSpeedUp();
    void OnSpeedDown();
    void OnViewProvinces();
    void OnViewArmy();
    void OnViewNaval();
    void OnViewAir();
    void OnViewCombat();
    void OnViewDeploy();

private:
    void BuildWindow();
    void AttachButtons();
    void ShowPauseCaption();
    void UpdateCounters(CCountry& country);
    void UpdateDate();
    void UpdatePlayer();
    void UpdateSpeed();
    void UpdateOutliner();
    void SetText(const char* textBox, const CString& text) const;
    void SetButtonFrame(const char* button, int frame) const;
    // The six map-view buttons: the index's button toggles, the others go
    // back to their first frame.
    void ToggleViewButton(int index);

    CFixedWindow* m_window = nullptr;
    TInGameViewOwner* m_owner;
    CKovDate m_shownDate;
    CCountryTag m_shownTag;
    CButtonObserverGlue<CTopBar> m_diplomacyGlue;
    CButtonObserverGlue<CTopBar> m_productionGlue;
    CButtonObserverGlue<CTopBar> m_technologyGlue;
    CButtonObserverGlue<CTopBar> m_politicsGlue;
    CButtonObserverGlue<CTopBar> m_intelligenceGlue;
    CButtonObserverGlue<CTopBar> m_menuGlue;
    CButtonObserverGlue<CTopBar> m_statisticsGlue;
    // "speed_indicator" and "pause_bg" both pause.
    CButtonObserverGlue<CTopBar> m_pauseGlue;
    CButtonObserverGlue<CTopBar> m_speedUpGlue;
    CButtonObserverGlue<CTopBar> m_speedDownGlue;
    CButtonObserverGlue<CTopBar> m_outlinerGlue;
    CButtonObserverGlue<CTopBar> m_viewProvincesGlue;
    CButtonObserverGlue<CTopBar> m_viewArmyGlue;
    CButtonObserverGlue<CTopBar> m_viewNavalGlue;
    CButtonObserverGlue<CTopBar> m_viewAirGlue;
    CButtonObserverGlue<CTopBar> m_viewCombatGlue;
    CButtonObserverGlue<CTopBar> m_viewDeployGlue;
    std::unique_ptr<COutLiner> m_outliner;
    bool m_outlinerWasOpen = false;
};
