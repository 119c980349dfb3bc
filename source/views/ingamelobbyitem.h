#pragma once

#include "morvanelib/core/string.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CButtonObserver;
class CGui;
class CIcon;
class TButton;

// One player's row of the in-game lobby: name, flag shield (disabled until
// the player's machine has joined) and, for the host, a kick button. It
// keeps the player's name, by which the game state's record is found again:
// a record may be removed while the row lives.
class CLobbyHumanItem : public CStandardlistboxItem
{
public:
    // The frame of a flag shield whose player has not arrived.
    static constexpr int kAbsentState = 3;

    CLobbyHumanItem(CGui* gui, bool kickHidden, const CString& playerName);

    // The standard show, without the kick button where the row offers none.
    void Show() override;

    const CString& GetPlayerName() const { return m_playerName; }
    bool IsKickHidden() const { return m_kickHidden; }
    CIcon* GetShield() const;
    TButton* GetKickButton() const;
    // Shows the country's flag (the rebels' for a player without one).
    void ShowCountry(int countryIndex);
    void SetPresent(bool present);

private:
    bool m_kickHidden;
    CString m_playerName;
};
