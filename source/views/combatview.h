#pragma once

#include <set>
#include <string>

#include "morvanelib/core/random.h"
#include "morvanelib/gui/observerglue.h"
#include "source/common/textline.h"

class CCombat;
class CCombatant;
class CFixedWindow;
class CGuiListbox;
class CGuiObject;
class CLeader;
class CUnit;
class TInGameViewOwner;
template <typename T>
class CList;

// The window of the battle the player has selected: both sides with their
// units, commanders and shields, the terrain, the combat event, the width,
// the attacker's share of the power and the battle modifiers in force. It
// reads only what the last combat hour left, changes nothing of the game,
// and plays random sounds of the battle's kind from a generator of its own.
class CCombatView
{
public:
    CCombatView(CCombat& combat, TInGameViewOwner& owner);
    ~CCombatView();
    CCombatView(const CCombatView&) = delete;
    CCombatView& operator=(const CCombatView&) = delete;

    // Once a frame. False when the close button asked to close: the owner
    // then clears the map selection, which takes the view away.
    bool Refresh();
    // An empty line for widgets the view has no text for.
    CTextLine GetTooltip(const CGuiObject* widget) const;
    bool OwnsWidget(const CGuiObject* widget) const;
    void BringToFront();
    // Before the battle is deleted: a view that shows it closes its window
    // and answers true; the owner then deletes the view.
    bool CloseIfShowing(const CCombat& combat);

    void OnClose() { m_closeRequested = true; }

    CCombat* GetCombat() const { return m_combat; }
    CFixedWindow* GetWindow() const { return m_window; }
    CFixedWindow* GetSideWindow(bool attacker) const;
    int GetSoundId() const { return m_soundId; }

private:
    void Build();
    void BuildTerrain();
    void AddSideWindow(const char* name, const char* type);
    void ShowBackgrounds();
    void RefreshModifiers();
    bool IsSideEmpty() const;
    void PlaceSides();
    void PlaySounds();
    CString PickSoundName();

    void FillSides(bool firstFill);
    void FillSide(CCombatant& side, bool isAttacker, CFixedWindow* window, bool firstFill);
    void FillLandSide(CCombatant& side, bool isAttacker, CFixedWindow& window);
    void FillUnitList(CGuiListbox* listbox, bool isAttacker, const CList<CUnit*>& units);
    void FillNavalSide(CCombatant& side, bool isAttacker, CFixedWindow& window);
    void FillAirSide(CCombatant& side, CFixedWindow& window);
    void FillBombingSide(CCombatant& side, bool isAttacker, CFixedWindow& window, bool firstFill);
    void FillCommander(const CCombatant& side, bool isAttacker, CFixedWindow& window);

    CTextLine GetRowTooltip(const CGuiObject* widget) const;
    CTextLine GetLeaderTooltip(const CGuiObject* widget, bool attacker) const;

    CFixedWindow* m_window = nullptr;
    CCombat* m_combat;
    CButtonObserverGlue<CCombatView> m_closeGlue;
    bool m_closeRequested = false;
    TInGameViewOwner* m_owner;
    CLeader* m_lastAttackerCommander = nullptr;
    CLeader* m_lastDefenderCommander = nullptr;
    int m_soundId = -1;
    CSimpleRandom m_random;
    bool m_hidden = false;
    // The modifier kinds the rows show, one bit each; none shown at first.
    unsigned int m_shownModifiers = ~0u;
    // Sound names found missing, each logged once.
    std::set<std::string> m_missingSounds;
};
