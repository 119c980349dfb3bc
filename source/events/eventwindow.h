#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "source/app/updateable.h"
#include "source/game/kovdate.h"
#include "source/script/eventscope.h"

class CEvent;
class CKovIdler;

// The popup in which the local player answers an event of the player's
// country: its title, description and picture and one button per option.
// A click on an option, or the first option once four months of game time
// have passed unanswered, goes to the game as the option command, and the
// window is finished. Its buttons take no click during its first second, so
// that a click meant for what was under it does not answer the event.
class CEventWindow : public CUpdateable
{
public:
    // Builds and shows the window and lists the event as open in the idler.
    CEventWindow(CKovIdler& idler, CEvent& event, const CEventScope& scope);
    // Takes the event off the idler's open list and closes the window.
    ~CEventWindow() override;
    CEventWindow(const CEventWindow&) = delete;
    CEventWindow& operator=(const CEventWindow&) = delete;

    bool Update() override;
    // A click on an option button answers the event; a click on no option
    // button of this window, on a disabled one or after the answer changes
    // nothing.
    void OnButtonClicked(int button) override;

private:
    void ShowTexts();
    void AddOptionButtons();
    void ShowPicture();
    void EnableButtons(bool enabled);
    void PostChoice(int option);

    CKovIdler& m_idler;
    CEvent& m_event;
    CEventScope m_scope;
    CArray<int> m_buttons;
    CKovDate m_expiry;
    float m_openTime;
    int m_window;
    bool m_open = true;
    bool m_enabled = true;
};

// The name of an option's button, which its tooltip reads back: the event
// id, the option index, the scope's seed, its province id and FROM's letters
// ("---" for none), joined by "_".
CString GetEventOptionButtonName(const CEvent& event, int option, const CEventScope& scope);
// What an option button's tooltip shows: the effects of the option its name
// gives, in a scope seeded as the option command's will be; empty for a
// name of no known event.
CString GetEventOptionTooltip(const CString& buttonName);
// The picture file of an event's picture name; empty, for no picture, unless
// the name is a plain file name.
CString GetEventPicturePath(const CString& picture);
